// Touchstone reader (1- and 2-port), the measured load's interpolation and
// the .s1p / .s2p fallback at the load-file prompt.
#include "rf/touchstone_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "../core/scratch_dir.h"
#include "editing/load_file.h"
#include "editing/start_impedance.h"
#include "editing_fixture.h"
#include "rf/start_point.h"

namespace vtr {
namespace {

// Gamma of R + jX ohm referred to R0: (Z - R0)/(Z + R0).
Complex gammaOfOhm(double r, double x, double r0) {
  const std::complex<double> z(r, x);
  const std::complex<double> g = (z - r0) / (z + r0);
  return {g.real(), g.imag()};
}

struct ReadCase {
  const char* name;
  const char* text;
  double fMhz, r, x, reference;  // the load as R + jX ohm at the file's reference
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
     "[Version] 2.0\n# MHz Y RI R 50\n[Number of Ports] 1\n[Network Data]\n10 0.02 0\n[End]\n", 10, 50, 0,
     50},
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
    ASSERT_EQ(d.load.points.size(), 1u) << c.name;
    const MeasuredPoint& p = d.load.points[0];
    const Complex g = gammaOfOhm(c.r, c.x, c.reference);
    EXPECT_NEAR(p.fMhz, c.fMhz, 1e-12 * c.fMhz) << c.name;
    EXPECT_NEAR(p.gamma.re, g.re, 1e-12) << c.name;
    EXPECT_NEAR(p.gamma.im, g.im, 1e-12) << c.name;
    EXPECT_EQ(d.load.referenceOhm, c.reference) << c.name;
    EXPECT_EQ(d.clampedPoints, 0) << c.name;
    EXPECT_FALSE(d.referenceFromComment) << c.name;
  }
}

// Loads given by their reflection coefficient: opens, shorts, calibration
// noise above |S| = 1, the two ports of a 2-port file, and a reference from
// a field solver's comments.
struct GammaCase {
  const char* name;
  const char* text;
  int ports, port;
  double re, im;
  double reference;
  int clamped;
  bool fromComment;
};

const GammaCase kGammaCases[] = {
    {"open", "# MHz S RI R 50\n100 1 0\n", 1, 1, 1, 0, 50, 0, false},
    {"short", "# MHz S MA R 50\n100 1 180\n", 1, 1, -1, 0, 50, 0, false},
    {"open_as_zero_admittance", "# MHz Y RI R 50\n100 0 0\n", 1, 1, 1, 0, 50, 0, false},
    {"reactive_load_on_the_rim", "# MHz S MA R 50\n100 1 -90\n", 1, 1, 0, -1, 50, 0, false},
    // |S| = 1.001 at 45 degrees: taken as 1 at 45 degrees, and counted
    {"noise_above_one_clamped", "# MHz S MA R 50\n100 1.001 45\n200 0.5 0\n", 1, 1, std::sqrt(0.5),
     std::sqrt(0.5), 50, 1, false},
    {"clamp_bound_itself", "# MHz S MA R 50\n100 1.05 0\n", 1, 1, 1, 0, 50, 1, false},
    {"s2p_s11", "# MHz S RI R 50\n100 0.1 0.2 0.9 0 0.9 0 -0.3 0.4\n", 2, 1, 0.1, 0.2, 50, 0, false},
    {"s2p_s22", "# MHz S RI R 50\n100 0.1 0.2 0.9 0 0.9 0 -0.3 0.4\n", 2, 2, -0.3, 0.4, 50, 0, false},
    // A 50 ohm shunt resistor across the line: z11 = z12 = z21 = z22 = 1;
    // port 2 in 50 ohm leaves 25 ohm at port 1, Gamma = -1/3.
    {"z2p_shunt_resistor", "# MHz Z RI R 50\n100 1 0 1 0 1 0 1 0\n", 2, 1, -1.0 / 3, 0, 50, 0, false},
    // 50 ohm in series, 50 ohm across port 2: y = [[1, -1], [-1, 2]]; seen
    // from port 2, 50 || (50 + 50) = 33.3 ohm, Gamma = -1/5.
    {"y2p_series_and_shunt_resistor", "# MHz Y RI R 50\n100 1 0 -1 0 -1 0 2 0\n", 2, 2, -0.2, 0, 50, 0,
     false},
    {"v2_two_ports_from_the_keyword",
     "[Version] 2.0\n# MHz S RI R 50\n[Number of Ports] 2\n[Two-Port Data Order] 12_21\n"
     "[Network Data]\n100 0.1 0.2 0.9 0 0.9 0 -0.3 0.4\n",
     1, 2, -0.3, 0.4, 50, 0, false},
    {"port_impedance_of_a_not_renormalized_file",
     "!Data is not renormalized\n# GHz S MA\n1 0.5 0\n! Gamma ! 1.2 0\n! Port Impedance 376.37 0\n", 1, 1,
     0.5, 0, 376.37, 0, true},
    {"port_impedance_without_the_words_stays_50", "# GHz S MA\n1 0.5 0\n! Port Impedance 376.37 0\n", 1, 1,
     0.5, 0, 50, 0, false},
    {"option_reference_wins_over_the_comment",
     "!Data is not renormalized\n# GHz S MA R 75\n1 0.5 0\n! Port Impedance 376.37\n", 1, 1, 0.5, 0, 75, 0,
     false},
    {"port_impedance_of_port_2",
     "!Data is not renormalized\n# GHz S RI\n1 0.1 0 0 0 0 0 0.2 0\n! Port Impedance 50 0 75 0\n", 2, 2, 0.2,
     0, 75, 0, true},
};

