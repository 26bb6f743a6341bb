// The Bode-Fano limit of broadband matching: for a load of a resistance R
// with one reactive part that stores energy, no lossless network of any
// size makes |Gamma| small over a wide band. The integrals over all w:
//   parallel RC:  int ln(1/|Gamma|) dw        <= pi / (R C)
//   series RL:    int ln(1/|Gamma|) dw        <= pi R / L
//   series RC:    int w^-2 ln(1/|Gamma|) dw   <= pi R C
//   parallel RL:  int w^-2 ln(1/|Gamma|) dw   <= pi L / R
// The best a network can do with them is |Gamma| constant over the band
// w1..w2 and 1 (ln 1/|Gamma| = 0) outside; the integral is then
// ln(1/|Gamma|) times dw = w2 - w1 (the first two) or 1/w1 - 1/w2 (the
// last two), so the smallest worst-case |Gamma| any lossless network can
// reach over the band is
//   parallel RC:  |Gamma| >= exp(-pi / (dw R C))
//   series RL:    |Gamma| >= exp(-pi R / (dw L))
//   series RC:    |Gamma| >= exp(-pi R C / (1/w1 - 1/w2))
//   parallel RL:  |Gamma| >= exp(-pi L / (R (1/w1 - 1/w2)))
// with w = 2 pi' f, pi' the program's pi as every angular frequency of the
// element formulas has it, and pi the true one of the integral.
#pragma once

#include <optional>

#include "rf/load_model.h"

namespace vtr {

// The bound for a model of R with one L or one C (series or parallel) over
// F1..F2 (MHz, F2 > F1); nullopt for any other model.
std::optional<double> bodeFanoGamma(const LoadModel& m, double f1Mhz, double f2Mhz);

}  // namespace vtr
