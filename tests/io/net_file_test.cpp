// Net files: the 127-line layout and its number text, reading back (also
// damaged files), the file number prompt of ctrl-S and a save that fails.
#include "io/net_file.h"
#include "io/net_commands.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "../editing/editing_fixture.h"
#include "core/atomic_file.h"
#include "io_test_files.h"

namespace vtr::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSignature = "VTRNET-01";

std::unique_ptr<ProgramState> signedState() {
  auto st = std::make_unique<ProgramState>();
  st->netSignature = kSignature;
  return st;
}

// A design that uses every line of the file with a distinct value.
void fillDesign(ProgramState& st) {
  st.f0Mhz = 145.5;
  st.z0Ohm = 75;
  st.elemCount = 5;
  st.zsMode = 2;
  st.evalFrom = 1;
  st.evalTo = 5;
  st.selPointMode = 1;
  st.zsUnit = "C";
  st.zsValue2 = 33;
  st.zsValue1 = 12.5;
  st.zsGammaMag = 0.375;
  st.zsGammaDeg = -123.25;
  st.zsForm = "I";
  st.zsShow2 = 33.0001;
  st.zsShow1 = 12.5001;
  st.nodeGamma[0] = {0.25, -0.125, 1};
  st.arcPixels[0][0] = 292;
  st.arcPixels[1][0] = 194.5;
  st.calcA1 = 1.5;
  st.calcA2 = -2.25;
  st.calcB1 = 3E-7;
  st.calcB2 = 12345;
  st.calcModeA = 1;
  st.calcModeB = 0;
  st.calcOp = "/";
  const double kinds[11] = {0, kKindZ, kKindL, kKindC, kKindT, kKindM, kKindC, kKindL, 0, kKindZ, 0};
  const double conns[11] = {0,          kConnSeries,   kConnParallel, kConnSeries, 51,
                            kConnBlank, kConnParallel, kConnSeries,   0,           kConnParallel,
                            0};
  for (std::size_t r = 0; r < 11; ++r) {
    st.elemData[r] = {kinds[r],
                      10.0 * static_cast<double>(r) + 0.5,
                      conns[r],
                      -1.0 * static_cast<double>(r),
                      0.001 * static_cast<double>(r),
                      7};
    st.elemAux[r] = {50 + static_cast<double>(r), 0.66, 0.01 * static_cast<double>(r)};
  }
}

TEST(NetFile, LayoutHas127CrLfLinesInTheOrderOfTheFields) {
  auto st = signedState();
  fillDesign(*st);
  const std::string text = formatNetFile(*st);
  // Every line ends with CR LF and no LF stands alone.
  std::size_t crlf = 0, lf = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++lf;
      if (i > 0 && text[i - 1] == '\r') ++crlf;
    }
  }
  EXPECT_EQ(lf, 127u);
  EXPECT_EQ(crlf, 127u);
  ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
  const auto lines = fileLines(text);
  ASSERT_EQ(lines.size(), 127u);
  EXPECT_EQ(lines[0], kSignature);
  EXPECT_EQ(lines[1], " 145.5 ");
  EXPECT_EQ(lines[2], " 75 ");
  EXPECT_EQ(lines[3], " 5 ");
  EXPECT_EQ(lines[4], " 2 ");
  EXPECT_EQ(lines[8], "C");
  EXPECT_EQ(lines[9], " 33 ");
  EXPECT_EQ(lines[10], " 12.5 ");
  EXPECT_EQ(lines[13], "I");
  EXPECT_EQ(lines[14], " 33.0001 ");
  EXPECT_EQ(lines[15], " 12.5001 ");
  EXPECT_EQ(lines[16], " .25 ");
  EXPECT_EQ(lines[17], "-.125 ");
  EXPECT_EQ(lines[18], " 1 ");
  EXPECT_EQ(lines[19], " 292 ");
  EXPECT_EQ(lines[20], " 194.5 ");
  EXPECT_EQ(lines[21], " 1.5 ");
  EXPECT_EQ(lines[23], " 3E-007 ");
  EXPECT_EQ(lines[25], " 0 ");  // calcModeB before calcModeA
  EXPECT_EQ(lines[26], " 1 ");
  EXPECT_EQ(lines[27], "/");
  EXPECT_EQ(lines[28], " 50 ");   // elemAux row 0, column 0
  EXPECT_EQ(lines[32], " .66 ");  // row 1, column 1
  EXPECT_EQ(lines[60], " .1 ");   // row 10, column 2
  EXPECT_EQ(lines[61], " 0 ");    // elemData row 0, column 0
  EXPECT_EQ(lines[67], " 90 ");   // row 1, column 0: "Z" as its code
  EXPECT_EQ(lines[69], " 83 ");   // row 1, column 2: "S"
  EXPECT_EQ(lines[126], " 7 ");   // row 10, column 5
}

