// The five element kinds of the chain, one row each, in the order of the
// value prompt "Value (ohm-uH-pF-m-N)": the letter whose character code
// elemData column 0 holds, the unit of the value (column 1), the connection
// letters column 2 may hold, the auxiliary values elemAux holds for it, and
// the names of its roles in listings. Every file that asks what a kind is or
// takes reads this table.
#pragma once

#include <array>
#include <string_view>

namespace vtr {

// Character codes of the element kinds and connections in elemData.
inline constexpr double kKindZ = 90, kKindL = 76, kKindC = 67, kKindT = 84, kKindM = 77;
inline constexpr double kConnSeries = 83, kConnParallel = 80, kConnBlank = 32;

struct ElementKind {
  char letter;                   // 'Z', 'L', 'C', 'T', 'M'
  std::string_view unit;         // of the value: "ohm", "uH", "pF", "m", "" (a ratio)
  std::string_view connections;  // the letters column 2 takes: "SP", "01234" or " "
  int auxValues;                 // elemAux columns in use: Z its reactance, T Zl, v, dB/m
  std::string_view seriesRole;   // listing name in series (a line: in line)
  std::string_view shuntRole;    // ... in parallel

  double code() const { return static_cast<unsigned char>(letter); }
};

inline constexpr std::array<ElementKind, 5> kElementKinds{{
    {'Z', "ohm", "SP", 1, "series impedance", "shunt impedance"},
    {'L', "uH", "SP", 0, "series inductor", "shunt inductor"},
    {'C', "pF", "SP", 0, "series capacitor", "shunt capacitor"},
    {'T', "m", "01234", 3, "line section", "line section"},
    {'M', "", " ", 0, "transformer", "transformer"},
}};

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

// The roles of a line section by its connection "0".."4": in line, or an
// open or short stub in series or in parallel.
inline constexpr std::array<std::string_view, 5> kLineRoles{"line section", "open stub in series",
                                                            "short stub in series", "open stub in parallel",
                                                            "short stub in parallel"};

}  // namespace vtr
