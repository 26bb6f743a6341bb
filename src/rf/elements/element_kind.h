// What an element kind is: the row of its parameter table, with the texts,
// the schematic symbol, the entry form and the tolerance class that the
// listings, the schematic, the editor and the tolerance draws take from it.
// Each kind's file (rf/elements/*.h) holds its row and its formulas; the
// registry (rf/elements/registry.h) lists them.
#pragma once

#include <string>
#include <string_view>

namespace vtr {

// One row of the element table, as the formulas read it.
struct ElementValues {
  double kind = 0;        // character code: Z, L, C, T, M, l or c
  double value = 0;       // R ohm, L uH, C pF, length m, or turns ratio
  double connection = 0;  // S, P, "0".."4" or blank
  double aux0 = 0;        // Z: X ohm; T: line impedance ohm; l, c: ESR ohm
  double aux1 = 0;        // T: velocity factor
  double aux2 = 0;        // T: attenuation dB/m
};

// Character codes of the connections in elemData column 2.
inline constexpr double kConnSeries = 83, kConnParallel = 80, kConnBlank = 32;

// Tolerances in percent, in the order the F10 prompts ask for them.
struct Tolerances {
  double z = 0, c = 0, l = 0, tlen = 0, tz = 0, n = 0;
};

// The symbol the schematic draws for a kind (with its connection).
enum class SchematicSymbol { Impedance, Inductor, Capacitor, Transformer, Line };

// What the editor asks after the value: the connection letter alone; the
// reactance, then the connection; the line's impedance, velocity factor
// and attenuation, then its connection digit. A kind with one connection
// letter is not asked for it.
enum class ValueEntry { ValueOnly, WithReactance, LineParameters };

// A value of the row: its name and unit.
struct ParameterName {
  std::string_view name;
  std::string_view unit;
};

struct ElementKind {
  char letter;                   // 'Z', 'L', 'C', 'T', 'M', 'l', 'c'
  std::string_view unit;         // of the value: "ohm", "uH", "pF", "m", "" (a ratio)
  std::string_view connections;  // the letters column 2 takes: "SP", "01234" or " "
  int auxValues;                 // elemAux columns in use: Z its reactance, T Zl, v, dB/m
  std::string_view seriesRole;   // listing name in series (a line: in line)
  std::string_view shuntRole;    // ... in parallel
  // The value and the auxiliary values in use (elemAux 0..2), in order.
  ParameterName parameters[4];
  ValueEntry entry;
  SchematicSymbol symbol;
  // The tolerances drawn for the value and for aux0 (none: kept nominal).
  double Tolerances::*valueTolerance;
  double Tolerances::*aux0Tolerance;
  bool eSeriesValue;  // a part bought by value: rounded to an E series
  // The listing's texts: the role by the connection code, whether it is a
  // shunt, the connection's text when it is neither S nor P, and the short
  // description ("L 0.1 uH").
  std::string_view (*role)(const ElementKind& kind, double connection);
  bool (*isShunt)(double connection);
  std::string (*connectionText)(double connection);
  std::string (*shortText)(const ElementKind& kind, const ElementValues& e);
  // Whether the element editor's kind prompt takes the letter (a kind that
  // is not typed there enters by a net file, the tools or Python).
  bool typedInEditor = true;

  constexpr double code() const { return static_cast<unsigned char>(letter); }
};

}  // namespace vtr
