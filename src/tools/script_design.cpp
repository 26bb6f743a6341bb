// A design for scripts: net-file reading and writing, the start impedance
// and the chain as values, the band evaluation and the tolerance yield.
#include "tools/script_design.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "core/atomic_file.h"
#include "core/c_number_text.h"
#include "core/error_policy.h"
#include "core/number_format.h"
#include "core/regular_file.h"
#include "rf/element_kinds.h"
#include "rf/elements/registry.h"
#include "rf/engine_constants.h"
#include "rf/load_table_file.h"
#include "rf/response_sweep.h"
#include "rf/uniform_random.h"
#include "tools/command_line_tool.h"

namespace vtr {

namespace {

// What the tools refuse, in one place for the messages.
[[noreturn]] void badValue(const std::string& message) {
  throw ScriptError(ScriptError::Kind::BadValue, message);
}
// Callers rely on two kinds of error: File for a file that cannot be read or written, BadValue for
// an argument or a content that is refused. Neither helper returns, so the code after a call to
// one may take its check as passed.
[[noreturn]] void badFile(const std::string& message) { throw ScriptError(ScriptError::Kind::File, message); }

using Held = ScriptDesign::Held;

// The lines of a net file's text.
NetFileLines linesOf(std::string_view bytes) {
  NetFileLines lines;
  // A longer text is cut at kNetFileReadLimit without a message; a shorter one goes in whole,
  // since substr clips its count.
  lines.feed(bytes.substr(0, kNetFileReadLimit));
  lines.finish();
  return lines;
}

// A design whose lines are `lines` (as after ctrl-R, the start point's
// carried reflection coefficient is node 0) with the load of `load`.
void designOfHeld(Held& h, const Design& load) {
  // Of the old start only tableX is carried over, along with the load. The start's reactance,
  // susceptance and gamma are not, so a caller that still needs them must put them back, as
  // designNow does.
  Design base;
  base.start.tableX = load.start.tableX;
  base.table = load.table;
  base.tableRows = load.tableRows;
  base.measured = load.measured;
  h.design = designOfLines(h.lines, base);
}

// A design that is what its own net file gives back over a new network; a
// load table (which the file does not hold) is attached again as vtr-eval
// --load attaches one.
void asItsNetFileReads(Held& h) {
  // Noted before the round trip because the text holds a table start as a fixed one: the reread
  // lines no longer tell that a table was in use, and mode 6 and form F are set again from this
  // flag. In any other mode `load` stays empty, so a load table held until then is dropped here.
  const bool table = h.lines.zsMode == 6;
  NetFileRecord written = h.lines;
  writeLoadStartAsFixed(written, h.design.start.tableX);
  Held fresh;
  // Going through the text itself makes the held numbers those that a written file gives back, so
  // a design evaluates the same before saving and after reading.
  readNetFileRecord(linesOf(netFileText(kNetSignature, written)), fresh.lines);
  Design load;
  if (table) {
    fresh.lines.zsMode = 6;
    fresh.lines.zsForm = "F";
    load = h.design;
  }
  designOfHeld(fresh, load);
  h = std::move(fresh);
}

// Refuses NaN and both infinities; `what` is the subject of the message.
void checkFinite(double v, const char* what) {
  if (!std::isfinite(v)) badValue(std::string(what) + " must be a finite number");
}

// The start point given as a reflection coefficient becomes node 0; one that
// cannot be formed keeps the previous one.
void placeStart(Held& h, Complex g) {
  // One unusable part replaces both, so real and imaginary part come from the same point. The
  // value then goes to the lines and to the design, which must agree: designOfHeld builds a new
  // design from the lines alone.
  if (!isUsable(g.re) || !isUsable(g.im)) g = Complex{h.lines.startNode[0], h.lines.startNode[1]};
  h.lines.startNode = {g.re, g.im, 1};
  h.design.start.gamma = g;
}

// The design of the lines as they are now (the load and the start's carried
// values kept), for a change that reads the start point.
void designNow(Held& h) {
  // Both copies are taken first because designOfHeld replaces h.design. Callers change h.lines
  // beforehand; what they changed in the lines is then visible to startPointOf.
  Design load = h.design;
  const DesignStart carried = h.design.start;
  designOfHeld(h, load);
  h.design.start.reactance = carried.reactance;
  h.design.start.susceptance = carried.susceptance;
  h.design.start.gamma = carried.gamma;
}

// Marks a reflection coefficient that is not formed yet. A calculation that leaves it untouched
// yields NaN, which cannot be mistaken for a real point such as 0.
constexpr double kUnformed = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// [SECTION] Values

void checkFrequencies(const double* fMhz, std::size_t n) {
  // One pass without a branch first (a large band costs a fraction of its
  // evaluation); the loop below only names the first bad one.
  bool ok = true;
  // A NaN fails both comparisons and an infinity exceeds max(), so this agrees with the isfinite
  // test below. `&=` evaluates each element without a jump. No frequencies at all pass.
  for (std::size_t i = 0; i < n; ++i) ok &= fMhz[i] > 0 && fMhz[i] <= std::numeric_limits<double>::max();
  if (ok) return;
  for (std::size_t i = 0; i < n; ++i) {
    // Indices in the message count from 0: for 1, 0, 5 it names frequency 1 with the value 0.
    if (!(std::isfinite(fMhz[i]) && fMhz[i] > 0)) {
      const std::string v = generalText(fMhz[i]);
      badValue("the frequencies must be finite and above 0 MHz (frequency " + std::to_string(i) + " is " + v +
               ")");
    }
  }
}

// 0 is accepted along with the explicit counts.
void checkThreads(int threads) {
  if (threads < 0 || threads > 1024) badValue("threads must be a whole number 0..1024");
}

// `position` counts from 1, as the element slots of a design do. The kind is looked up first,
// because the connection test needs the ElementKind it finds.
void checkElement(const ElementValues& e, std::size_t position) {
  const std::string where = "element " + std::to_string(position) + ": ";
  const ElementKind* kind = elementKindOf(e.kind);
  if (!kind) badValue(where + "the kind must be Z, L, C, T or M");
  // Which connections are valid depends on the kind, and so does the message: a line has numbered
  // ones, a transformer none, the rest S or P.
  if (!takesConnection(*kind, e.connection)) {
    badValue(where + (isKind<TransmissionLine>(e.kind) ? "a line's connection must be 0..4"
                      : isKind<Transformer>(e.kind)    ? "a transformer has no connection"
                                                       : "the connection must be S or P"));
  }
  // All four numbers are tested whatever the kind, including those an element of that kind may not
  // use.
  for (const double v : {e.value, e.aux0, e.aux1, e.aux2}) {
    if (!std::isfinite(v)) badValue(where + "the values must be finite numbers");
  }
}

namespace {

// A value in a message: the shortest text that reads back to it, whatever
// the process locale.
std::string shown(double v) { return shortestText(v); }

// What every design holds, wherever it comes from (the constructor and the
// setters, a net file, a pickle, the matchers): each value one the setters
// accept, and a start point with a finite reflection coefficient at f0 and
// at every row of its load table. `where` begins the message ("" or "NAME: ").
void checkDesign(const Design& d, const std::string& where) {
  if (!(std::isfinite(d.z0Ohm) && d.z0Ohm > 0))
    badValue(where + "Z0 must be above 0 ohm, not " + shown(d.z0Ohm));
  if (!(std::isfinite(d.f0Mhz) && d.f0Mhz > 0))
    badValue(where + "f0 must be above 0 MHz, not " + shown(d.f0Mhz));
  // The count is held as a double. Comparing it with the whole number makes sure that nothing was
  // lost on the way: if 2.5 came back as 2, 2 != 2.5 would still refuse it.
  const std::optional<int> n = toWhole(d.elementCount, 0, 8);
  if (!n || *n != d.elementCount)
    badValue(where + "the element count must be 0..8, not " + shown(d.elementCount));
  // Slots run from 1 to n; slot 0 holds no element of the chain. The error is caught and thrown
  // again to put `where` in front, giving for example "NAME: element 3: the values must be finite
  // numbers".
  for (int k = 1; k <= *n; ++k) {
    try {
      checkElement(d.elements[static_cast<std::size_t>(k)], static_cast<std::size_t>(k));
    } catch (const ScriptError& e) {
      badValue(where + e.what());
    }
  }
  // The stored node 0 is tested apart from the start calculation below, which works the point out
  // from its impedance. By then f0 and Z0 are known to be finite and above 0.
  if (!std::isfinite(d.storedNodes[0].re) || !std::isfinite(d.storedNodes[0].im))
    badValue(where + "the start point has no finite reflection coefficient");
  if (const std::string problem = unformedStartProblem(startPointOf(d), d.f0Mhz, d.z0Ohm); !problem.empty())
    badValue(where + problem);
}

}  // namespace

// [SECTION] Load tables

LoadTableRows readLoadTableFile(const std::string& path, int port) {
  // Tested before the file is touched, so a bad port is reported even when the path is bad too.
  if (port != 1 && port != 2) badValue("the port must be 1 or 2");
  LoadTableRows out;
  bool fileProblem = false;
  ToolLoad load;
  const std::string problem = readLoadFileForTool(path, port, load, &fileProblem);
  // The flag has to be looked at before the text: a file problem also has a message, and the next
  // line would report it as a BadValue.
  if (fileProblem) badFile(problem);
  if (!problem.empty()) badValue(problem);
  out.table = load.table;
  out.rows = load.rows;
  out.measured = load.measured;
  return out;
}

// Reads Touchstone text already in memory; `what` names it in messages. With a line number an
// error reads "what:12: ...", without one "what: ...". The points are held through a shared
// pointer to const, so designs can share them without copying.
LoadTableRows loadTableFromTouchstone(std::string_view text, const std::string& what) {
  TouchstoneData data = parseTouchstone(text);
  if (!data.ok()) {
    badValue(what + (data.errorLine > 0 ? ":" + std::to_string(data.errorLine) : "") + ": " + data.error);
  }
  LoadTableRows out;
  out.measured = std::make_shared<const MeasuredLoad>(std::move(data.load));
  return out;
}

LoadTableRows tableLoadRows(const std::vector<std::array<double, 3>>& rows) {
  if (rows.empty() || rows.size() > static_cast<std::size_t>(kLoadRowsMax))
    badValue("a load table holds 1..200 rows");
  LoadTableRows out;
  // Table slots count from 1: three rows fill table[1] to table[3] and leave table[0] as it was.
  // The row count is kept as a double beside them.
  for (std::size_t k = 0; k < rows.size(); ++k) {
    for (const double v : rows[k]) checkFinite(v, "a load table's value");
    out.table[k + 1] = {rows[k][0], rows[k][1], rows[k][2]};
  }
  out.rows = static_cast<double>(rows.size());
  return out;
}

// Builds a measured load from (frequency, Re G, Im G) triples, with G relative to referenceOhm.
LoadTableRows measuredLoadRows(const std::vector<std::array<double, 3>>& points, double referenceOhm) {
  if (!(referenceOhm > 0 && std::isfinite(referenceOhm)))
    badValue("the reference impedance must be above 0 ohm");
  if (points.empty()) badValue("the load holds no points");
  MeasuredLoad load;
  load.referenceOhm = referenceOhm;
  for (const auto& [f, re, im] : points) {
    if (!(std::isfinite(f) && std::isfinite(re) && std::isfinite(im) && std::hypot(re, im) <= 1))
      badValue("a measured point needs a finite frequency and |G| <= 1");
    // Strictly rising, so a repeated frequency is refused as well: 10, 20, 20 fails at the third
    // point. The first point has nothing to be compared with.
    if (!load.points.empty() && !(f > load.points.back().fMhz)) badValue("the load's frequencies must rise");
    load.points.push_back({f, Complex{re, im}});
  }
  LoadTableRows out;
  out.measured = std::make_shared<const MeasuredLoad>(std::move(load));
  return out;
}

// referenceOhm counts for "measured" alone; a "table" ignores it. An unknown kind is cut to 40
// characters to keep the message short.
LoadTableRows loadRowsOfKind(const std::string& kind, double referenceOhm,
                             const std::vector<std::array<double, 3>>& rows) {
  if (kind == "table") return tableLoadRows(rows);
  if (kind == "measured") return measuredLoadRows(rows, referenceOhm);
  badValue("a load is a \"table\" or \"measured\", not \"" + kind.substr(0, 40) + "\"");
}

// Measured points take precedence over table rows, as they do in at(). A row count that toWhole
// rejects reads as 0.
std::size_t LoadTableRows::size() const {
  return measured ? measured->points.size()
                  : static_cast<std::size_t>(toWhole(rows, 0, kLoadRowsMax).value_or(0));
}

// Row k counts from 0, hence the + 1 into the table. Column 0 is the frequency, 1 the resistance,
// 2 the reactance; measured points are converted to ohms on each call.
double LoadTableRows::at(std::size_t k, std::size_t c) const {
  if (!measured) return table.at(k + 1).at(c);
  const MeasuredPoint& p = measured->points.at(k);
  if (c == 0) return p.fMhz;
  // R + jX = R0 (1 + G)/(1 - G):  d = (1 - u)^2 + v^2;  R = R0 (1 - u^2 - v^2)/d;  X = 2 R0 v/d
  const double u = p.gamma.re, v = p.gamma.im, r0 = measured->referenceOhm;
  // With R0 = 50 and G = 0.5j, d = 1 + 0.25 = 1.25, so R = 50 * 0.75 / 1.25 = 30 and X = 2 * 50 *
  // 0.5 / 1.25 = 40.
  const double d = (1 - u) * (1 - u) + v * v;
  // d is 0 at G = 1, an open circuit; R and X both read as infinity instead of dividing by zero.
  if (d == 0) return std::numeric_limits<double>::infinity();
  return c == 1 ? r0 * (1 - u * u - v * v) / d : 2 * r0 * v / d;
}

// [SECTION] Evaluation

BandEvaluation::BandEvaluation(std::shared_ptr<const Design> d, double arcPoints)
    : d_(std::move(d)), model_(chainModel(*d_, arcPoints)) {}

// `gamma` needs room for n values. The checks run on the calling thread before any piece starts,
// so a refused argument leaves `gamma` unwritten; a stop request may leave it partly filled.
void BandEvaluation::inputGammas(const double* fMhz, Complex* gamma, std::size_t n, int threads,
                                 const StopCheck& stop, BlockMath math) const {
  checkThreads(threads);
  checkFrequencies(fMhz, n);
  parallelChunks(
      n, threads,
      [&](std::size_t begin, std::size_t end) {
        // Input and output are offset alike, so each piece writes its own range and the workers
        // need no lock.
        chainInputGammas(model_, fMhz + begin, gamma + begin, end - begin, math);
      },
      {}, stop);
}

YieldResult BandEvaluation::toleranceYield(const std::vector<double>& fMhz, const Tolerances& tol,
                                           std::size_t copies, double swrLimit, int threads,
                                           const StopCheck& stop) const {
  // vtr-eval's limits, with its messages.
  constexpr std::size_t kMaxYieldValues = 10'000'000;
  checkThreads(threads);
  if (fMhz.empty()) badValue("the band holds no frequencies");
  checkFrequencies(fMhz.data(), fMhz.size());
  if (copies < 1 || copies > 99999) badValue("copies must be a whole number 1..99999");
  // The bound is on the product: 10000 copies allow 1000 frequencies, 50 copies allow 200000. It
  // comes after the limit on copies and after the empty band is refused.
  if (copies * fMhz.size() > kMaxYieldValues)
    badValue("copies times the frequencies must not exceed " + std::to_string(kMaxYieldValues));
  // Written as a negation so that NaN, which fails every ordered comparison, is refused too; the
  // tolerances below are tested the same way.
  if (!(swrLimit >= 1)) badValue("the SWR limit must be at least 1");
  static const char* const kNames[] = {"Z", "C", "L", "TLEN", "TZ", "N"};
  // Must stay in the order of kNames, where C comes before L, or a message would name the wrong
  // tolerance.
  const double v[] = {tol.z, tol.c, tol.l, tol.tlen, tol.tz, tol.n};
  for (std::size_t i = 0; i < 6; ++i) {
    if (!(v[i] >= 0 && v[i] <= 100))
      badValue(std::string("the tolerance of ") + kNames[i] + " must be 0..100 %");
  }
  // The generator starts from the same seed on each call, so repeating a call repeats its random
  // sequence, and two designs can be compared without a different draw blurring the result.
  std::uint64_t rng = kRandomSeed;
  return vtr::toleranceYield(model_, tol, copies, fMhz, swrLimit, threads, rng, {}, 0, stop);
}

// [SECTION] The design

ScriptDesign::ScriptDesign() {
  // The default design: a 50 ohm system at 100 MHz with the start at the centre of the chart. It
  // is put together in a local Held and becomes held_ once it has been through the net-file round
  // trip.
  auto h = std::make_shared<Held>();
  h->lines.z0Ohm = 50;
  h->lines.f0Mhz = 100;
  // The reflection form with |G| = 0.
  h->lines.zsForm = "C";
  h->lines.zsMode = 0;
  nudgeShownGamma(h->lines, 0, 0);
  placeStart(*h, Complex{0, 0});
  asItsNetFileReads(*h);
  held_ = std::move(h);
}

// Carries out each setter's change on a copy. The order matters: change, round trip, check, so
// what is checked is the values as the file gives them back. If a step throws, held_ still points
// to the old state and the design is as before. Evaluations made earlier keep the old Held.
template <class Change>
void ScriptDesign::update(Change&& change) {
  auto next = std::make_shared<Held>(*held_);
  change(*next);
  asItsNetFileReads(*next);
  checkDesign(next->design, "");
  held_ = std::move(next);
}

BandEvaluation ScriptDesign::evaluation(int arcPoints) const {
  if (arcPoints < 1 || arcPoints > 100) badValue("arc_points must be a whole number 1..100");
  // The shared pointer points to the design but owns the whole Held. The evaluation therefore
  // outlives this ScriptDesign and does not see later changes to it.
  return BandEvaluation(std::shared_ptr<const Design>(held_, &held_->design), arcPoints);
}

ScriptDesign ScriptDesign::fromChain(const ChainModel& m, double f0Mhz,
                                     std::shared_ptr<const MeasuredLoad> measured) {
  // Turns a chain model from the matchers into a design. The chain goes into the net-file lines
  // first, and the design is then built from those lines by the round trip.
  auto h = std::make_shared<Held>();
  storeChainDesignLines(m, f0Mhz, h->lines);
  // The load a table start follows, as the workbench keeps it.
  if (m.start.mode == 6) {
    // Copied by value, so the design does not depend on the table the model points to.
    if (m.start.table != nullptr) h->design.table = *m.start.table;
    h->design.tableRows = m.start.rows;
    h->design.start.tableX = m.start.tableX;
  }
  // Has to be in place before the round trip, which carries a load over if the lines are in mode 6
  // and drops it otherwise.
  if (measured) h->design.measured = std::move(measured);
  asItsNetFileReads(*h);
  checkDesign(h->design, "");
  return ScriptDesign(std::move(h));
}

namespace {

// The design of a net file's lines, read strictly; `name` names the file
// in messages.
std::shared_ptr<Held> heldOfLines(const NetFileLines& lines, NetFileRead read, const std::string& name,
                                  bool noRegularFile) {
  // The signature is tested once the lines have been read; an earlier failure keeps its own
  // reason. A missing signature turns the outcome into NotNetFile, so the record below is not
  // parsed.
  if (read == NetFileRead::Read && !hasNetSignature(lines, kNetSignature)) read = NetFileRead::NotNetFile;
  auto h = std::make_shared<Held>();
  NetFileProblem strict;
  if (read == NetFileRead::Read) readNetFileRecord(lines, h->lines, &strict);
  bool fileProblem = false;
  // One call words both the read outcome and a strict parsing problem; an empty text means neither
  // occurred. The flag decides the kind of error and is therefore looked at first.
  const std::string problem = netFileReadProblem(read, strict, name, noRegularFile, &fileProblem);
  if (fileProblem) badFile(problem);
  if (!problem.empty()) badValue(problem);
  // A net file holds no load table, so an empty design is passed as the source of the load.
  designOfHeld(*h, Design{});
  checkDesign(h->design, name + ": ");
  return h;
}

}  // namespace

ScriptDesign ScriptDesign::readNetFile(const std::string& path) {
  // By name only: "-" is a file.
  NetFileLines lines;
  // Starts as a failure until the reader reports otherwise. Whether the path names no regular file
  // is asked only after a failed opening, to word the message.
  NetFileRead read = NetFileRead::NotOpened;
  readNetFileLines(path, lines, read);
  return ScriptDesign(
      heldOfLines(lines, read, path, read == NetFileRead::NotOpened && namesNoRegularFile(path)));
}

// As readNetFile, but over bytes in memory: no file is involved, so each refusal here is a
// BadValue. `name` stands in for the path in messages.
ScriptDesign ScriptDesign::fromNetFileText(std::string_view bytes, const std::string& name) {
  const NetFileLines lines = linesOf(bytes);
  if (!hasNetSignature(lines, kNetSignature)) badValue(name + ": not a net file of the workbench");
  auto h = std::make_shared<Held>();
  NetFileProblem strict;
  readNetFileRecord(lines, h->lines, &strict);
  // A line number above 0 is the sign that strict reading found a problem; it becomes "name:line:
  // why".
  if (strict.line > 0) badValue(name + ":" + std::to_string(strict.line) + ": " + strict.why);
  designOfHeld(*h, Design{});
  checkDesign(h->design, name + ": ");
  return ScriptDesign(std::move(h));
}

// The table start is turned into a fixed one in a copy, so the held lines stay in mode 6 and the
// design keeps its table after saving.
std::string ScriptDesign::netFileText() const {
  NetFileRecord written = held_->lines;
  writeLoadStartAsFixed(written, held_->design.start.tableX);
  return vtr::netFileText(kNetSignature, written);
}

void ScriptDesign::writeNetFile(const std::string& path) const {
  std::string error;
  // A failed write is reported as a File error with the path in front.
  if (!writeFileAtomically(path, netFileText(), error)) badFile(path + ": " + error);
}

void ScriptDesign::setZ0(double ohm) {
  checkFinite(ohm, "Z0");
  if (!(ohm > 0)) badValue("Z0 must be above 0 ohm");
  // Only the Z0 line is changed, with no start point placed anew as setF0 does.
  update([&](Held& h) { h.lines.z0Ohm = ohm; });
}

void ScriptDesign::setF0(double mhz) {
  checkFinite(mhz, "f0");
  if (!(mhz > 0)) badValue("f0 must be above 0 MHz");
  update([&](Held& h) {
    h.lines.f0Mhz = mhz;
    // Rebuilds the design at the new f0 before the start is read from it, keeping the carried
    // reactance and susceptance that startPointOf may need.
    designNow(h);
    StartPoint s = startPointOf(h.design);
    // On false the start needs no change and the update goes on with f0 alone. Otherwise the moved
    // start goes to three places: the design, the shown first value in the lines, and node 0.
    if (!startPointAtNewF0(s, mhz, h.design.z0Ohm, h.design.storedNodes[0])) return;
    storeStartPoint(s, h.design);
    h.lines.zsValue1 = s.value1;
    placeStart(h, s.gamma);
  });
}

StartImpedance ScriptDesign::start() const {
  const NetFileRecord& st = held_->lines;
  StartImpedance s;
  s.value1 = st.zsValue1;
  s.value2 = st.zsValue2;
  // A text of another length or a byte outside printable ASCII (a file
  // edited by hand) is no unit letter.
  const auto letter = [](const std::string& t) {
    return t.size() == 1 && t[0] > ' ' && t[0] < 127 ? t[0] : ' ';
  };
  s.unit = letter(st.zsUnit);
  if (st.zsMode == 6) {
    s.form = 'F';
  } else if (st.zsMode == 0) {
    // The reflection form and a start point taken at the cursor alike.
    s.form = st.zsForm == "C" ? 'C' : 'P';
    s.unit = ' ';
    const Complex g = startGamma();
    // Worked out from the held point, not from the shown numbers in the lines, which are nudged. G
    // = 0.3 + 0.4j gives 0.5 at about 53.13 degrees.
    s.value1 = std::hypot(g.re, g.im);
    s.value2 = std::atan2(g.im, g.re) * kRadToDeg;
  } else {
    s.form = st.zsForm == "A" ? 'A' : 'I';
  }
  return s;
}

void ScriptDesign::setStart(const StartImpedance& s) {
  checkFinite(s.value1, "the start impedance's first value");
  checkFinite(s.value2, "the start impedance's second value");
  std::string_view units;
  // The order of the letters matters: the position found is passed on to enteredStartMode. The
  // reflection form has no unit, so `units` stays empty there and s.unit is ignored.
  if (s.form == 'I') units = "XCL";
  else if (s.form == 'A') units = "BCL";
  else if (s.form != 'C') badValue("the start impedance's form must be C, I or A");
  const std::size_t unit = units.find(s.unit);
  if (s.form != 'C' && unit == std::string_view::npos)
    badValue(std::string("the unit of the ") +
             (s.form == 'I' ? "impedance form must be X, C or L" : "admittance form must be B, C or L"));
  // The upper bound is exclusive, and values above 1 are allowed. NaN and infinity were refused
  // above.
  if (s.form == 'C' && !(s.value1 >= 0 && s.value1 < 10)) badValue("|G| must be 0 up to 10");
  update([&](Held& h) {
    NetFileRecord& st = h.lines;
    st.zsForm = std::string(1, s.form);
    Complex g{kUnformed, kUnformed};
    if (s.form == 'C') {
      // The reflection form: from the values given, not the nudged copies.
      nudgeShownGamma(st, s.value1, s.value2);
      // The angle is in degrees: 0.5 at 60 becomes 0.25 + 0.433j.
      g = Complex{s.value1 * std::cos(s.value2 / kRadToDeg), s.value1 * std::sin(s.value2 / kRadToDeg)};
      st.zsMode = 0;
    } else {
      // As the entry of the impedance or admittance form (rf/start_point.h).
      const bool admittance = s.form == 'A';
      st.zsUnit = std::string(1, s.unit);
      st.zsMode = enteredStartMode(admittance, unit);
      st.zsValue1 = s.value1;
      st.zsValue2 = s.value2;
      // Follows the writing of mode and values, since startPointOf reads the start from the design
      // built here.
      designNow(h);
      StartPoint entered = startPointOf(h.design);
      enteredStartPoint(entered, admittance, h.design.f0Mhz, h.design.z0Ohm);
      // designNow has just put the old reactance and susceptance back, so the newly entered ones
      // are stored over them.
      h.design.start.reactance = entered.reactance;
      h.design.start.susceptance = entered.susceptance;
      // Comes after the calculation, so that the point is formed from the values as given and the
      // nudge touches the shown ones alone.
      nudgeShownStart(st);
      g = entered.gamma;
    }
    // The program keeps its previous start point here; a script is told.
    if (!std::isfinite(g.re) || !std::isfinite(g.im))
      badValue("the start impedance has no finite reflection coefficient (it is -Z0)");
    placeStart(h, g);
  });
}

void ScriptDesign::setLoadTable(const LoadTableRows& rows) {
  // Measured points win when both are present. Either branch puts the start in mode 6 with form F
  // and works out its value at f0.
  if (rows.measured) {
    update([&](Held& h) {
      h.lines.zsForm = "F";
      // Load and mode are set before designNow, which takes the load from h.design and the rest
      // from the lines.
      h.design.measured = rows.measured;
      h.lines.zsMode = 6;
      designNow(h);
      StartPoint s = startPointOf(h.design);
      // Cleared so that an old reflection coefficient cannot pass for the new load's if none is
      // formed at f0.
      s.gamma = Complex{kUnformed, kUnformed};
      startPointAtF0(s, h.design.f0Mhz, h.design.z0Ohm);
      storeStartPoint(s, h.design);
      h.lines.zsValue1 = s.value1;
      placeStart(h, s.gamma);
    });
    return;
  }
  if (!(rows.rows >= 1 && rows.rows <= kLoadRowsMax)) badValue("the load table holds no rows");
  update([&](Held& h) {
    // Measured points left from an earlier load would take precedence over the rows, as in
    // LoadTableRows.
    h.design.measured.reset();
    h.lines.zsForm = "F";
    h.design.table = rows.table;
    h.design.tableRows = rows.rows;
    h.lines.zsMode = 6;
    // Writes R at f0 to zsValue1 and X to tableX, the two inputs of impedanceGammaOf below. These
    // steps take f0 and Z0 from the lines, so no designNow is needed.
    interpolateLoadTable(h.design.table, h.design.tableRows, h.lines.f0Mhz, h.lines.zsValue1,
                         h.design.start.tableX);
    Complex g{kUnformed, kUnformed};
    impedanceGammaOf(h.lines.zsValue1, h.design.start.tableX, h.lines.z0Ohm, g.re, g.im);
    placeStart(h, g);
  });
}

// Without a load table the result is a default LoadTableRows. Measured points are shared with the
// design, not copied.
LoadTableRows ScriptDesign::loadTable() const {
  LoadTableRows out;
  if (hasLoadTable()) {
    out.table = held_->design.table;
    out.rows = held_->design.tableRows;
    out.measured = held_->design.measured;
  }
  return out;
}

Complex ScriptDesign::startGamma() const { return held_->design.storedNodes[0]; }

std::vector<ElementValues> ScriptDesign::elements() const {
  std::vector<ElementValues> out;
  const auto n = toWhole(held_->design.elementCount, 0, 8);
  // Shifts from slots 1..n to a vector from 0; a count outside 0..8 gives an empty chain.
  for (int k = 1; k <= n.value_or(0); ++k) out.push_back(held_->design.elements[static_cast<std::size_t>(k)]);
  return out;
}

void ScriptDesign::setElements(const std::vector<ElementValues>& chain) {
  if (chain.size() > 8) badValue("a chain holds at most 8 elements, not " + std::to_string(chain.size()));
  // Checked before update, so that a bad element is reported with its position before any copy is
  // made.
  for (std::size_t i = 0; i < chain.size(); ++i) checkElement(chain[i], i + 1);
  update([&](Held& h) {
    // Goes over all slots, not just those in use: after a chain of three is replaced by one
    // element, slots 2 and 3 are blank and nothing of the old chain remains. Slot 0 is left alone.
    for (std::size_t k = 1; k < h.lines.elemData.size(); ++k) {
      const bool used = k <= chain.size();
      const ElementValues e = used ? chain[k - 1] : ElementValues{};
      h.lines.elemData[k] = {e.kind, e.value, e.connection, 0, 0, 0};
      h.lines.elemAux[k] = {e.aux0, e.aux1, e.aux2};
    }
    h.lines.elemCount = static_cast<double>(chain.size());
  });
}

// [SECTION] Matching

MatchDesigns matchDesigns(const MatchOptions& o) {
  checkFinite(o.z0Ohm, "z0");
  checkFinite(o.f0Mhz, "f0");
  if (!(o.z0Ohm > 0)) badValue("z0 must be above 0 ohm");
  if (!(o.f0Mhz > 0)) badValue("f0 must be above 0 MHz");
  // Equal flags mean both loads or neither; exactly one is wanted.
  if (o.loadOhm.has_value() == o.loadTable.has_value())
    badValue("give one load: an impedance or a load table");
  if (o.loadOhm && !(o.loadOhm->re > 0 && std::isfinite(o.loadOhm->re) && std::isfinite(o.loadOhm->im)))
    badValue("the load wants a finite R above 0 and a finite X");
  MatchProblem p;
  p.z0Ohm = o.z0Ohm;
  p.f0Mhz = o.f0Mhz;
  // Lines take the system impedance unless another is given.
  p.lineOhm = o.lineOhm.value_or(o.z0Ohm);
  p.velocityFactor = o.velocityFactor;
  if (!(p.lineOhm > 0 && std::isfinite(p.lineOhm) && p.velocityFactor > 0 && std::isfinite(p.velocityFactor)))
    badValue("the line wants an impedance and a velocity factor, both above 0");
  // F1 = F2 passes as a band of one frequency. A finite F2 is enough, as F1 cannot exceed it.
  if (o.band && !(o.band->lowMhz > 0 && o.band->highMhz >= o.band->lowMhz && std::isfinite(o.band->highMhz)))
    badValue("the band wants F1,F2 with 0 < F1 <= F2");
  std::optional<ESeries> series;
  if (!o.eSeries.empty()) {
    series = eSeriesByName(o.eSeries);
    if (!series) badValue("the E series is E6, E12, E24 or E96, not " + o.eSeries);
  }
  MatchLoad load;
  if (o.loadOhm) {
    load.fixedOhm = *o.loadOhm;
  } else {
    // Points into the caller's options, which outlive this local load.
    load.table = &o.loadTable->table;
    load.tableRows = o.loadTable->rows;
    load.measured = o.loadTable->measured;
  }
  MatchDesigns out;
  out.listing = listMatches(p, load, o.band, series);
  // Tested before loadAtF0 is used as the load to be matched; the message shows the impedance
  // found.
  if (!out.listing.loadUsable) {
    const std::string z =
        generalText(out.listing.loadAtF0.re) + " " + signedGeneralText(out.listing.loadAtF0.im) + "j";
    badValue(std::string("the load at f0 has no resistance above 0: ") + z + " ohm");
  }
  if (const std::string problem = unformedLoadProblem(load, o.z0Ohm, o.f0Mhz); !problem.empty())
    badValue(problem);
  // Set after the listing has worked out the load at f0 and before designOf runs, which sees p by
  // reference and builds its chain models from it.
  p.loadOhm = out.listing.loadAtF0;
  const auto designOf = [&](const std::vector<ElementValues>& chain) {
    return ScriptDesign::fromChain(matchChainModel(p, load, chain), p.f0Mhz, load.measured);
  };
  for (const ListedMatch& l : out.listing.networks) {
    // designs[i] belongs to networks[i]. With an E series roundedDesigns runs in the same order;
    // without one it stays empty.
    out.designs.push_back(designOf(l.solution.chain));
    if (series) out.roundedDesigns.push_back(designOf(l.rounded));
  }
  return out;
}

// [SECTION] Broadband optimisation

OptimiseDesigns optimiseDesigns(OptimiseOptions options) {
  // `options` is a copy of the caller's, so the parsed topologies, load model and series added to
  // it here do not reach the caller. Topologies given as text join those already in `o`.
  BroadbandOptions& o = options.o;
  std::string error;
  for (const std::string& t : options.topologies) {
    const auto parsed = parseTopology(t, error);
    if (!parsed) badValue("topology " + t + ": " + error);
    o.topologies.push_back(*parsed);
  }
  if (!options.loadModel.empty()) {
    o.load.model = parseLoadModel(options.loadModel, error);
    if (!o.load.model) badValue("load model " + options.loadModel + ": " + error);
  }
  if (!options.eSeries.empty()) {
    o.series = eSeriesByName(options.eSeries);
    if (!o.series) badValue("the E series is E6, E12, E24 or E96, not " + options.eSeries);
  }
  if (const std::optional<LoadTableRows>& rows = options.loadRows) {
    // Either way the load stays owned by `options`, to which o.load.table may point, so `options`
    // must live until the last use of `o`.
    if (rows->measured) {
      o.load.measured = rows->measured;
    } else {
      o.load.table = &rows->table;
      o.load.tableRows = rows->rows;
    }
  }
  // The options are checked as a whole after all texts are parsed, and before the costly
  // optimisation starts.
  if (const std::string problem = broadbandOptionsProblem(o); !problem.empty()) badValue(problem);
  if (const std::string problem = unformedLoadProblem(o); !problem.empty()) badValue(problem);
  OptimiseDesigns out;
  out.result = optimiseBroadband(o);
  // The optimiser reports failure in its result; it is turned into an exception before any network
  // is made into a design.
  if (!out.result.error.empty()) badValue(out.result.error);
  for (const BroadbandNetwork& n : out.result.networks) {
    // A Touchstone load: every point, as ctrl-R reads it.
    out.designs.push_back(ScriptDesign::fromChain(broadbandChainModel(out.result, n, o.z0Ohm, o.lightSpeed),
                                                  out.result.f0Mhz, o.load.measured));
  }
  return out;
}

}  // namespace vtr
