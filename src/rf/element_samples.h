// The sample loops of the element computations, free of the program state
// and of drawing: each runs the element's formula for t = i/N, i = 1..N, and
// hands every sample's Gamma to a store callback. The interactive evaluation
// stores and plots the samples; the chain response keeps only the nodes. Both
// run these same loops, so both see the same numbers to the last bit.
#pragma once

#include <algorithm>

#include "core/error_policy.h"
#include "rf/element_formulas.h"
#include "rf/element_kinds.h"
#include "rf/normalised_conversions.h"
#include "rf/transmission_line.h"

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

// Series Z, L or C: z' = z + dz(t), Gamma from z'.
template <class StoreFn>
void seriesSamples(const ElementValues& e, Complex inGamma, const EvalConditions& c, double points,
                   StoreFn&& store) {
  const Complex z = gammaToZ(inGamma);
  Complex zNew = z;
  sampleLoop(
      points, inGamma,
      [&](double t, double, double, Complex gamma) {
        zNew = keepUsable(seriesSample(e, z, t, c.f0Mhz, c.z0Ohm), zNew);
        return zToGamma(zNew, gamma);
      },
      store);
}

// Parallel Z, L or C: y' = y + dy(t), Gamma from y'.
template <class StoreFn>
void parallelSamples(const ElementValues& e, Complex inGamma, const EvalConditions& c, double points,
                     StoreFn&& store) {
  const Complex y = zToY(gammaToZ(inGamma));
  Complex yNew = y;
  sampleLoop(
      points, inGamma,
      [&](double t, double, double, Complex gamma) {
        yNew = keepUsable(parallelSample(e, y, t, c.f0Mhz, c.z0Ohm), yNew);
        return yToGamma(yNew, gamma);
      },
      store);
}

// Ideal transformer: z' = s(t)*z.
template <class StoreFn>
void transformerSamples(const ElementValues& e, Complex inGamma, double points, StoreFn&& store) {
  const Complex z = gammaToZ(inGamma);
  Complex zNew = z;
  sampleLoop(
      points, inGamma,
      [&](double t, double, double, Complex gamma) {
        zNew = keepUsable(transformerSample(e.value, z, t), zNew);
        return zToGamma(zNew, gamma);
      },
      store);
}

// Line or stub lengthened from 0: le = (length*i)/(N*v), the attenuation
// applied over le as the phase is.
template <class StoreFn>
void lineSamples(const ElementValues& e, Complex inGamma, const EvalConditions& c, double points,
                 StoreFn&& store) {
  const LineConstants lc = lineConstants(e, c.f0Mhz, c.lightSpeed, c.z0Ohm);
  const int connection = lineConnection(e.connection);
  const Complex z = gammaToZ(inGamma);
  LineWork w = lineStartWork(connection, z);
  Complex zNew = z;
  const double length = e.value, v = e.aux1;
  sampleLoop(
      points, inGamma,
      [&](double, double i, double n, Complex gamma) {
        assignIfFinite(w.le, length * i / (n * v));
        zNew = lineSample(connection, z, w.le, lc, w, zNew);
        return zToGamma(zNew, gamma);
      },
      store);
}

// The dispatch of one element: four tests in this order, and every test that
// matches runs its computation (the editor makes exactly one of them match;
// an element that matches none leaves its node as it was).
template <class StoreFn>
void elementSamples(const ElementValues& e, Complex inGamma, const EvalConditions& c, double points,
                    StoreFn&& store) {
  if (e.connection == kConnSeries) seriesSamples(e, inGamma, c, points, store);
  if (e.connection == kConnParallel) parallelSamples(e, inGamma, c, points, store);
  if (e.kind == kKindT) lineSamples(e, inGamma, c, points, store);
  if (e.kind == kKindM) transformerSamples(e, inGamma, points, store);
}

// Highest element row the tables hold (elemData and arcPixels have rows or
// columns 0..10); elemCount itself never exceeds 8.
inline constexpr double kLastElementRow = 10;

// Calls fn(k) for the element rows k = evalFrom..evalTo in whole steps,
// clipped to 1..10 (row 0 is the start point, rows past the tables do not
// exist).
template <class Fn>
void forEachEvaluatedElement(double evalFrom, double evalTo, Fn&& fn) {
  const double first = std::max(evalFrom, 1.0);
  const double last = std::min(evalTo, kLastElementRow);
  for (double kk = first; kk <= last; kk += 1) {
    const auto whole = toWhole(kk, 1, static_cast<int>(kLastElementRow));
    if (!whole) continue;
    fn(*whole);
  }
}

}  // namespace vtr
