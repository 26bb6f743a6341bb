// Z0 and f0 entry and the start point: F9 at the cursor and the four forms
// of "I" (reflection coefficient, impedance, admittance, load file).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../core/scratch_dir.h"
#include "chart/coordinate_map.h"
#include "editing/element_editor.h"
#include "editing/load_file.h"
#include "editing/number_field.h"
#include "editing/start_impedance.h"
#include "editing_fixture.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/key_script.h"
#include "state/message_table.h"
#include "state/program_state.h"

namespace vtr {
namespace {

// Keeps what the prompt area says whenever the program pauses.
class RecordingPlatform : public HeadlessPlatform {
 public:
  void pauseSeconds(int seconds) override {
    note(seconds);
    HeadlessPlatform::pauseSeconds(seconds);
  }
  void pauseUntilInput(int seconds) override {
    note(seconds);
    HeadlessPlatform::pauseUntilInput(seconds);
  }
  void note(int seconds) {
    std::string row22;
    for (int c = 60; c <= 80; ++c) row22 += static_cast<char>(display().cellChar(22, c));
    pauses.push_back({seconds, row22});
  }
  struct Pause {
    int seconds;
    std::string row22;
  };
  std::vector<Pause> pauses;
};

class StartImpedanceTest : public test::EditingFixture<RecordingPlatform> {
 protected:
  // "I" with the keys of one answer sequence; all keys must be used up.
  void startImpedance(std::string_view script) {
    type(script);
    enterStartImpedance(st, io);
    EXPECT_TRUE(io.inputExhausted()) << script;
  }

