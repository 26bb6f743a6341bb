// ctrl-S and ctrl-R in the running program: a design saved, a new network
// started, the file loaded again, and the screen and state compared.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "../app/main_loop_fixture.h"
#include "io/net_file.h"
#include "io_test_files.h"

namespace vtr::test {
namespace {

namespace fs = std::filesystem;

const std::string kCtrlS(1, 19), kCtrlR(1, 18);

struct Program {
  std::unique_ptr<ProgramState> owned = std::make_unique<ProgramState>();
  ProgramState& st = *owned;
  ExactPlatform io;
  Framebuffer& fb = io.display();
  std::string dir;
  int startBeeps = 0;  // the start-up beeps once before its key

  // Start-up with the grid picture, so that the grid layers show.
  Program() {
    dir = configDir();
    fs::copy_file(std::string(VTR_BINARY_DIR) + "/run/vtr.pic", dir + "/vtr.pic",
                  fs::copy_options::overwrite_existing);
    fs::remove(dir + "/5.vtr");
    io.keys({" "});
    io.typed("50\r100\r");
    startUp(st, io, dir);
    startNewNetwork(st, io);
    st.dataPath = dir + "/";
    startBeeps = io.beeps();
  }
  // The main loop until the keys run out, a confirmed "r" starting a new
  // network as the program does.
  void run() {
    try {
      while (runMainLoop(st, io) == LoopExit::NewNetwork) startNewNetwork(st, io);
    } catch (const ScriptEnded&) {}
  }
};

std::vector<std::uint8_t> chartPixels(const Framebuffer& fb) {
  std::vector<std::uint8_t> px;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x <= 471; ++x) px.push_back(static_cast<std::uint8_t>(fb.screenPixel(x, y)));
  return px;
}

TEST(NetLoad, SavedDesignComesBackOnANewNetworkAsItWasDrawn) {
  Program p;
  // Start impedance 25 - j30 ohm, then three elements.
  p.io.idle(2);
  p.io.typed("II25\rX-30\r");
  addElement(p.io, 'C', "100", 'S');
  addElement(p.io, 'L', "0.1", 'P');
  addElement(p.io, 'C', "47", 'S');
  p.io.idle(2);
  std::vector<std::uint8_t> drawn;
  Table<double, 21, 3> nodes{};
  Table<double, 11, 6> data{};
  std::string zsShown1, zsShown2;
  p.io.check([&] {
    drawn = chartPixels(p.fb);
    nodes = p.st.nodeGamma;
    data = p.st.elemData;
    zsShown1 = cells(p.fb, 22, 60, 21);
    zsShown2 = cells(p.fb, 23, 60, 21);
  });
  // The Y grid on, node 2 selected, element 1 excluded from tuning: none
  // of it is in the file.
  p.io.fkey(2);
  p.io.idle(2);
  p.io.fkey(6);
  p.io.idle(2);
  p.io.fkey(6);
  p.io.idle(2);
  p.io.typed("/");
  p.io.idle(2);
  p.io.check([&] { ASSERT_EQ(p.st.noAutoFlag[2], 1); });
  p.io.typed(kCtrlS + "5\r");
  p.io.idle(2);
  // A new network with other values, then the file.
  p.io.typed("rY");
  p.io.typed("75\r10\r");
  p.io.idle(2);
  p.io.check([&] { ASSERT_EQ(p.st.z0Ohm, 75); });
  p.io.typed(kCtrlR + "5\r");
  p.io.idle(2);
  bool checked = false;
  p.io.check([&] {
    checked = true;
    EXPECT_TRUE(fs::exists(p.dir + "/5.vtr"));
    EXPECT_EQ(p.st.elemCount, 3);
    EXPECT_EQ(p.st.z0Ohm, 50);
    EXPECT_EQ(p.st.f0Mhz, 100);
    EXPECT_EQ(p.st.elemData, data);
    // The arcs drawn again from the stored start point (16 digits in the
    // file: equal to the last bits or so).
    for (std::size_t k = 0; k <= 3; ++k) {
      for (std::size_t c = 0; c < 2; ++c) EXPECT_NEAR(p.st.nodeGamma[k][c], nodes[k][c], 1e-14) << k;
      EXPECT_EQ(p.st.nodeGamma[k][2], 1) << k;
    }
    EXPECT_EQ(p.st.selElem, 9);
    EXPECT_EQ(p.st.noAutoCount, 0);
    EXPECT_EQ(p.st.noAutoFlag[2], 0);
    EXPECT_EQ(p.st.cursorX, 234);
    EXPECT_EQ(p.st.cursorY, 173);
    EXPECT_EQ(p.st.entryColMax, 79);
    // Z grid, start marker, the three arcs, end marker and cursor, exactly
    // as before the Y grid went on.
    const auto now = chartPixels(p.fb);
    int differing = 0;
    for (std::size_t i = 0; i < now.size(); ++i) differing += now[i] != drawn[i];
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(cells(p.fb, 22, 60, 21), zsShown1);
    EXPECT_EQ(cells(p.fb, 23, 60, 21), zsShown2);
    EXPECT_EQ(cells(p.fb, 1, 60, 16), "     50.0000 Ohm");
    EXPECT_EQ(cells(p.fb, 2, 60, 16), "    100.0000 MHz");
    EXPECT_EQ(cells(p.fb, 13, 60, 1), "C");
    EXPECT_EQ(cells(p.fb, 14, 60, 1), "L");
    EXPECT_EQ(cells(p.fb, 15, 60, 1), "C");
    EXPECT_EQ(cells(p.fb, 16, 60, 1), " ");
    EXPECT_NE(cells(p.fb, 14, 78, 1), "X");  // no exclusion mark
    EXPECT_EQ(p.fb.palette(8), p.st.palGridQ);
  });
  p.run();
  EXPECT_TRUE(checked);
  EXPECT_EQ(p.io.beeps(), p.startBeeps);
}

// No file, a directory and a FIFO (whose opening would wait for a writer)
// under the name: each is a file that is not found.
TEST(NetLoad, NoPlainFileShowsFileNotFoundForThreeSecondsAndChangesNothing) {
  Program p;
  fs::create_directories(p.dir + "/78.vtr");
  fs::remove(p.dir + "/79.vtr");
  ASSERT_EQ(::mkfifo((p.dir + "/79.vtr").c_str(), 0600), 0);
  p.io.idle(2);
  p.io.fkey(9);  // start point at the centre
  addElement(p.io, 'C', "100", 'S');
  std::vector<std::uint8_t> before;
  double clock = 0;
  p.io.check([&] {
    before = screenPixels(p.fb);
    clock = p.io.clockSeconds();
  });
  for (const char* name : {"77", "78", "79"}) {
    p.io.typed(kCtrlR + name + "\r");
    p.io.idle(2);
    p.io.check([&, name] {
      SCOPED_TRACE(name);
      EXPECT_EQ(p.st.elemCount, 1);
      EXPECT_EQ(differingPixels(screenPixels(p.fb), before), 0);
      EXPECT_NEAR(p.io.clockSeconds() - clock, 3, 0.1);
      clock = p.io.clockSeconds();
    });
  }
  p.run();
  EXPECT_EQ(p.io.beeps(), p.startBeeps + 3);
}

TEST(NetLoad, FileOfAnotherKindIsRefusedSilently) {
  Program p;
  std::ofstream(p.dir + "/5.vtr", std::ios::binary) << "NOTANET!!\r\n 3 \r\n";
  std::vector<std::uint8_t> before;
  p.io.idle(2);
  p.io.check([&] { before = screenPixels(p.fb); });
  p.io.typed(kCtrlR + "5\r");
  p.io.idle(2);
  p.io.check([&] {
    EXPECT_EQ(differingPixels(screenPixels(p.fb), before), 0);
    EXPECT_EQ(p.st.f0Mhz, 100);
  });
  p.run();
  EXPECT_EQ(p.io.beeps(), p.startBeeps);
}

// Damaged files of every sort, each loaded in turn into the running
// program, which is then used on: it keeps to what its tables can hold and
// goes on drawing, tuning and saving.
TEST(NetLoad, DamagedFilesLoadIntoAStateTheProgramCanHold) {
  Program p;
  p.io.idle(2);
  p.io.fkey(9);
  addElement(p.io, 'C', "100", 'S');
  addElement(p.io, 'L', "0.1", 'P');
  p.io.typed(kCtrlS + "5\r");
  p.io.idle(2);
  struct Damage {
    const char* name;
    std::function<std::string(std::vector<std::string>)> make;
    double elemCount;  // after loading
  };
  auto edit = [](std::vector<std::pair<int, std::string>> changes) {
    return [changes](std::vector<std::string> l) {
      for (const auto& [line, text] : changes) l[static_cast<std::size_t>(line - 1)] = text;
      return joinLines(l);
    };
  };
  const Damage damages[] = {
      {"cut inside line 40",
       [](std::vector<std::string> l) {
         return joinLines({l.begin(), l.begin() + 39}) + " 5";
       },
       2},
      {"random bytes after the signature",
       [](std::vector<std::string> l) {
         std::mt19937 gen(7);
         std::string s = l[0] + "\r\n";
         for (int i = 0; i < 4000; ++i) s += static_cast<char>(gen() % 256);
         return s;
       },
       0},
      {"element count 99", edit({{4, " 99 "}}), 0},
      // A count the tables can hold is taken as written, empty rows and all.
      {"element count 8 over rows without elements", edit({{4, " 8 "}}), 8},
      {"values no design has",
       edit({{2, " 1E+300 "},
             {3, "-1E-300 "},
             {5, " 99 "},
             {6, "-5 "},
             {7, " 1E+009 "},
             {8, " 7 "},
             {17, " 1E+300 "},
             {18, "-1E+300 "},
             {20, " 1E+300 "},
             {21, "-1E+300 "},
             {63, " 1E+300 "},
             {29 + 6, " 1E+300 "},
             {29 + 7, "-1E+300 "},
             {62 + 6 * 2 + 1, "-1E+300 "},
             {62 + 6 * 2 + 3, " 1E+300 "}}),
       2},
      {"texts no design has", edit({{9, "\x01\xff"}, {14, ""}, {28, "LONG OPERATOR TEXT"}}), 2},
      {"numbers that are no numbers",
       edit({{2, "nan"}, {3, "inf"}, {4, "-inf"}, {17, "1e99999"}, {63, "0x10"}}), 0},
  };
  std::vector<std::string> lines;
  p.io.check([&] {
    lines = fileLines(slurp(p.dir + "/5.vtr"));
    ASSERT_EQ(lines.size(), 127u);
    for (std::size_t i = 0; i < std::size(damages); ++i)
      std::ofstream(p.dir + "/" + std::to_string(10 + i) + ".vtr", std::ios::binary)
          << damages[i].make(lines);
  });
  for (std::size_t i = 0; i < std::size(damages); ++i) {
    const Damage& d = damages[i];
    p.io.typed(kCtrlR + std::to_string(10 + i) + "\r");
    p.io.idle(2);
    p.io.check([&p, &d] {
      SCOPED_TRACE(d.name);
      EXPECT_EQ(p.st.elemCount, d.elemCount);
      EXPECT_EQ(p.st.entryColMax, 79);
      EXPECT_NE(p.st.z0Ohm, 0);
      EXPECT_NE(p.st.f0Mhz, 0);
    });
    // Used on: next node, tuning of element 1 both ways, f0 up, the cursor,
    // the Y grid, then saved again.
    p.io.fkey(6);
    p.io.idle(2);
    p.io.typed("AZ+");
    p.io.keys({kUp, kRight, "", ""});
    p.io.fkey(2);
    p.io.idle(2);
    p.io.typed(kCtrlS + "6\r");
    p.io.idle(2);
    p.io.check([&p, &d] {
      SCOPED_TRACE(d.name);
      auto back = std::make_unique<ProgramState>();
      back->netSignature = p.st.netSignature;
      EXPECT_TRUE(parseNetFile(slurp(p.dir + "/6.vtr"), *back));
      EXPECT_EQ(back->elemCount, p.st.elemCount);
      fs::remove(p.dir + "/6.vtr");
    });
  }
  p.run();
  EXPECT_TRUE(p.io.listEmpty());
}

}  // namespace
}  // namespace vtr::test
