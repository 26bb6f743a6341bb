// The configuration values the tools read alone start as the program
// record's: a tool and the program read one vtr.cfg to the same values.
#include <gtest/gtest.h>

#include <memory>

#include "state/config_file.h"

namespace vtr {
namespace {

TEST(ConfigValues, TheStartValuesAreTheRecordsAndReadTheSame) {
  const auto st = std::make_unique<ProgramState>();
  EXPECT_EQ(configValuesOf(*st), ConfigValues{});
  constexpr std::string_view kText = "300.5, 7.5, \"data/\", EN, 40, -3, 2, 3, 5, 9, lp";
  ConfigValues v;
  readConfigValues(v, kText);
  readConfigText(*st, kText);
  EXPECT_EQ(configValuesOf(*st), v);
  EXPECT_EQ(v.lightSpeed, 300.5);
  EXPECT_EQ(v.ptsPerArcSet, 8);  // whole points, ties to even
  EXPECT_EQ(v.dataPath, "data/");
  EXPECT_EQ(v.typematicStart, 32);
  EXPECT_EQ(v.typematicExit, 0);
  EXPECT_EQ(v.printerDestination, "lp");
}

}  // namespace
}  // namespace vtr
