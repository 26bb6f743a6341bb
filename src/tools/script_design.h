// A design for scripts (the Python module): the state a net file holds,
// read and written with the tools' messages, its start impedance and chain
// as values, changed as the workbench's own entries change them, and
// evaluated over a band and drawn in tolerance copies as vtr-eval does, by
// the same library calls, so the results are bit for bit the same.
//
// A design is the engine's value of it (rf/design.h) with the lines of its
// net file (the shown values and the start marker the file holds beside
// the design). Every change makes a new one (copy on write): an evaluation
// holds the design it started from, so it can run on worker threads while
// the caller goes on and changes the design.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/stop_check.h"
#include "rf/broadband_optimiser.h"
#include "rf/chain_response.h"
#include "rf/design.h"
#include "rf/element_formulas.h"
#include "rf/match_listing.h"
#include "rf/net_file_format.h"
#include "rf/start_point.h"
#include "rf/tolerance_draw.h"
#include "rf/tolerance_yield.h"

namespace vtr {

// A refused value or file, with the message the tools print for it.
class ScriptError : public std::runtime_error {
 public:
  enum class Kind {
    BadValue,  // a value out of its range, a file that is no net file
    File,      // a file that cannot be opened, read or written
  };
  ScriptError(Kind k, const std::string& message) : std::runtime_error(message), kind(k) {}
  Kind kind;
};

// The start impedance as the "I" command takes it (a load table is set with
// setLoadTable instead).
//   form 'I': impedance R = value1 ohm with unit 'X' (value2 = X ohm, fixed),
//             'C' (pF) or 'L' (uH) in series, following the frequency;
//   form 'A': admittance G = value1 S with unit 'B' (value2 = B S, fixed),
//             'C' (pF) or 'L' (uH) in parallel, following the frequency;
//   form 'G': the reflection coefficient value1 = |G|, value2 = phase in
//             degrees (fixed).
// Read back from a design, form 'F' is a load table, 'P' a start point
// taken at the cursor (value1, value2 then hold |G| and its phase).
struct StartImpedance {
  char form = 'I';
  char unit = 'X';
  double value1 = 0;
  double value2 = 0;
};

// Rows 1..rows of a load table: frequency (MHz), R and X (ohm), as a load
// file gives them; or every point of a Touchstone file (measured), its
// Gamma interpolated as the workbench does.
struct LoadTableRows {
  LoadTable table{};
  double rows = 0;
  std::shared_ptr<const MeasuredLoad> measured;
  // The number of rows or points, and column c (0 MHz, 1 R, 2 X ohm) of
  // row k = 0..size()-1; R and X of a measured point from Gamma at its
  // reference (infinite for an open).
  std::size_t size() const;
  double at(std::size_t k, std::size_t c) const;
};

// Reads a load file as `vtr-eval --load` and `vtr-match --load-file` do: a
// name ending in .inp as a load file, in .s1p or .s2p (its S11) as a
// Touchstone file; `port` 2 takes S22 of a 2-port file (`--port 2`).
LoadTableRows readLoadTableFile(const std::string& path, int port = 1);
// The table of a Touchstone 1-port's text, as a .s1p file of that text is
// read; `what` names it in a message.
LoadTableRows loadTableFromTouchstone(std::string_view text, const std::string& what);

// A load from its rows again (as a LoadTableRows holds them): rows of MHz,
// R and X ohm (1..200), or the points of a measured load (MHz, Re G, Im G
// at referenceOhm, frequencies rising, |G| <= 1).
LoadTableRows tableLoadRows(const std::vector<std::array<double, 3>>& rows);
LoadTableRows measuredLoadRows(const std::vector<std::array<double, 3>>& points, double referenceOhm);
// One of the two by name, "table" or "measured" (a pickled load).
LoadTableRows loadRowsOfKind(const std::string& kind, double referenceOhm,
                             const std::vector<std::array<double, 3>>& rows);

// The frequencies (MHz) an evaluation takes: each finite and above 0.
void checkFrequencies(const double* fMhz, std::size_t n);
// Worker threads 0 (all cores) .. 1024, as vtr-eval's --threads.
void checkThreads(int threads);

// The design's chain model with the design it refers to.
class BandEvaluation {
 public:
  BandEvaluation(std::shared_ptr<const Design> d, double arcPoints);
  // The input reflection coefficient at each of n frequencies on `threads`
  // workers, bit for bit vtr-eval's sweep (with `math` Fast, vtr-eval
  // --fast's). Both evaluations throw Stopped when `stop` asks for it.
  void inputGammas(const double* fMhz, Complex* gamma, std::size_t n, int threads,
                   const StopCheck& stop = kNeverStop, BlockMath math = BlockMath::Exact) const;
  // vtr-eval --monte-carlo: `copies` copies drawn from the program's seed.
  YieldResult toleranceYield(const std::vector<double>& fMhz, const Tolerances& tol, std::size_t copies,
                             double swrLimit, int threads, const StopCheck& stop = kNeverStop) const;

