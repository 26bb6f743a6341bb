// The table of element kinds: the codes the state and net files hold, and
// which connection codes each kind takes.
#include "rf/element_kinds.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <type_traits>

#include "rf/element_samples.h"

namespace vtr {
namespace {

TEST(ElementKinds, CodesAndConnectionsOfEachKind) {
  const struct {
    double code;
    const char* unit;
    const char* takes;    // connection letters the kind takes
    const char* refuses;  // some it does not
  } cases[] = {
      {kKindZ, "ohm", "SP", " 03"},     {kKindL, "uH", "SP", " 0s"}, {kKindC, "pF", "SP", " 4p"},
      {kKindT, "m", "01234", " 5SP/"},  {kKindM, "", " ", "SP0"},    {kKindLossyL, "uH", "SP", " 0s"},
      {kKindLossyC, "pF", "SP", " 4p"},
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
  // The editor's kind prompt takes its five letters, no more.
  std::string typed;
  for (const ElementKind& k : kElementKinds)
    if (k.typedInEditor) typed += k.letter;
  EXPECT_EQ(typed, "ZLCTM");
}

// Each row of the table is its kind type's, and the parameter table fits
// what the editor asks for it, what the tolerance draws vary and what the
// dispatch runs for every connection the kind takes.
TEST(ElementKinds, EachRowFitsItsEntryTolerancesAndDispatch) {
  for (const ElementKind& row : kElementKinds) {
    SCOPED_TRACE(std::string(1, row.letter));
    char visited = 0;
    bool lumped = false, ownPath = false;
    EXPECT_TRUE(visitElementKind(row.code(), [&](auto kind) {
      using Kind = decltype(kind);
      visited = Kind::kRow.letter;
      lumped = Kind::kLumped;
      ownPath = Kind::kOwnPath;
    }));
    EXPECT_EQ(visited, row.letter);
    EXPECT_NE(lumped, ownPath);

    // The value and the auxiliary values in use are named, no more.
    EXPECT_EQ(row.parameters[0].unit, row.unit);
    EXPECT_FALSE(row.parameters[0].name.empty());
    for (int a = 1; a <= 3; ++a) EXPECT_EQ(!row.parameters[a].name.empty(), a <= row.auxValues) << a;
    // The editor asks exactly the auxiliary values in use of a kind typed
    // there, and the connection letter only where there is a choice.
    const int asked = row.entry == ValueEntry::WithReactance    ? 1
                      : row.entry == ValueEntry::LineParameters ? 3
                                                                : 0;
    if (row.typedInEditor) {
      EXPECT_EQ(asked, row.auxValues);
    }
    if (row.entry == ValueEntry::WithReactance) {
      EXPECT_EQ(row.parameters[1].unit, "ohm");
    }
    EXPECT_EQ(row.connections.size() > 1, lumped || row.entry == ValueEntry::LineParameters);
    if (lumped) {
      EXPECT_EQ(row.connections, "SP");
    }

    // Every kind varies its value; aux0 is varied exactly where it is in
    // use, but for an ESR (kept nominal).
    EXPECT_NE(row.valueTolerance, nullptr);
    EXPECT_EQ(row.aux0Tolerance != nullptr, row.auxValues >= 1 && row.parameters[1].name != "ESR");

    // A row the editor makes runs exactly one computation.
    for (const char c : row.connections) {
      const ElementValues e{row.code(), 1, static_cast<double>(static_cast<unsigned char>(c)), 50, 1, 0};
      EXPECT_EQ(elementTests(e).matching(), 1) << "'" << c << "'";
    }
  }
}

// What a net file can hold besides: a code of no kind visits none and adds
// a step of 0 in series or in parallel; a kind in a connection it does not
// take matches twice (a line in series) or not at all (an inductor "0").
TEST(ElementKinds, CodesOfNoKindAndConnectionsOfNone) {
  for (double code : {0.0, 'z' + 0.0, 'T' + 0.5, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_FALSE(visitElementKind(code, [](auto) {})) << code;
    bool noKind = false;
    visitLumpedKind(code, [&](auto kind) { noKind = std::is_same_v<decltype(kind), NoKind>; });
    EXPECT_TRUE(noKind) << code;
    EXPECT_FALSE(hasOwnPath(code)) << code;
  }
  bool noKind = false;
  visitLumpedKind(kKindT, [&](auto kind) { noKind = std::is_same_v<decltype(kind), NoKind>; });
  EXPECT_TRUE(noKind);

  const struct {
    double kind, connection;
    int matching;
  } cases[] = {{kKindT, kConnSeries, 2},
               {kKindM, kConnParallel, 2},
               {kKindL, '0', 0},
               {kKindZ, kConnBlank, 0},
               {'?', kConnSeries, 1}};
  for (const auto& c : cases) {
    const ElementValues e{c.kind, 1, c.connection, 0, 0, 0};
    EXPECT_EQ(elementTests(e).matching(), c.matching) << c.kind << " " << c.connection;
  }
}

}  // namespace
}  // namespace vtr
