// Transmission-line sections: the scalar code's constants, hyperbolic
// tangent, line transformation and the five connections (cascade, open or
// short stub in series or in parallel), each step the kind's own under the
// careful guard: a step that fails keeps the value it had at the previous
// sample. And the line's listing texts.
#include "rf/elements/transmission_line.h"

#include <cmath>

#include "core/c_number_text.h"

namespace vtr {

LineConstants lineConstants(const ElementValues& e, double f0Mhz, double lightSpeed, double z0Ohm) {
  Careful g;
  LineConstants c = TransmissionLine::frequencyPart(g, f0Mhz, lightSpeed);
  TransmissionLine::elementPart(g, e, z0Ohm, c);
  return c;
}

void lineTanh(const LineConstants& c, double le, LineWork& w) {
  Careful g;
  const TransmissionLine::Decay decay = TransmissionLine::decayOver(g, c.alpha, le);
  const double b = TransmissionLine::phase(g, c.beta, le);
  TransmissionLine::tanhSteps(g, decay, std::cos(b), std::sin(b), w);
}

Complex lineInput(Complex zt, double le, const LineConstants& c, LineWork& w) {
  Careful g;
  lineTanh(c, le, w);
  w.u = TransmissionLine::load(g, zt, c.zl, w.u);
  return TransmissionLine::inputSteps(g, w, c.zl);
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
  Careful g;
  if (connection == 0) return TransmissionLine::connect(g, 0, z, lineInput(z, le, c, w), previous);
  const bool open = connection == 1 || connection == 3;
  const Complex termination = gammaToZ(open ? TransmissionLine::kOpenEnd : TransmissionLine::kShortEnd);
  return TransmissionLine::connect(g, connection, z, lineInput(termination, le, c, w), previous);
}

LineWork lineStartWork(int connection, Complex z) {
  LineWork w;
  w.d = 2;
  const bool open = connection == 1 || connection == 3;
  w.zin = connection == 0 ? z : gammaToZ(open ? TransmissionLine::kOpenEnd : TransmissionLine::kShortEnd);
  return w;
}

std::string_view lineRole(const ElementKind&, double connection) {
  const int c = lineConnection(connection);
  return c >= 1 && c <= 4 ? kLineRoles[static_cast<std::size_t>(c)] : kLineRoles[0];
}

bool lineIsShunt(double connection) { return lineConnection(connection) >= 3; }

std::string lineConnectionText(double connection) {
  return std::string(1, static_cast<char>('0' + lineConnection(connection)));
}

std::string lineShortText(const ElementKind& kind, const ElementValues& e) {
  return std::string(1, kind.letter) + " " + generalText(e.value, 4) + " " + std::string(kind.unit) + ", " +
         generalText(e.aux0, 4) + " ohm";
}

}  // namespace vtr