 private:
  std::shared_ptr<const Design> d_;
  ChainModel model_;
};

class ScriptDesign {
 public:
  // An empty chain at Z0 = 50 ohm, f0 = 100 MHz, the start point at the
  // centre (the reflection form, |G| = 0).
  ScriptDesign();

  // The design of a chain model at f0 as the workbench holds it after its
  // entry, as its net file reads back (a load table kept; `measured`, a
  // Touchstone load, kept whole).
  static ScriptDesign fromChain(const ChainModel& m, double f0Mhz,
                                std::shared_ptr<const MeasuredLoad> measured = nullptr);

  // Reads a net file as vtr-eval does (no configuration file is read).
  static ScriptDesign readNetFile(const std::string& path);
  // The same from the file's bytes; `name` stands for it in messages.
  static ScriptDesign fromNetFileText(std::string_view bytes, const std::string& name);
  // The net file ctrl-S would write (a load table is written as the fixed
  // impedance at f0), replacing the file safely.
  void writeNetFile(const std::string& path) const;
  std::string netFileText() const;

  double z0() const { return held_->design.z0Ohm; }
  double f0() const { return held_->design.f0Mhz; }
  // As the Z0 entry: the start point keeps its reflection coefficient.
  void setZ0(double ohm);
  // As the f0 entry: a start point that follows f0 is formed again.
  void setF0(double mhz);

  StartImpedance start() const;
  // As the "I" command with the values given.
  void setStart(const StartImpedance& s);
  // As "I", "F" with a load file: the load follows f0.
  void setLoadTable(const LoadTableRows& rows);
  bool hasLoadTable() const { return held_->lines.zsMode == 6; }
  LoadTableRows loadTable() const;
  // The start point's reflection coefficient at f0.
  Complex startGamma() const;

  // Elements 1..elemCount.
  std::vector<ElementValues> elements() const;
  // As the element editor leaves the chain: at most eight elements, each of
  // a known kind and connection with finite values; the rows above are
  // cleared.
  void setElements(const std::vector<ElementValues>& chain);

  // With `arcPoints` points per arc (1..100, vtr-eval's --arc-points; 1 as
  // the workbench's sweep).
  BandEvaluation evaluation(int arcPoints = 1) const;
  // The engine's value of the design, and its Touchstone load (none
  // without one).
  const Design& design() const { return held_->design; }
  std::shared_ptr<const MeasuredLoad> measuredLoad() const {
    return hasLoadTable() ? held_->design.measured : nullptr;
  }

  // What a design holds: the lines of its net file and the design they
  // give with the load a table start follows.
  struct Held {
    NetFileRecord lines;
    Design design;
  };

 private:
  explicit ScriptDesign(std::shared_ptr<const Held> held) : held_(std::move(held)) {}
  // A copy of the design, changed by `change`, then made what its net file
  // gives back (with the load table kept), becomes the design.
  template <class Change>
  void update(Change&& change);

  std::shared_ptr<const Held> held_;
};

// vtr-match's listing for scripts: the networks with their designs (and
// those of the rounded values with a series).
struct MatchOptions {
  double z0Ohm = 50, f0Mhz = 100;
  std::optional<Complex> loadOhm;  // or
  std::optional<LoadTableRows> loadTable;
  std::optional<double> lineOhm;  // default Z0
  double velocityFactor = 1;
  std::optional<SweepBand> band;
  std::string eSeries;  // "", E6, E12, E24, E96
};
struct MatchDesigns {
  MatchListing listing;
  std::vector<ScriptDesign> designs, roundedDesigns;  // per listed network
};
// The options checked as vtr-match checks its command line.
MatchDesigns matchDesigns(const MatchOptions& o);

// vtr-match --optimise for scripts: the ranked networks of the broadband
// optimiser with their designs (as its net files hold them), the options
// checked as vtr-match checks them.
struct OptimiseOptions {
  BroadbandOptions o;                     // the numbers; the load's fixed R + jX
  std::vector<std::string> topologies;    // each "LS,CP,..." (--topology)
  std::string loadModel;                  // "parallel:R=100,C=30p" (--load-model)
  std::optional<LoadTableRows> loadRows;  // a load table or a measured load
  std::string eSeries;                    // "", E6, E12, E24, E96
};
struct OptimiseDesigns {
  BroadbandResult result;
  std::vector<ScriptDesign> designs;  // per network
};
OptimiseDesigns optimiseDesigns(OptimiseOptions options);

// The element kinds and connections a chain row may hold (checked by
// setElements): Z, L, C with S or P; T with 0..4; M with a blank.
void checkElement(const ElementValues& e, std::size_t position);

}  // namespace vtr
