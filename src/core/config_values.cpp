// The configuration file's items and their checks.
#include "core/config_values.h"

#include <vector>

#include "core/error_policy.h"
#include "core/number_reader.h"
#include "core/regular_file.h"

namespace vtr {

namespace {

bool isSeparator(char c) { return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

namespace {

std::optional<double> numberItem(const std::vector<std::string>& items, std::size_t n) {
  if (n >= items.size()) return std::nullopt;
  return numberOfItem(items[n]);
}

void readNumber(const std::vector<std::string>& items, std::size_t n, double& target) {
  if (auto v = numberItem(items, n)) assignIfFinite(target, *v);
}

void readInt16(const std::vector<std::string>& items, std::size_t n, int16& target) {
  if (auto v = numberItem(items, n)) assignInt16(target, *v);
}

}  // namespace

std::vector<std::string> splitConfigItems(std::string_view text) {
  std::vector<std::string> items;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isSeparator(text[i]) && text[i] != ',') ++i;
    if (i >= text.size()) break;
    std::string item;
    if (text[i] == ',') {  // an empty item between two commas
      items.push_back(item);
      ++i;
      continue;
    }
    if (text[i] == '"') {
      ++i;
      while (i < text.size() && text[i] != '"' && text[i] != '\n' && text[i] != '\r') item += text[i++];
      if (i < text.size() && text[i] == '"') ++i;
    } else {
      while (i < text.size() && !isSeparator(text[i])) item += text[i++];
    }
    items.push_back(item);
    // Skip the blanks after the item and at most one comma that ends it.
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i < text.size() && text[i] == ',') ++i;
  }
  return items;
}

void readConfigValues(ConfigValues& v, std::string_view text) {
  const std::vector<std::string> items = splitConfigItems(text);
  readNumber(items, 0, v.lightSpeed);
  readNumber(items, 1, v.ptsPerArcSet);
  if (items.size() > 2) v.dataPath = items[2];
  if (items.size() > 3) v.langCode = items[3];
  readInt16(items, 4, v.typematicStart);
  readInt16(items, 5, v.typematicExit);
  readInt16(items, 6, v.palGridZ);
  readInt16(items, 7, v.palGridY);
  readInt16(items, 8, v.palGridR);
  readInt16(items, 9, v.palGridQ);
  if (items.size() > 10) v.printerDestination = items[10];

  // Checks after reading.
  if (v.lightSpeed == 0) v.lightSpeed = 299.792;
  // Points per arc are whole points (ties to even, as ctrl-P takes them):
  // with a fraction the last sample of an arc would fall short of t = 1 and
  // no node would show its element's full value.
  v.ptsPerArcSet = roundHalfEven(v.ptsPerArcSet);
  if (v.ptsPerArcSet < 1) v.ptsPerArcSet = 1;
  if (v.ptsPerArcSet > 100) v.ptsPerArcSet = 100;
  auto clampRepeat = [](int16& code) {
    if (code < 0) code = 0;
    if (code > 32) code = 32;
  };
  clampRepeat(v.typematicStart);
  clampRepeat(v.typematicExit);
}

bool readConfigValuesFile(ConfigValues& v, const std::string& path) {
  // A configuration file is a few lines; anything past 64 KiB is not one.
  const RegularFileRead file = readRegularFile(path, 65536);
  if (!file.read()) return false;
  readConfigValues(v, file.bytes);
  return true;
}

}  // namespace vtr
