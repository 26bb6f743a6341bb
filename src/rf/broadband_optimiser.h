// Broadband matching: the ladder of lumped parts (each a series or a shunt
// L or C, from the load side) whose worst SWR over a band F1..F2 is the
// smallest, for every topology up to a number of parts, with lossy parts,
// values moved to a standard series and the tolerance yield of built copies.
//
// Method: the worst |Gamma| over the band's frequencies is a minimax
// problem in the part values. Each topology is solved from starting points
// over normalised reactances 1e-3..1e3 at f0 (closed-form L-sections at f0
// for its last two parts, parts resonating the load seen at f0, values near
// rho = 1, and a stratified spread over the whole range screened by a short
// descent) by least-p-th minimisation (BFGS on (sum |Gamma_i|^p)^(1/p) for
// p = 4, 16, 64, 256, 1024; the best also on |Gamma|/(1 - |Gamma|)) and
// then a coordinate pattern search on the worst |Gamma| itself, whose last
// pass moves each value by +-0.5 % until no such move lowers it: every
// listed topology is the local optimum of its own problem, not only the
// best of all.
// Every evaluation is the program's chain arithmetic over the frequencies
// in blocks (chain_block.h), so the listed SWR is the one the program shows.
//
// Loss: with an unloaded Q at f0 for the inductors (qL) and the capacitors
// (qC), every part has a series resistance R = X(f0)/Q that does not change
// with frequency (so an inductor's Q grows as f, a capacitor's as 1/f). A
// series part's R is the program's series Z element (R, X = 0) beside it,
// evaluated and written as such; a shunt part's R is a branch R + jX that
// no element of the program holds: evaluated here, listed, not written.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/stop_check.h"
#include "rf/chain_response.h"
#include "rf/e_series.h"
#include "rf/element_kinds.h"
#include "rf/load_model.h"

namespace vtr {

// One part of a ladder: kKindL or kKindC, kConnSeries or kConnParallel.
struct LadderPart {
  double kind = kKindL;
  double connection = kConnSeries;
  bool operator==(const LadderPart&) const = default;
};
using Topology = std::vector<LadderPart>;

// "LS,CP,LS": kind (L, C) and connection (S, P) of each part from the load
// side; nullopt with `error` for anything else (1..8 parts).
std::optional<Topology> parseTopology(std::string_view text, std::string& error);
std::string topologyText(const Topology& t);

// The form searched for t: within each run of neighbours of the same
// connection an L before a C, and two of one kind merged (two inductors in
// series are one inductor); equivalent topologies have the same form.
Topology canonicalTopology(const Topology& t);

// Every topology of 1..maxParts parts, each equivalence class once.
std::vector<Topology> ladderTopologies(int maxParts);

// The load: a fixed R + jX, a load table that follows the frequency as in
// the program, or a model.
struct BroadbandLoad {
  Complex fixedOhm{};
  const LoadTable* table = nullptr;
  double tableRows = 0;
  std::shared_ptr<const MeasuredLoad> measured;  // a Touchstone file: every point
  std::optional<LoadModel> model;
};

struct BroadbandOptions {
  double z0Ohm = 50;
  double f1Mhz = 0, f2Mhz = 0;       // F1 <= F2; F1 = F2 is one frequency
  std::optional<double> f0Mhz;       // default (F1 + F2)/2
  int maxParts = 4;                  // 1..8
  std::vector<Topology> topologies;  // empty: ladderTopologies(maxParts)
  BroadbandLoad load;
  std::optional<double> qL, qC;  // unloaded Q at f0, above 0
  std::optional<ESeries> series;
  std::optional<double> tolLPercent, tolCPercent;  // both or neither: the yield
  std::size_t copies = 2000;
  double swrLimit = 2;
  bool rankByYield = false;
  int threads = 0;  // 0: all cores
  double lightSpeed = 299.792;
  // Called on the calling thread about ten times a second: (done, total).
  std::function<void(std::size_t, std::size_t)> progress;
  // Checked at least every few milliseconds of every worker's work (the
  // stages of the search over the band's frequencies in chunks) and on the
  // calling thread while it waits; when it stops the run, the result is
  // `cancelled` with nothing else in it. Not owned; may be null.
  const StopCheck* stop = nullptr;
};

// Empty, or what is wrong with the options.
std::string broadbandOptionsProblem(const BroadbandOptions& o);

struct BroadbandNetwork {
  Topology topology;
  std::vector<double> values;   // continuous optimum, uH or pF per part
  std::vector<double> lossOhm;  // loss resistance (ESR) per part (0: lossless)
  // Per part, its normalised reactance (series) or susceptance (shunt) at
  // f0, |X|/Z0 or |B| Z0, of the listed values. The search keeps it within
  // 1e-3 .. 1e3: a part at 1e-3 does next to nothing (the ladder works as a
  // shorter one), a part at 1e3 blocks (series) or shorts (shunt).
  std::vector<double> normalisedAtF0;
  double worstSwr = 0;               // of the continuous values over the band
  std::vector<double> seriesValues;  // with a series: the buildable values
  std::vector<double> seriesLossOhm;
  std::optional<double> seriesWorstSwr;
  // The network as listed and written (the series values where asked for):
  // each part with its loss as the lossy L or C of that ESR.
  std::vector<ElementValues> chain;
  bool lossWritten = true;              // every part's loss is in `chain` (always)
  double listedWorstSwr = 0;            // worst SWR of the listed network
  std::optional<double> bodeFanoGamma;  // the bound, beside it
  bool bandFound = false;               // SWR <= limit at f0
  double bandLowMhz = 0, bandHighMhz = 0;
  bool lowOpen = false, highOpen = false;  // SWR <= limit still at f0/10, 10 f0
  std::optional<double> yieldPercent;
  Complex gammaAtF0{};  // input Gamma of `chain` at f0, the program's evaluation
};

struct BroadbandResult {
  std::string error;  // the options' problem; nothing computed
  double f0Mhz = 0;
  std::vector<double> fMhz;             // the frequencies the worst SWR is taken over
  StartPoint start;                     // the load as the net files hold it
  bool startFollowsLoad = true;         // false: the net file holds the load at f0 only
  std::optional<LoadModel> boundModel;  // R with one L or C, given or recognised
  std::optional<double> bodeFanoGamma;
  double loadWorstSwr = 0;  // the load alone
  bool matched = false;     // already matched: one empty network
  bool cancelled = false;
  std::vector<BroadbandNetwork> networks;  // ranked, best first
};

// The result's start point refers to the options' load table or measured
// load: keep them alive while the result's chain models are used.
BroadbandResult optimiseBroadband(const BroadbandOptions& o);

// The listed network `n` as the evaluation's chain model from the result's
// start point (what its net file holds).
ChainModel broadbandChainModel(const BroadbandResult& r, const BroadbandNetwork& n, double z0Ohm,
                               double lightSpeed = 299.792);

// Worst SWR of a lossless or lossy ladder over the result's frequencies, in
// the optimiser's own evaluation (for checks of a result).
double ladderWorstSwr(const BroadbandOptions& o, const BroadbandResult& r, const Topology& t,
                      const std::vector<double>& values, const std::vector<double>& lossOhm);

}  // namespace vtr
