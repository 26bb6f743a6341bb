// Transmission-line sections: the hyperbolic tangent of the propagation
// constant times the electrical length, the line transformation and the
// five connections (cascade, open or short stub in series or in parallel).
// Every step is its own computation under the error policy: a step that
// fails keeps the value it had at the previous sample.
#include "rf/transmission_line.h"

#include <cmath>

#include "core/error_policy.h"
#include "rf/element_samples.h"
#include "rf/engine_constants.h"
#include "rf/normalised_conversions.h"

namespace vtr {

namespace {

// Converts dB to nepers: alpha = A/8.68589.
constexpr double kDbPerNeper = 8.68589;

// Stub terminations as reflection coefficients: the open end just inside
// Gamma = 1, the short end just inside Gamma = -1 (the exact points are
// singular for the conversions).
constexpr Complex kOpenEnd{1 - 1E-12, 0};
constexpr Complex kShortEnd{-1 + 1E-12, 0};

// Sets both parts of target from value where each is a usable number.
void assignParts(Complex& target, double re, double im) {
  assignIfFinite(target.re, re);
  assignIfFinite(target.im, im);
}

}  // namespace

LineConstants lineConstants(const ElementValues& e, double f0Mhz, double lightSpeed, double z0Ohm) {
  LineConstants c;
  assignIfFinite(c.wavelength, lightSpeed / f0Mhz);    // lambda = c/f0
  assignIfFinite(c.beta, piConst * 2 / c.wavelength);  // beta = 2*pi/lambda
  assignIfFinite(c.alpha, e.aux2 / kDbPerNeper);       // alpha in Np/m
  assignIfFinite(c.zl, e.aux0 / z0Ohm);                // zl = Zl/Z0
  return c;
}

void lineTanh(const LineConstants& c, double le, LineWork& w) {
  const double a = 2 * c.alpha * le;
  const double b = 2 * c.beta * le;
  const double ePlus = std::exp(a), eMinus = std::exp(-a);
  // D = cosh a + cos b; zero on a lossless line an odd number of quarter
  // wavelengths long, where Tr and Ti cannot be formed and keep their values.
  assignIfFinite(w.d, (eMinus + ePlus) / 2 + std::cos(b));
  assignIfFinite(w.tr, (ePlus - eMinus) / (2 * w.d));
  assignIfFinite(w.ti, std::sin(b) / w.d);
}

Complex lineInput(Complex zt, double le, const LineConstants& c, LineWork& w) {
  lineTanh(c, le, w);
  const double zl = c.zl;
  // u = zt/zl
  assignParts(w.u, zt.re / zl, zt.im / zl);
  // n = (Tr + ur) + j(Ti + ui)
  assignParts(w.num, w.tr + w.u.re, w.ti + w.u.im);
  // d = (1 + Tr*ur - Ti*ui) + j(Tr*ui + Ti*ur)
  assignParts(w.den, 1 + w.tr * w.u.re - w.ti * w.u.im, w.tr * w.u.im + w.ti * w.u.re);
  // q = n/d
  const double dr = w.den.re, di = w.den.im, nr = w.num.re, ni = w.num.im;
  assignIfFinite(w.q.re, (dr * nr + di * ni) / (dr * dr + di * di));
  assignIfFinite(w.q.im, (dr * ni - nr * di) / (dr * dr + di * di));
  // Zin/Z0 = zl*q
  assignParts(w.zin, zl * w.q.re, zl * w.q.im);
  return w.zin;
}

Complex lineInput(Complex zt, double le, const LineConstants& c) {
  LineWork w;
  return lineInput(zt, le, c, w);
}

int lineConnection(double connectionCode) {
  for (int conn = 1; conn <= 4; ++conn) {
    if (connectionCode == 48 + conn) return conn;
  }
  return 0;
}

Complex lineSample(int connection, Complex z, double le, const LineConstants& c, LineWork& w,
                   Complex previous) {
  Complex zNew = previous;
  if (connection == 0) {
    // the network so far is the load at the far end of the line
    const Complex zin = lineInput(z, le, c, w);
    assignParts(zNew, zin.re, zin.im);
    return zNew;
  }
  const bool open = connection == 1 || connection == 3;
  const Complex termination = gammaToZ(open ? kOpenEnd : kShortEnd);
  const Complex zs = lineInput(termination, le, c, w);
  if (connection == 1 || connection == 2) {
    // stub in series: z' = z + zs
    assignParts(zNew, z.re + zs.re, z.im + zs.im);
    return zNew;
  }
  // stub in parallel: y' = 1/z + 1/zs, z' = 1/y'
  const Complex y = zToY(z);
  const Complex ys = zToY(zs);
  Complex yNew{};
  assignParts(yNew, y.re + ys.re, y.im + ys.im);
  return zToY(yNew, zNew);
}

LineWork lineStartWork(int connection, Complex z) {
  LineWork w;
  w.d = 2;
  w.zin = connection == 0 ? z : gammaToZ(connection == 1 || connection == 3 ? kOpenEnd : kShortEnd);
  return w;
}

}  // namespace vtr
