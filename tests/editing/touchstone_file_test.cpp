// Touchstone 1-port reader, the table it fills and the .s1p fallback at the
// load-file prompt.
#include "editing/touchstone_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editing/load_file.h"
#include "editing/start_impedance.h"
#include "editing_fixture.h"

namespace vtr {
namespace {

struct ReadCase {
  const char* name;
  const char* text;
  double fMhz, r, x, reference;
};

// Expected values worked out by hand:
//   S 0.2 + j0.1 in 50 ohm: d = 0.8^2 + 0.1^2 = 0.65, R = 50*0.95/0.65, X = 10/0.65
//   S 0.5 at 90 deg: d = 1.25, R = 50*0.75/1.25 = 30, X = 50/1.25 = 40
//   S -6.0206 dB at 180 deg in 75 ohm: |S| = 0.5, S = -0.5: R = 75*0.75/2.25 = 25
//   Y (1 + j1) normalised to 50 ohm: Y = (1 + j)/50 S, Z = 50/(1 + j) = 25 - j25
const ReadCase kReadCases[] = {
    {"mhz_s_ri", "# MHz S RI R 50\n100 0 0\n", 100, 50, 0, 50},
    {"ghz_s_ri", "# GHz S RI R 50\n1.5 0.2 0.1\n", 1500, 50 * 0.95 / 0.65, 10 / 0.65, 50},
    {"khz_s_ma", "# kHz S MA R 50\n2000 0.5 90\n", 2, 30, 40, 50},
    {"hz_s_db", "# Hz S DB R 75\n5e6 -6.020599913279624 180\n", 5, 25, 0, 75},
    {"z_normalised_v1", "# MHz Z RI R 50\n10 1 -0.5\n", 10, 50, -25, 50},
    {"y_normalised_v1", "# MHz Y RI R 50\n10 1 1\n", 10, 25, -25, 50},
    {"y_ma_v1", "# MHz Y MA R 50\n10 2 0\n", 10, 25, 0, 50},
    {"defaults_ghz_s_ma_50", "0.1 0.5 90\n", 100, 30, 40, 50},
    {"option_fields_missing", "# MHz\n100 0.5 90\n", 100, 30, 40, 50},
    {"comments_case_and_blanks",
     "! measured\r\n  # mhz s ri r 50 ! option\r\n\t1.5e3\t+0.2   0.1 ! point\r\n\r\n", 1500,
     50 * 0.95 / 0.65, 10 / 0.65, 50},
    {"second_option_line_ignored", "# MHz S RI R 50\n# GHz Z MA R 10\n100 0 0\n", 100, 50, 0, 50},
    {"v2_z_in_ohm",
     "[Version] 2.0\n# MHz Z RI R 50\n[Number of Ports] 1\n[Number of Frequencies] 1\n"
     "[Reference] 75\n[Network Data]\n10 30 40\n[End]\n",
     10, 30, 40, 75},
    {"v2_y_in_siemens",
     "[Version] 2.0\n# MHz Y RI R 50\n[Number of Ports] 1\n[Network Data]\n10 0.02 0\n[End]\n",
     10, 50, 0, 50},
    {"v2_reference_on_next_line_and_information",
     "! v2\n[Version] 2.1\n# MHz S RI R 50\n[Number of Ports] 1\n[Reference]\n100\n"
     "[Begin Information]\n10 99 99 not data\n[End Information]\n[Network Data]\n10 0 0\n"
     "[End]\nafter the end\n",
     10, 100, 0, 100},
};

TEST(TouchstoneRead, FormatsUnitsAndParameters) {
  for (const ReadCase& c : kReadCases) {
    const TouchstoneData d = parseTouchstone(c.text);
    ASSERT_TRUE(d.ok()) << c.name << ": line " << d.errorLine << ": " << d.error;
    ASSERT_EQ(d.points.size(), 1u) << c.name;
    const TouchstonePoint& p = d.points[0];
    EXPECT_NEAR(p.fMhz, c.fMhz, 1e-12 * c.fMhz) << c.name;
    EXPECT_NEAR(p.r, c.r, 1e-9) << c.name;
    EXPECT_NEAR(p.x, c.x, 1e-9) << c.name;
    EXPECT_EQ(d.referenceOhm, c.reference) << c.name;
  }
}

struct BadCase {
  const char* name;
  const char* text;
  int line;  // the line named, 0 for none
};

const BadCase kBadCases[] = {
    {"two_numbers", "# MHz S RI R 50\n100 0 0\n200 0.1\n", 3},
    {"four_numbers", "# MHz S RI R 50\n100 0 0 5\n", 2},
    {"not_a_number", "! x\n# MHz S RI R 50\n100 0.1 abc\n", 3},
    {"nan_value", "# MHz S RI R 50\n100 nan 0\n", 2},
    {"infinite_value", "# MHz S RI R 50\n100 0 -inf\n", 2},
    {"hex_value", "# MHz S RI R 50\n100 0x0.1p0 0\n", 2},
    {"out_of_range_value", "# MHz S RI R 50\n1e999 0 0\n", 2},
    {"unknown_option", "# MHz Q RI\n100 0 0\n", 1},
    {"h_parameters", "# MHz H RI\n100 0 0\n", 1},
    {"reference_missing", "# MHz S RI R\n100 0 0\n", 1},
    {"falling_frequency", "# MHz S RI R 50\n200 0 0\n100 0 0\n", 3},
    {"repeated_frequency", "# MHz S RI R 50\n200 0 0\n200 0 0\n", 3},
    {"negative_frequency", "# MHz S RI R 50\n-1 0 0\n", 2},
    {"open_circuit", "# MHz S RI R 50\n100 1 0\n", 2},
    {"zero_admittance", "# MHz Y RI R 50\n100 0 0\n", 2},
    {"option_after_data", "100 0 0\n# MHz S RI R 50\n", 2},
    {"two_ports", "[Version] 2.0\n# MHz S RI R 50\n[Number of Ports] 2\n", 3},
    {"data_before_network_data", "[Version] 2.0\n# MHz S RI\n100 0 0\n", 3},
    {"version_not_first", "# MHz S RI R 50\n[Version] 2.0\n", 2},
    {"unclosed_keyword", "[Version 2.0\n", 1},
    {"no_points", "! nothing\n# MHz S RI R 50\n", 0},
    {"empty_file", "", 0},
    {"count_mismatch",
     "[Version] 2.0\n# MHz S RI\n[Number of Ports] 1\n[Number of Frequencies] 3\n"
     "[Network Data]\n1 0 0\n[End]\n",
     0},
};

TEST(TouchstoneRead, MalformedFileNamesItsLineAndKeepsNoPoints) {
  for (const BadCase& c : kBadCases) {
    const TouchstoneData d = parseTouchstone(c.text);
    EXPECT_FALSE(d.ok()) << c.name;
    EXPECT_EQ(d.errorLine, c.line) << c.name << ": " << d.error;
    EXPECT_TRUE(d.points.empty()) << c.name;
  }
}

TEST(TouchstoneRead, ManyPointsInOrder) {
  std::string text = "# MHz S RI R 50\n";
  for (int i = 1; i <= 5; ++i) text += std::to_string(i * 10) + " 0 0\n";
  const TouchstoneData d = parseTouchstone(text);
  ASSERT_TRUE(d.ok());
  ASSERT_EQ(d.points.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(d.points[static_cast<std::size_t>(i)].fMhz, 10.0 * (i + 1));
}

// 1001 points from 1 to 1001 MHz with R = f: the table keeps both ends and
// 200 evenly spaced points between them.
TEST(TouchstoneTable, ThousandAndOnePointsKeepTheirRange) {
  std::vector<TouchstonePoint> points;
  for (int i = 0; i < 1001; ++i) points.push_back({1.0 + i, 1.0 + i, -1.0 - i});
  LoadTable table{};
  double rows = 0;
  EXPECT_TRUE(tableFromTouchstone(points, table, rows));
  ASSERT_EQ(rows, 200);
  EXPECT_EQ(table[1][0], 1);
  EXPECT_EQ(table[200][0], 1001);
  EXPECT_EQ(table[200][2], -1001);
  for (int i = 1; i <= 200; ++i) {
    // point (i-1)*1000/199, rounded
    const double expected = 1 + std::round((i - 1) * 1000.0 / 199);
    EXPECT_EQ(table[static_cast<std::size_t>(i)][0], expected) << i;
    EXPECT_EQ(table[static_cast<std::size_t>(i)][1], expected) << i;
  }
}

TEST(TouchstoneTable, FewPointsAreTakenWhole) {
  const std::vector<TouchstonePoint> points{{10, 50, 1}, {20, 60, 2}, {30, 70, 3}};
  LoadTable table{};
  table[4] = {-7, -7, -7};
  double rows = 9;
  EXPECT_FALSE(tableFromTouchstone(points, table, rows));
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(table[3][1], 70);
  EXPECT_EQ(table[4][0], -7);  // rows past the file keep older content
}

// Keeps what the prompt area says whenever the program pauses.
class NotingPlatform : public HeadlessPlatform {
 public:
  void pauseSeconds(int seconds) override {
    std::string rows;
    for (int r = 22; r <= 23; ++r)
      for (int c = 60; c <= 80; ++c) rows += static_cast<char>(display().cellChar(r, c));
    pauses.push_back({seconds, rows});
    HeadlessPlatform::pauseSeconds(seconds);
  }
  struct Pause {
    int seconds;
    std::string rows;  // rows 22 and 23, columns 60..80
  };
  std::vector<Pause> pauses;
};

class TouchstonePromptTest : public test::EditingFixture<NotingPlatform> {
 protected:
  void SetUp() override {
    EditingFixture::SetUp();
    dir = std::filesystem::temp_directory_path() /
          ("vtr_touchstone_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir);
    st.dataPath = dir.string() + "/";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  void startImpedance(std::string_view script) {
    type(script);
    enterStartImpedance(st, io);
    EXPECT_TRUE(io.inputExhausted()) << script;
  }
  bool pausedWith(int seconds, std::string_view text) const {
    for (const auto& p : io.pauses)
      if (p.seconds == seconds && p.rows.find(text) != std::string::npos) return true;
    return false;
  }

  std::filesystem::path dir;
};

TEST_F(TouchstonePromptTest, S1pIsReadWhenThereIsNoInp) {
  write("7.s1p", "! load\n# MHz S RI R 50\n5 0 0\n15 0.2 0.1\n");
  st.f0Mhz = 15;
  startImpedance("F7{Enter}");
  EXPECT_EQ(st.zsMode, 6);
  EXPECT_EQ(st.loadRows, 2);
  EXPECT_NEAR(st.zsValue1, 50 * 0.95 / 0.65, 1e-9);
  EXPECT_NEAR(st.zsTableX, 10 / 0.65, 1e-9);
  EXPECT_NEAR(st.nodeGamma[0][0], 0.2, 1e-12);
  EXPECT_NEAR(st.nodeGamma[0][1], 0.1, 1e-12);
  EXPECT_EQ(io.beeps(), 0);
}

TEST_F(TouchstonePromptTest, InpWinsOverS1p) {
  write("7.inp", "1 10 80 0");
  write("7.s1p", "# MHz S RI R 50\n10 0 0\n");
  startImpedance("F7{Enter}");
  EXPECT_EQ(st.zsValue1, 80);
}

TEST_F(TouchstonePromptTest, MalformedFileBeepsNamesLineAndChangesNothing) {
  write("8.inp", "1 10 80 0");
  startImpedance("F8{Enter}");
  const LoadTable before = st.loadTable;
  write("7.s1p", "# MHz S RI R 50\n10 0 0\n20 0.1\n");
  startImpedance("F7{Enter}8{Enter}");  // refused, asked again, 8.inp taken
  EXPECT_EQ(io.beeps(), 1);
  EXPECT_TRUE(pausedWith(3, "Touchstone error")) << io.pauses.size();
  EXPECT_TRUE(pausedWith(3, " line 3"));
  EXPECT_EQ(st.loadTable, before);
  EXPECT_EQ(st.loadRows, 1);
}

TEST_F(TouchstonePromptTest, MalformedFileInItalian) {
  st.langCode = "I";
  write("7.s1p", "# MHz S RI R 50\n10 x 0\n");
  write("8.inp", "1 10 80 0");
  startImpedance("F7{Enter}8{Enter}");
  EXPECT_TRUE(pausedWith(3, "Errore Touchstone"));
  EXPECT_TRUE(pausedWith(3, " riga 2"));
}

TEST_F(TouchstonePromptTest, LargeFileIsThinnedAndSaysSoForTwoSeconds) {
  std::string file = "# Hz S RI R 50\n";
  for (int i = 0; i < 1001; ++i) file += std::to_string(1000000 + i * 1000) + " 0 0\n";
  write("9.s1p", file);
  startImpedance("F9{Enter}");
  EXPECT_EQ(st.loadRows, 200);
  EXPECT_EQ(st.loadTable[1][0], 1);
  EXPECT_EQ(st.loadTable[200][0], 2);
  EXPECT_TRUE(pausedWith(2, "200 of 1001 points"));
  EXPECT_EQ(text(23, 61, 7), "File= 9");  // the prompt area as it was
}

}  // namespace
}  // namespace vtr
