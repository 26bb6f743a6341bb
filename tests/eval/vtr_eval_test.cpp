// vtr-eval end to end: a design saved by the workbench's own writer, the
// program run as a user runs it, its files read back and compared with the
// workbench's evaluation and readouts, with the Touchstone reader and with
// the peer figures of numpy and scikit-rf.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../core/scratch_dir.h"
#include "app/startup.h"
#include "core/program_version.h"
#include "editing/path_redraw.h"
#include "io/net_file.h"
#include "network/point_quantities.h"
#include "peer_chain.h"
#include "rf/chain_response.h"
#include "rf/response_sweep.h"
#include "rf/touchstone_file.h"
#include "state/design_mapping.h"
#include "state/message_table.h"
#include "state/program_state.h"
#include "tools/smith_plot.h"

namespace vtr {
namespace {

namespace fs = std::filesystem;

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Outcome {
  int code = -1;
  std::string out, err;
};

struct CsvRow {
  double f, re, im, mag, rl, swr, r, x;
};

std::vector<CsvRow> readCsv(const fs::path& p) {
  std::istringstream in(readFile(p));
  std::string line;
  std::getline(in, line);  // header
  std::vector<CsvRow> rows;
  while (std::getline(in, line)) {
    CsvRow r{};
    std::replace(line.begin(), line.end(), ',', ' ');
    std::istringstream fields(line);
    fields >> r.f >> r.re >> r.im >> r.mag >> r.rl >> r.swr >> r.r >> r.x;
    if (fields) rows.push_back(r);
  }
  return rows;
}

// The rows of the printed table after its header, each split at blanks.
std::vector<std::vector<std::string>> tableRows(const std::string& out) {
  std::istringstream lines(out);
  std::string line;
  std::getline(lines, line);  // header
  std::vector<std::vector<std::string>> rows;
  while (std::getline(lines, line)) {
    std::istringstream f(line);
    rows.emplace_back(std::istream_iterator<std::string>(f), std::istream_iterator<std::string>());
  }
  return rows;
}

class VtrEvalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = scratch.path();
    state = std::make_unique<ProgramState>();
    state->netSignature = kNetSignature;
    test::setUpPeerChain(*state);
    net = dir / "peer.vtr";
    std::ofstream(net, std::ios::binary) << formatNetFile(*state);
  }

  Outcome run(const std::string& args) const {
    const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
    // Built with the leak checker, the program would report the font
    // library's caches (fontconfig, behind Cairo's text) at exit: not the
    // program's, so they do not fail the run.
    const fs::path supp = dir / "lsan.supp";
    std::ofstream(supp) << "leak:libfontconfig.so\n";
    const char* lsan = std::getenv("LSAN_OPTIONS");
    const std::string env = "LSAN_OPTIONS='" + std::string(lsan ? std::string(lsan) + ":" : "") +
                            "suppressions=" + supp.string() + ":print_suppressions=0' ";
    const std::string cmd =
        env + std::string(VTR_EVAL_PROGRAM) + " " + args + " >" + out.string() + " 2>" + err.string();
    const int status = std::system(cmd.c_str());
    Outcome r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readFile(out);
    r.err = readFile(err);
    return r;
  }
  std::string p(const std::string& name) const { return (dir / name).string(); }

  // The design as the workbench holds it after ctrl-R of the saved file.
  std::unique_ptr<ProgramState> loaded() const {
    auto st = std::make_unique<ProgramState>();
    st->netSignature = kNetSignature;
    fillMessages(st->messages, "E");
    EXPECT_TRUE(parseNetFile(readFile(net), *st));
    st->gammaRe = st->nodeGamma[0][0];
    st->gammaIm = st->nodeGamma[0][1];
    return st;
  }

  const test::ScratchDir scratch{"eval"};
  fs::path dir, net;
  std::unique_ptr<ProgramState> state;
};

// By default as the workbench's sweep (one point per arc); with
// --arc-points 20 as its readouts with 20 points per arc, whose line nodes
// may differ from the sweep's in the last bit (a line's last sample has the
// electrical length (l*20)/(20*v) rather than l/v).
TEST_F(VtrEvalTest, MatchesTheWorkbenchSweepAndReadoutsToTheLastBit) {
  for (const int arcPoints : {1, 20}) {
    const std::string extra = arcPoints == 1 ? "" : " --arc-points " + std::to_string(arcPoints);
    const Outcome r = run(net.string() + " --from 1 --to 30 --points 59 --csv " + p("r.csv") + extra);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<CsvRow> rows = readCsv(dir / "r.csv");
    ASSERT_EQ(rows.size(), 59u);
    EXPECT_EQ(rows.front().f, 1);
    EXPECT_EQ(rows.back().f, 30);
    auto st = loaded();
    Framebuffer fb;
    fb.setMode();
    for (const CsvRow& row : rows) {
      // f0 set, the path redrawn with that many points per arc (a sweep
      // step for 1).
      st->f0Mhz = row.f;
      st->ptsPerArcNew = arcPoints;
      redrawPath(*st, fb);
      EXPECT_TRUE(sameBits(st->nodeGamma[8][0], row.re)) << row.f << extra;
      EXPECT_TRUE(sameBits(st->nodeGamma[8][1], row.im)) << row.f << extra;
      // The readouts at that f0 with node 8 as the reading point: the
      // quantities they compute before nudging them for printing.
      const PointQuantities q = computeQuantities(st->pointQuantities, st->nodeGamma[8][0],
                                                  st->nodeGamma[8][1], st->z0Ohm, st->f0Mhz);
      EXPECT_TRUE(sameBits(q.r, row.r)) << row.f << extra;
      EXPECT_TRUE(sameBits(q.x, row.x)) << row.f << extra;
      EXPECT_TRUE(sameBits(q.swr, row.swr)) << row.f << extra;
      EXPECT_TRUE(sameBits(q.gammaMag, row.mag)) << row.f << extra;
      EXPECT_NEAR(row.rl, -20 * std::log10(row.mag), 1e-9) << row.f;
    }
  }
}

