/*
 * Feeds configuration text to the reader and checks the program state it leaves. Each case starts
 * from a fresh ProgramState, so an item that is missing or unreadable shows up as the untouched
 * start value. Items are matched by position, so the tables depend on their order: speed, points
 * per arc, path, language, two repeat codes, four palette entries, then the optional printer
 * destination. The last two tests cover arbitrary bytes and a file that cannot be opened.
 */
#include "state/config_file.h"

#include <gtest/gtest.h>

#include <string>

namespace vtr {
namespace {

// Rows fill these fields by position, so a field added or moved here shifts the values in every
// row of the table.
struct ConfigCase {
  const char* name;
  const char* text;
  double lightSpeed;
  double ptsPerArc;
  const char* dataPath;
  const char* langCode;
  // Expected after clamping to 0..32: -5 gives 0 and 40 gives 32, while an unreadable "zz" leaves
  // the start value 32.
  int repeatStart, repeatExit;
  int palZ, palY, palR, palQ;
};

// Each row: the file text and the settings it must leave.
const ConfigCase kCases[] = {
    {"empty file keeps start values", "", 299.792, 20, "", "", 32, 32, 1, 2, 4, 56},
    {"all ten items", "300, 50, \"C:\\NETS\\\", E, 5, 10, 9, 10, 12, 7", 300, 50, "C:\\NETS\\", "E", 5, 10, 9,
     10, 12, 7},
    {"line ends and blanks separate", "300\n50\n\"dir/\"\ni 1 2 3 4 5 6\n", 300, 50, "dir/", "i", 1, 2, 3, 4,
     5, 6},
    {"speed 0 replaced", "0, 20", 299.792, 20, "", "", 32, 32, 1, 2, 4, 56},
    {"points per arc 0 -> 1", "299.792, 0", 299.792, 1, "", "", 32, 32, 1, 2, 4, 56},
    {"points per arc 250 -> 100", "299.792, 250", 299.792, 100, "", "", 32, 32, 1, 2, 4, 56},
    {"repeat codes clamped", "1,20,\"\",E,-5,40", 1, 20, "", "E", 0, 32, 1, 2, 4, 56},
    {"fewer items keep the rest", "250, 30, \"p/\"", 250, 30, "p/", "", 32, 32, 1, 2, 4, 56},
    {"garbage numbers are not read", "abc, 1x, \"\", E, zz, 7", 299.792, 20, "", "E", 32, 7, 1, 2, 4, 56},
    {"huge numbers are not read", "1e999, 1e400, \"\", E, 99999, 1e30, 70000, 2, 4, 56", 299.792, 20, "", "E",
     32, 32, 1, 2, 4, 56},
    {"unclosed quote ends at the line", "1, 2, \"abc\n E", 1, 2, "abc", "E", 32, 32, 1, 2, 4, 56},
    {"D exponent accepted", "2.99792D2, 5", 299.792, 5, "", "", 32, 32, 1, 2, 4, 56},
    {"fractional points per arc rounded", "299.792, 20.5", 299.792, 20, "", "", 32, 32, 1, 2, 4, 56},
    {"fraction rounded before the clamp", "299.792, 0.4", 299.792, 1, "", "", 32, 32, 1, 2, 4, 56},
    {"fraction 99.7 rounds to 100", "299.792, 99.7", 299.792, 100, "", "", 32, 32, 1, 2, 4, 56},
};

TEST(ConfigFile, TableOfCases) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ProgramState st;
    readConfigText(st, c.text);
    // A tolerance, because the speed may come through decimal conversion, as with 2.99792D2.
    EXPECT_NEAR(st.lightSpeed, c.lightSpeed, 1e-9);
    EXPECT_EQ(st.ptsPerArcSet, c.ptsPerArc);
    EXPECT_EQ(st.dataPath, c.dataPath);
    EXPECT_EQ(st.langCode, c.langCode);
    EXPECT_EQ(st.typematicStart, c.repeatStart);
    EXPECT_EQ(st.typematicExit, c.repeatExit);
    EXPECT_EQ(st.palGridZ, c.palZ);
    EXPECT_EQ(st.palGridY, c.palY);
    EXPECT_EQ(st.palGridR, c.palR);
    EXPECT_EQ(st.palGridQ, c.palQ);
  }
}

TEST(ConfigFile, PrinterDestinationIsTheOptionalEleventhItem) {
  const struct {
    const char* text;
    const char* destination;
  } cases[] = {
      {"299.792, 20, \"\", \"E\", 32, 32, 1, 2, 4, 56", ""},
      {"299.792, 20, \"\", \"E\", 32, 32, 1, 2, 4, 56, \"/dev/usb/lp0\"", "/dev/usb/lp0"},
      {"299.792, 20, \"\", \"E\", 32, 32, 1, 2, 4, 56, \"|lp -d office -o raw\"", "|lp -d office -o raw"},
      {"299.792 20 \"\" E 32 32 1 2 4 56\n/tmp/out.prn\n", "/tmp/out.prn"},
      {"299.792, 20, \"\", \"E\", 32, 32, 1, 2, 4, 56, , \"twelfth\"", ""},  // empty item
  };
  // In the last row the empty item between the commas takes the eleventh place, so "twelfth" must
  // not become the destination.
  for (const auto& c : cases) {
    ProgramState st;
    readConfigText(st, c.text);
    EXPECT_EQ(st.printerDestination, c.destination) << c.text;
    // The tenth item must survive whatever follows it.
    EXPECT_EQ(st.palGridQ, 56) << c.text;
  }
}

TEST(ConfigFile, BinaryBytesDoNotCrash) {
  std::string junk;
  // 37 is odd, so every 256 steps yield each byte value once (11, 48, 85, ...), quotes, line ends
  // and NUL included.
  for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 37 + 11) & 0xff);
  ProgramState st;
  readConfigText(st, junk);
  // Which numbers the junk yields does not matter; only the limits kept for any input are checked.
  EXPECT_GE(st.ptsPerArcSet, 1);
  EXPECT_LE(st.ptsPerArcSet, 100);
  EXPECT_NE(st.lightSpeed, 0);
}

TEST(ConfigFile, MissingFileKeepsStartValues) {
  ProgramState st;
  // The folder is missing too, and the call must simply return with the state unchanged.
  readConfigFile(st, "/nonexistent/dir/vtr.cfg");
  EXPECT_EQ(st.lightSpeed, 299.792);
  EXPECT_EQ(st.ptsPerArcSet, 20);
  EXPECT_EQ(st.langCode, "");
}

}  // namespace
}  // namespace vtr
