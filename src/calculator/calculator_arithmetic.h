// The arithmetic of the complex-number calculator: two terms, each in
// rectangular (re, im) or polar (magnitude, degrees) form, combined by one
// of six operations; the result in rectangular and polar form, printed on
// rows 14 and 16 of the calculator panel.
//
// Errors are handled here, where the numbers are computed: a division by a
// zero term or the logarithm of zero is refused before computing, and any
// other result that is not a finite number (an exponential or a product that
// overflows, a NaN) abandons the whole calculation. Either way the result
// fields keep their previous values and the error banner covers the result
// rows; nothing is thrown.
#pragma once

#include "platform/platform.h"
#include "state/program_state.h"

namespace vtr {

enum class CalcStatus {
  Ok,
  ZeroDivisor,    // "/" with a second term of 0
  ZeroLogarithm,  // "L" of a first term of 0
  Failed,         // a result or intermediate value that is not finite
};

struct CalcResult {
  CalcStatus status = CalcStatus::Ok;
  double re = 0, im = 0;  // the result
  double mag = 0;         // sqrt(re^2 + im^2)
  double angDeg = 0;      // its angle in degrees, in [0, 360)
};

// The result of the operands calcA1, calcA2, calcModeA, calcB1, calcB2,
// calcModeB and calcOp, without touching the state or the screen. With an
// operator other than the six (a net file may hold anything) nothing is
// computed and the result is the last one, `last`, again.
CalcResult calcCompute(const SettingsFields& ops, const CalculatorFields& last);

// Angle in degrees of a + bi, in [0, 360): 45 atan(b/a) / atan(1) moved into
// the quadrant of (a, b); on the imaginary axis 90 or 270, and 0 for 0.
// Sets `ok` to false when the quotient b/a is not finite.
double calcAngleDeg(double a, double b, bool& ok);

// Recomputes the result from the operands and shows it: row 14 the
// rectangular form with "i" in column 57, row 16 the magnitude, "m", the
// angle (blank for a zero result) and "f". On an error the banner and beeps
// instead, and calcRe .. calcAngDeg are left as they were.
void calcEvaluate(ProgramState& st, Platform& io);

// The error banner at row 14, column 3 and row 16, column 3.
void showCalcError(const ProgramState& st, Framebuffer& fb);

// A calculation abandoned on a numeric failure: the banner, a beep, a
// second's pause and a second beep. Nothing of the state changes.
void calcFailed(const ProgramState& st, Platform& io);

}  // namespace vtr