TEST(TouchstoneRead, ReflectionCoefficientsPortsAndReference) {
  for (const GammaCase& c : kGammaCases) {
    const TouchstoneData d = parseTouchstone(c.text, c.ports, c.port);
    ASSERT_TRUE(d.ok()) << c.name << ": line " << d.errorLine << ": " << d.error;
    const MeasuredPoint& p = d.load.points.at(0);
    EXPECT_NEAR(p.gamma.re, c.re, 1e-12) << c.name;
    EXPECT_NEAR(p.gamma.im, c.im, 1e-12) << c.name;
    EXPECT_EQ(d.load.referenceOhm, c.reference) << c.name;
    EXPECT_EQ(d.clampedPoints, c.clamped) << c.name;
    EXPECT_EQ(d.referenceFromComment, c.fromComment) << c.name;
  }
}

struct BadCase {
  const char* name;
  const char* text;
  int ports, port;
  int line;          // the line named, 0 for none
  const char* says;  // part of the message
};

const BadCase kBadCases[] = {
    {"two_numbers", "# MHz S RI R 50\n100 0 0\n200 0.1\n", 1, 1, 3, "3 numbers"},
    {"four_numbers", "# MHz S RI R 50\n100 0 0 5\n", 1, 1, 2, "3 numbers"},
    {"not_a_number", "! x\n# MHz S RI R 50\n100 0.1 abc\n", 1, 1, 3, "abc"},
    {"nan_value", "# MHz S RI R 50\n100 nan 0\n", 1, 1, 2, "nan"},
    {"infinite_value", "# MHz S RI R 50\n100 0 -inf\n", 1, 1, 2, "inf"},
    {"hex_value", "# MHz S RI R 50\n100 0x0.1p0 0\n", 1, 1, 2, "0x"},
    {"out_of_range_value", "# MHz S RI R 50\n1e999 0 0\n", 1, 1, 2, "1e999"},
    {"unknown_option", "# MHz Q RI\n100 0 0\n", 1, 1, 1, "Q"},
    {"h_parameters", "# MHz H RI\n100 0 0\n", 1, 1, 1, "S, Y or Z"},
    {"reference_missing", "# MHz S RI R\n100 0 0\n", 1, 1, 1, "R needs"},
    {"falling_frequency", "# MHz S RI R 50\n200 0 0\n100 0 0\n", 1, 1, 3, "rise"},
    {"repeated_frequency", "# MHz S RI R 50\n200 0 0\n200 0 0\n", 1, 1, 3, "rise"},
    {"negative_frequency", "# MHz S RI R 50\n-1 0 0\n", 1, 1, 2, "frequency"},
    {"active_device", "# MHz S MA R 50\n100 0.5 0\n200 1.2 30\n", 1, 1, 3, "above 1.05"},
    {"z_of_minus_one_ohm", "# MHz Z RI R 50\n100 -1 0\n", 1, 1, 2, "finite"},
    {"option_after_data", "100 0 0\n# MHz S RI R 50\n", 1, 1, 2, "option"},
    {"four_ports_by_keyword", "[Version] 2.0\n# MHz S RI R 50\n[Number of Ports] 4\n", 1, 1, 3, "4-port"},
    {"four_ports_by_name", "# MHz S RI R 50\n100 0 0\n", 4, 1, 0, "4-port"},
    {"two_port_data_in_an_s1p", "# MHz S RI R 50\n100 0 0 1 0 1 0 0 0\n", 1, 1, 2, "2-port"},
    {"three_port_data_in_an_s1p", "# MHz S RI R 50\n100 0 0 1 0 1 0\n1 0 0 0 1 0\n1 0 1 0 0 0\n", 1, 1, 2,
     "3-port"},
    {"one_port_data_in_an_s2p", "# MHz S RI R 50\n100 0 0\n", 2, 1, 2, "1-port"},
    {"port_2_of_a_one_port", "# MHz S RI R 50\n100 0 0\n", 1, 2, 0, "1-port"},
    {"data_before_network_data", "[Version] 2.0\n# MHz S RI\n100 0 0\n", 1, 1, 3, "[Network Data]"},
    {"version_not_first", "# MHz S RI R 50\n[Version] 2.0\n", 1, 1, 2, "[Version]"},
    {"unclosed_keyword", "[Version 2.0\n", 1, 1, 1, "]"},
    {"no_points", "! nothing\n# MHz S RI R 50\n", 1, 1, 0, "no data"},
    {"empty_file", "", 1, 1, 0, "no data"},
    {"count_mismatch",
     "[Version] 2.0\n# MHz S RI\n[Number of Ports] 1\n[Number of Frequencies] 3\n"
     "[Network Data]\n1 0 0\n[End]\n",
     1, 1, 0, "does not match"},
};