TEST(NetFile, NumberTextIsPlainUpToSeventeenCharactersThenExponentForm) {
  const struct {
    double v;
    const char* text;
  } cases[] = {
      {0, " 0 "},
      {47, " 47 "},
      {-0.5, "-.5 "},
      {4.7, " 4.7 "},
      {0.05, " 5E-002 "},
      {1E20, " 1E+020 "},
      {4503599627370495, " 4503599627370495 "},         // 17 characters, still plain
      {1234.567890123456, " 1.234567890123456E+003 "},  // plain would be 18
      {-0.1234567890123456, "-1.234567890123456E-001 "},
      {123456789012.3456, " 1.234567890123456E+011 "},
      // 16 digits of these round past the largest double: the largest
      // 16-digit text below it instead, which reads back finite.
      {1.7976931348623157E+308, " 1.797693134862315E+308 "},
      {-1.7976931348623155E+308, "-1.797693134862315E+308 "},
      {1.797693134862315E+308, " 1.797693134862315E+308 "},
  };
  auto st = signedState();
  for (const auto& c : cases) {
    st->f0Mhz = c.v;
    EXPECT_EQ(fileLines(formatNetFile(*st))[1], c.text) << c.v;
    // The reader gives the value back.
    auto back = signedState();
    ASSERT_TRUE(parseNetFile(formatNetFile(*st), *back));
    if (c.v != 0) {
      EXPECT_NEAR(back->f0Mhz / c.v, 1, 1e-15) << c.text;
    }
  }
}

TEST(NetFile, SaveThenLoadGivesBackTheWholeDesign) {
  auto st = signedState();
  fillDesign(*st);
  auto back = signedState();
  // What a load clears, whatever the state held before.
  back->circleState = 1;
  back->promptSaved = 1;
  back->noAutoFlag[3] = 1;
  back->noAutoCount = 1;
  back->nodeGamma[2][2] = 1;
  back->cursorX = 100;
  back->ptsPerArcNew = 30;
  back->ptsPerArcDrawn = 12;
  ASSERT_TRUE(parseNetFile(formatNetFile(*st), *back));

  EXPECT_EQ(back->elemData, st->elemData);  // all 11 rows, the spare columns too
  EXPECT_EQ(back->elemAux, st->elemAux);
  EXPECT_EQ(back->f0Mhz, st->f0Mhz);
  EXPECT_EQ(back->z0Ohm, st->z0Ohm);
  EXPECT_EQ(back->elemCount, 5);
  EXPECT_EQ(back->zsMode, 2);
  EXPECT_EQ(back->evalFrom, 1);
  EXPECT_EQ(back->evalTo, 5);
  EXPECT_EQ(back->selPointMode, 1);
  EXPECT_EQ(back->zsUnit, "C");
  EXPECT_EQ(back->zsForm, "I");
  EXPECT_EQ(back->zsValue1, 12.5);
  EXPECT_EQ(back->zsValue2, 33);
  EXPECT_EQ(back->zsShow1, 12.5001);
  EXPECT_EQ(back->zsShow2, 33.0001);
  EXPECT_EQ(back->zsGammaMag, 0.375);
  EXPECT_EQ(back->zsGammaDeg, -123.25);
  EXPECT_EQ(back->nodeGamma[0], st->nodeGamma[0]);
  EXPECT_EQ(back->arcPixels[0][0], 292);
  EXPECT_EQ(back->arcPixels[1][0], 194.5);
  EXPECT_EQ(back->calcA1, 1.5);
  EXPECT_EQ(back->calcA2, -2.25);
  EXPECT_EQ(back->calcB1, 3E-7);
  EXPECT_EQ(back->calcB2, 12345);
  EXPECT_EQ(back->calcModeA, 1);
  EXPECT_EQ(back->calcModeB, 0);
  EXPECT_EQ(back->calcOp, "/");

  EXPECT_EQ(back->circleState, 0);
  EXPECT_EQ(back->promptSaved, 0);
  EXPECT_EQ(back->noAutoFlag[3], 0);
  EXPECT_EQ(back->noAutoCount, 0);
  EXPECT_EQ(back->nodeGamma[2][2], 0);
  EXPECT_EQ(back->cursorX, 234);
  EXPECT_EQ(back->cursorY, 173);
  EXPECT_EQ(back->ptsPerArcDrawn, 30);
  // Written again, the file is the same.
  EXPECT_EQ(formatNetFile(*back), formatNetFile(*st));
}