  // True when the 3 x 3 box marker (colour 12 outline) is centred on chart
  // pixel (x, y).
  bool boxAt(int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int p = fb().screenPixel(x + dx + 1, y + dy + 1);
        if ((dx == 0 && dy == 0) ? p == 12 : p != 12) return false;
      }
    return true;
  }
};

TEST_F(StartImpedanceTest, Z0ZeroAsksAgain) {
  type("0{Enter}{Enter}75{Enter}");
  enterZ0(st, io);
  EXPECT_TRUE(io.inputExhausted());
  EXPECT_EQ(st.z0Ohm, 75);
  EXPECT_EQ(text(1, 65, 6), "Z0=75 ");
  type("-25{Enter}");  // negative values are taken
  enterZ0(st, io);
  EXPECT_EQ(st.z0Ohm, -25);
}

TEST_F(StartImpedanceTest, Z0WithSelectedNodeReturnsReadoutsToCursor) {
  st.cursorX = 234;
  st.cursorY = 173;
  setStartAtCursor(st, io);
  type("C100{Enter}S");
  editElement(st, io);
  selectNextElement(st, fb());
  ASSERT_EQ(st.selPointMode, 1);
  type("100{Enter}");
  enterZ0(st, io);
  EXPECT_EQ(st.selElem, 9);
  EXPECT_EQ(st.selPointMode, 0);
  EXPECT_EQ(fb().cellChar(13, 80), ' ');
  EXPECT_EQ(fb().cellChar(21, 80), '*');
}

TEST_F(StartImpedanceTest, F0ZeroAsksAgain) {
  type("0{Enter}12.5{Enter}");
  enterF0(st, io);
  EXPECT_TRUE(io.inputExhausted());
  EXPECT_EQ(st.f0Mhz, 12.5);
  EXPECT_EQ(text(2, 60, 12), "f0(MHz)=12.5");
}

TEST_F(StartImpedanceTest, CursorAtCentre) {
  setStartAtCursor(st, io);
  EXPECT_EQ(st.nodeGamma[0][2], 1);
  EXPECT_EQ(st.nodeGamma[0][0], 0);
  EXPECT_EQ(st.nodeGamma[0][1], 0);
  EXPECT_EQ(st.arcPixels[0][0], 234);
  EXPECT_EQ(st.arcPixels[1][0], 173);
  EXPECT_TRUE(boxAt(234, 173));
  EXPECT_EQ(st.zsMode, 0);
  EXPECT_EQ(st.promptSaved, 1);
  EXPECT_EQ(text(22, 60, 18), "|r|= +0.000000E+00");
  EXPECT_EQ(text(23, 60, 5), "phi= ");
  // A second F9 elsewhere moves the marker: the old one is gone.
  st.cursorX = 300;
  st.cursorY = 100;
  setStartAtCursor(st, io);
  EXPECT_FALSE(boxAt(234, 173));
  EXPECT_TRUE(boxAt(300, 100));
  EXPECT_DOUBLE_EQ(st.nodeGamma[0][0], 66.0 / 232);
  EXPECT_DOUBLE_EQ(st.nodeGamma[0][1], 73.0 / 172);
  EXPECT_DOUBLE_EQ(st.zsGammaMag, st.pointQuantities.gammaMag);
}

TEST_F(StartImpedanceTest, ImpedanceFormFiftyOhmAtCentre) {
  startImpedance("I50{Enter}X0{Enter}");
  EXPECT_EQ(st.zsForm, "I");
  EXPECT_EQ(st.zsUnit, "X");
  EXPECT_EQ(st.zsMode, 1);
  EXPECT_EQ(st.zsValue1, 50);
  EXPECT_EQ(st.zsValue2, 0);
  EXPECT_EQ(st.nodeGamma[0][2], 1);
  EXPECT_EQ(st.nodeGamma[0][0], 0);
  EXPECT_EQ(st.nodeGamma[0][1], 0);
  EXPECT_EQ(st.arcPixels[0][0], 234);
  EXPECT_EQ(st.arcPixels[1][0], 173);
  EXPECT_TRUE(boxAt(234, 173));
  EXPECT_EQ(text(22, 60, 5), "  R= ");
  EXPECT_EQ(text(23, 60, 5), "  X= ");
  EXPECT_EQ(st.selElem, 9);
  EXPECT_EQ(fb().cellChar(21, 80), '*');
}

TEST_F(StartImpedanceTest, ImpedanceFormHundredOhm) {
  startImpedance("I100{Enter}X0{Enter}");
  EXPECT_NEAR(st.nodeGamma[0][0], 1.0 / 3, 1e-15);
  EXPECT_EQ(st.nodeGamma[0][1], 0);
  EXPECT_NEAR(st.arcPixels[0][0], 311.333333, 1e-6);
  EXPECT_TRUE(boxAt(311, 173));
}

TEST_F(StartImpedanceTest, AdmittanceFormAtCentre) {
  startImpedance("A0.02{Enter}B0{Enter}");
  EXPECT_EQ(st.zsForm, "A");
  EXPECT_EQ(st.zsMode, 1);
  EXPECT_NEAR(st.nodeGamma[0][0], 0, 1e-15);
  EXPECT_NEAR(st.nodeGamma[0][1], 0, 1e-15);
  EXPECT_TRUE(boxAt(234, 173));
  EXPECT_EQ(text(22, 60, 5), "  G= ");
  EXPECT_EQ(text(23, 60, 5), "  B= ");
}

TEST_F(StartImpedanceTest, AdmittanceFormUnitsAndModes) {
  // G = 0.02 S with a parallel C of 100 pF at 10 MHz: y = 1 + j b Z0.
  startImpedance("A0.02{Enter}C100{Enter}");
  EXPECT_EQ(st.zsMode, 4);
  const double b = 2 * piConst * 10 * 100 * 1E-6 * 50;
  EXPECT_NEAR(st.nodeGamma[0][0], -b * b / (4 + b * b), 1e-12);
  EXPECT_NEAR(st.nodeGamma[0][1], -2 * b / (4 + b * b), 1e-12);
  startImpedance("A0.02{Enter}L1{Enter}");
  EXPECT_EQ(st.zsMode, 5);
  const double bl = -1 / (2 * piConst * 10 * 1) * 50;
  EXPECT_NEAR(st.nodeGamma[0][1], -2 * bl / (4 + bl * bl), 1e-12);
}

TEST_F(StartImpedanceTest, CapacitanceFormFollowsF0) {
  startImpedance("I50{Enter}C100{Enter}");
  EXPECT_EQ(st.zsMode, 2);
  EXPECT_NEAR(st.startReactance, -159.1549, 1e-4);
  const Complex at10{st.nodeGamma[0][0], st.nodeGamma[0][1]};
  // "+" with step 100 raises f0 to 11 MHz and redraws through the start point.
  st.f0Mhz = 11;
  recomputeStartAtF0(st, fb());
  const double x = -1 / (2 * piConst * 11 * 100 * 1E-6) / 50;
  EXPECT_NEAR(st.nodeGamma[0][0], x * x / (4 + x * x), 1e-12);
  EXPECT_NEAR(st.nodeGamma[0][1], 2 * x / (4 + x * x), 1e-12);
  EXPECT_NE(st.nodeGamma[0][1], at10.im);
  const ChartPoint p = gammaToChart(st.nodeGamma[0][0], st.nodeGamma[0][1]);
  EXPECT_EQ(st.arcPixels[0][0], p.x);
  EXPECT_TRUE(boxAt(static_cast<int>(std::nearbyint(p.x)), static_cast<int>(std::nearbyint(p.y))));
  // The status texts are not rewritten by the recomputation.
  EXPECT_EQ(text(23, 60, 5), "  C= ");
}

TEST_F(StartImpedanceTest, ZeroCapacitanceKeepsLastReactance) {
  startImpedance("I50{Enter}X25{Enter}");
  startImpedance("I50{Enter}C0{Enter}");
  EXPECT_EQ(st.zsMode, 2);
  EXPECT_EQ(st.startReactance, 25);
  EXPECT_TRUE(std::isfinite(st.nodeGamma[0][0]));
}

TEST_F(StartImpedanceTest, InductanceFormAndFixedFormsIgnoreF0) {
  startImpedance("I25{Enter}L0.5{Enter}");
  EXPECT_EQ(st.zsMode, 3);
  EXPECT_NEAR(st.startReactance, 2 * piConst * 10 * 0.5, 1e-12);
  startImpedance("I25{Enter}X10{Enter}");
  const auto node0 = st.nodeGamma[0];
  st.f0Mhz = 20;
  recomputeStartAtF0(st, fb());  // zsMode 1: nothing to recompute
  EXPECT_EQ(st.nodeGamma[0], node0);
}

TEST_F(StartImpedanceTest, WrongMenuAndUnitKeysBeepAndAskAgain) {
  // "i" is not the menu letter; "x" is not a unit letter: R is asked again.
  startImpedance("iI60{Enter}x50{Enter}X0{Enter}");
  EXPECT_EQ(io.beeps(), 2);
  EXPECT_EQ(st.zsValue1, 50);
  EXPECT_EQ(st.zsForm, "I");
  EXPECT_NEAR(st.nodeGamma[0][0], 0, 1e-15);
}

TEST_F(StartImpedanceTest, ReflectionForm) {
  // |r| = 10 is refused; both values are asked again.
  startImpedance("C10{Enter}0{Enter}0.5{Enter}90{Enter}");
  EXPECT_EQ(io.beeps(), 1);
  EXPECT_EQ(st.zsMode, 0);
  EXPECT_EQ(st.zsForm, "C");
  EXPECT_NEAR(st.nodeGamma[0][0], 0, 1e-7);
  EXPECT_NEAR(st.nodeGamma[0][1], 0.5, 1e-12);
  EXPECT_EQ(st.zsGammaMag, 0.5);
  EXPECT_EQ(st.zsGammaDeg, 90);
  EXPECT_EQ(text(22, 60, 5), "|r|= ");
  EXPECT_EQ(text(23, 60, 5), "phi= ");
  // The message shows for a second first.
  ASSERT_FALSE(io.pauses.empty());
  EXPECT_EQ(io.pauses[1].row22.substr(0, 18), "Coefficient of ref");
  // A magnitude above 1 (outside the chart circle) is taken.
  startImpedance("C2{Enter}0{Enter}");
  EXPECT_EQ(st.nodeGamma[0][0], 2);
}

TEST_F(StartImpedanceTest, StatusLinesOfTheForms) {
  // What each form leaves in the prompt area as the start-impedance status.
  struct Case {
    const char* keys;
    const char* row22;
    const char* row23;
  } cases[] = {
      {"I100{Enter}X-25{Enter}", "  R= +1.0000E+02     ", "  X= -2.5000E+01     "},
      {"I50{Enter}L0.125{Enter}", "  R= +5.0000E+01     ", "  L= +1.2500E-01     "},
      {"A0.02{Enter}C99.99999{Enter}", "  G= +2.0000E-02     ", "  C= +1.0000E+02     "},
      {"A-0.001{Enter}B0{Enter}", "  G= -1.0000E-03     ", "  B= +0.0000E+00     "},
      {"C0.5{Enter}90{Enter}", "|r|= +5.0000E-01     ", "phi=  +90.00         "},
      {"C0{Enter}-135.5{Enter}", "|r|= +0.0000E+00     ", "phi= -135.50         "},
      // A long answer leaves nothing beside the value printed over it.
      {"C0.5{Enter}-45.999999{Enter}", "|r|= +5.0000E-01     ", "phi=  -46.00         "},
      {"I12.345678901{Enter}X-1.2345678901{Enter}", "  R= +1.2346E+01     ", "  X= -1.2346E+00     "},
  };
  for (const auto& c : cases) {
    clearPrompt(st, fb());
    startImpedance(c.keys);
    EXPECT_EQ(text(22, 60, 21), c.row22) << c.keys;
    EXPECT_EQ(text(23, 60, 21), c.row23) << c.keys;
  }
  // F9 shows the magnitude with seven digits and the phase with four decimals.
  st.cursorX = 234 + 116;
  st.cursorY = 173;
  setStartAtCursor(st, io);
  EXPECT_EQ(text(22, 60, 21), "|r|= +5.000000E-01   ");
  EXPECT_EQ(text(23, 60, 21), "phi=   +0.0000       ");
}

class LoadFileFormTest : public StartImpedanceTest {
 protected:
  void SetUp() override {
    StartImpedanceTest::SetUp();
    dir = scratch.path();
    st.dataPath = dir.string() + "/";
    std::ofstream(dir / "12.inp") << "3\r\n10, 50, -10\r\n20, 60, -20\r\n30, 80, 40\r\n";
  }

