// The schematic symbols, the schematic view ("=") and the element-parameter
// box ("U"), each leaving the screen exactly as it found it.
#include "chart/schematic_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chart_fixture.h"
#include "platform/headless/headless_platform.h"
#include "state/message_table.h"

namespace vtr::test {
namespace {

constexpr int kX0 = 20, kY0 = 129;

std::string cells(const Framebuffer& fb, int row, int col, int len) {
  std::string s;
  for (int i = 0; i < len; ++i) s += static_cast<char>(fb.cellChar(row, col + i));
  return s;
}

double code(char c) { return static_cast<double>(static_cast<unsigned char>(c)); }

std::vector<std::uint8_t> symbolPixels(char kind, char conn) {
  Framebuffer fb;
  drawSymbol(fb, code(kind), code(conn), kX0, kY0);
  return screenOf(fb);
}

TEST(Schematic, SymbolsHaveTheirCharacteristicStrokes) {
  struct Probe {
    int dx, dy;
    bool ink;
  };
  struct Case {
    char kind, conn;
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      // Box in the signal rail; the rail does not run through it.
      {'Z',
       'S',
       {{3, 10, true}, {7, 10, true}, {27, 7, true}, {27, 10, false}, {50, 10, true}, {27, 80, true}}},
      // Box hanging from the rail to ground.
      {'Z', 'P', {{27, 10, true}, {27, 20, true}, {22, 45, true}, {27, 45, false}, {27, 70, true}}},
      {'L', 'S', {{27, 7, true}, {26, 9, true}, {26, 10, true}, {28, 11, true}, {29, 11, false}}},
      {'L', 'P', {{25, 43, true}, {25, 47, true}, {29, 47, true}, {28, 44, false}}},
      {'C', 'S', {{24, 3, true}, {30, 17, true}, {27, 10, false}, {20, 10, true}}},
      {'C', 'P', {{27, 30, true}, {17, 43, true}, {37, 47, true}, {27, 45, false}, {27, 60, true}}},
      {'M',
       ' ',
       {{10, 10, true}, {27, 10, false}, {18, 20, true}, {38, 45, true}, {16, 45, true}, {18, 45, false}}},
      // Line in the path with its outer conductor tied to ground.
      {'T', '0', {{27, 8, true}, {27, 10, false}, {27, 16, true}, {27, 50, true}, {3, 10, true}}},
      // Stubs from a break in the rail: open, shorted.
      {'T', '1', {{24, 30, true}, {30, 50, true}, {27, 10, false}, {27, 45, false}}},
      {'T', '2', {{24, 30, true}, {27, 45, true}}},
      // Stubs across the rails: open, shorted.
      {'T', '3', {{27, 10, true}, {10, 30, true}, {30, 42, true}, {10, 45, false}, {44, 45, false}}},
      {'T', '4', {{30, 48, true}, {44, 45, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((std::string{c.kind, ' ', c.conn}));
    Framebuffer fb;
    drawSymbol(fb, code(c.kind), code(c.conn), kX0, kY0);
    for (const Probe& p : c.probes) {
      EXPECT_EQ(fb.screenPixel(kX0 + p.dx, kY0 + p.dy), p.ink ? 15 : 0) << p.dx << "," << p.dy;
    }
    // Nothing outside the cell.
    int outside = 0;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        if (fb.screenPixel(x, y) != 0 && (x < kX0 || x > kX0 + 54 || y < kY0 || y > kY0 + 80)) ++outside;
    EXPECT_EQ(outside, 0);
  }
}

TEST(Schematic, OddConnectionsAndKinds) {
  const auto nothing = screenOf(Framebuffer{});
  // A line with a connection other than 1..4 is drawn as connection 0.
  EXPECT_EQ(symbolPixels('T', '7'), symbolPixels('T', '0'));
  EXPECT_EQ(symbolPixels('T', ' '), symbolPixels('T', '0'));
  EXPECT_NE(symbolPixels('T', '1'), symbolPixels('T', '0'));
  // A transformer ignores its connection.
  EXPECT_EQ(symbolPixels('M', 'S'), symbolPixels('M', ' '));
  // Z, L, C neither series nor parallel, lower-case letters, unknown kinds: nothing.
  for (auto [kind, conn] : {std::pair{'Z', '0'}, {'L', 's'}, {'C', ' '}, {'Q', 'S'}, {'z', 'S'}}) {
    EXPECT_EQ(symbolPixels(kind, conn), nothing) << kind << conn;
  }
}

struct SchematicView : ::testing::Test {
  std::unique_ptr<ChartFixture> fx = std::make_unique<ChartFixture>();
  ProgramState& st = fx->st;
  HeadlessPlatform& io = fx->io;
  Framebuffer& fb = fx->fb;

  void element(int k, char kind, double value, char conn) {
    const auto r = static_cast<std::size_t>(k);
    st.elemData[r][0] = code(kind);
    st.elemData[r][1] = value;
    st.elemData[r][2] = code(conn);
  }
  // Something on the chart to be restored: a few coloured pixels and text.
  void scribble() {
    for (int x = 0; x < 470; x += 7) fb.setPixel(x, (x * 3) % 348, x % 16);
    fb.printText(10, 10, "chart text", 12);
    fb.printText(23, 3, "under the box", 9);
  }
};

TEST_F(SchematicView, DrawsEightSlotsWaitsAndRestoresTheStrip) {
  element(1, 'C', 100, 'S');
  element(2, 'L', 0.1, 'P');
  element(3, 'T', 1, '3');
  element(4, 'Z', 50, 'S');  // beyond elemCount: an empty slot
  st.elemCount = 3;
  scribble();
  const auto before = screenOf(fb);
  int snapshots = 0;
  io.onSnapshot = [&](const std::string&, const std::string&) {
    ++snapshots;
    EXPECT_EQ(fb.screenPixel(8, 118), 14);  // frame
    EXPECT_EQ(fb.screenPixel(462, 231), 14);
    for (int x = kX0; x <= 452; ++x) EXPECT_EQ(fb.screenPixel(x, 209), 15) << x;  // ground rail
    // Slots 4..8 hold straight rails and nothing else.
    for (int x = kX0 + 3 * 54; x <= 452; ++x) {
      EXPECT_EQ(fb.screenPixel(x, 139), 15) << x;
      for (int y = 140; y < 209; ++y) ASSERT_EQ(fb.screenPixel(x, y), 0) << x << "," << y;
    }
    // Slot 1 holds the series capacitor, slot 3 the parallel stub.
    EXPECT_EQ(fb.screenPixel(kX0 + 24, kY0 + 3), 15);
    EXPECT_EQ(fb.screenPixel(kX0 + 108 + 10, kY0 + 30), 15);
    EXPECT_EQ(fb.screenPixel(300, 180), 0);  // the panel was cleared
  };
  io.queueSnapshot("open", "");
  io.queueKey("W");  // keeps the view open
  io.queueSnapshot("after W", "");
  io.queueKey(std::string{'\0', static_cast<char>(72)});  // any other key ends it
  showSchematic(st, io);
  EXPECT_EQ(snapshots, 2);
  EXPECT_TRUE(io.inputExhausted());
  EXPECT_EQ(differingPixels(before, screenOf(fb)), 0);
  EXPECT_EQ(fb.viewportX0(), 1);
  EXPECT_EQ(fb.viewportY0(), 1);
  EXPECT_EQ(st.elemCount, 3);
  EXPECT_TRUE(io.printerBytes().empty());
}

TEST_F(SchematicView, FullChainFillsAllSlots) {
  for (int k = 1; k <= 8; ++k) element(k, 'C', 10, k % 2 ? 'S' : 'P');
  st.elemCount = 8;
  io.onSnapshot = [&](const std::string&, const std::string&) {
    // Slot 8 is a parallel capacitor: its plates, not a bare rail pair.
    EXPECT_EQ(fb.screenPixel(kX0 + 7 * 54 + 17, kY0 + 43), 15);
    EXPECT_EQ(fb.screenPixel(kX0 + 7 * 54 + 27, kY0 + 45), 0);
  };
  io.queueSnapshot("open", "");
  io.queueKey("x");
  showSchematic(st, io);
}

TEST_F(SchematicView, ParameterBoxOfALineShowsAllFourValues) {
  fillMessages(st.messages, "E");
  element(2, 'T', 4.7999999, '4');
  st.elemAux[2][0] = 75;
  st.elemAux[2][1] = 0.66;
  st.elemAux[2][2] = 0.05;
  st.selElem = 2;
  scribble();
  const auto before = screenOf(fb);
  io.onSnapshot = [&](const std::string&, const std::string&) {
    std::string header = "elem   val        ";
    header += static_cast<char>(224);
    header += "          v        Zt/X";
    EXPECT_EQ(cells(fb, 22, 2, static_cast<int>(header.size())), header);
    EXPECT_EQ(cells(fb, 23, 2, 2), " T");
    EXPECT_EQ(cells(fb, 23, 5, 10), "+4.801E+00");  // nudged
    EXPECT_EQ(cells(fb, 23, 16, 10), "+5.000E-02");
    EXPECT_EQ(cells(fb, 23, 27, 10), "+6.600E-01");
    EXPECT_EQ(cells(fb, 23, 38, 10), "+7.500E+01");
    EXPECT_EQ(fb.screenPixel(6, 292), 14);  // box in chart coordinates
    EXPECT_EQ(fb.screenPixel(386, 323), 14);
  };
  io.queueSnapshot("open", "");
  io.queueKey("U");
  showElementParameters(st, io);
  EXPECT_TRUE(io.inputExhausted());
  EXPECT_EQ(differingPixels(before, screenOf(fb)), 0);
}

TEST_F(SchematicView, ParameterBoxPrintsOnlyWhatTheKindHas) {
  struct Case {
    char kind;
    double value;
    const char* shown;
    bool hasZ, hasLine;
  };
  const Case cases[] = {
      {'L', 4.7, "+4.700E+00", false, false},
      {'Z', 33, "+3.300E+01", true, false},
      {'M', 2, "+2.000E+00", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.kind));
    fb.clearScreen();
    element(1, c.kind, c.value, 'S');
    st.elemAux[1] = {12, 0.5, 0.25};
    st.selElem = 1;
    io.onSnapshot = [&](const std::string&, const std::string&) {
      EXPECT_EQ(cells(fb, 23, 5, 10), c.shown);
      EXPECT_EQ(cells(fb, 23, 38, 10), c.hasZ ? "+1.200E+01" : std::string(10, ' '));
      EXPECT_EQ(cells(fb, 23, 16, 21), std::string(21, ' '));
    };
    io.queueSnapshot("open", "");
    io.queueKey(" ");
    showElementParameters(st, io);
  }
  // No selection: row 9 of the tables, which no element occupies.
  fb.clearScreen();
  st.selElem = 9;
  io.onSnapshot = [&](const std::string&, const std::string&) {
    EXPECT_EQ(cells(fb, 23, 2, 13), "   +0.000E+00");  // no kind letter
  };
  io.queueSnapshot("open", "");
  io.queueKey(" ");
  showElementParameters(st, io);
}

}  // namespace
}  // namespace vtr::test