TEST_F(VtrEvalTest, TouchstoneOutputReadsBackToTheSameValues) {
  ASSERT_EQ(
      run(net.string() + " --from 2 --to 20 --step 0.5 --csv " + p("r.csv") + " --s1p " + p("r.s1p")).code,
      0);
  const std::vector<CsvRow> rows = readCsv(dir / "r.csv");
  const TouchstoneData d = parseTouchstone(readFile(dir / "r.s1p"));
  ASSERT_TRUE(d.ok()) << d.errorLine << ": " << d.error;
  ASSERT_EQ(d.load.points.size(), rows.size());
  ASSERT_EQ(rows.size(), 37u);
  EXPECT_EQ(d.load.referenceOhm, 50);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(d.load.points[i].fMhz, rows[i].f);
    EXPECT_TRUE(sameBits(d.load.points[i].gamma.re, rows[i].re)) << rows[i].f;
    EXPECT_TRUE(sameBits(d.load.points[i].gamma.im, rows[i].im)) << rows[i].f;
  }
}

TEST_F(VtrEvalTest, ResultsDoNotDependOnTheNumberOfThreads) {
  const std::string band = net.string() + " --from 1 --to 30 --points 20001 --csv ";
  ASSERT_EQ(run(band + p("one.csv") + " --threads 1").code, 0);
  ASSERT_EQ(run(band + p("many.csv") + " --threads 7").code, 0);
  const std::string one = readFile(dir / "one.csv");
  EXPECT_GT(one.size(), 20001u * 40);
  EXPECT_EQ(one, readFile(dir / "many.csv"));
}

// The text outputs are made and written block by block in parallel pieces:
// at sizes below one piece, across pieces and across blocks, on one thread
// and on several, every row holds the evaluation's own numbers (the
// shortest texts read back to the very doubles), in order. The same rows
// when the whole band is kept for a plot, and with --fast within 1e-12.
TEST_F(VtrEvalTest, StreamedRowsAreTheEvaluationsAtEverySizeAndThreadCount) {
  auto st = loaded();
  const ChainModel model = chainModel(*st, 1);
  for (const std::size_t n : {2, 1025, 150001}) {
    const std::vector<double> f = frequenciesByPoints(1, 30, n);
    std::vector<Complex> gamma(n), fast(n);
    chainInputGammas(model, f.data(), gamma.data(), n);
    chainInputGammas(model, f.data(), fast.data(), n, BlockMath::Fast);
    const std::string band = net.string() + " --from 1 --to 30 --points " + std::to_string(n);
    std::string first;
    for (const std::string& extra : {std::string(" --threads 1"), std::string(" --threads 3"),
                                     std::string(" --threads 0"), " --plot " + p("r.svg")}) {
      const Outcome r = run(band + " --csv " + p("r.csv") + " --s1p " + p("r.s1p") + extra);
      ASSERT_EQ(r.code, 0) << r.err;
      const std::vector<CsvRow> rows = readCsv(dir / "r.csv");
      const TouchstoneData d = parseTouchstone(readFile(dir / "r.s1p"));
      ASSERT_TRUE(d.ok()) << d.errorLine << ": " << d.error;
      ASSERT_EQ(rows.size(), n) << extra;
      ASSERT_EQ(d.load.points.size(), n) << extra;
      for (std::size_t i = 0; i < n; ++i) {
        const ResponseRow want = responseRow(f[i], gamma[i], st->z0Ohm);
        const CsvRow& got = rows[i];
        ASSERT_TRUE(sameBits(got.f, want.fMhz) && sameBits(got.re, want.gamma.re) &&
                    sameBits(got.im, want.gamma.im) && sameBits(got.mag, want.gammaMag) &&
                    sameBits(got.rl, want.returnLossDb) && sameBits(got.swr, want.swr) &&
                    sameBits(got.r, want.r) && sameBits(got.x, want.x))
            << "row " << i << " of " << n << extra;
        ASSERT_TRUE(sameBits(d.load.points[i].gamma.re, want.gamma.re) &&
                    sameBits(d.load.points[i].gamma.im, want.gamma.im))
            << "point " << i << " of " << n << extra;
      }
      const std::string text = readFile(dir / "r.csv");
      if (first.empty()) first = text;
      EXPECT_EQ(text, first) << extra;
    }
    ASSERT_EQ(run(band + " --s1p " + p("fast.s1p") + " --fast").code, 0);
    const TouchstoneData d = parseTouchstone(readFile(dir / "fast.s1p"));
    ASSERT_EQ(d.load.points.size(), n);
    for (std::size_t i = 0; i < n; ++i) {
      EXPECT_TRUE(sameBits(d.load.points[i].gamma.re, fast[i].re) &&
                  sameBits(d.load.points[i].gamma.im, fast[i].im));
      ASSERT_LE(std::hypot(fast[i].re - gamma[i].re, fast[i].im - gamma[i].im), 1e-12) << i;
    }
  }
}