TEST(NetFile, ReaderSkipsBlanksTakesEOrDAndRefusesValuesTheTablesCannotHold) {
  auto base = signedState();
  fillDesign(*base);
  const auto lines = fileLines(formatNetFile(*base));
  struct Case {
    int line;  // 1-based line of the file
    std::string text;
    double (*field)(const ProgramState&);
    double expected;
  };
  auto f0 = [](const ProgramState& s) { return s.f0Mhz; };
  auto z0 = [](const ProgramState& s) { return s.z0Ohm; };
  auto count = [](const ProgramState& s) { return s.elemCount; };
  auto startFlag = [](const ProgramState& s) { return s.nodeGamma[0][2]; };
  auto selMode = [](const ProgramState& s) { return s.selPointMode; };
  auto kind1 = [](const ProgramState& s) { return s.elemData[1][0]; };
  auto conn1 = [](const ProgramState& s) { return s.elemData[1][2]; };
  auto value1 = [](const ProgramState& s) { return s.elemData[1][1]; };
  auto calcB2 = [](const ProgramState& s) { return s.calcB2; };
  auto zsMode = [](const ProgramState& s) { return s.zsMode; };
  auto evalFrom = [](const ProgramState& s) { return s.evalFrom; };
  auto evalTo = [](const ProgramState& s) { return s.evalTo; };
  const std::string blanks(65536, ' ');
  const Case cases[] = {
      {2, "  4.7D+003  ", f0, 4700},
      {2, "\t2.5E-1", f0, 0.25},
      {2, "-1.5d2 ", f0, -150},
      {2, "abc", f0, 1},  // not a number: f0 keeps its reset value
      {2, "", f0, 1},
      {2, "1.2.3", f0, 1},
      {2, "1E999", f0, 1},  // too large for a double
      {2, "0", f0, 1},      // f0 0 cannot be drawn
      {3, "0", z0, 60},     // z0 is never 0: keeps the value it had
      {3, " 5e1 ", z0, 50},
      {4, " 99 ", count, 0},  // no such element count
      {4, " -1 ", count, 0},
      {4, " 3.5 ", count, 0},
      {4, " 8 ", count, 8},
      {19, " .5 ", startFlag, 0},  // a flag is 0 or 1
      {8, " 83 ", selMode, 0},
      {8, " 1 ", selMode, 1},
      {68, " 65 ", kind1, 0},  // "A" is no element kind
      {68, " 84 ", kind1, kKindT},
      {70, " 81 ", conn1, 0},  // "Q" is no connection
      {70, " 52 ", conn1, 52},
      {69, " 1E+300 ", value1, 1E300},
      {25, "x", calcB2, -4},      // keeps what the operand held
      {5, " 1e300 ", zsMode, 0},  // no such start mode: keeps the reset value
      {5, " 6 ", zsMode, 6},
      {6, " 9 ", evalFrom, 0},  // element numbers are 0..8
      {7, " -3 ", evalTo, 0},
      {7, " 1.5 ", evalTo, 0},
      {7, " 5 ", evalTo, 5},
      {2, blanks + "4.5" + blanks, f0, 4.5},  // blanks of any length around a number
      {2, blanks + "4.5" + blanks + "x", f0, 1},
      {2, std::string(100000, '7'), f0, 1},  // too many digits: not a number
  };
  for (const Case& c : cases) {
    auto edited = lines;
    edited[static_cast<std::size_t>(c.line - 1)] = c.text;
    auto st = signedState();
    st->z0Ohm = 60;
    st->calcB2 = -4;
    st->elemData[1][0] = 0;
    st->elemData[1][2] = 0;
    ASSERT_TRUE(parseNetFile(joinLines(edited), *st));
    EXPECT_EQ(c.field(*st), c.expected) << "line " << c.line << " \"" << c.text.substr(0, 80) << "\"";
    // The reading goes on after the line: the last line is read.
    EXPECT_EQ(st->elemData[10][5], 7) << "line " << c.line;
  }
}

