// Numbers as the program reads and shows them: the value of a typed text
// (and of a number item in a net or load file), the plain decimal text of a
// value, the print pictures ("+#.####^^^^", "+###.##", "#######.####", ...)
// and the small nudges applied to a value just before it is printed with a
// fixed number of significant digits. It sits in core/ because every
// level above (network readouts, chart pictures, editing, files) uses it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/fields_chart.h"
#include "core/fields_network.h"

namespace vtr {

// [SECTION] Reading numbers

// Value of a typed text: an optional "-", digits with at most one point, then
// optionally "E"/"e", an optional "-" and digits. Reading stops at the first
// character that does not fit; no digit before that point gives 0.
// A text whose value is too large for a double ("1E999") gives 0, the value
// every caller already treats as "no usable number"; a value too small for a
// double gives 0 as well. Never returns an infinity or NaN, never -0.
double valueOfText(std::string_view text);

// Whether a typed text reads as a value too large for a double (the texts
// that valueOfText gives 0 for although they hold digits, such as "1E999").
bool typedBeyondDoubleRange(std::string_view text);

// The same reader for number items of net and load files: blanks and tabs
// are skipped wherever they stand, "D"/"d" is an exponent letter like "E",
// and a "+" may stand in place of either "-" (the files hold "1E+020").
double valueOfFileItem(std::string_view text);

// [SECTION] Plain decimal text

// A blank (v >= 0) or "-" first; whole numbers below 2^52 with all their
// digits; otherwise 16 significant digits without trailing zeros, positional
// from 0.1 up to 2^52 (".5", not "0.5"), else exponent form "1.23E-002".
std::string plainDecimal(double v);
// The same text for a single-precision value: 16 digits of the stored single
// value (4.7f gives " 4.699999809265137").
std::string plainDecimalSingle(float v);

// [SECTION] Pictures

// Formats v by a print picture: an optional leading "+" (sign position),
// "#" digit positions, an optional "." and an optional "^^^^" exponent field
// (E, sign, two digits). Fixed pictures are right-aligned in the picture's
// width with the sign directly before the first digit; exponent pictures fill
// every digit position before the point. Rounding is half away from zero on
// the 16-significant-digit decimal value.
// Values that do not fit keep the width where they can: a fixed picture
// drops decimals, then switches to exponent form; an exponent picture whose
// exponent needs three digits gives up one decimal for it.
std::string formatPicture(std::string_view picture, double v);

// [SECTION] Display nudges

// Element list (3 digits): if character 5, or else character 4, of the text
// of v's 7 significant digits (" .7" for 0.7f, " 4.99", " 1E-04") is "9",
// v * 0.999 (single precision arithmetic).
float listNudge(float v);
// If character `position` (from 1) of the plain text of v is "9",
// v * factor; a product that is not finite leaves v as it is. The schematic
// views and the printout use position 6 with factor 1.0002.
double digitNudge(double v, std::size_t position, double factor);
// Readouts (5 digits): if character 7 of the plain text of v is "9",
// v * factor (1.00002; 1.0002 for the decibel value). A product that is not
// finite leaves v as it is.
double readoutNudge(double v, double factor = 1.00002);

// The factor of every readout value except the decibel value.
inline constexpr double kReadoutFactor = 1.00002;
// The factor of the decibel value.
inline constexpr double kDecibelFactor = 1.0002;
// The decibel value shown for |gamma| = 0 (minus infinity); printed as it is.
inline constexpr double kDecibelOfZero = -1E23;

// Impedance readout, in place: shown conductance and susceptance, then r, x,
// q, zMag, swr, lp, cp, ls, cs (factor 1.00002 each).
void nudgeImpedanceReadout(PointQuantities& pq, double& shownG, double& shownB);
// Reflection readout, in place: dB = lnToDb * ln(gammaMag) (kDecibelOfZero
// when gammaMag = 0), nudged with factor 1.0002 (the sentinel is left round
// so that it prints as -10.000E+22); then gammaMag, phaseDeg, gammaRe and
// gammaIm with 1.00002. gammaRe/gammaIm are the reading point itself. dB is
// the readout's working value: a logarithm that fails leaves it unchanged.
void nudgeReflectionReadout(PointQuantities& pq, double& gammaRe, double& gammaIm,
                            double lnToDb, double& dB);
// zsShow1/zsShow2 = zsValue1/zsValue2, then both nudged.
void nudgeStartImpedance(NetworkFields& st);
// zsGammaMag/zsGammaDeg = the typed magnitude and phase, then both nudged.
void nudgeStartGamma(NetworkFields& st, double mag, double deg);

}  // namespace vtr