// The peers use the true pi and 20 log10(e) dB per neper; the program uses
// 3.1415927 and 8.68589, so the figures agree to about 1e-7.
TEST_F(VtrEvalTest, PeerChainAgreesWithNumpyAndScikitRf) {
  const fs::path script = fs::path(VTR_SOURCE_DIR) / "tools" / "peer_chain.py";
  const std::string peer = "/usr/bin/python3 " + script.string() + " --points 2001 --repeat 1 --csv " +
                           p("peer.csv") + " >" + p("peer.txt") + " 2>&1";
  const int status = std::system(peer.c_str());
  // The script checks scikit-rf against numpy and prints the largest difference.
  const std::string report = readFile(dir / "peer.txt");
  ASSERT_EQ(status, 0) << report << "(python3-numpy and python3-scikit-rf: scripts/install-deps.sh peer)";
  const std::size_t at = report.find("agree to ");
  ASSERT_NE(at, std::string::npos) << report;
  EXPECT_LT(std::stod(report.substr(at + 9)), 1e-9) << report;

  ASSERT_EQ(run(net.string() + " --from 1 --to 30 --points 2001 --csv " + p("r.csv")).code, 0);
  const std::vector<CsvRow> ours = readCsv(dir / "r.csv");
  std::istringstream in(readFile(dir / "peer.csv"));
  std::string line;
  std::getline(in, line);
  std::size_t i = 0;
  double worst = 0;
  while (std::getline(in, line) && i < ours.size()) {
    double f = 0, re = 0, im = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%lf,%lf", &f, &re, &im), 3) << line;
    EXPECT_NEAR(f, ours[i].f, 1e-9);
    worst = std::max(worst, std::hypot(re - ours[i].re, im - ours[i].im));
    ++i;
  }
  EXPECT_EQ(i, 2001u);
  EXPECT_LT(worst, 1e-6);
  EXPECT_GT(worst, 0);  // the two values of pi do show
}

TEST_F(VtrEvalTest, YieldWithZeroTolerancesIsAllOrNothing) {
  ASSERT_EQ(run(net.string() + " --from 8 --to 12 --points 41 --csv " + p("r.csv")).code, 0);
  double worstSwr = 0;
  for (const CsvRow& row : readCsv(dir / "r.csv")) worstSwr = std::max(worstSwr, row.swr);
  ASSERT_GT(worstSwr, 1);
  const std::string mc =
      net.string() + " --from 8 --to 12 --points 41 --monte-carlo 50 --tol 0,0,0,0,0,0 --swr-limit ";
  const Outcome above = run(mc + std::to_string(worstSwr * 1.01));
  ASSERT_EQ(above.code, 0) << above.err;
  EXPECT_EQ(above.out.rfind("yield 100.00 % (50 of 50 copies", 0), 0u) << above.out;
  const Outcome below = run(mc + std::to_string(worstSwr * 0.99));
  ASSERT_EQ(below.code, 0) << below.err;
  EXPECT_EQ(below.out.rfind("yield 0.00 % (0 of 50 copies", 0), 0u) << below.out;
  // With tolerances some copies fall out of a band the nominal design meets.
  const Outcome spread =
      run(net.string() + " --from 8 --to 12 --points 41 --monte-carlo 400 --tol 5,5,5,5,5,5 --swr-limit " +
          std::to_string(worstSwr * 1.01));
  ASSERT_EQ(spread.code, 0) << spread.err;
  const double yield = std::stod(spread.out.substr(6));
  EXPECT_GT(yield, 0);
  EXPECT_LT(yield, 100);
}

TEST_F(VtrEvalTest, PlotsAreImagesOfTheFormatAsked) {
  const std::string band = net.string() + " --from 1 --to 30 --points 300 --plot ";
  const Outcome r = run(band + p("a.png") + " --plot " + p("a.svg") + " --plot " + p("a.PDF"));
  ASSERT_EQ(r.code, 0) << r.err;
  const Outcome spread = run(band + p("b.png") + " --monte-carlo 20 --tol 2,2,2,2,2,2");
  ASSERT_EQ(spread.code, 0) << spread.err;
  for (const char* png : {"a.png", "b.png"}) {
    const std::string bytes = readFile(dir / png);
    ASSERT_GT(bytes.size(), 24u) << png;
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << png;
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    const auto be32 = [&](std::size_t at) {
      return (static_cast<unsigned char>(bytes[at]) << 24) |
             (static_cast<unsigned char>(bytes[at + 1]) << 16) |
             (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    EXPECT_EQ(be32(16), 900);
    EXPECT_EQ(be32(20), 620);
  }
  EXPECT_TRUE(readFile(dir / "a.png") != readFile(dir / "b.png"));  // the spread is drawn
  const std::string svg = readFile(dir / "a.svg");
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  const std::string pdf = readFile(dir / "a.PDF");
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
}

TEST_F(VtrEvalTest, TableOnStandardOutputWithoutOutputOptions) {
  const Outcome r = run(net.string() + " --from 10 --to 11 --points 3");
  ASSERT_EQ(r.code, 0) << r.err;
  std::istringstream lines(r.out);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) ++count;
  EXPECT_EQ(count, 4);  // header and three frequencies
  EXPECT_NE(r.out.find("10.500000"), std::string::npos) << r.out;
}

TEST_F(VtrEvalTest, TouchstoneLoadFollowsTheFrequency) {
  // A design with no elements: its input is the start impedance itself.
  ProgramState empty;
  empty.netSignature = kNetSignature;
  empty.z0Ohm = 50;
  std::ofstream(dir / "bare.vtr", std::ios::binary) << formatNetFile(empty);
  std::ofstream(dir / "5.s1p") << "# MHz S RI R 50\n10 0.2 0.1\n20 -0.3 0.4\n";
  const Outcome r = run(p("bare.vtr") + " --dir " + dir.string() +
                        " --load 5 --from 10 --to 20 --points 2 --csv " + p("r.csv"));
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<CsvRow> rows = readCsv(dir / "r.csv");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NEAR(rows[0].re, 0.2, 1e-14);
  EXPECT_NEAR(rows[0].im, 0.1, 1e-14);
  EXPECT_NEAR(rows[1].re, -0.3, 1e-14);
  EXPECT_NEAR(rows[1].im, 0.4, 1e-14);
  std::ofstream(dir / "6.s1p") << "# MHz S RI R 50\n10 0.2\n";
  const Outcome bad =
      run(p("bare.vtr") + " --dir " + dir.string() + " --load 6 --from 10 --to 20 --points 2");
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.err.find("6.s1p:2: "), std::string::npos) << bad.err;
}

