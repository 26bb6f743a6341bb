// The readout blocks: labels, rows and number pictures at known points, the
// display modes and the keys that cycle them.
#include "network/readouts.h"

#include <gtest/gtest.h>

#include <string>

#include "core/number_format.h"
#include "network/point_quantities.h"

namespace vtr {
namespace {

// Text of a status-column row (columns 60..80), trailing blanks removed.
std::string statusRow(const Framebuffer& fb, int row) {
  std::string s;
  // Cells are numbered from 1 and both ends count, so 21 characters are read. Leading blanks stay,
  // which is why the expected texts keep their label indentation.
  for (int c = 60; c <= 80; ++c) s += static_cast<char>(fb.cellChar(row, c));
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

struct Readout : ::testing::Test {
  ProgramState st;
  Framebuffer fb;

  // The quantities must be computed before the readout is drawn, because the readout prints the
  // stored values. The previous quantities are passed back in, so a second call in one test starts
  // from the first call's results.
  void readAt(double re, double im) {
    st.z0Ohm = 50;
    st.f0Mhz = 1;
    st.messages.msgSwr = "SWR= ";
    st.gammaRe = re;
    st.gammaIm = im;
    st.pointQuantities = computeQuantities(st.pointQuantities, re, im, st.z0Ohm, st.f0Mhz);
    showImpedanceReadout(st, fb);
  }
};

TEST_F(Readout, ChartCentreInBothFirstModes) {
  readAt(0, 0);
  const std::pair<int, const char*> rows[] = {
      {3, " R = +5.0000E+01"}, {4, " X = +0.0000E+00"},  {5, "|z|= +5.0000E+01"},
      {6, " G = +2.0000E-02"}, {7, " B = +0.0000E+00"},  {8, "|r|= +0.0000E+00"},
      {9, "phi=   +0.00"},     {10, "  Q= +0.0000E+00"}, {11, "SWR= +1.0000E+00"},
  };
  for (const auto& [row, text] : rows) EXPECT_EQ(statusRow(fb, row), text) << "row " << row;
}

// The stored g at a short circuit is the tiny 9.99999e-24, yet the row must show 1E+23. The
// displayed conductance is thus not simply the stored field.
TEST_F(Readout, ShortCircuitShowsTheConductanceSentinel) {
  readAt(-1, 0);
  EXPECT_EQ(statusRow(fb, 6), " G = +1.0000E+23");
  EXPECT_EQ(statusRow(fb, 7), " B = +0.0000E+00");
  EXPECT_EQ(statusRow(fb, 3), " R = +0.0000E+00");
}

TEST_F(Readout, SeriesAndParallelCapacitanceAndInductanceModes) {
  st.zReadoutMode = 1;
  readAt(0, 0);
  EXPECT_EQ(statusRow(fb, 4), " Cs= +1.0000E+23");
  // The parallel reactance at the centre is 9.99999e24 and omega at 1 MHz is 6.2831854, so Cp =
  // -1e6 / (9.99999e24 * 6.2831854), about -1.59155e-20. The same reactance divided by omega gives
  // the Lp of 1.5915E+24 below.
  EXPECT_EQ(statusRow(fb, 7), " Cp= -1.5916E-20");
  EXPECT_EQ(statusRow(fb, 6), " G = +2.0000E-02");
  st.zReadoutMode = 2;
  readAt(0, 0);
  EXPECT_EQ(statusRow(fb, 4), " Ls= +0.0000E+00");
  EXPECT_EQ(statusRow(fb, 7), " Lp= +1.5915E+24");
}

TEST_F(Readout, ReflectionModes) {
  st.gammaReadoutMode = 2;
  readAt(0, 0);
  // A zero magnitude has no logarithm and is shown as -1E23. The picture has two digits before the
  // point, hence -10.000E+22.
  EXPECT_EQ(statusRow(fb, 8), " dB= -10.000E+22");
  EXPECT_EQ(statusRow(fb, 9), "phi=   +0.00");
  // Gamma = -j0.5: |r| = 0.5, -6.0206 dB, 270 degrees
  readAt(0, -0.5);
  EXPECT_EQ(statusRow(fb, 8), " dB= -60.206E-01");
  EXPECT_EQ(statusRow(fb, 9), "phi= +270.00");
  st.gammaReadoutMode = 1;
  readAt(0, -0.5);
  EXPECT_EQ(statusRow(fb, 8), "Rer= +0.0000E+00");
  EXPECT_EQ(statusRow(fb, 9), "Imr= -5.0000E-01");
}

TEST_F(Readout, SwrLabelFollowsTheLanguage) {
  readAt(0.5, 0);
  EXPECT_EQ(statusRow(fb, 11), "SWR= +3.0000E+00");
  st.messages.msgSwr = "ROS= ";
  // Draws directly instead of calling readAt, which would set the label back to "SWR= ". The value
  // is (1 + 0.5) / (1 - 0.5) = 3.
  showImpedanceReadout(st, fb);
  EXPECT_EQ(statusRow(fb, 11), "ROS= +3.0000E+00");
}

TEST_F(Readout, KeyPCyclesMagnitudeDecibelsAndRectangular) {
  readAt(0, -0.5);
  // A leftover character on row 25 that the key handler is expected to clear, as checked after the
  // last press.
  fb.printText(25, 60, "X", 15);
  const char* row8[] = {" dB= -60.206E-01", "Rer= +0.0000E+00", "|r|= +5.0000E-01"};
  const char* row9[] = {"phi= +270.00", "Imr= -5.0000E-01", "phi= +270.00"};
  // The key steps downwards from the initial mode 0: to 2 (decibels), then 1 (rectangular), then
  // back to 0 (magnitude).
  const double modes[] = {2, 1, 0};
  for (int press = 0; press < 3; ++press) {
    cycleReflectionReadout(st, fb);
    EXPECT_EQ(st.gammaReadoutMode, modes[press]);
    EXPECT_EQ(statusRow(fb, 8), row8[press]) << press;
    // the phase covers what the longer imaginary part left on the row
    EXPECT_EQ(statusRow(fb, 9), row9[press]) << press;
  }
  EXPECT_EQ(fb.cellChar(25, 60), ' ');
}

TEST_F(Readout, KeyOCyclesWithoutRecomputing) {
  readAt(0, 0);
  st.gammaRe = 0.5;  // the reading point moves, the quantities are not recomputed
  const char* row4[] = {" Cs= +1.0000E+23", " Ls= +0.0000E+00", " X = +0.0000E+00"};
  const double modes[] = {1, 2, 0};
  for (int press = 0; press < 3; ++press) {
    cycleImpedanceReadout(st, fb);
    EXPECT_EQ(st.zReadoutMode, modes[press]);
    EXPECT_EQ(statusRow(fb, 4), row4[press]) << press;
    // R at Gamma = 0.5 would be 150 ohm. Still seeing 50 proves that the key redraws the stored
    // quantities.
    EXPECT_EQ(statusRow(fb, 3), " R = +5.0000E+01");
  }
}

TEST(ReadoutNudge, ImpedanceReadoutInPlace) {
  PointQuantities pq;
  // A shown value is multiplied by 1.00002 when the seventh character of its printed text,
  // counting the leading blank, is a 9. Here " 9.99996" has a 9 there and becomes about 10.00016,
  // while 0.25 is too short and stays.
  pq.r = 9.99996;
  pq.x = 0.25;
  pq.q = 1.99999;
  pq.cs = 9.9999999e22;  // " 9.9999999E+022": position 7 is 9
  pq.rp = 99.9999;       // not a shown value: untouched
  double g = 0.0199999, b = 0;
  nudgeImpedanceReadout(pq, g, b);
  // Exact comparison works because the expected side forms the same single product. A second nudge
  // of the value would fail the test.
  EXPECT_EQ(pq.r, 9.99996 * 1.00002);
  EXPECT_EQ(pq.x, 0.25);
  EXPECT_EQ(pq.q, 1.99999 * 1.00002);
  EXPECT_EQ(pq.cs, 9.9999999e22 * 1.00002);
  EXPECT_EQ(pq.rp, 99.9999);
  EXPECT_EQ(g, 0.0199999 * 1.00002);  // " 1.99999E-002": position 7 is 9
  EXPECT_EQ(b, 0);
  EXPECT_EQ(formatPicture("+#.####^^^^", pq.cs), "+1.0000E+23");
}

TEST(ReadoutNudge, ReflectionReadoutComputesDecibels) {
  // Converts a natural logarithm to decibels: 0.4342944819 is log10(e), so the factor is about
  // 8.6859 and ln(0.5) gives -6.0206 dB.
  const double lnToDb = 20 * 0.4342944819;
  PointQuantities pq;
  double re = 0, im = 0, dB = 7;
  nudgeReflectionReadout(pq, re, im, lnToDb, dB);
  EXPECT_EQ(dB, -1E23);
  EXPECT_EQ(formatPicture("+##.###^^^^", dB), "-10.000E+22");

  pq.gammaMag = 0.5;
  // " 179.999" also has a 9 in position 7, so the phase grows to about 180.0026.
  pq.phaseDeg = 179.999;
  re = 0.4999999;  // " .4999999": position 7 is 9, the reading point moves
  im = 0.25;
  nudgeReflectionReadout(pq, re, im, lnToDb, dB);
  EXPECT_EQ(formatPicture("+##.###^^^^", dB), "-60.206E-01");
  EXPECT_EQ(pq.phaseDeg, 179.999 * 1.00002);
  EXPECT_EQ(re, 0.4999999 * 1.00002);
  EXPECT_EQ(im, 0.25);

  // |gamma| = 1 gives 0 dB; a reflection readout that cannot take the
  // logarithm keeps the previous decibel value.
  pq.gammaMag = 1;
  nudgeReflectionReadout(pq, re, im, lnToDb, dB);
  EXPECT_EQ(dB, 0);
  // A negative magnitude makes the logarithm fail, unlike zero, which has its own value of -1E23.
  // The fresh -3.5 distinguishes a kept value from the 0 of the call before.
  pq.gammaMag = -1;
  dB = -3.5;
  nudgeReflectionReadout(pq, re, im, lnToDb, dB);
  EXPECT_EQ(dB, -3.5);
}

}  // namespace
}  // namespace vtr