// Text fields hold one character each; a file that gives them any length
// is read (the rest of the file too) and saved back at the real length, so
// what the program saves it reads back whole, from any file it read.
TEST(NetFile, LongTextLinesAreCutToTheirCharacterAndTheFileReadsOn) {
  auto base = signedState();
  fillDesign(*base);
  auto lines = fileLines(formatNetFile(*base));
  lines[13] = "I" + std::string(65139, 'x');  // zsForm
  lines[8] = "C,more";                        // zsUnit: up to the comma
  lines[27] = std::string(70000, '/');        // calcOp
  const fs::path dir = freshTestDir("vtr_net_long_");
  const std::string path = (dir / "1.vtr").string();
  std::ofstream(path, std::ios::binary) << joinLines(lines);
  auto st = signedState();
  ASSERT_EQ(readNetFile(path, *st), NetFileRead::Read);
  EXPECT_EQ(st->zsForm, "I");
  EXPECT_EQ(st->zsUnit, "C");
  EXPECT_EQ(st->calcOp, "/");
  EXPECT_EQ(st->elemData[9], base->elemData[9]);
  EXPECT_EQ(st->elemData[10], base->elemData[10]);
  EXPECT_EQ(formatNetFile(*st), formatNetFile(*base));
  // Whatever the state holds, the writer gives each text its one character.
  st->zsForm = std::string(65140, 'A');
  st->zsUnit = "\n";
  const auto saved = fileLines(formatNetFile(*st));
  EXPECT_EQ(saved.size(), 127u);
  EXPECT_EQ(saved[13], "A");
  EXPECT_EQ(saved[8], "");
  fs::remove_all(dir);
}

TEST(NetFile, TruncatedFileReadsWhatItHoldsAndKeepsTheRest) {
  auto full = signedState();
  fillDesign(*full);
  const auto lines = fileLines(formatNetFile(*full));
  // Cut after line 20, inside line 21 (no line end after its last digits).
  std::string cut = joinLines(std::vector<std::string>(lines.begin(), lines.begin() + 20)) + " 19";
  auto st = signedState();
  st->calcA1 = 9;
  st->elemData[4][1] = 77;
  st->elemCount = 6;
  st->f0Mhz = 12;
  ASSERT_TRUE(parseNetFile(cut, *st));
  EXPECT_EQ(st->f0Mhz, 145.5);
  EXPECT_EQ(st->elemCount, 5);
  EXPECT_EQ(st->nodeGamma[0][2], 1);
  EXPECT_EQ(st->arcPixels[0][0], 292);
  EXPECT_EQ(st->arcPixels[1][0], 19);  // the cut line, as far as it goes
  EXPECT_EQ(st->calcA1, 9);
  EXPECT_EQ(st->elemData[4][1], 77);

  // Only the signature: the reset values stand.
  auto bare = signedState();
  bare->elemCount = 4;
  bare->f0Mhz = 50;
  ASSERT_TRUE(parseNetFile(std::string(kSignature) + "\r\n", *bare));
  EXPECT_EQ(bare->elemCount, 0);
  EXPECT_EQ(bare->f0Mhz, 1);
}