TEST(TouchstoneRead, MalformedFileNamesItsLineAndKeepsNoPoints) {
  for (const BadCase& c : kBadCases) {
    const TouchstoneData d = parseTouchstone(c.text, c.ports, c.port);
    EXPECT_FALSE(d.ok()) << c.name;
    EXPECT_EQ(d.errorLine, c.line) << c.name << ": " << d.error;
    EXPECT_NE(d.error.find(c.says), std::string::npos) << c.name << ": " << d.error;
    EXPECT_TRUE(d.load.points.empty()) << c.name;
  }
}

// A 2-port's noise parameters after its data (rows of 5 numbers from a
// frequency not above the last one) are left aside; S11 and S22 stay.
TEST(TouchstoneRead, NoiseBlockOfATwoPortIsLeftAside) {
  const std::string data = "# MHz S RI R 50\n100 0.1 0.2 0.9 0 0.9 0 -0.3 0.4\n200 0.2 0 0.9 0 0.9 0 0.1 0\n";
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"restarting_lower", data + "\n! NOISE PARAMETERS\n50 1.2 0.5 45 0.3\n150 1.5 0.4 60 0.35\n"},
      {"at_the_last_frequency", data + "200 1.2 0.5 45 0.3 ! noise\n300 1.5 0.4 60 0.35\n"},
      {"v2_keyword",
       "[Version] 2.0\n# MHz S RI R 50\n[Number of Ports] 2\n[Number of Frequencies] 2\n"
       "[Number of Noise Frequencies] 1\n[Network Data]\n100 0.1 0.2 0.9 0 0.9 0 -0.3 0.4\n"
       "200 0.2 0 0.9 0 0.9 0 0.1 0\n[Noise Data]\n50 1.2 0.5 45 0.3\n[End]\n"},
  };
  for (const auto& c : cases) {
    for (const int port : {1, 2}) {
      const TouchstoneData d = parseTouchstone(c.text, 2, port);
      ASSERT_TRUE(d.ok()) << c.name << ": line " << d.errorLine << ": " << d.error;
      ASSERT_EQ(d.load.points.size(), 2u) << c.name;
      EXPECT_TRUE(d.noiseSkipped) << c.name;
      EXPECT_EQ(d.load.points[1].gamma.re, port == 1 ? 0.2 : 0.1) << c.name;
      EXPECT_EQ(d.load.points[0].gamma.im, port == 1 ? 0.2 : 0.4) << c.name;
    }
  }
  EXPECT_FALSE(parseTouchstone(data, 2).noiseSkipped);
  // Not a noise block: a row of 5 above the last frequency, or in a 1-port;
  // a noise row of another count.
  const struct {
    const char* name;
    std::string text;
    int ports, line;
    const char* says;
  } bad[] = {{"five_numbers_above_the_data", data + "300 1.2 0.5 45 0.3\n", 2, 4, "9 numbers"},
             {"one_port", "# MHz S RI R 50\n100 0.1 0.2\n50 1.2 0.5 45 0.3\n", 1, 3, "3 numbers"},
             {"short_noise_row", data + "50 1.2 0.5 45 0.3\n150 1.5 0.4 60\n", 2, 5, "5 numbers"}};
  for (const auto& c : bad) {
    const TouchstoneData d = parseTouchstone(c.text, c.ports);
    EXPECT_FALSE(d.ok()) << c.name;
    EXPECT_EQ(d.errorLine, c.line) << c.name << ": " << d.error;
    EXPECT_NE(d.error.find(c.says), std::string::npos) << c.name << ": " << d.error;
  }
}

