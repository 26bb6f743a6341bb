// The table of the element kinds, one row each, in the order of the value
// prompt "Value (ohm-uH-pF-m-N)": the rows of the kinds of the registry
// (rf/elements/registry.h), each from its kind's file. Every file that asks
// what a kind is or takes reads this table.
#pragma once

#include <array>
#include <string_view>

#include "rf/elements/registry.h"

namespace vtr {

// Character codes of the element kinds in elemData.
inline constexpr double kKindZ = Impedance::kRow.code(), kKindL = Inductor::kRow.code(),
                        kKindC = Capacitor::kRow.code(), kKindT = TransmissionLine::kRow.code(),
                        kKindM = Transformer::kRow.code(), kKindLossyL = LossyInductor::kRow.code(),
                        kKindLossyC = LossyCapacitor::kRow.code();

// The five kinds of the value prompt, then the lossy L and C.
inline constexpr std::array<ElementKind, 7> kElementKinds{{Impedance::kRow, Inductor::kRow, Capacitor::kRow,
                                                           TransmissionLine::kRow, Transformer::kRow,
                                                           LossyInductor::kRow, LossyCapacitor::kRow}};
static_assert(kElementKinds.size() == ElementKindTypes::kSize);

// The row of the kind whose code elemData holds, or nothing for a code of no kind.
inline const ElementKind* elementKindOf(double code) {
  for (const ElementKind& k : kElementKinds)
    if (code == k.code()) return &k;
  return nullptr;
}

// Whether `code` is a connection letter of kind `k`.
inline bool takesConnection(const ElementKind& k, double code) {
  for (const char c : k.connections)
    if (code == static_cast<unsigned char>(c)) return true;
  return false;
}

// Whether `code` is the connection letter of any kind.
inline bool isConnectionCode(double code) {
  for (const ElementKind& k : kElementKinds)
    if (takesConnection(k, code)) return true;
  return false;
}

}  // namespace vtr