// The tools' strict read names the first line the program passes over
// (the fields are filled as the program fills them); a whole file the
// writer made has none.
TEST(NetFile, StrictReadNamesTheFirstLineThatIsPassedOver) {
  auto full = signedState();
  fillDesign(*full);
  const auto lines = fileLines(formatNetFile(*full));
  struct Case {
    std::vector<std::pair<int, std::string>> edits;  // line (from 1), text
    std::size_t line;
    std::string why;
  } cases[] = {
      {{}, 0, ""},
      {{{4, " 9 "}}, 4, "the element count must be a whole number 0..8, not \"9\""},
      {{{3, " 0 "}}, 3, "Z0 must be a number other than 0, not \"0\""},
      {{{2, "abc"}, {4, " 9 "}}, 2, "f0 must be a number other than 0, not \"abc\""},
      {{{2, ""}}, 2, "f0 must be a number other than 0, not an empty line"},
      {{{19, " 2 "}}, 19, "the start point's flag must be 0 or 1, not \"2\""},
      {{{68, " 81 "}}, 68, "element 1's kind must be 0 or the code of an element kind, not \"81\""},
      {{{117, " 1e999 "}}, 117, "element 9's value must be a finite number, not \"1e999\""},
  };
  for (const Case& c : cases) {
    auto edited = lines;
    for (const auto& [line, text] : c.edits) edited[static_cast<std::size_t>(line - 1)] = text;
    auto strict = signedState();
    auto lenient = signedState();
    NetFileProblem problem;
    ASSERT_TRUE(parseNetFile(joinLines(edited), *strict, &problem));
    ASSERT_TRUE(parseNetFile(joinLines(edited), *lenient));
    EXPECT_EQ(problem.line, c.line) << c.why;
    EXPECT_EQ(problem.why, c.why);
    EXPECT_EQ(formatNetFile(*strict), formatNetFile(*lenient)) << c.why;
  }
  NetFileProblem problem;
  auto st = signedState();
  ASSERT_TRUE(
      parseNetFile(joinLines(std::vector<std::string>(lines.begin(), lines.begin() + 60)), *st, &problem));
  EXPECT_EQ(problem.line, 60);
  EXPECT_EQ(problem.why, "the net file ends after line 60 of 127");
}

TEST(NetFile, AnotherFirstLineIsRefusedWithoutChanges) {
  auto design = signedState();
  fillDesign(*design);
  std::string text = formatNetFile(*design);
  const std::string wrong[] = {"VTRNET-02" + text.substr(9), " VTRNET-01" + text.substr(9), "", "VTRNET-0",
                               text.substr(0, 8)};
  for (const std::string& w : wrong) {
    auto st = signedState();
    st->elemCount = 2;
    st->f0Mhz = 33;
    st->cursorX = 100;
    const std::string before = formatNetFile(*st);
    EXPECT_FALSE(parseNetFile(w, *st));
    EXPECT_EQ(formatNetFile(*st), before);
    EXPECT_EQ(st->cursorX, 100);
  }
  // A state without a signature reads no file.
  auto unsignedState = std::make_unique<ProgramState>();
  EXPECT_FALSE(parseNetFile("\r\n 5 \r\n", *unsignedState));
}

