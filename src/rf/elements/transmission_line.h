// Transmission-line sections (kind T): a lossy line in cascade, or an open
// or short-circuited stub in series or in parallel with the network. The
// path is the locus of the impedance while the line is lengthened from 0 to
// its full length. The steps are written once, on a guard, for the scalar
// sample loop and the block form.
#pragma once

#include <array>
#include <cmath>
#include <string_view>

#include "rf/chain_block.h"
#include "rf/elements/element_kind.h"
#include "rf/elements/guarded_steps.h"
#include "rf/engine_constants.h"
#include "rf/sample_loop.h"

namespace vtr {

// Constants of one line element, formed once before its sample loop.
struct LineConstants {
  double wavelength = 0;  // lambda = lightSpeed/f0 (m)
  double beta = 0;        // (pi*2)/lambda (rad/m)
  double alpha = 0;       // A/8.68589 (Np/m)
  double zl = 0;          // Zl/Z0
};
LineConstants lineConstants(const ElementValues& e, double f0Mhz, double lightSpeed, double z0Ohm);

// Working values of the line arithmetic. A step that fails (an odd number of
// quarter wavelengths on a lossless line makes D = 0) keeps the value the
// step gave at the previous sample of the same element.
struct LineWork {
  double le = 0;                 // electrical length of the sample (m)
  double d = 0, tr = 0, ti = 0;  // D and tanh(gamma*le) = Tr + jTi
  Complex u{}, num{}, den{}, q{}, zin{};
};

// tanh(gamma*le), gamma = alpha + j*beta, a = 2*alpha*le, b = 2*beta*le:
//   D = (e^-a + e^a)/2 + cos b;  Tr = (e^a - e^-a)/(2*D);  Ti = sin(b)/D.
void lineTanh(const LineConstants& c, double le, LineWork& w);

// Input impedance (normalised to Z0) of a line of electrical length le
// terminated by zt:  Zin = Zl*(Zt + Zl*tanh(gamma*le))/(Zl + Zt*tanh(gamma*le)).
Complex lineInput(Complex zt, double le, const LineConstants& c, LineWork& w);
// The same from fresh working values.
Complex lineInput(Complex zt, double le, const LineConstants& c);

// Connection 0..4 from the stored character code; any other code is 0.
int lineConnection(double connectionCode);

// One sample of a line element: the new normalised impedance z' of the
// network z after the line or stub of electrical length le. `previous` is
// the z' of the previous sample, kept where the last step fails.
Complex lineSample(int connection, Complex z, double le, const LineConstants& c, LineWork& w,
                   Complex previous);

// Working values before the first sample: those of a line of length 0
// (tanh 0 = 0, the input impedance equal to the termination: the network z
// for connection 0, the stub's open or short end otherwise).
LineWork lineStartWork(int connection, Complex z);

// The roles of a line section by its connection "0".."4": in line, or an
// open or short stub in series or in parallel.
inline constexpr std::array<std::string_view, 5> kLineRoles{"line section", "open stub in series",
                                                            "short stub in series", "open stub in parallel",
                                                            "short stub in parallel"};

std::string_view lineRole(const ElementKind& kind, double connection);
bool lineIsShunt(double connection);
std::string lineConnectionText(double connection);
std::string lineShortText(const ElementKind& kind, const ElementValues& e);

struct TransmissionLine {
  static constexpr bool kLumped = false;
  static constexpr bool kOwnPath = true;

  static constexpr ElementKind kRow{
      .letter = 'T',
      .unit = "m",
      .connections = "01234",
      .auxValues = 3,
      .seriesRole = "line section",
      .shuntRole = "line section",
      .parameters = {{"length", "m"},
                     {"line impedance", "ohm"},
                     {"velocity factor", ""},
                     {"attenuation", "dB/m"}},
      .entry = ValueEntry::LineParameters,
      .symbol = SchematicSymbol::Line,
      .valueTolerance = &Tolerances::tlen,
      .aux0Tolerance = &Tolerances::tz,
      .eSeriesValue = false,
      .role = lineRole,
      .isShunt = lineIsShunt,
      .connectionText = lineConnectionText,
      .shortText = lineShortText,
  };

