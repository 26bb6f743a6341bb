// The quantities derived from a reflection coefficient (impedance,
// admittance, Q, SWR, phase, equivalent series and parallel parts) at a
// reference impedance and a frequency.
#pragma once

namespace vtr {

// Quantities derived from the reading point, printed by the readouts.
struct PointQuantities {
  double r = 0, x = 0;  // ohm
  double g = 0, b = 0;  // siemens
  double q = 0;
  double gammaMag = 0;
  double swr = 0;
  double phaseDeg = 0;    // 0 <= angle < 360
  double rp = 0, xp = 0;  // ohm
  double zMag = 0;        // ohm
  double omega = 0;       // 1e6 rad/s
  double lp = 0, ls = 0;  // uH
  double cp = 0, cs = 0;  // pF

  template <class V>
  void visitFields(V&& v) {
    v("r", r);
    v("x", x);
    v("g", g);
    v("b", b);
    v("q", q);
    v("gammaMag", gammaMag);
    v("swr", swr);
    v("phaseDeg", phaseDeg);
    v("rp", rp);
    v("xp", xp);
    v("zMag", zMag);
    v("omega", omega);
    v("lp", lp);
    v("ls", ls);
    v("cp", cp);
    v("cs", cs);
  }
};

// Computes the quantities of reflection coefficient (gammaRe, gammaIm) for
// reference impedance z0Ohm and frequency f0Mhz. A field whose computation
// fails (a division the steps do not guard) keeps its value from `previous`.
PointQuantities computeQuantities(const PointQuantities& previous, double gammaRe, double gammaIm,
                                  double z0Ohm, double f0Mhz);

}  // namespace vtr