TEST(NetFile, RandomBytesNeverLeaveAStateTheProgramCannotHold) {
  std::mt19937 gen(12);
  std::uniform_int_distribution<int> byte(0, 255), small(0, 14), len(0, 3000);
  const char alphabet[] = " 0123456789.-+EeD\r\n,\tx";
  for (int run = 0; run < 300; ++run) {
    std::string body;
    const int n = len(gen);
    for (int i = 0; i < n; ++i) {
      body += run % 2 ? static_cast<char>(byte(gen)) : alphabet[small(gen) % (sizeof alphabet - 1)];
    }
    auto st = signedState();
    ASSERT_TRUE(parseNetFile(std::string(kSignature) + "\r\n" + body, *st));
    EXPECT_TRUE(st->elemCount >= 0 && st->elemCount <= 8 && st->elemCount == std::floor(st->elemCount));
    EXPECT_NE(st->z0Ohm, 0);
    EXPECT_NE(st->f0Mhz, 0);
    for (const auto& row : st->elemData) {
      for (double v : row) EXPECT_TRUE(std::isfinite(v));
      EXPECT_TRUE(row[0] == 0 || row[0] == kKindZ || row[0] == kKindL || row[0] == kKindC ||
                  row[0] == kKindT || row[0] == kKindM);
    }
    // Random bytes without the signature are refused.
    auto other = signedState();
    EXPECT_FALSE(parseNetFile(body, *other));
  }
}

TEST(NetFile, LoadFileStartImpedanceIsWrittenAsTheFixedImpedanceAtF0) {
  auto st = signedState();
  fillDesign(*st);
  st->zsMode = 6;
  st->zsForm = "F";
  st->zsUnit = "C";
  st->zsValue1 = 42.5;
  st->zsTableX = -17.25;
  const auto lines = fileLines(formatNetFile(*st));
  EXPECT_EQ(lines[4], " 1 ");
  EXPECT_EQ(lines[8], "X");
  EXPECT_EQ(lines[13], "I");
  EXPECT_EQ(lines[14], "-17.25 ");  // zsShow2 = zsTableX
  EXPECT_EQ(lines[15], " 42.5 ");   // zsShow1 = zsValue1
  EXPECT_EQ(st->zsMode, 6);         // formatting leaves the state alone
}

// --- ctrl-S through the keys ---

// Records the prompt-area text shown during each pause.
class PausePlatform : public HeadlessPlatform {
 public:
  void pauseSeconds(int s) override {
    std::string row;
    for (int c = 60; c <= 80; ++c) row += static_cast<char>(display().cellChar(22, c));
    shown.push_back(row);
    HeadlessPlatform::pauseSeconds(s);
  }
  std::vector<std::string> shown;
};

class SaveNetTest : public EditingFixture<PausePlatform> {
 protected:
  void SetUp() override {
    EditingFixture<PausePlatform>::SetUp();
    st.netSignature = kSignature;
    dir = freshTestDir("vtr_net_");
    st.dataPath = dir.string() + "/";
  }
  std::vector<std::string> files() const { return fileNames(dir); }
  fs::path dir;
};

TEST_F(SaveNetTest, FileNumberPromptNamesTheFileByTheTypedText) {
  const struct {
    const char* keys;
    std::vector<std::string> files;
  } cases[] = {
      {"7{Enter}", {"7.vtr"}},
      {"7.0{Enter}", {"7.0.vtr"}},
      {"1e3{Enter}", {"1e3.vtr"}},
      {"0{Enter}", {}},                     // 0 cancels
      {"{Enter}", {}},                      // so does an empty entry
      {"1E7{Enter}12{Enter}", {"12.vtr"}},  // out of range asks again
      {".5{Enter}-3{Enter}999999{Enter}", {"999999.vtr"}},
  };
  fillDesign(st);
  for (const auto& c : cases) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    const auto before = promptPixels();
    type(c.keys);
    saveNet(st, io);
    EXPECT_EQ(files(), c.files) << c.keys;
    if (!c.files.empty()) {
      EXPECT_EQ(slurp(dir / c.files[0]), formatNetFile(st)) << c.keys;
    }
    EXPECT_EQ(promptPixels(), before) << c.keys;  // the status box is back
    EXPECT_EQ(st.entryColMax, 79);
    EXPECT_EQ(io.beeps(), 0);
  }
}

TEST_F(SaveNetTest, TheFieldTakesSixCharacters) {
  type("1234567{Enter}");
  saveNet(st, io);
  EXPECT_EQ(files(), std::vector<std::string>{"123456.vtr"});
}