  // Converts dB to nepers: alpha = A/8.68589.
  static constexpr double kDbPerNeper = 8.68589;
  // Stub terminations as reflection coefficients: the open end just inside
  // Gamma = 1, the short end just inside Gamma = -1 (the exact points are
  // singular for the conversions).
  static constexpr Complex kOpenEnd{1 - 1E-12, 0};
  static constexpr Complex kShortEnd{-1 + 1E-12, 0};

  // The frequency's constants: lambda = c/f0, beta = 2*pi/lambda.
  template <class G>
  static LineConstants frequencyPart(G& g, double fMhz, double lightSpeed) {
    LineConstants c;
    c.wavelength = g.keep(lightSpeed / fMhz, c.wavelength);
    c.beta = g.keep(piConst * 2 / c.wavelength, c.beta);
    return c;
  }
  // The element's: alpha in Np/m, zl = Zl/Z0.
  template <class G>
  static void elementPart(G& g, const ElementValues& e, double z0Ohm, LineConstants& c) {
    c.alpha = g.keep(e.aux2 / kDbPerNeper, c.alpha);
    c.zl = g.keep(e.aux0 / z0Ohm, c.zl);
  }
  // The electrical length of sample i of n: le = (length*i)/(n*v).
  template <class G>
  static double sampleLength(G& g, double length, double i, double n, double v, double previous) {
    return g.keep(length * i / (n * v), previous);
  }

  // The frequency-free half of tanh: a = 2*alpha*le, cosh a and e^a - e^-a.
  struct Decay {
    double coshA, sinhA2;
  };
  template <class G>
  static Decay decayOver(G&, double alpha, double le) {
    const double a = 2 * alpha * le;
    const double ePlus = std::exp(a), eMinus = std::exp(-a);
    return Decay{(eMinus + ePlus) / 2, ePlus - eMinus};
  }
  // b = 2*beta*le, the argument of cos and sin.
  template <class G>
  static double phase(G&, double beta, double le) {
    return 2 * beta * le;
  }
  // D = cosh a + cos b; zero on a lossless line an odd number of quarter
  // wavelengths long, where Tr and Ti cannot be formed and keep their values.
  template <class G>
  static void tanhSteps(G& g, Decay decay, double cosB, double sinB, LineWork& w) {
    w.d = g.divisor(decay.coshA + cosB, w.d);
    w.tr = g.keep(decay.sinhA2 / (2 * w.d), w.tr);
    w.ti = g.keep(sinB / w.d, w.ti);
  }
  // u = zt/zl, the termination's part of lineInput.
  template <class G>
  static Complex load(G& g, Complex zt, double zl, Complex previous) {
    const auto q = g.by(zl);
    return Complex{g.keep(q(zt.re), previous.re), g.keep(q(zt.im), previous.im)};
  }
  // The rest of lineInput from tanh and u: Zin/Z0 = zl*n/d.
  template <class G>
  static Complex inputSteps(G& g, LineWork& w, double zl) {
    // n = (Tr + ur) + j(Ti + ui)
    w.num = Complex{g.keep(w.tr + w.u.re, w.num.re), g.keep(w.ti + w.u.im, w.num.im)};
    // d = (1 + Tr*ur - Ti*ui) + j(Tr*ui + Ti*ur)
    w.den = Complex{g.keep(1 + w.tr * w.u.re - w.ti * w.u.im, w.den.re),
                    g.keep(w.tr * w.u.im + w.ti * w.u.re, w.den.im)};
    // q = n/d
    const double dr = w.den.re, di = w.den.im, nr = w.num.re, ni = w.num.im;
    const double dd = g.watch(dr * dr + di * di);
    const auto q = g.by(dd);
    w.q = Complex{g.keep(q(dr * nr + di * ni), w.q.re), g.keep(q(dr * ni - nr * di), w.q.im)};
    // Zin/Z0 = zl*q
    w.zin = Complex{g.keep(zl * w.q.re, w.zin.re), g.keep(zl * w.q.im, w.zin.im)};
    return w.zin;
  }
  // The network after the line or stub of input impedance zin.
  template <class G>
  static Complex connect(G& g, int connection, Complex z, Complex zin, Complex previous) {
    if (connection == 0) {
      // the network so far is the load at the far end of the line
      return Complex{g.keep(zin.re, previous.re), g.keep(zin.im, previous.im)};
    }
    if (connection == 1 || connection == 2) {
      // stub in series: z' = z + zs
      return Complex{g.keep(z.re + zin.re, previous.re), g.keep(z.im + zin.im, previous.im)};
    }
    // stub in parallel: y' = 1/z + 1/zs, z' = 1/y'
    double yr, yi, sr, si;
    zToYLane(g, z.re, z.im, 0, 0, yr, yi);
    zToYLane(g, zin.re, zin.im, 0, 0, sr, si);
    const double wr = g.keep(yr + sr, 0), wi = g.keep(yi + si, 0);
    Complex out;
    zToYLane(g, wr, wi, previous.re, previous.im, out.re, out.im);
    return out;
  }

