// Kind, connection, unit and role of an element as the listings print them.
#include "rf/element_texts.h"

#include <cmath>

#include "core/c_number_text.h"
#include "rf/element_kinds.h"
#include "rf/transmission_line.h"

namespace vtr {

std::string elementKindText(const ElementValues& e) {
  const ElementKind* kind = elementKindOf(e.kind);
  return kind ? std::string(1, kind->letter) : "?";
}

std::string elementConnectionText(const ElementValues& e) {
  if (e.connection == kConnSeries) return "S";
  if (e.connection == kConnParallel) return "P";
  if (e.kind == kKindT) return std::string(1, static_cast<char>('0' + lineConnection(e.connection)));
  return "";
}

std::string_view elementUnit(const ElementValues& e) {
  const ElementKind* kind = elementKindOf(e.kind);
  return kind ? kind->unit : "";
}

std::string_view elementRole(const ElementValues& e) {
  const ElementKind* kind = elementKindOf(e.kind);
  if (!kind) return "";
  if (e.kind == kKindT) {
    const int c = lineConnection(e.connection);
    return c >= 1 && c <= 4 ? kLineRoles[static_cast<std::size_t>(c)] : kLineRoles[0];
  }
  return e.connection == kConnSeries ? kind->seriesRole : kind->shuntRole;
}

bool elementIsShunt(const ElementValues& e) {
  if (e.kind == kKindT) return lineConnection(e.connection) >= 3;
  return e.connection == kConnParallel;
}

std::string elementShortText(const ElementValues& e) {
  const std::string kind = elementKindText(e);
  if (e.kind == kKindM) return kind + " N=" + generalText(e.value, 4);
  std::string text = kind + " " + generalText(e.value, 4);
  if (e.kind == kKindZ) text += (e.aux0 < 0 ? "-j" : "+j") + generalText(std::fabs(e.aux0), 4);
  text += " " + std::string(elementUnit(e));
  if (e.kind == kKindT) text += ", " + generalText(e.aux0, 4) + " ohm";
  return text;
}

}  // namespace vtr
