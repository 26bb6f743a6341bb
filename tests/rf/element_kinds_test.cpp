// The table of element kinds: the codes the state and net files hold, and
// which connection codes each kind takes.
#include "rf/element_kinds.h"

#include <gtest/gtest.h>

#include <limits>

namespace vtr {
namespace {

TEST(ElementKinds, CodesAndConnectionsOfEachKind) {
  const struct {
    double code;
    const char* unit;
    const char* takes;    // connection letters the kind takes
    const char* refuses;  // some it does not
  } cases[] = {
      {kKindZ, "ohm", "SP", " 03"},    {kKindL, "uH", "SP", " 0s"}, {kKindC, "pF", "SP", " 4p"},
      {kKindT, "m", "01234", " 5SP/"}, {kKindM, "", " ", "SP0"},
  };
  for (const auto& c : cases) {
    const ElementKind* k = elementKindOf(c.code);
    ASSERT_NE(k, nullptr) << c.code;
    EXPECT_EQ(k->code(), c.code);
    EXPECT_EQ(k->unit, c.unit) << k->letter;
    for (const char* t = c.takes; *t; ++t)
      EXPECT_TRUE(takesConnection(*k, *t)) << k->letter << " '" << *t << "'";
    for (const char* r = c.refuses; *r; ++r)
      EXPECT_FALSE(takesConnection(*k, *r)) << k->letter << " '" << *r << "'";
  }
  // Codes of no kind: an empty row (0), lower-case letters, fractions, NaN.
  for (double code : {0.0, 122.0, 90.5, 'z' + 0.0, std::numeric_limits<double>::quiet_NaN()})
    EXPECT_EQ(elementKindOf(code), nullptr) << code;
  EXPECT_FALSE(isConnectionCode(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(isConnectionCode('0' + 0.5));
  EXPECT_TRUE(isConnectionCode(kConnBlank));
}

}  // namespace
}  // namespace vtr
