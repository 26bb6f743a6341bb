#include "state/config_file.h"

#include <iterator>
#include <optional>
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

void readConfigText(ProgramState& st, std::string_view text) {
  const std::vector<std::string> items = splitConfigItems(text);
  readNumber(items, 0, st.lightSpeed);
  readNumber(items, 1, st.ptsPerArcSet);
  if (items.size() > 2) st.dataPath = items[2];
  if (items.size() > 3) st.langCode = items[3];
  readInt16(items, 4, st.typematicStart);
  readInt16(items, 5, st.typematicExit);
  readInt16(items, 6, st.palGridZ);
  readInt16(items, 7, st.palGridY);
  readInt16(items, 8, st.palGridR);
  readInt16(items, 9, st.palGridQ);
  if (items.size() > 10) st.printerDestination = items[10];

  // Checks after reading.
  if (st.lightSpeed == 0) st.lightSpeed = 299.792;
  // Points per arc are whole points (ties to even, as ctrl-P takes them):
  // with a fraction the last sample of an arc would fall short of t = 1 and
  // no node would show its element's full value.
  st.ptsPerArcSet = roundHalfEven(st.ptsPerArcSet);
  if (st.ptsPerArcSet < 1) st.ptsPerArcSet = 1;
  if (st.ptsPerArcSet > 100) st.ptsPerArcSet = 100;
  auto clampRepeat = [](int16& code) {
    if (code < 0) code = 0;
    if (code > 32) code = 32;
  };
  clampRepeat(st.typematicStart);
  clampRepeat(st.typematicExit);
}

void readConfigFile(ProgramState& st, const std::string& path) {
  // A configuration file is a few lines; anything past 64 KiB is not one.
  const RegularFileRead file = readRegularFile(path, 65536);
  if (file.read()) readConfigText(st, file.bytes);
}

}  // namespace vtr
