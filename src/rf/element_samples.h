// The dispatch of one element to its sample loop, free of the program state
// and of drawing. The interactive evaluation stores and plots the samples;
// the chain response keeps only the nodes. Both run these same loops (the
// kinds' own, rf/elements/), so both see the same numbers to the last bit.
#pragma once

#include <algorithm>

#include "core/error_policy.h"
#include "rf/element_formulas.h"
#include "rf/elements/registry.h"
#include "rf/sample_loop.h"

namespace vtr {

// The dispatch of one element: the series form where the connection is S,
// the parallel form where it is P, and the kind's own path where it has one
// (a line, a transformer), in this order, and every test that matches runs
// its computation (the editor makes exactly one of them match; an element
// that matches none leaves its node as it was). Net files can hold rows
// that match twice or not at all; the block kernels count these same tests
// and hand such rows to elementSamples.
struct ElementTests {
  bool series, parallel, ownPath;
  int matching() const { return int{series} + int{parallel} + int{ownPath}; }
};
inline ElementTests elementTests(const ElementValues& e) {
  return ElementTests{e.connection == kConnSeries, e.connection == kConnParallel, hasOwnPath(e.kind)};
}

template <class StoreFn>
void elementSamples(const ElementValues& e, Complex inGamma, const EvalConditions& c, double points,
                    StoreFn&& store) {
  const ElementTests tests = elementTests(e);
  if (tests.series) seriesSamples(e, inGamma, c, points, store);
  if (tests.parallel) parallelSamples(e, inGamma, c, points, store);
  if (tests.ownPath) {
    visitElementKind(e.kind, [&](auto kind) {
      if constexpr (decltype(kind)::kOwnPath) decltype(kind)::samples(e, inGamma, c, points, store);
    });
  }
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
