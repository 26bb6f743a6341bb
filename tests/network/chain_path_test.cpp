// The chain's path as a picture draws it: each arc ends on the node the
// evaluation gives, bit for bit, with the model's points per arc.
#include "rf/chain_path.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "network_test_support.h"
#include "state/design_mapping.h"

namespace vtr {
namespace {

bool sameBits(Complex a, Complex b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(ChainPath, ArcsEndOnTheEvaluatedNodes) {
  auto state = std::make_unique<ProgramState>();
  test::setUpChain(*state, {30, -20},
                   {{'C', 220, 'S'}, {'L', 1.5, 'P'}, {'T', 2.7, '4', 50, 0.66, 0.02}, {'M', 0.8, ' '}});
  for (const double points : {1.0, 17.0}) {
    const ChainModel m = chainModel(*state, points);
    for (const double f : {30.0, 100.0}) {
      ChainNodes nodes;
      evaluateChain(m, f, nodes);
      const ChainPath path = chainPath(m, f);
      EXPECT_TRUE(sameBits(path.start, nodes.nodes[0]));
      ASSERT_EQ(path.arcs.size(), 4u);
      for (std::size_t k = 0; k < path.arcs.size(); ++k) {
        ASSERT_EQ(path.arcs[k].size(), static_cast<std::size_t>(points)) << "element " << k + 1;
        EXPECT_TRUE(sameBits(path.arcs[k].back(), nodes.nodes[k + 1])) << "element " << k + 1 << " at " << f;
      }
    }
  }
  // An empty chain: the start point alone.
  *state = ProgramState{};
  test::setUpChain(*state, {30, -20}, {});
  EXPECT_TRUE(chainPath(chainModel(*state), 100).arcs.empty());
}

}  // namespace
}  // namespace vtr
