// Evaluation of the element chain at f0 on the chart: the driver that walks
// the elements from evalFrom to evalTo, storing and plotting every sample.
#pragma once

#include "platform/framebuffer.h"
#include "rf/normalised_conversions.h"
#include "state/program_state.h"

namespace vtr {

// The same for element k: nodeGamma(k - 1), nudged.
Complex elementInputGamma(const NetworkFields& net, int k);

// Stores sample i of element k: outGamma and nodeGamma(k) = gamma, then
// plots it at gammaToChart(gamma) and keeps that point as the path end.
void storeSample(ProgramState& st, Framebuffer& fb, int k, int i, Complex gamma);

// Recomputes and redraws elements evalFrom..evalTo (all of them while
// fullEvalFlag is 1), moves the end-of-path marker and sets qPenalty.
void evaluateNetwork(ProgramState& st, Framebuffer& fb);

}  // namespace vtr
