// The sample loop that every element's path runs: its formula for t = i/N,
// i = 1..N, each sample's Gamma handed to a store callback. The interactive
// evaluation stores and plots the samples; the chain response keeps only the
// nodes. Both run these same loops, so both see the same numbers to the last
// bit.
#pragma once

#include "core/state_types.h"
#include "rf/normalised_conversions.h"

namespace vtr {

// What every element formula reads besides the element itself.
struct EvalConditions {
  double f0Mhz = 1;
  double z0Ohm = 50;
  double lightSpeed = 299.792;
};

// z' = candidate, part by part, where it is a usable number; otherwise the
// part keeps the value of the previous sample.
Complex keepUsable(Complex candidate, Complex previous);

// The sample loop: for i = 1..N (N = points, at most kMaxArcPoints), t = i/N,
// gamma = sampleGamma(t, i, N, gamma) where the last argument is the Gamma of
// the previous sample (the element input before the first), then
// store(i, gamma). Each sample is computed afresh from the element input and
// t, so the t = 1 sample is the exact result of the whole element.
template <class SampleFn, class StoreFn>
void sampleLoop(double points, Complex inGamma, SampleFn&& sampleGamma, StoreFn&& store) {
  Complex gamma = inGamma;
  const double n = points;
  for (double i = 1; i <= n && i <= kMaxArcPoints; i += 1) {
    const double t = i / n;  // n >= i >= 1 here
    gamma = sampleGamma(t, i, n, gamma);
    store(static_cast<int>(i), gamma);
  }
}

}  // namespace vtr
