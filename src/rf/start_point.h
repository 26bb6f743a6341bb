// The start point of the chain (node 0) as a pure computation: the
// impedance and admittance forms with a capacitance or an inductance, and
// the load table, at a given frequency. The editing level types the values
// and places the point on the chart; the network level computes it, so the
// interactive program and a sweep without a screen form it the same way.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "core/state_types.h"
#include "rf/measured_load.h"

namespace vtr {

using LoadTable = Table<double, 201, 3>;

inline constexpr int kLoadRowsMax = 200;

// R and X at frequency f from rows 1..rows: an exact row, else the first or
// last row outside the table, else linear interpolation between the rows
// around f. A failing computation leaves r or x unchanged.
void interpolateLoadTable(const LoadTable& table, double rows, double f, double& r, double& x);

// Gamma of a measured load at frequency f, at the file's reference
// impedance: the point at exactly f, else linear interpolation of Gamma
// between the points around f (the reflection coefficient, not R and X,
// stays well-behaved near |Gamma| = 1), else the first or last point
// outside the data. Binary search: a 100 001-point file costs ~17 steps.
Complex measuredGammaAt(const MeasuredLoad& load, double f);

// Gamma referred to fromOhm as Gamma referred to toOhm, with k = from/to:
//   z = k (1 + G)/(1 - G);  G' = (z - 1)/(z + 1) = ((k - 1) + (k + 1) G)/((k + 1) + (k - 1) G)
// finite at G = 1 (an open stays an open). k = 1 gives G unchanged. A
// failing computation (toOhm = 0) leaves `out` as it was.
void renormalisedGamma(Complex g, double fromOhm, double toOhm, Complex& out);

// Gamma of a normalised impedance r + jx, and of a normalised admittance
// g + jb; a failing part (zero denominator: z = -1, y = -1) leaves its
// target unchanged. Far from 1 (|z| beyond about 1E154) Gamma is formed
// from the values scaled down, tending to 1 (-1 for y), where the plain
// form would overflow.
void normalisedImpedanceToGamma(double r, double x, double& gammaRe, double& gammaIm);
void normalisedAdmittanceToGamma(double g, double b, double& gammaRe, double& gammaIm);

// Reactance in ohm of the impedance form's second value by its unit letter:
// "X" as typed; "C" (pF) x = -1 / (2 pi f0 C 1E-6); "L" (uH) x = 2 pi f0 L.
// A failing computation (C = 0, f0 = 0) leaves `reactance` as it was.
void seriesReactanceOf(std::string_view unit, double value2, double f0Mhz, double& reactance);
// Susceptance in siemens of the admittance form's second value: "B" as
// typed; "C" (pF) b = 2 pi f0 C 1E-6; "L" (uH) b = -1 / (2 pi f0 L).
void parallelSusceptanceOf(std::string_view unit, double value2, double f0Mhz, double& susceptance);

// Gamma of R + jX ohm (normalised by dividing by Z0) and of G + jB siemens
// (normalised by multiplying with Z0). A part that cannot be normalised
// (not finite, Z0 = 0) counts as 0; one whose normalised value overflows
// is formed by the scaled form; a Gamma part that cannot be formed keeps
// its value.
void impedanceGammaOf(double rOhm, double xOhm, double z0Ohm, double& gammaRe, double& gammaIm);
void admittanceGammaOf(double gS, double bS, double z0Ohm, double& gammaRe, double& gammaIm);

// Everything the start point reads at a new f0, and the values a
// recomputation leaves behind (they are kept where a later one fails).
struct StartPoint {
  double mode = 0;                // zsMode
  char unit = 0;                  // the one letter of zsUnit, 0 for any other text
  double value1 = 0, value2 = 0;  // zsValue1 (also the interpolated R), zsValue2
  double tableX = 0;              // zsTableX, the interpolated X
  double reactance = 0;           // startReactance
  double susceptance = 0;         // startSusceptance
  Complex gamma{};                // the reading point (gammaRe, gammaIm)
  const LoadTable* table = nullptr;
  double rows = 0;                         // loadRows
  const MeasuredLoad* measured = nullptr;  // a Touchstone load: used instead of the table
};

// True when the start point follows f0 (zsMode 2..6).
bool followsFrequency(double zsMode);

// For zsMode 2..6: the start point at f0Mhz into s.gamma, with the carried
// values updated as the program updates them; false, nothing changed, for a
// start point that does not depend on f0.
bool startPointAtF0(StartPoint& s, double f0Mhz, double z0Ohm);

// The start point at a new f0, as the f0 entry and a script's f0 form it:
// for zsMode 2..6 formed afresh at f0Mhz, a reflection coefficient that
// cannot be formed giving way to `previous` (the start point before), and
// true; false, nothing changed, for a start point that does not follow f0.
bool startPointAtNewF0(StartPoint& s, double f0Mhz, double z0Ohm, Complex previous);

// The mode of the two-value entry's unit (its index in "XCL" or "BCL"):
// impedance X 1, C 2, L 3; admittance B 1, C 4, L 5.
double enteredStartMode(bool admittance, std::size_t unitIndex);
// The two-value entry (the impedance and admittance forms of "I"), with
// s.unit, s.value1 and s.value2 as typed: the reactance (impedance) or the
// susceptance (admittance) at f0Mhz, and s.gamma formed from R + jX or
// G + jB, its parts NaN where they cannot be formed.
void enteredStartPoint(StartPoint& s, bool admittance, double f0Mhz, double z0Ohm);

// The frequency at which the start point cannot be formed (its Gamma is not
// finite: the load is -Z0, or its values are not usable): f0, else for a
// load table the first row's frequency where it fails; nothing when it is
// formed at all of them. A fixed start point is checked as it is held. (A
// start given by C or L is -Z0 at every frequency or at none.)
std::optional<double> unformedStartFrequency(const StartPoint& s, double f0Mhz, double z0Ohm);

}  // namespace vtr
