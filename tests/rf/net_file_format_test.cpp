// The net-file format's record and the design's lines of it.
#include "rf/net_file_format.h"

#include <gtest/gtest.h>

#include <cstring>

#include "rf/element_kinds.h"

namespace vtr {
namespace {

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

NetFileLines linesOf(const std::string& text) {
  NetFileLines lines;
  lines.feed(text);
  lines.finish();
  return lines;
}

// A design with a start that follows f0, a line section and lossy L and C
// in series and in parallel, written as lines and read back: the design evaluates as before, bit for bit, and
// the lines no design field holds are left as they were.
TEST(NetFileFormat, TheDesignsLinesReadBackToTheSameEvaluation) {
  Design d;
  d.z0Ohm = 75;
  d.f0Mhz = 433.92;
  d.start = DesignStart{4, 'C', 0.02, 3.3, 0, 0, 0, Complex{0.1, 0.2}};
  d.storedNodes[0] = Complex{0.1, 0.2};
  d.elementCount = 4;
  d.elements[1] = ElementValues{kKindL, 0.0123456789012345, kConnSeries, 0, 0, 0};
  d.elements[2] = ElementValues{kKindT, 0.171, 51, 50, 0.66, 0.05};
  d.elements[3] = ElementValues{kKindLossyC, 3.3, kConnParallel, 0.4123456789, 0, 0};
  d.elements[4] = ElementValues{kKindLossyL, 0.047, kConnSeries, 1.5, 0, 0};

  NetFileRecord r;
  r.zsForm = "A";
  r.calcOp = "*";
  r.startPixel = {257.2, 138.6};
  storeDesignLines(d, r);
  const std::string text = netFileText(kNetSignature, r);
  const NetFileLines lines = linesOf(text);
  ASSERT_TRUE(hasNetSignature(lines, kNetSignature));
  EXPECT_FALSE(hasNetSignature(lines, "VTRNET-02"));
  NetFileRecord back;
  NetFileProblem problem;
  readNetFileRecord(lines, back, &problem);
  EXPECT_EQ(problem.line, 0u) << problem.why;
  EXPECT_EQ(netFileText(kNetSignature, back), text);
  EXPECT_EQ(back.zsForm, "A");
  EXPECT_EQ(back.calcOp, "*");
  EXPECT_EQ(back.startPixel[1], 138.6);

  const Design read = designOfLines(back, Design{});
  EXPECT_EQ(read.start.unit, 'C');
  EXPECT_EQ(read.elements[3].kind, kKindLossyC);
  EXPECT_EQ(read.elements[3].aux0, 0.4123456789);
  for (const double f : {300.0, 433.92, 500.0}) {
    const Complex a = chainInputGamma(chainModel(d), f), b = chainInputGamma(chainModel(read), f);
    EXPECT_TRUE(sameBits(a.re, b.re) && sameBits(a.im, b.im)) << f << " MHz";
  }
}

// A line the record's field cannot hold keeps the field's value; the strict
// read names the first one, and an early end after it is not reported over it.
TEST(NetFileFormat, ALineTheFieldCannotHoldKeepsTheValueAndIsNamed) {
  NetFileRecord r;
  r.f0Mhz = 100;
  r.z0Ohm = 50;
  r.elemCount = 3;
  std::string text = netFileText(kNetSignature, r);
  const std::size_t line4 = text.find("\r\n", text.find("\r\n", text.find("\r\n") + 2) + 2) + 2;
  text.replace(line4, text.find("\r\n", line4) - line4, " 9 ");
  text.resize(text.size() / 2);
  NetFileRecord back;
  back.elemCount = 5;
  NetFileProblem problem;
  readNetFileRecord(linesOf(text), back, &problem);
  EXPECT_EQ(back.elemCount, 5);
  EXPECT_EQ(problem.line, 4u);
  EXPECT_EQ(problem.why, "the element count must be a whole number 0..8, not \"9\"");
}

}  // namespace
}  // namespace vtr
