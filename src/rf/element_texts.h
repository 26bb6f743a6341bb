// The elements of a chain in the texts of the program's list and of the
// listings: kind and connection letters, unit and role (from the table of
// element kinds).
#pragma once

#include <string>
#include <string_view>

#include "rf/element_formulas.h"

namespace vtr {

// Kind and connection as the program's list shows them: "L", "S"; "T", "3".
std::string elementKindText(const ElementValues& e);
std::string elementConnectionText(const ElementValues& e);
// Unit of the value: "uH", "pF", "m", "ohm" or "" (turns ratio).
std::string_view elementUnit(const ElementValues& e);
// What the element is, in words: "series inductor", "open stub in parallel".
std::string_view elementRole(const ElementValues& e);
// Whether the element goes to ground (a part in parallel, a stub in
// parallel) rather than in the line.
bool elementIsShunt(const ElementValues& e);
// The element in a few words for a schematic, its values in 4 digits:
// "L 0.0875 uH", "Z 25+j30 ohm", "T 0.25 m, 50 ohm", "M N=2".
std::string elementShortText(const ElementValues& e);

}  // namespace vtr
