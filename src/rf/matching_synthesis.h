// Matching networks from closed-form solutions: the two-element L-sections,
// the single-stub matches and the quarter-wave transformers that bring a
// load to Z0 at f0, each as a chain of the program's own elements (values in
// uH, pF and m, with pi = 3.1415927 and the program's speed of light). Their
// chain model: rf/match_chain.h; their response over frequency:
// rf/match_sweep.h; the texts of their elements: rf/element_texts.h.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rf/chain_response.h"
#include "rf/e_series.h"
#include "rf/element_formulas.h"
#include "rf/match_chain.h"

namespace vtr {

// SingleElement: an L-section of which one element comes out as nothing
// (a load on the r = 1 or g = 1 circle).
enum class MatchFamily { LSection, SingleElement, Stub, QuarterWave };
std::string_view matchFamilyName(MatchFamily f);

// One matching network: elements 1..n of the chain, element 1 next to the
// load, the last one at the input.
struct MatchSolution {
  MatchFamily family = MatchFamily::LSection;
  std::vector<ElementValues> chain;
};

// True when the load already is Z0 (|Gamma| below 1e-9).
bool loadIsMatched(const MatchProblem& p);

// Every L-section: a series reactance x then a shunt susceptance b (needs
// r <= 1: x = -xL +- sqrt(r(1 - r)), b cancels what is left), and a shunt b
// then a series x (needs g <= 1: b = -bL +- sqrt(g(1 - g))); each reactance
// an inductor or a capacitor by its sign. Up to four; an element that comes
// out as nothing is left away, and equal networks are listed once.
std::vector<MatchSolution> lSectionMatches(const MatchProblem& p);

// The single-stub matches: a line section of the shortest length that puts
// the load on the g = 1 circle (parallel stub) or the r = 1 circle (series
// stub), then an open or a short stub of the shortest length that cancels
// the rest. Up to eight; none where the line cannot reach the circle (a line
// impedance other than Z0). The two lengths are then refined by Newton steps
// in the program's evaluation, whose stub ends lie just inside the rim.
std::vector<MatchSolution> stubMatches(const MatchProblem& p);

// The quarter-wave transformers: a section of impedance sqrt(Z0 R) directly
// at a real load R, or after the shortest line section to each of the two
// points where the load's impedance is real. The quarter-wave section is
// written as two eighth-wave halves: on a lossless line the program's line
// formula divides by zero at exactly a quarter wave.
std::vector<MatchSolution> quarterWaveMatches(const MatchProblem& p);

// All of the above, in this order.
std::vector<MatchSolution> allMatches(const MatchProblem& p);

// |Gamma| at f0 of the chain after the load from the textbook formulas
// (ideal L and C, lossless lines), apart from the program's evaluation. Each
// solution above meets it within 1e-9: where a load lies so far out that the
// closed form loses its digits, the program's steps fail and keep earlier
// values, and its evaluation may end at the centre by chance; this does not.
double idealInputGamma(const MatchProblem& p, const std::vector<ElementValues>& chain);

}  // namespace vtr