// A field solver's file "not renormalized" gives the port impedance Zp of
// every frequency; each point is referred to its own, power waves:
// Z = (S Zp + conj(Zp))/(1 - S), kept as Gamma at Re Zp of the first point.
//   100 MHz: S = 0.2 at Zp = 100: Gamma = 0.2 at R0 = 100
//   200 MHz: S = 0 at 120 + j10: Z = 120 - j10 (the conjugate match)
//   300 MHz: S = 0.5 at 80: Z = 80 * 1.5/0.5 = 240
TEST(TouchstoneRead, PortImpedanceOfEveryFrequency) {
  const char* oneport =
      "! Exported by a field solver\n!Data is not renormalized\n# MHz S RI\n"
      "100 0.2 0\n! Gamma ! 0 1\n! Port Impedance 100 0\n"
      "200 0 0\n! Gamma ! 0 1\n! Port Impedance 120 10\n"
      "300 0.5 0\n! Gamma ! 0 1\n! Port Impedance 80 0\n";
  const char* twoport =
      "!Data is not renormalized\n# MHz S RI\n"
      "100 0.2 0 0 0 0 0 0.2 0\n! Port Impedance 100 0 50 0\n"
      "200 0 0 0 0 0 0 0 0\n! Port Impedance 120 10 60 -5\n"
      "300 0.5 0 0 0 0 0 0.5 0\n! Port Impedance 80 0 40 0\n";
  const struct {
    const char* name;
    const char* text;
    int ports, port;
    double r0;
    Complex z[3];  // the load at each point, ohm
  } cases[] = {{"one_port", oneport, 1, 1, 100, {{150, 0}, {120, -10}, {240, 0}}},
               {"two_port_s11", twoport, 2, 1, 100, {{150, 0}, {120, -10}, {240, 0}}},
               {"two_port_s22", twoport, 2, 2, 50, {{75, 0}, {60, 5}, {120, 0}}}};
  for (const auto& c : cases) {
    const TouchstoneData d = parseTouchstone(c.text, c.ports, c.port);
    ASSERT_TRUE(d.ok()) << c.name << ": line " << d.errorLine << ": " << d.error;
    ASSERT_EQ(d.load.points.size(), 3u) << c.name;
    EXPECT_EQ(d.load.referenceOhm, c.r0) << c.name;
    EXPECT_TRUE(d.referenceFromComment && d.referencePerPoint) << c.name;
    EXPECT_EQ(d.commentLowOhm, 0.8 * c.r0) << c.name;
    EXPECT_EQ(d.commentHighOhm, 1.2 * c.r0) << c.name;
    for (std::size_t k = 0; k < 3; ++k) {
      const Complex g = gammaOfOhm(c.z[k].re, c.z[k].im, c.r0);
      EXPECT_NEAR(d.load.points[k].gamma.re, g.re, 1e-15) << c.name << " " << k;
      EXPECT_NEAR(d.load.points[k].gamma.im, g.im, 1e-15) << c.name << " " << k;
    }
  }
  // The columns of an export run together ("Impedance0"): a port below
  // cut-off, Zp = 0 + j29.24, leaves no load to read (power waves need Re Zp > 0).
  const TouchstoneData reactive = parseTouchstone(
      "!Data is not renormalized\n# GHZ S MA\n0.9 0.00017 180\n! Port Impedance0        29.2524 \n");
  EXPECT_FALSE(reactive.ok());
  EXPECT_EQ(reactive.errorLine, 4) << reactive.error;
  EXPECT_NE(reactive.error.find("positive real part"), std::string::npos) << reactive.error;
}

