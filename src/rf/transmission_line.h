// Transmission-line sections (kind T): a lossy line in cascade, or an open
// or short-circuited stub in series or in parallel with the network. The
// path is the locus of the impedance while the line is lengthened from 0 to
// its full length.
#pragma once

#include "rf/element_formulas.h"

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

}  // namespace vtr