// A design with no elements, its input the load itself, and the text of
// one CSV line's fields.
class VtrEvalLoadTest : public VtrEvalTest {
 protected:
  void SetUp() override {
    VtrEvalTest::SetUp();
    ProgramState empty;
    empty.netSignature = kNetSignature;
    empty.z0Ohm = 50;
    empty.f0Mhz = 15;
    std::ofstream(dir / "bare.vtr", std::ios::binary) << formatNetFile(empty);
  }
  Outcome runLoad(const std::string& args) const {
    return run(p("bare.vtr") + " --dir " + dir.string() + " " + args);
  }
  std::vector<std::vector<std::string>> csvFields(const std::string& name) const {
    std::istringstream in(readFile(dir / name));
    std::string line;
    std::getline(in, line);
    std::vector<std::vector<std::string>> out;
    while (std::getline(in, line)) {
      std::vector<std::string> fields;
      std::istringstream f(line);
      for (std::string item; std::getline(f, item, ',');) fields.push_back(item);
      out.push_back(fields);
    }
    return out;
  }
};

// An open and a short on the rim: nothing is matched, SWR inf and return
// loss 0 in the CSV and the table, never a huge or negative number.
TEST_F(VtrEvalLoadTest, LosslessOpenAndShortGiveInfiniteSwrAndNoReturnLoss) {
  std::ofstream(dir / "5.s1p") << "# MHz S MA R 50\n10 1 0\n20 1 0\n30 1 180\n";
  const Outcome r = runLoad("--load 5 --from 10 --to 30 --points 3 --csv " + p("r.csv"));
  ASSERT_EQ(r.code, 0) << r.err;
  const auto rows = csvFields("r.csv");
  ASSERT_EQ(rows.size(), 3u);
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 8u);
    EXPECT_EQ(row[4], "0") << row[0];    // return loss
    EXPECT_EQ(row[5], "inf") << row[0];  // SWR
  }
  const Outcome table = runLoad("--load 5 --from 10 --to 30 --points 3");
  ASSERT_EQ(table.code, 0) << table.err;
  int infinite = 0;
  for (const auto& col : tableRows(table.out)) {
    ASSERT_EQ(col.size(), 8u) << table.out;
    EXPECT_EQ(col[4], "0.0000") << table.out;
    infinite += col[5] == "inf";
  }
  EXPECT_EQ(infinite, 3) << table.out;
}

// An exact match whose Gamma is -0 (a start point of the net file): the
// table prints 0 with no sign and the return loss inf, as the CSV does.
TEST_F(VtrEvalLoadTest, ExactMatchPrintsZeroAndInfiniteReturnLoss) {
  ProgramState matched;
  matched.netSignature = kNetSignature;
  matched.z0Ohm = 50;
  // Lines 17 and 18: the start point's Gamma, as a hand-edited file has it.
  std::istringstream in(formatNetFile(matched));
  std::string text;
  int number = 0;
  for (std::string line; std::getline(in, line);)
    text += (++number == 17 || number == 18 ? "-0 \r" : line) + "\n";
  std::ofstream(dir / "matched.vtr", std::ios::binary) << text;
  const std::string band = p("matched.vtr") + " --from 10 --to 20 --points 2";
  const Outcome csv = run(band + " --csv -");
  ASSERT_EQ(csv.code, 0) << csv.err;
  EXPECT_NE(csv.out.find("\n10,-0,-0,0,inf,1,50,-0\n"), std::string::npos)
      << csv.out;  // the bits as computed
  const Outcome table = run(band);
  ASSERT_EQ(table.code, 0) << table.err;
  const auto rows = tableRows(table.out);
  EXPECT_EQ(rows.size(), 2u) << table.out;
  for (const auto& col : rows) {
    ASSERT_EQ(col.size(), 8u) << table.out;
    EXPECT_EQ(col, (std::vector<std::string>{col[0], "0.00000000", "0.00000000", "0.00000000", "inf", "1",
                                             "50", "0"}));
  }
}