TEST(TouchstoneRead, PortCountOfTheFileName) {
  const std::pair<const char*, int> cases[] = {{"7.s1p", 1}, {"a/b.S2P", 2}, {"x.s12p", 12},
                                               {"7.inp", 0}, {"s2p", 0},     {"x.sp", 0}};
  for (const auto& [name, ports] : cases) EXPECT_EQ(portsOfFileName(name), ports) << name;
}

// An analyser sweep of n points from 1 GHz in 1 MHz steps whose Gamma turns
// once round the rim, with a resonance (Gamma = 1) at the middle point only.
std::string sweepFile(int n) {
  std::string text = "# MHz S RI R 50\n";
  char line[96];
  for (int i = 0; i < n; ++i) {
    const double phase = 2 * 3.141592653589793 * i / (n - 1) + 3.141592653589793;
    const double re = i == n / 2 ? 1 : 0.9 * std::cos(phase), im = i == n / 2 ? 0 : 0.9 * std::sin(phase);
    std::snprintf(line, sizeof line, "%d %.17g %.17g\n", 1000 + i, re, im);
    text += line;
  }
  return text;
}

TEST(TouchstoneRead, EveryPointOfAnAnalyserSweepIsKept) {
  for (const int n : {201, 401, 100001}) {
    const TouchstoneData d = parseTouchstone(sweepFile(n));
    ASSERT_TRUE(d.ok()) << n << ": " << d.error;
    ASSERT_EQ(d.load.points.size(), static_cast<std::size_t>(n));
    const double middle = 1000 + n / 2;
    const Complex g = measuredGammaAt(d.load, middle);
    EXPECT_EQ(g.re, 1) << n;  // the resonance, exactly as in the file
    EXPECT_EQ(g.im, 0) << n;
    EXPECT_EQ(d.load.points.back().fMhz, 1000 + n - 1);
  }
}

// Ctrl-C while a large file is read: the reader stops (Stopped) instead of
// reading on to its end.
TEST(TouchstoneRead, ALargeFileStopsOnRequest) {
  std::atomic<bool> flag{true};
  const StopCheck stop(&flag);
  EXPECT_THROW(parseTouchstone(sweepFile(100001), 1, 1, stop), Stopped);
}

// Between two points Gamma is interpolated, not R and X: a resonance from
// 0.96 - j0.28 to 0.96 + j0.28 (both on the rim) is 0.96 + j0 half-way,
// where interpolated R + jX would put it far from the rim.
TEST(MeasuredLoad, InterpolatesGammaAndHoldsTheEnds) {
  MeasuredLoad load;
  load.points = {{100, {0.96, -0.28}}, {200, {0.96, 0.28}}, {300, {-0.5, 0}}};
  const struct {
    double f, re, im;
  } cases[] = {{150, 0.96, 0},    {175, 0.96, 0.14}, {200, 0.96, 0.28}, {250, 0.23, 0.14},
               {50, 0.96, -0.28}, {400, -0.5, 0},    {100, 0.96, -0.28}};
  for (const auto& c : cases) {
    const Complex g = measuredGammaAt(load, c.f);
    EXPECT_NEAR(g.re, c.re, 1e-15) << c.f;
    EXPECT_NEAR(g.im, c.im, 1e-15) << c.f;
  }
  EXPECT_TRUE(load.covers(100) && load.covers(300) && !load.covers(99.9) && !load.covers(300.1));
  // Unevenly spaced points (where the index of an even sweep is no guide):
  // 290 lies between 110 and 300, t = 180/190.
  load.points = {{100, {0, 0}}, {110, {0.5, 0}}, {300, {-0.45, 0.19}}, {301, {0, 0}}};
  const Complex g = measuredGammaAt(load, 290);
  EXPECT_NEAR(g.re, 0.5 - 0.95 * 180 / 190, 1e-15);
  EXPECT_NEAR(g.im, 0.19 * 180 / 190, 1e-15);
}