  // The path: le = (length*i)/(N*v), the attenuation applied over le as
  // the phase is.
  template <class StoreFn>
  static void samples(const ElementValues& e, Complex inGamma, const EvalConditions& c, double points,
                      StoreFn&& store) {
    // A guard of the caller's own (its store function's type): see guarded_steps.h.
    Lane<true, std::decay_t<StoreFn>> g;
    const LineConstants lc = lineConstants(e, c.f0Mhz, c.lightSpeed, c.z0Ohm);
    const int connection = lineConnection(e.connection);
    const Complex z = gammaToZ(inGamma);
    LineWork w = lineStartWork(connection, z);
    Complex zNew = z;
    const double length = e.value, v = e.aux1;
    sampleLoop(
        points, inGamma,
        [&](double, double i, double n, Complex gamma) {
          w.le = sampleLength(g, length, i, n, v, w.le);
          zNew = lineSample(connection, z, w.le, lc, w, zNew);
          return zToGamma(zNew, gamma);
        },
        store);
  }

  // The block form of connection Conn (see seriesBlock in lumped.h for
  // `Kernel`; its cosSin gives cos and sin of a block of arguments).
  template <class Kernel, int Conn>
  static void blockOf(const ElementValues& e, const BlockConditions& c, GammaBlock& g, double* check) {
    typename Kernel::Once once;
    // lineConstants: alpha and zl are the element's, lambda and beta the lane's.
    LineConstants ec;
    elementPart(once, e, c.z0Ohm, ec);
    const double zl = ec.zl;
    const double le = sampleLength(once, e.value, Kernel::kI, Kernel::kPoints, e.aux1, 0);
    const Decay decay = decayOver(once, ec.alpha, le);
    // The stub's end (lineStartWork, lineSample).
    constexpr bool kOpen = Conn == 1 || Conn == 3;
    const Complex end = gammaToZ(kOpen ? kOpenEnd : kShortEnd);

    // The calls first: cos and sin of b = 2 beta le per lane.
    alignas(64) double b[kChainBlock], cosB[kChainBlock], sinB[kChainBlock];
    const double* __restrict f = c.fMhz;
    for (std::size_t j = 0; j < kChainBlock; ++j) {
      b[j] = phase(once, frequencyPart(once, f[j], c.lightSpeed).beta, le);
    }
    Kernel::cosSin(b, decay.coshA, cosB, sinB);
    // A stub's u is the same in every lane.
    const Complex stubU = load(once, end, zl, Complex{0, 0});
    Kernel::eachLane(g, check, [&](auto& l, std::size_t j, double zr, double zi, double& gr, double& gi) {
      const Complex z{zr, zi};
      LineWork w;  // lineStartWork
      w.d = 2;
      w.zin = Conn == 0 ? z : end;
      tanhSteps(l, decay, cosB[j], sinB[j], w);
      w.u = Conn == 0 ? load(l, z, zl, Complex{0, 0}) : stubU;
      const Complex out = connect(l, Conn, z, inputSteps(l, w, zl), z);
      zToGammaLane(l, out.re, out.im, gr, gi);
    });
  }
  // The impedance form of connection Conn for the fast evaluation
  // (impedance forms in lumped.h): the same steps on the lanes' z.
  template <class Kernel, int Conn>
  static void impedanceBlockOf(const ElementValues& e, const BlockConditions& c, double* zr, double* zi,
                               double* check) {
    typename Kernel::Once once;
    LineConstants ec;
    elementPart(once, e, c.z0Ohm, ec);
    const double zl = ec.zl;
    const double le = sampleLength(once, e.value, Kernel::kI, Kernel::kPoints, e.aux1, 0);
    const Decay decay = decayOver(once, ec.alpha, le);
    constexpr bool kOpen = Conn == 1 || Conn == 3;
    const Complex end = gammaToZ(kOpen ? kOpenEnd : kShortEnd);
    alignas(64) double b[kChainBlock], cosB[kChainBlock], sinB[kChainBlock];
    const double* __restrict f = c.fMhz;
    for (std::size_t j = 0; j < kChainBlock; ++j) {
      b[j] = phase(once, frequencyPart(once, f[j], c.lightSpeed).beta, le);
    }
    Kernel::cosSin(b, decay.coshA, cosB, sinB);
    // A stub's u, the same in every lane, as two numbers (a Complex read
    // in the loop keeps it from being vectorised).
    const Complex stubU = load(once, end, zl, Complex{0, 0});
    const double stubUr = stubU.re, stubUi = stubU.im;
    Kernel::eachLane(check, [&](auto& l, std::size_t j) {
      const Complex z{zr[j], zi[j]};
      LineWork w;
      w.d = 2;
      tanhSteps(l, decay, cosB[j], sinB[j], w);
      w.u = Conn == 0 ? load(l, z, zl, Complex{0, 0}) : Complex{stubUr, stubUi};
      const Complex out = connect(l, Conn, z, inputSteps(l, w, zl), Complex{0, 0});
      zr[j] = out.re;
      zi[j] = out.im;
    });
  }
  template <class Kernel>
  static void impedanceBlock(const ElementValues& e, const BlockConditions& c, double* zr, double* zi,
                             double* check) {
    switch (lineConnection(e.connection)) {
      case 1:
        return impedanceBlockOf<Kernel, 1>(e, c, zr, zi, check);
      case 2:
        return impedanceBlockOf<Kernel, 2>(e, c, zr, zi, check);
      case 3:
        return impedanceBlockOf<Kernel, 3>(e, c, zr, zi, check);
      case 4:
        return impedanceBlockOf<Kernel, 4>(e, c, zr, zi, check);
      default:
        return impedanceBlockOf<Kernel, 0>(e, c, zr, zi, check);
    }
  }
  template <class Kernel>
  static void block(const ElementValues& e, const BlockConditions& c, GammaBlock& g, double* check) {
    switch (lineConnection(e.connection)) {
      case 1:
        return blockOf<Kernel, 1>(e, c, g, check);
      case 2:
        return blockOf<Kernel, 2>(e, c, g, check);
      case 3:
        return blockOf<Kernel, 3>(e, c, g, check);
      case 4:
        return blockOf<Kernel, 4>(e, c, g, check);
      default:
        return blockOf<Kernel, 0>(e, c, g, check);
    }
  }
};

}  // namespace vtr