TEST_F(SaveNetTest, SavingALoadFileStartGoesOnWithTheFixedImpedance) {
  fillDesign(st);
  st.zsMode = 6;
  st.zsValue1 = 42.5;
  st.zsTableX = -17.25;
  type("3{Enter}");
  saveNet(st, io);
  EXPECT_EQ(st.zsMode, 1);
  EXPECT_EQ(st.zsUnit, "X");
  EXPECT_EQ(st.zsForm, "I");
  EXPECT_EQ(st.zsShow1, 42.5);
  EXPECT_EQ(st.zsShow2, -17.25);
  EXPECT_EQ(slurp(dir / "3.vtr"), formatNetFile(st));
}

TEST_F(SaveNetTest, AFailedWriteIsReportedAndLeavesTheOldFileAsItWas) {
  std::ofstream(dir / "7.vtr", std::ios::binary) << "old net\r\n";
  fillDesign(st);
  st.zsMode = 6;
  // Files may grow to 64 bytes only: the write of the new file fails (as
  // on a full disk), whoever runs the test.
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  for (const char* lang : {"E", "I"}) {
    st.langCode = lang;
    type("7{Enter}");
    saveNet(st, io);
  }
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(slurp(dir / "7.vtr"), "old net\r\n");
  EXPECT_EQ(files(), std::vector<std::string>{"7.vtr"});  // no temporary file left
  EXPECT_EQ(io.beeps(), 2);
  ASSERT_EQ(io.shown.size(), 2u);
  EXPECT_EQ(io.shown[0], " File not written    ");
  EXPECT_EQ(io.shown[1], " File non scritto    ");
  EXPECT_GE(io.clockSeconds(), 6);  // three seconds each
  EXPECT_EQ(st.zsMode, 6);          // nothing was saved, nothing converted
}

TEST_F(SaveNetTest, SaveIntoAMissingDirectoryIsReported) {
  st.dataPath = (dir / "no-such-dir").string() + "/";
  type("7{Enter}");
  saveNet(st, io);
  EXPECT_EQ(io.beeps(), 1);
  EXPECT_TRUE(files().empty());
}

// ctrl-S looks at what stands under the name: a link into another folder
// has its target replaced and stays a link; a FIFO nobody reads and a
// directory are not replaced, and the failure is shown.
TEST_F(SaveNetTest, TheNameIsLookedAtBeforeTheFileIsWritten) {
  fillDesign(st);
  fs::create_directories(dir / "elsewhere");
  std::ofstream(dir / "elsewhere" / "kept.vtr") << "old";
  fs::create_symlink(fs::path("elsewhere") / "kept.vtr", dir / "1.vtr");  // relative, as ln -s makes it
  ASSERT_EQ(::mkfifo((dir / "8.vtr").c_str(), 0600), 0);
  fs::create_directories(dir / "9.vtr");
  fs::create_symlink("/dev/full", dir / "4.vtr");
  struct Case {
    const char* keys;
    int beeps;  // one for a failure shown
  } cases[] = {{"1{Enter}", 0}, {"8{Enter}", 1}, {"9{Enter}", 1}, {"4{Enter}", 1}};
  for (const Case& c : cases) {
    const int before = io.beeps();
    type(c.keys);
    saveNet(st, io);
    EXPECT_EQ(io.beeps() - before, c.beeps) << c.keys;
  }
  EXPECT_TRUE(fs::is_symlink(dir / "1.vtr"));
  EXPECT_EQ(slurp(dir / "elsewhere" / "kept.vtr"), formatNetFile(st));
  EXPECT_TRUE(fs::is_fifo(dir / "8.vtr"));
  EXPECT_TRUE(fs::is_directory(dir / "9.vtr"));
  EXPECT_TRUE(fs::is_symlink(dir / "4.vtr"));
  EXPECT_EQ(files(), (std::vector<std::string>{"1.vtr", "4.vtr", "8.vtr", "9.vtr", "elsewhere"}));
  EXPECT_EQ(fileNames(dir / "elsewhere"), std::vector<std::string>{"kept.vtr"});
}

}  // namespace
}  // namespace vtr::test
