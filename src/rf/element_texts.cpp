// Kind, connection, unit and role of an element as the listings print them.
#include "rf/element_texts.h"

#include "core/c_number_text.h"
#include "rf/element_kinds.h"

namespace vtr {

std::string elementKindText(const ElementValues& e) {
  const ElementKind* kind = elementKindOf(e.kind);
  return kind ? std::string(1, kind->letter) : "?";
}

std::string elementConnectionText(const ElementValues& e) {
  // S and P are answered before the table is searched, so they print even for a code of no kind;
  // the row's connectionText sees just the remaining codes, such as a line's digits.
  if (e.connection == kConnSeries) return "S";
  if (e.connection == kConnParallel) return "P";
  const ElementKind* kind = elementKindOf(e.kind);
  return kind ? kind->connectionText(e.connection) : "";
}

std::string_view elementUnit(const ElementValues& e) {
  const ElementKind* kind = elementKindOf(e.kind);
  return kind ? kind->unit : "";
}

std::string_view elementRole(const ElementValues& e) {
  const ElementKind* kind = elementKindOf(e.kind);
  // The row is passed to its own function because role is a plain function pointer shared between
  // kinds, as with lumpedRole.
  return kind ? kind->role(*kind, e.connection) : "";
}

bool elementIsShunt(const ElementValues& e) {
  const ElementKind* kind = elementKindOf(e.kind);
  // With no row, P alone decides, matching elementTests, which picks the parallel form by
  // connection whatever the kind.
  return kind ? kind->isShunt(e.connection) : e.connection == kConnParallel;
}

std::string elementShortText(const ElementValues& e) {
  const ElementKind* kind = elementKindOf(e.kind);
  if (kind) return kind->shortText(*kind, e);
  return "? " + generalText(e.value, 4) + " ";
}

}  // namespace vtr
