// The program record and the net-file format's record start alike: a tool
// reading a net file over the format's start values (rf/net_file_format.h)
// gets what the program gets over a new network.
#include <gtest/gtest.h>

#include <memory>

#include "state/design_mapping.h"

namespace vtr {
namespace {

TEST(NetRecord, ANewNetworksLinesAreTheFormatsStartValues) {
  auto st = std::make_unique<ProgramState>();
  resetForNewNetwork(*st);
  EXPECT_EQ(netRecordOf(*st), NetFileRecord{});
  // And the record maps back onto the program's fields unchanged.
  NetFileRecord r;
  r.calcOp = "*";
  r.startPixel = {12.5, 99};
  r.elemData[3][4] = 7;
  applyNetRecord(r, *st);
  EXPECT_EQ(netRecordOf(*st), r);
}

}  // namespace
}  // namespace vtr
