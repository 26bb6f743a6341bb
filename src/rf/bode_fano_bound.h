// The Bode-Fano limit of broadband matching: for a load of a resistance R
// with a reactive part that stores energy, no lossless network of any size
// makes |Gamma| small over a wide band. Over a band of width dw in which
// |Gamma| is constant (and 1 outside), the integrals
//   parallel RC:  int ln(1/|Gamma|) dw <= pi / (R C)
//   series RL:    int ln(1/|Gamma|) dw <= pi R / L
// give the smallest worst-case |Gamma| any lossless network can reach:
//   parallel RC:  |Gamma| >= exp(-pi / (dw R C))
//   series RL:    |Gamma| >= exp(-pi R / (dw L))
// with dw = 2 pi' (F2 - F1), pi' the program's pi as every angular frequency
// of the element formulas has it, and pi the true one of the integral.
#pragma once

#include <optional>

#include "rf/load_model.h"

namespace vtr {

// The bound for a parallel RC or a series RL model over F1..F2 (MHz, F2 >
// F1); nullopt for any other model.
std::optional<double> bodeFanoGamma(const LoadModel& m, double f1Mhz, double f2Mhz);

}  // namespace vtr