// S22 with --port 2, a note naming the range when the band leaves the
// data, and the refusals of a port a file does not have.
TEST_F(VtrEvalLoadTest, TwoPortFilePortTwoAndTheRangeOfTheData) {
  std::ofstream(dir / "5.s2p")
      << "# MHz S RI R 50\n10 0.1 0.2 0.9 0 0.9 0 -0.3 0.4\n20 0.1 0.2 0.9 0 0.9 0 -0.3 0.4\n";
  const Outcome r = runLoad("--load 5 --port 2 --from 5 --to 25 --points 3 --csv " + p("r.csv"));
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<CsvRow> rows = readCsv(dir / "r.csv");
  ASSERT_EQ(rows.size(), 3u);
  for (const CsvRow& row : rows) {
    EXPECT_NEAR(row.re, -0.3, 1e-15);
    EXPECT_NEAR(row.im, 0.4, 1e-15);
  }
  EXPECT_NE(r.err.find("5.s2p: the data cover 10 .. 20 MHz"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;  // once
  // -q: no note; an error still says why.
  const Outcome quiet = runLoad("--load 5 --port 2 --from 5 --to 25 --points 3 -q --csv " + p("r.csv"));
  EXPECT_EQ(quiet.code, 0);
  EXPECT_EQ(quiet.err, "");
  const Outcome refused = runLoad("--load 5 --port 2 --from 30 --to 40 --points 3 -q");
  EXPECT_EQ(refused.code, 2);
  EXPECT_NE(refused.err.find("wholly outside"), std::string::npos) << refused.err;
  std::ofstream(dir / "6.s1p") << "# MHz S RI R 50\n10 0 0\n";
  std::ofstream(dir / "7.s4p") << "# MHz S RI R 50\n";
  const struct {
    std::string args, says;
  } bad[] = {{"--load 6 --port 2", "1-port"},
             {"--load 5 --port 3", "--port wants 1 or 2"},
             {"--port 2", "--port goes with --load"}};
  for (const auto& c : bad) {
    const Outcome o = runLoad(c.args + " --from 10 --to 20 --points 2");
    EXPECT_EQ(o.code, 2) << c.args;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << c.args << ": " << o.err;
  }
}

// A band that lies wholly outside a Touchstone load's data is refused
// (exit 2, nothing written) naming the data's range; one given in Hz is
// told so.
TEST_F(VtrEvalLoadTest, BandWhollyOutsideTheDataIsRefused) {
  std::ofstream(dir / "5.s1p") << "# MHz S RI R 50\n10 0.1 0.2\n20 -0.3 0.4\n";
  const struct {
    const char* band;
    const char* says;
  } cases[] = {{"--from 1e7 --to 2e7",
                "1e+07 .. 2e+07 MHz lie wholly outside them (frequencies are in MHz: 1e+07 Hz is 10 MHz)"},
               {"--from 30 --to 40", "30 .. 40 MHz lie wholly outside them"},
               {"--from 1 --to 9", "1 .. 9 MHz lie wholly outside them"}};
  for (const auto& c : cases) {
    const Outcome r = runLoad(std::string("--load 5 --points 3 ") + c.band + " --csv " + p("r.csv"));
    EXPECT_EQ(r.code, 2) << c.band;
    EXPECT_NE(r.err.find("5.s1p: the data cover 10 .. 20 MHz; "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.band << ": " << r.err;
    EXPECT_FALSE(fs::exists(dir / "r.csv")) << c.band;
  }
}

// Real measured files as scikit-rf ships them (its package data and test
// files, read where it is installed): every point of the file and every
// point between two of them (a resonance included) as scikit-rf reads and
// interpolates it, S11 and S22 of its 2-ports too; 2-ports with a noise
// block after their data (a transistor's file); field solvers' files not
// renormalized, with a complex port impedance at every frequency, compared
// at the file's own frequencies (scikit-rf interpolates S and the port
// impedance apart, the load its Gamma at one reference).
TEST_F(VtrEvalLoadTest, ScikitRfPackageFilesReadAsScikitRfReadsThem) {
  const fs::path skrf = "/usr/lib/python3/dist-packages/skrf";
  if (!fs::exists(skrf / "data" / "delay_short.s1p")) GTEST_SKIP() << "python3-scikit-rf is not installed";
  const struct {
    const char* file;
    int port;
    bool between;  // also half-way between the file's points
  } cases[] = {{"data/delay_short.s1p", 1, true},
               {"data/wr2p2,delayshort.s1p", 1, true},
               {"data/short.s1p", 1, true},
               {"data/ring slot measured.s1p", 1, true},
               {"data/ring slot.s2p", 1, true},
               {"data/ring slot.s2p", 2, true},
               {"data/wr2p2,line.s2p", 2, true},
               {"tests/thru.s2p", 1, true},
               {"tests/thru.s2p", 2, true},
               {"tests/ntwk4_n.s2p", 1, true},
               {"tests/ntwk4_n.s2p", 2, true},
               {"tests/hfss_oneport.s1p", 1, false},
               {"tests/hfss_twoport.s2p", 1, false},
               {"tests/hfss_twoport.s2p", 2, false},
               {"media/tests/wr1p5_1in_swg_Al_0rough.s2p", 1, false},
               {"media/tests/wr1p5_1in_swg_Al_0rough.s2p", 2, false}};
  const fs::path script = fs::path(VTR_SOURCE_DIR) / "tests" / "eval" / "skrf_interpolation.py";
  int number = 20;
  for (const auto& c : cases) {
    const fs::path file = skrf / c.file;
    const std::string ext = file.extension().string();
    const std::string n = std::to_string(++number);
    fs::copy_file(file, dir / (n + ext));
    const TouchstoneData d = parseTouchstone(readFile(file), portsOfFileName(c.file), c.port);
    ASSERT_TRUE(d.ok()) << c.file << ": " << d.error;
    const std::size_t points = d.load.points.size();
    char band[128];
    std::snprintf(band, sizeof band, " --from %.17g --to %.17g --points %zu", d.load.lowMhz(),
                  d.load.highMhz(), c.between ? 2 * points - 1 : points);
    const Outcome r =
        runLoad("--load " + n + " --port " + std::to_string(c.port) + band + " --csv " + p("r.csv"));
    ASSERT_EQ(r.code, 0) << c.file << ": " << r.err;
    EXPECT_EQ(r.err.find("the noise parameters after the network data are not used") != std::string::npos,
              d.noiseSkipped)
        << c.file << ": " << r.err;
    EXPECT_EQ(r.err.find("each point read at its own port impedance") != std::string::npos,
              d.referencePerPoint)
        << c.file << ": " << r.err;
    const std::string cmd = "/usr/bin/python3 " + script.string() + " '" + file.string() + "' " +
                            std::to_string(c.port) + " " + p("r.csv") + " >" + p("skrf.txt") + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << readFile(dir / "skrf.txt");
    const std::string report = readFile(dir / "skrf.txt");
    const std::size_t at = report.find("max |dGamma| ");
    ASSERT_NE(at, std::string::npos) << report;
    EXPECT_LT(std::stod(report.substr(at + 13)), 1e-9) << c.file << " port " << c.port << ": " << report;
  }
}

// The Smith chart in each format; in the PNG the rim lies at one radius
// from the centre in all four directions (a circle, not the screen's
// ellipse), and the Monte Carlo cloud changes the picture.
TEST_F(VtrEvalTest, SmithChartIsACircleInEveryFormat) {
  const std::string band = net.string() + " --from 1 --to 30 --points 300 --smith ";
  ASSERT_EQ(run(band + p("s.png")).code, 0);
  ASSERT_EQ(run(band + p("s.svg") + " --smith-grid zy").code, 0);
  ASSERT_EQ(run(band + p("s.pdf")).code, 0);
  const Outcome cloud = run(band + p("c.png") + " --monte-carlo 20 --tol 5,5,5,5,5,5");
  ASSERT_EQ(cloud.code, 0) << cloud.err;
  EXPECT_TRUE(readFile(dir / "s.png") != readFile(dir / "c.png"));
  const std::string svg = readFile(dir / "s.svg");
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  EXPECT_EQ(readFile(dir / "s.pdf").rfind("%PDF-", 0), 0u);

  cairo_surface_t* png = cairo_image_surface_create_from_png(p("s.png").c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), static_cast<int>(kSmithWidth));
  EXPECT_EQ(cairo_image_surface_get_height(png), static_cast<int>(kSmithHeight));
  const unsigned char* data = cairo_image_surface_get_data(png);
  const int stride = cairo_image_surface_get_stride(png);
  // Dark: the rim's ink, every channel low (the grid is light, the curve blue).
  const auto dark = [&](int x, int y) {
    std::uint32_t px = 0;
    std::memcpy(&px, data + y * stride + x * 4, 4);
    return ((px >> 16) & 0xff) < 100 && ((px >> 8) & 0xff) < 100 && (px & 0xff) < 100;
  };
  const int cx = static_cast<int>(kSmithCentreX), cy = static_cast<int>(kSmithCentreY);
  const int directions[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (const auto& d : directions) {
    int rim = 0;
    for (int r = 300; r < 345 && rim == 0; ++r)
      if (dark(cx + d[0] * r, cy + d[1] * r)) rim = r;
    EXPECT_NEAR(rim, kSmithRadius, 1.5) << d[0] << "," << d[1];
  }
  cairo_surface_destroy(png);
}

TEST_F(VtrEvalTest, ErrorsGetOneLineAndExitCodeTwo) {
  std::ofstream(dir / "junk.vtr") << "not a net file\r\n";
  // Load files that hold nothing to follow: no count, a count of 0, and a
  // device that would never end.
  std::ofstream(dir / "7.inp") << "\x01\x7f garbage, not a table\n";
  std::ofstream(dir / "8.inp") << "0\n";
  fs::create_symlink("/dev/zero", dir / "9.inp");
  fs::create_symlink("/dev/zero", dir / "10.s1p");
  ASSERT_EQ(::mkfifo(p("fifo.vtr").c_str(), 0600), 0);  // no writer: a reader that opens it waits
  const std::string band = " --from 1 --to 30 --points 10";
  const std::string inDir = " --dir " + dir.string() + band + " --load ";
  struct Case {
    std::string args, words;
  } cases[] = {
      {p("missing.vtr") + band, "cannot open the net file"},
      {p("junk.vtr") + band, "not a net file"},
      {dir.string() + band, "not a regular file"},
      {"/dev/zero" + band, "not a regular file"},
      {p("fifo.vtr") + band, "not a regular file"},
      {net.string() + " --from 30 --to 1 --points 10", "--from must be below --to"},
      {net.string() + " --from 1 --to 30 --points 1", "--points"},
      {net.string() + " --from 1 --to 30", "either --points"},
      {net.string() + " --from 1 --to 30 --step 30", "fewer than 2 frequencies"},
      {net.string() + " --from 1 --to 1.5 --step 0.6", "fewer than 2 frequencies"},
      {net.string() + " --from 1 --to 1.7e308 --points 5", "distinct frequencies"},
      {net.string() + " --from 1 --to 1.0000000000000002 --points 3", "distinct frequencies"},
      {net.string() + " --from 1e15 --to 1.0000000000001e15 --step 0.1", "distinct frequencies"},
      {net.string() + band + " --step 1", "either --points"},
      {net.string() + band + " --monte-carlo 10 --tol 5,5,101,5,5,5", "tolerance of L"},
      {net.string() + band + " --monte-carlo 10 --tol 5,5,5", "six percentages"},
      {net.string() + band + " --monte-carlo 10", "go together"},
      {net.string() + band + " --monte-carlo 0 --tol 0,0,0,0,0,0", "--monte-carlo"},
      {net.string() + band + " --frobnicate", "unknown option --frobnicate"},
      {net.string() + band + " --plot " + p("x.gif"), ".png, .svg or .pdf"},
      {net.string() + band + " --swr-limit 0.5", "--swr-limit"},
      {net.string() + band + " --arc-points 101", "--arc-points"},
      {net.string() + " --from abc --to 30 --points 10", "wants a number"},
      {net.string() + band + " --load ../1", "--load"},
      {net.string() + band + " --csv ''", "--csv needs a value"},
      {net.string() + band + " --s1p ''", "--s1p needs a value"},
      {net.string() + band + " --dir " + p("nowhere"), "--dir is not a directory"},
      {net.string() + band + " --dir " + net.string(), "--dir is not a directory"},
      {net.string() + inDir + "7", "7.inp:1: \"\\x01\\x7f\" is not a finite number"},
      {net.string() + inDir + "8", "8.inp: the load file holds no rows"},
      {net.string() + inDir + "9", "9.inp: not a load file"},
      {net.string() + inDir + "10", "10.s1p: not a load file"},
      {"--from 1 --to 2 --points 3", "no net file"},
  };
  for (const Case& c : cases) {
    const Outcome r = run(c.args);
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_NE(r.err.find(c.words), std::string::npos) << c.args << " -> " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(r.out.empty()) << c.args;
  }
  const Outcome help = run("--help");
  EXPECT_EQ(help.code, 0);
  for (const char* option : {"--from", "--points", "--step", "--csv", "--s1p", "--plot", "--swr-limit",
                             "--monte-carlo", "--tol", "--dir"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  EXPECT_EQ(run("--version").out, std::string("vtr-eval ") + kProgramVersion + "\n");
}

// The command line by the usual conventions: --name=value, "-" as the net
// file (standard input, read as a file is, up to the reader's limit) and as
// one output (standard output), -q; every other message as before.
TEST_F(VtrEvalTest, CommandLineConventions) {
  std::ofstream(dir / "junk.vtr") << "not a net file\r\n";
  const std::string band = " --from 10 --to 11 --points 3";
  struct Case {
    std::string args;
    int code;
    std::string out, err;  // what standard output starts with; words on standard error
  } cases[] = {
      {net.string() + " --from=10 --to=11 --points=3", 0, "         f/MHz", ""},
      {"--points 3 --to 11 " + net.string() + " --from 10", 0, "         f/MHz", ""},
      {"-" + band + " <" + net.string(), 0, "         f/MHz", ""},
      {"-" + band + " --csv - <" + net.string(), 0, "f_mhz,re_gamma,", ""},
      {net.string() + band + " --s1p=-", 0,
       "! vtr-eval " + std::string(kProgramVersion) + ": input reflection of ", ""},
      {"-" + band + " --s1p - <" + net.string(), 0,
       "! vtr-eval " + std::string(kProgramVersion) + ": input reflection of standard input\n", ""},
      {net.string() + band + " --csv - --s1p " + p("r.s1p") + " -q", 0, "f_mhz,", ""},
      {net.string() + band + " --csv - --s1p -", 2, "",
       "vtr-eval: -: standard output takes one output at a time\n"},
      {net.string() + band + " --csv - --monte-carlo 3 --tol 1,1,1,1,1,1", 2, "",
       "standard output takes the yield"},
      {"-" + band + " <" + p("junk.vtr"), 2, "",
       "vtr-eval: standard input: not a net file of the workbench\n"},
      {"-" + band + " </dev/zero", 2, "", "vtr-eval: standard input: not a net file of the workbench\n"},
      {"-" + band + " <" + dir.string(), 2, "", "vtr-eval: standard input: cannot read the net file\n"},
      {"-" + band + " <&-", 2, "", "vtr-eval: standard input: cannot read the net file\n"},
      {"- -" + band, 2, "", "vtr-eval: more than one net file given: -\n"},
      {net.string() + " --from=" + band, 2, "", "vtr-eval: --from needs a value\n"},
      {net.string() + band + " --from", 2, "", "vtr-eval: --from needs a value\n"},
      {net.string() + band + " --from=x", 2, "", "vtr-eval: --from wants a number, not \"x\"\n"},
      {net.string() + band + " -x", 2, "", "vtr-eval: unknown option -x (see vtr-eval --help)\n"},
      {"--from 10", 2, "", "vtr-eval: no net file given (see vtr-eval --help)\n"},
  };
  for (const Case& c : cases) {
    const Outcome r = run(c.args);
    EXPECT_EQ(r.code, c.code) << c.args << " -> " << r.err;
    EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << c.args << " -> " << r.out.substr(0, 200);
    if (c.err.empty()) EXPECT_EQ(r.err, "") << c.args;
    else EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << " -> " << r.err;
    EXPECT_FALSE(fs::exists("-")) << c.args;  // never a file named "-"
  }
  // A table or CSV on standard output is what the file would hold.
  ASSERT_EQ(run(net.string() + band + " --csv " + p("r.csv")).code, 0);
  EXPECT_EQ(run("-" + band + " --csv - <" + net.string()).out, readFile(dir / "r.csv"));
  // An output that is standard input's own file is refused as any input.
  std::ofstream(dir / "in.vtr", std::ios::binary) << formatNetFile(*state);
  const Outcome refused = run("-" + band + " --csv " + p("in.vtr") + " <" + p("in.vtr"));
  EXPECT_EQ(refused.code, 2) << refused.err;
  EXPECT_NE(refused.err.find("in.vtr: is an input of this run (standard input)"), std::string::npos)
      << refused.err;
  EXPECT_EQ(readFile(dir / "in.vtr"), formatNetFile(*state));
}

// Output that does not reach its file is no success: exit code 1 and a
// line saying where, and no file left behind in its place.
TEST_F(VtrEvalTest, OutputThatCannotBeWrittenExitsWithOne) {
  const std::string band = net.string() + " --from 1 --to 30 --points 10";
  struct Case {
    std::string args, words;
  } cases[] = {
      {band + " --csv " + p("missing/r.csv"), "missing/r.csv"},
      {band + " --plot " + p("missing/r.png"), "missing/r.png"},
  };
  for (const Case& c : cases) {
    const Outcome r = run(c.args);
    EXPECT_EQ(r.code, 1) << c.args;
    EXPECT_NE(r.err.find(c.words), std::string::npos) << c.args << " -> " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  EXPECT_FALSE(fs::exists(dir / "missing"));
  // A disk that fills while a plot is written (files may grow to 2 KiB):
  // the plot that was there stays whole, and no part of the new one is left.
  for (const char* name : {"old.png", "old.svg", "old.pdf"}) {
    std::ofstream(dir / name) << "old plot";
    const std::string cmd = "trap '' XFSZ; ulimit -f 4; " + std::string(VTR_EVAL_PROGRAM) + " " + band +
                            " --plot " + p(name) + " >/dev/null 2>" + p("err.txt");
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << name;
    EXPECT_EQ(WEXITSTATUS(status), 1) << name;
    EXPECT_TRUE(readFile(dir / name) == "old plot") << name << " was overwritten";
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string file = e.path().filename().string();
      EXPECT_FALSE(file.rfind(std::string(name) + ".", 0) == 0) << file << " left behind";
    }
  }
  // The table, the yield and the help sent to a full device.
  for (const std::string& args : {band, band + " --monte-carlo 5 --tol 1,1,1,1,1,1", std::string("--help")}) {
    const std::string cmd = std::string(VTR_EVAL_PROGRAM) + " " + args + " >/dev/full 2>" + p("err.txt");
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << args;
    EXPECT_EQ(WEXITSTATUS(status), 1) << args;
    const std::string err = readFile(dir / "err.txt");
    EXPECT_EQ(err.rfind("vtr-eval: standard output: ", 0), 0u) << args << " -> " << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

// What stands under an output's name is looked at before anything is
// written: a file or a link's target is replaced whole (the link stays),
// a device or FIFO is written into, a directory, an input of the run or a
// name given twice is refused with exit 2 and nothing written.
TEST_F(VtrEvalTest, OutputNamesAreLookedAtBeforeAnythingIsWritten) {
  const std::string band = net.string() + " --from 1 --to 30 --points 10";
  const std::string netBytes = readFile(net);
  fs::create_directories(dir / "other");
  std::ofstream(dir / "other" / "target.csv") << "old";
  fs::create_symlink(dir / "other" / "target.csv", dir / "link.csv");
  fs::create_symlink("/dev/full", dir / "full.csv");
  fs::create_symlink(net, dir / "alias.vtr");
  fs::create_directories(dir / "folder.csv");
  ASSERT_EQ(::mkfifo(p("lonely.csv").c_str(), 0600), 0);
  std::ofstream(dir / "plain.csv") << "old";
  struct Case {
    std::string outputs;
    int code;
    std::string words;  // on standard error
  } cases[] = {
      {"--csv " + p("plain.csv"), 0, ""},
      {"--csv " + p("link.csv"), 0, ""},
      {"--csv " + p("full.csv"), 1, "full.csv"},     // a device: written into, and it is full
      {"--csv /dev/null --s1p /dev/null", 0, ""},    // written into twice, nothing replaced
      {"--csv " + p("lonely.csv"), 1, "no reader"},  // a FIFO nobody reads: no wait
      {"--csv " + p("folder.csv"), 2, "is a directory"},
      {"--csv " + net.string(), 2, "is an input"},
      {"--s1p " + p("alias.vtr"), 2, "is an input"},
      {"--csv " + p("same.txt") + " --s1p " + p("same.txt"), 2, "is written already"},
      {"--csv " + p("new.csv") + " --plot " + p("other/../new.csv.png") + " --plot " + p("new.csv.png"), 2,
       "is written already"},
  };
  for (const Case& c : cases) {
    const Outcome r = run(band + " " + c.outputs);
    EXPECT_EQ(r.code, c.code) << c.outputs << " -> " << r.err;
    EXPECT_NE(r.err.find(c.words), std::string::npos) << c.outputs << " -> " << r.err;
  }
  EXPECT_EQ(readFile(dir / "plain.csv").rfind("f_mhz,", 0), 0u);
  EXPECT_TRUE(fs::is_symlink(dir / "link.csv"));
  EXPECT_EQ(readFile(dir / "other" / "target.csv").rfind("f_mhz,", 0), 0u);
  EXPECT_TRUE(fs::is_symlink(dir / "full.csv"));
  EXPECT_TRUE(fs::is_fifo(dir / "lonely.csv"));
  EXPECT_TRUE(fs::is_directory(dir / "folder.csv"));
  EXPECT_EQ(readFile(net), netBytes);
  EXPECT_TRUE(fs::is_symlink(dir / "alias.vtr"));
  for (const char* name : {"same.txt", "new.csv", "new.csv.png"})
    EXPECT_FALSE(fs::exists(dir / name)) << name;

  // A FIFO with a reader takes the CSV as a redirection would give it.
  ASSERT_EQ(::mkfifo(p("pipe.csv").c_str(), 0600), 0);
  std::string got;
  std::thread reader([&] {
    std::ifstream in(p("pipe.csv"), std::ios::binary);
    got.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  });
  // Until the reader has opened its end, a run finds no reader and fails.
  Outcome piped;
  for (int attempt = 0; attempt < 100; ++attempt) {
    piped = run(band + " --csv " + p("pipe.csv"));
    if (piped.code == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (piped.code != 0) std::ofstream(p("pipe.csv")).put('\n');  // lets the reader go
  reader.join();
  EXPECT_EQ(piped.code, 0) << piped.err;
  EXPECT_EQ(got.rfind("f_mhz,", 0), 0u);
  EXPECT_TRUE(fs::is_fifo(dir / "pipe.csv"));
}

// Another user's link in a sticky folder writable by all (as /tmp) is not
// followed, as the kernel's protected_symlinks rule has it: refused before
// anything is written, the file it points to untouched.
TEST_F(VtrEvalTest, AnotherUsersLinkInASharedFolderIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a link owned by another user needs root";
  std::string shared = p("shared_XXXXXX");
  ASSERT_NE(::mkdtemp(shared.data()), nullptr);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  std::ofstream(dir / "secret") << "root only";
  const fs::path link = fs::path(shared) / "x.csv";
  fs::create_symlink(dir / "secret", link);
  ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
  const Outcome r =
      run(net.string() + " --from 1 --to 30 --points 10 --csv " + link.string() + " --plot " + p("plot.png"));
  EXPECT_EQ(r.code, 2) << r.err;
  EXPECT_NE(r.err.find("symbolic link of another user"), std::string::npos) << r.err;
  EXPECT_EQ(readFile(dir / "secret"), "root only");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_FALSE(fs::exists(dir / "plot.png"));
}

// With --progress every stage of a run longer than a second shows its bar
// on standard error, forming the CSV as well as the sweep.
TEST_F(VtrEvalTest, LongRunsShowABarForEachStage) {
  const auto start = std::chrono::steady_clock::now();
  const Outcome r =
      run(net.string() + " --from 1 --to 30 --points 400000 --csv " + p("r.csv") + " --threads 1 --progress");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string csv = readFile(dir / "r.csv");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 400001);
  if (seconds < 1.5) GTEST_SKIP() << "the run took " << seconds << " s: too short for a bar";
  const std::string csvBar = "vtr-eval: " + p("r.csv") + " [";
  ASSERT_NE(r.err.find(csvBar), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("] 100%\n", r.err.rfind(csvBar)), std::string::npos) << r.err;
  // Into a file (standard error no terminal) no bar without --progress,
  // none with -q.
  for (const char* quiet : {"", " -q"}) {
    const Outcome plain =
        run(net.string() + " --from 1 --to 30 --points 400000 --csv " + p("r.csv") + " --threads 1" + quiet);
    EXPECT_EQ(plain.code, 0);
    EXPECT_EQ(plain.err, "") << quiet;
  }
}

}  // namespace
}  // namespace vtr