// Gamma referred to another impedance: a 50 ohm load is 1/3 in 25 ohm and
// -1/5 in 75 ohm; an open and a short stay where they are.
TEST(MeasuredLoad, RenormalisesToZ0) {
  const struct {
    Complex g;
    double from, to, re, im;
  } cases[] = {{{0, 0}, 50, 25, 1.0 / 3, 0},
               {{0, 0}, 50, 75, -0.2, 0},
               {{1, 0}, 50, 25, 1, 0},
               {{-1, 0}, 376.37, 50, -1, 0},
               {{0.3, 0.4}, 50, 50, 0.3, 0.4}};
  for (const auto& c : cases) {
    Complex out{};
    renormalisedGamma(c.g, c.from, c.to, out);
    EXPECT_NEAR(out.re, c.re, 1e-15) << c.from << " " << c.to;
    EXPECT_NEAR(out.im, c.im, 1e-15) << c.from << " " << c.to;
  }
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
    dir = scratch.path();
    st.dataPath = dir.string() + "/";
  }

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

  const test::ScratchDir scratch{"touchstone"};
  std::filesystem::path dir;
};

TEST_F(TouchstonePromptTest, S1pIsReadWhenThereIsNoInp) {
  write("7.s1p", "! load\n# MHz S RI R 50\n5 0 0\n15 0.2 0.1\n");
  st.f0Mhz = 15;
  startImpedance("F7{Enter}");
  EXPECT_EQ(st.zsMode, 6);
  ASSERT_TRUE(st.measuredLoad);
  EXPECT_EQ(st.measuredLoad->points.size(), 2u);
  EXPECT_NEAR(st.zsValue1, 50 * 0.95 / 0.65, 1e-9);
  EXPECT_NEAR(st.zsTableX, 10 / 0.65, 1e-9);
  EXPECT_EQ(st.nodeGamma[0][0], 0.2);
  EXPECT_EQ(st.nodeGamma[0][1], 0.1);
  EXPECT_EQ(io.beeps(), 0);
}

// The file that brought the fault to light: 201 points, a resonance at the
// middle one. Every point is kept, so f0 on that point reads Gamma = 1.
TEST_F(TouchstonePromptTest, ResonanceAtTheMiddleOf201PointsIsKept) {
  write("7.s1p", sweepFile(201));
  st.f0Mhz = 1100;
  startImpedance("F7{Enter}");
  EXPECT_EQ(st.nodeGamma[0][0], 1);
  EXPECT_EQ(st.nodeGamma[0][1], 0);
  EXPECT_TRUE(io.pauses.empty());  // nothing to say about the file
}

TEST_F(TouchstonePromptTest, S2pGivesItsS11AndZ0OtherThanTheReference) {
  write("7.s2p", "# MHz S RI R 50\n10 0 0 1 0 1 0 0.5 0\n");
  st.z0Ohm = 25;
  startImpedance("F7{Enter}");
  // 50 ohm seen in 25 ohm: Gamma = 1/3
  EXPECT_NEAR(st.nodeGamma[0][0], 1.0 / 3, 1e-15);
  EXPECT_NEAR(st.nodeGamma[0][1], 0, 1e-15);
}

