// The C library's conversions by to_chars: the text printf gives in the C
// locale (this test process never sets another), for the forms the program
// and the tools write.
#include "core/c_number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace vtr {
namespace {

// The star in the conversion takes the precision, so each format given here must consume an int
// and then a double. The longest text wanted is the largest double under %.17f: 309 digits, a
// point and 17 decimals, well within the 512 bytes.
std::string printed(const char* conversion, int precision, double v) {
  char buf[512];
  std::snprintf(buf, sizeof buf, conversion, precision, v);
  return buf;
}

TEST(CNumberText, WritesWhatPrintfWritesInTheCLocale) {
  const double inf = std::numeric_limits<double>::infinity();
  // 0.5 and 2.5 are exact ties at precision 0, where the fixed form goes to the even digit and
  // gives 0 and 2.
  const double values[] = {0.0,
                           -0.0,
                           0.5,
                           -0.25,
                           0.0875,
                           31.8,
                           1e6,
                           1e-5,
                           0.0001,
                           99.99995,
                           123456789.0,
                           1e21,
                           1.7976931348623157e308,
                           4.9e-324,
                           2.5,
                           -1e-300,
                           9.5,
                           0.15,
                           inf,
                           -inf,
                           std::nan("")};
  // Comparing texts lets NaN match itself and tells -0 from 0, which comparing numbers would not.
  // Precision 0 counts as 1 in the general form.
  for (const double v : values) {
    for (const int p : {0, 1, 2, 4, 5, 6, 8, 17}) {
      EXPECT_EQ(generalText(v, p), printed("%.*g", p, v)) << v << " " << p;
      EXPECT_EQ(signedGeneralText(v, p), printed("%+.*g", p, v)) << v << " " << p;
      EXPECT_EQ(fixedText(v, p), printed("%.*f", p, v)) << v << " " << p;
      EXPECT_EQ(scientificText(v, p), printed("%.*e", p, v)) << v << " " << p;
    }
  }
  EXPECT_EQ(generalText(1e6), "1e+06");
  EXPECT_EQ(scientificText(1e-100, 2), "1.00e-100");
}

// Seventeen significant digits identify any double, so the shortest text has no reason to be
// longer than that form.
TEST(CNumberText, ShortestTextReadsBackToTheSameDouble) {
  const double values[] = {0.1, 1.0 / 3, 31.8, 1e200, 5e-324, 1.7976931348623157e308, -2.5, 100.0};
  for (const double v : values) {
    const std::string text = shortestText(v);
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
    EXPECT_LE(text.size(), printed("%.*g", 17, v).size()) << text;
  }
  EXPECT_EQ(shortestText(0.1), "0.1");
  // The round trip above cannot notice a lost sign, because -0.0 == 0.0; only the text shows it.
  EXPECT_EQ(shortestText(-0.0), "-0");
  EXPECT_EQ(shortestText(1e200), "1e+200");
}

TEST(CNumberText, AlignsRightAsPrintfsWidth) {
  EXPECT_EQ(alignedRight("1.5", 6), "   1.5");
  EXPECT_EQ(alignedRight("123456", 3), "123456");  // wider than the field: kept whole
  EXPECT_EQ(alignedRight("", 2), "  ");
}

}  // namespace
}  // namespace vtr