  // Gamma of R + jX in the 50-ohm system.
  static Complex gammaOf(double r, double x) {
    const double rn = r / 50, xn = x / 50;
    const double d = (1 + rn) * (1 + rn) + xn * xn;
    return {(rn * rn + xn * xn - 1) / d, 2 * xn / d};
  }

  const test::ScratchDir scratch{"start_load"};
  std::filesystem::path dir;
};

TEST_F(LoadFileFormTest, InterpolatesAtF0AndFollowsIt) {
  st.f0Mhz = 25;
  startImpedance("F12{Enter}");
  EXPECT_EQ(st.zsMode, 6);
  EXPECT_EQ(st.zsForm, "F");
  EXPECT_EQ(st.loadRows, 3);
  EXPECT_EQ(st.zsValue1, 70);
  EXPECT_EQ(st.zsTableX, 10);
  const Complex g = gammaOf(70, 10);
  EXPECT_NEAR(st.nodeGamma[0][0], g.re, 1e-12);
  EXPECT_NEAR(st.nodeGamma[0][1], g.im, 1e-12);
  struct Case {
    double f0, r, x;
  } cases[] = {{5, 50, -10}, {40, 80, 40}, {15, 55, -15}};
  for (const auto& c : cases) {
    st.f0Mhz = c.f0;
    recomputeStartAtF0(st, fb());
    EXPECT_EQ(st.zsValue1, c.r) << c.f0;
    EXPECT_EQ(st.zsTableX, c.x) << c.f0;
    const Complex gc = gammaOf(c.r, c.x);
    EXPECT_NEAR(st.nodeGamma[0][0], gc.re, 1e-12) << c.f0;
    EXPECT_NEAR(st.nodeGamma[0][1], gc.im, 1e-12) << c.f0;
  }
}

TEST_F(LoadFileFormTest, FileNameIsTheTypedText) {
  // 12.0 names another file than 12.
  std::ofstream(dir / "12.0.inp") << "1 10 100 0";
  startImpedance("F12.0{Enter}");
  EXPECT_EQ(st.zsValue1, 100);
}

TEST_F(LoadFileFormTest, MissingFileBeepsShowsMessageAndAsksAgain) {
  st.cursorX = 234;
  st.cursorY = 173;
  setStartAtCursor(st, io);
  const double clockBefore = io.clockSeconds();
  startImpedance("F77{Enter}12{Enter}");
  EXPECT_EQ(io.beeps(), 1);
  ASSERT_GE(io.pauses.size(), 2u);
  EXPECT_EQ(io.pauses[1].seconds, 3);
  EXPECT_EQ(io.pauses[1].row22.substr(0, 19), "  File not found   ");
  // The note stays its three seconds; the echo of "F" only until "7" is typed.
  EXPECT_GE(io.clockSeconds() - clockBefore, 3);
  EXPECT_LT(io.clockSeconds() - clockBefore, 3.5);
  EXPECT_EQ(st.zsMode, 6);
}

// A load file that gives no row, or fewer rows than its count, is refused
// with the load-file message and asked for again; the table read before
// stays whole (no rows of it mixed into the new one).
TEST_F(LoadFileFormTest, AFileWithoutItsRowsIsRefusedAndChangesNothing) {
  startImpedance("F12{Enter}");
  const LoadTable before = st.loadTable;
  std::ofstream(dir / "20.inp") << std::string(1000, '\0');
  std::ofstream(dir / "21.inp") << "99999999\r\n10, 50, -10\r\n";
  std::ofstream(dir / "22.inp") << "1 10 50 0" << std::string(kLoadFileLimit, ' ');
  const struct {
    const char* number;
    const char* why;
  } cases[] = {{"20", " no rows"}, {"21", " rows missing"}, {"22", " file too large"}};
  for (const auto& c : cases) {
    const int beeps = io.beeps();
    io.pauses.clear();
    startImpedance(std::string("F") + c.number + "{Enter}0{Enter}");
    EXPECT_EQ(io.beeps() - beeps, 1) << c.number;
    const bool told = std::any_of(io.pauses.begin(), io.pauses.end(), [](const auto& p) {
      return p.seconds == 3 && p.row22.rfind("Load file error", 0) == 0;
    });
    EXPECT_TRUE(told) << c.number;
    EXPECT_EQ(st.loadTable, before) << c.number;
    EXPECT_EQ(st.loadRows, 3) << c.number;
  }
}

TEST_F(LoadFileFormTest, FileNumberZeroRestoresPromptAreaAndKeepsMode) {
  startImpedance("I50{Enter}C100{Enter}");
  const std::vector<int> status = promptPixels();
  startImpedance("F0{Enter}");
  EXPECT_EQ(st.zsMode, 2);
  EXPECT_EQ(promptPixels(), status);
  EXPECT_EQ(st.nodeGamma[0][2], 1);
}

TEST_F(LoadFileFormTest, FileNumberOutOfRangeLeavesForm) {
  startImpedance("I50{Enter}X0{Enter}");
  startImpedance("F-5{Enter}");
  EXPECT_EQ(st.zsMode, 1);
  EXPECT_EQ(io.beeps(), 0);
  EXPECT_EQ(text(23, 61, 8), "File= -5");  // the typed number stays
  startImpedance("F1E7{Enter}");
  EXPECT_EQ(st.zsMode, 1);
}

TEST(ReadoutNudge, StartPointCopiesThenNudges) {
  ProgramState st;
  st.zsValue1 = 49.99999;
  st.zsValue2 = 25;
  nudgeStartImpedance(st);
  EXPECT_EQ(st.zsValue1, 49.99999);  // the entered values stay
  EXPECT_EQ(st.zsShow1, 49.99999 * 1.00002);
  EXPECT_EQ(st.zsShow2, 25);
  nudgeStartGamma(st, 0.999999, 90);
  EXPECT_EQ(st.zsGammaMag, 0.999999 * 1.00002);
  EXPECT_EQ(st.zsGammaDeg, 90);
}

}  // namespace
}  // namespace vtr
