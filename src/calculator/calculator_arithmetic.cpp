// The calculator's arithmetic and its result rows.
#include "calculator/calculator_arithmetic.h"

#include <cmath>
#include <string>

#include "core/error_policy.h"
#include "core/number_format.h"

namespace vtr {

namespace {

constexpr int kTextColour = 15;
constexpr int kFirstCol = 3;    // left number of a row
constexpr int kSecondCol = 33;  // right number of a row
constexpr int kRectRow = 14;
constexpr int kPolarRow = 16;
constexpr std::size_t kBannerWidth = 54;

// Every angle of the calculator is measured with atan(1) (pi/4): a degree is
// atan(1)/45 radians.
double quarterPi() { return std::atan(1.0); }

bool allFinite(std::initializer_list<double> vs) {
  for (double v : vs)
    if (!isUsable(v)) return false;
  return true;
}

// A term in rectangular form: the two numbers as they stand, or, in polar
// form (mode 1), magnitude v1 at v2 degrees. A negative magnitude simply
// flips the point.
Complex termOf(double v1, double v2, double mode) {
  if (mode != 1) return {v1, v2};
  const double rad = quarterPi() * v2 / 45;
  return {std::cos(rad) * v1, std::sin(rad) * v1};
}

// Natural logarithm of z = x + iy with the angle in [0, 2 pi):
// ln|z| + i theta, theta = atan(y/x) moved into the quadrant of z.
CalcStatus logarithm(Complex z, Complex& out) {
  const double s = z.re * z.re + z.im * z.im;
  if (!isUsable(s)) return CalcStatus::Failed;
  if (s == 0) return CalcStatus::ZeroLogarithm;
  double theta = 0;
  if (z.re != 0) {
    const double q = z.im / z.re;
    if (!isUsable(q)) return CalcStatus::Failed;
    theta = std::atan(q);
  } else if (z.im > 0) {
    theta = 2 * quarterPi();
  } else if (z.im < 0) {
    theta = 6 * quarterPi();
  }
  if (z.re < 0) theta += 4 * quarterPi();
  if (z.re > 0 && z.im < 0) theta += 8 * quarterPi();
  out = {std::log(std::sqrt(s)), theta};
  return allFinite({out.re, out.im}) ? CalcStatus::Ok : CalcStatus::Failed;
}

}  // namespace

double calcAngleDeg(double a, double b, bool& ok) {
  ok = true;
  double d = 0;
  if (a != 0) {
    const double q = b / a;
    if (!isUsable(q)) {
      ok = false;
      return 0;
    }
    d = 45 * std::atan(q) / quarterPi();
  } else if (b > 0) {
    d = 90;
  } else if (b < 0) {
    d = 270;
  }
  if (a < 0) d += 180;
  if (a > 0 && b < 0) d += 360;
  // A negative angle too small to move 360 lands on 360 itself: that is 0.
  if (d == 360) d = 0;
  return d;
}

CalcResult calcCompute(const SettingsFields& ops, const CalculatorFields& last) {
  CalcResult r;
  const Complex t1 = termOf(ops.calcA1, ops.calcA2, ops.calcModeA);
  const Complex t2 = termOf(ops.calcB1, ops.calcB2, ops.calcModeB);
  const double x1 = t1.re, y1 = t1.im, x2 = t2.re, y2 = t2.im;
  if (!allFinite({x1, y1, x2, y2})) {
    r.status = CalcStatus::Failed;
    return r;
  }

  Complex z{last.calcRe, last.calcIm};
  const std::string& op = ops.calcOp;
  if (op == "+") {
    z = {x2 + x1, y2 + y1};
  } else if (op == "-") {  // first term minus second
    z = {x1 - x2, y1 - y2};
  } else if (op == "*") {
    z = {x2 * x1 - y2 * y1, y2 * x1 + x2 * y1};
  } else if (op == "/") {  // first term divided by second
    const double d = x2 * x2 + y2 * y2;
    if (!isUsable(d)) {
      r.status = CalcStatus::Failed;
      return r;
    }
    if (d == 0) {
      r.status = CalcStatus::ZeroDivisor;
      return r;
    }
    z = {(x2 * x1 + y2 * y1) / d, (x2 * y1 - x1 * y2) / d};
  } else if (op == "E") {  // e^(x1 + i y1), y1 in radians
    const double e = std::exp(x1);
    z = {std::cos(y1) * e, std::sin(y1) * e};
  } else if (op == "L") {
    r.status = logarithm(t1, z);
    if (r.status != CalcStatus::Ok) return r;
  }
  if (!allFinite({z.re, z.im})) {
    r.status = CalcStatus::Failed;
    return r;
  }

  r.re = z.re;
  r.im = z.im;
  r.mag = std::sqrt(z.re * z.re + z.im * z.im);
  bool angleOk = false;
  r.angDeg = calcAngleDeg(z.re, z.im, angleOk);
  if (!angleOk || !isUsable(r.mag)) r.status = CalcStatus::Failed;
  return r;
}

void showCalcError(const ProgramState& st, Framebuffer& fb) {
  // The banner covers columns 3..56, so the form letters in column 57 stay
  // (the Italian text has one trailing blank more than fits).
  const std::string banner = st.messages.msgErrorBanner.substr(0, kBannerWidth);
  fb.printText(kRectRow, kFirstCol, banner, kTextColour);
  fb.printText(kPolarRow, kFirstCol, banner, kTextColour);
}

void calcFailed(const ProgramState& st, Platform& io) {
  showCalcError(st, io.display());
  io.beep();
  io.pauseSeconds(1);
  io.beep();
}

void calcEvaluate(ProgramState& st, Platform& io) {
  Framebuffer& fb = io.display();
  const CalcResult r = calcCompute(st, st);
  switch (r.status) {
    case CalcStatus::ZeroDivisor:
    case CalcStatus::ZeroLogarithm:
      io.beep();
      showCalcError(st, fb);
      return;
    case CalcStatus::Failed:
      calcFailed(st, io);
      return;
    case CalcStatus::Ok:
      break;
  }

  st.calcRe = r.re;
  st.calcIm = r.im;
  st.calcMag = r.mag;
  st.calcAngDeg = r.angDeg;

  fb.printText(kRectRow, kFirstCol, std::string(54, ' ') + "i", kTextColour);
  fb.printText(kRectRow, kFirstCol, plainDecimal(st.calcRe), kTextColour);
  fb.printText(kRectRow, kSecondCol, plainDecimal(st.calcIm), kTextColour);

  fb.printText(kPolarRow, kFirstCol, std::string(26, ' ') + "m" + std::string(27, ' ') + "f", kTextColour);
  fb.printText(kPolarRow, kFirstCol, plainDecimal(st.calcMag), kTextColour);
  if (st.calcRe != 0 || st.calcIm != 0)
    fb.printText(kPolarRow, kSecondCol, plainDecimal(st.calcAngDeg), kTextColour);
}

}  // namespace vtr
