// Matching networks from closed-form solutions: the two-element L-sections,
// the single-stub matches and the quarter-wave transformers that bring a
// load to Z0 at f0, each as a chain of the program's own elements (values in
// uH, pF and m, with pi = 3.1415927 and the program's speed of light), and
// their response over frequency as the program itself evaluates it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/e_series.h"
#include "core/program_state.h"
#include "editing/load_file.h"
#include "network/chain_response.h"
#include "network/element_formulas.h"

namespace vtr {

// [SECTION] Closed-form solutions

// The load R + jX (ohm) to be matched to Z0 at f0, and the line of the stub
// and quarter-wave solutions (impedance, velocity factor; lossless).
struct MatchProblem {
  double z0Ohm = 50;
  double f0Mhz = 100;
  Complex loadOhm{};
  double lineOhm = 50;
  double velocityFactor = 1;
  double lightSpeed = 299.792;  // m*MHz, as the program's line formula takes it
};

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

// [SECTION] Evaluation in the program

// The load as the program holds it: a fixed impedance (the "I" form with an
// X), a load table whose impedance follows f0 (an .inp load file), or a
// Touchstone load (every point, Gamma interpolated).
struct MatchLoad {
  Complex fixedOhm{};
  const LoadTable* table = nullptr;  // set for a load table
  double tableRows = 0;
  std::shared_ptr<const MeasuredLoad> measured{};  // set for a Touchstone load
};

// The load at frequency f (MHz), as the program interpolates a table.
Complex matchLoadAt(const MatchLoad& load, double fMhz);

// The load as the chain's start point: a fixed impedance (as after "I",
// "I", R, "X", X), or the load table at f0 that follows the frequency (as
// after "I", "F" and a load file; the table is referred to, not copied).
StartPoint matchStartPoint(const MatchProblem& p, const MatchLoad& load);

// The network as the evaluation's chain model: the start point of the
// load, elements 1..n of the chain (at most 8), one point per arc.
ChainModel matchChainModel(const MatchProblem& p, const MatchLoad& load,
                           const std::vector<ElementValues>& chain);

// Fills the fields a net file holds as the program would have them after
// the start impedance, Z0, f0 and the chain had been entered and evaluated
// at f0: the load's start fields, the start marker, the elements.
void storeMatchDesign(ProgramState& st, const MatchProblem& p, const MatchLoad& load,
                      const std::vector<ElementValues>& chain);

// SWR of a reflection magnitude; infinite from |Gamma| = 1 on.
double swrOf(double gammaMag);

struct SweepBand {
  double lowMhz = 0, highMhz = 0;
};

// What a network does, found by evaluating it in the program.
struct MatchResponse {
  double gammaAtF0 = 0;                    // |Gamma| at f0
  // Nodal Q: the largest |X|/R at the nodes between the elements (the load's
  // own where the network is one element). The midpoint of a quarter-wave
  // section written in two halves is such a node, and the largest Q along
  // that section. The loaded Q of a network matched at both ends is
  // estimated as half of it.
  double nodalQ = 0;
  double loadedQ() const { return nodalQ / 2; }
  double bandLowMhz = 0, bandHighMhz = 0;  // SWR <= 2 without a break around f0
  bool lowOpen = false, highOpen = false;  // still SWR <= 2 at f0/10 or 10 f0
  std::optional<double> worstSwr;          // largest SWR over the band asked for
  double bandwidthMhz() const { return bandHighMhz - bandLowMhz; }
};

// Sweeps the chain `m` (matchChainModel) with the program's evaluation at
// each frequency (chainInputGamma: the start point as the program forms it
// at that f0, so a load table follows the frequency): the band edges by
// steps of 0.5 % outwards from f0, then bisection; the worst SWR over
// `band` from 401 evenly spaced frequencies.
MatchResponse sweepMatch(const ChainModel& m, double f0Mhz, std::optional<SweepBand> band);

// [SECTION] Values and texts

// The chain with every inductance and capacitance rounded to the nearest
// member of the series; lines and transformers stay.
std::vector<ElementValues> roundChainToESeries(const std::vector<ElementValues>& chain, ESeries s);

// Kind and connection as the program's list shows them: "L", "S"; "T", "3".
std::string elementKindText(const ElementValues& e);
std::string elementConnectionText(const ElementValues& e);
// Unit of the value: "uH", "pF", "m", "ohm" or "" (turns ratio).
std::string_view elementUnit(const ElementValues& e);
// What the element is, in words: "series inductor", "open stub in parallel".
std::string_view elementRole(const ElementValues& e);

}  // namespace vtr