TEST_F(TouchstonePromptTest, NotesOfClampingAReferenceFromACommentAndF0OutsideTheData) {
  write("7.s1p", "!Data is not renormalized\n# MHz S MA\n20 1.01 0\n! Port Impedance 376.37\n30 0.5 0\n");
  st.f0Mhz = 10;  // below the data: the first point is held
  startImpedance("F7{Enter}");
  EXPECT_TRUE(pausedWith(2, "|r|>1 taken as 1:"));
  EXPECT_TRUE(pausedWith(2, " 1 point "));
  EXPECT_TRUE(pausedWith(2, "R0=  376.37 ohm"));
  EXPECT_EQ(st.nodeGamma[0][0], 1);
  EXPECT_EQ(text(22, 60, 19), "f0 outside the data");
  EXPECT_EQ(st.measuredLoad->referenceOhm, 376.37);
}

// A transistor's 2-port with its noise block, and a field solver's file
// whose port impedance changes with frequency: each told for two seconds.
TEST_F(TouchstonePromptTest, NotesOfANoiseBlockAndPortImpedancesPerFrequency) {
  write("7.s2p",
        "# MHz S RI R 50\n10 0.2 0 0.9 0 0.9 0 0.1 0\n20 0.2 0 0.9 0 0.9 0 0.1 0\n5 1.2 0.5 45 0.3\n");
  st.f0Mhz = 15;
  startImpedance("F7{Enter}");
  EXPECT_TRUE(pausedWith(2, "Noise parameters"));
  EXPECT_TRUE(pausedWith(2, " not used"));
  EXPECT_NEAR(st.nodeGamma[0][0], 0.2, 1e-15);
  write("8.s1p",
        "!Data is not renormalized\n# MHz S RI\n10 0 0\n! Port Impedance 100 0\n20 0 0\n"
        "! Port Impedance 100 20\n");
  st.langCode = "I";
  startImpedance("F8{Enter}");
  EXPECT_TRUE(pausedWith(2, "Rif. dai commenti:"));
  EXPECT_TRUE(pausedWith(2, " Zp per frequenza"));
  EXPECT_FALSE(pausedWith(2, "Parametri di rumore"));
}

// f0 moved out of the data later: said at every new f0 outside, in either
// language; f0 back inside gives back what the note covered.
TEST_F(TouchstonePromptTest, F0OutsideTheDataIsToldAtEveryNewF0AndGoesWhenBack) {
  write("7.s1p", "# MHz S RI R 50\n20 0.1 0\n30 0.5 0.5\n");
  st.f0Mhz = 25;
  startImpedance("F7{Enter}");
  EXPECT_NE(text(22, 60, 19), "f0 outside the data");
  fb().printText(22, 60, "status", 15);
  const auto newF0 = [&](std::string_view typed) {
    type(typed);
    enterF0(st, io);
    EXPECT_TRUE(io.inputExhausted()) << typed;
  };
  newF0("40{Enter}");
  EXPECT_EQ(text(22, 60, 19), "f0 outside the data");
  EXPECT_EQ(st.nodeGamma[0][0], 0.5);  // the last point held
  EXPECT_EQ(st.nodeGamma[0][1], 0.5);
  newF0("50{Enter}");
  EXPECT_EQ(text(22, 60, 19), "f0 outside the data");
  newF0("25{Enter}");
  EXPECT_EQ(text(22, 60, 19), "status" + std::string(13, ' '));
  st.langCode = "I";
  newF0("10{Enter}");
  EXPECT_EQ(text(22, 60, 17), "f0 fuori dai dati");
  newF0("20{Enter}");
  EXPECT_EQ(text(22, 60, 6), "status");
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

TEST_F(TouchstonePromptTest, FileOfMorePortsSaysHowMany) {
  write("7.s1p", "# MHz S RI R 50\n100 0 0 1 0 1 0\n1 0 0 0 1 0\n1 0 1 0 0 0\n");
  write("8.inp", "1 10 80 0");
  startImpedance("F7{Enter}8{Enter}");
  EXPECT_TRUE(pausedWith(3, " line 2: 3 ports"));
}

TEST_F(TouchstonePromptTest, MalformedFileInItalian) {
  st.langCode = "I";
  write("7.s1p", "# MHz S RI R 50\n10 x 0\n");
  write("8.inp", "1 10 80 0");
  startImpedance("F7{Enter}8{Enter}");
  EXPECT_TRUE(pausedWith(3, "Errore Touchstone"));
  EXPECT_TRUE(pausedWith(3, " riga 2"));
}

}  // namespace
}  // namespace vtr
