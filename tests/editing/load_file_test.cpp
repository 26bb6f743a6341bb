// Load file reader and the interpolation of the load at f0.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "../core/fifo_guard.h"
#include "../core/scratch_dir.h"
#include "editing/load_file.h"

namespace vtr {
namespace {

// A table whose every entry holds a marker value, so that untouched entries
// can be told from entries the reader wrote.
LoadTable markedTable() {
  LoadTable t{};
  for (auto& row : t) row = {-7, -7, -7};
  return t;
}

double readInto(const std::string& text, LoadTable& table, double rowsBefore = -1,
                LoadFileRead expected = LoadFileRead::Read) {
  double rows = rowsBefore;
  EXPECT_EQ(readLoadTable(text, table, rows), expected) << text.substr(0, 60);
  return rows;
}

TEST(LoadFileRead, RowsAndSeparators) {
  // Commas, blanks, tabs and both kinds of line end separate items.
  LoadTable t = markedTable();
  const double n = readInto("3\r\n10, 50, -5\n20 60\t-10\r\n30,70,  -20\n", t);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(t[1][0], 10);
  EXPECT_EQ(t[1][1], 50);
  EXPECT_EQ(t[1][2], -5);
  EXPECT_EQ(t[2][0], 20);
  EXPECT_EQ(t[2][1], 60);
  EXPECT_EQ(t[2][2], -10);
  EXPECT_EQ(t[3][0], 30);
  EXPECT_EQ(t[3][1], 70);
  EXPECT_EQ(t[3][2], -20);
  EXPECT_EQ(t[4][0], -7);  // beyond n: untouched
  EXPECT_EQ(t[0][0], -7);  // row 0 is not used
}

TEST(LoadFileRead, EmptyItemBetweenCommasIsZero) {
  LoadTable t = markedTable();
  readInto("1\n10,,5\n", t);
  EXPECT_EQ(t[1][0], 10);
  EXPECT_EQ(t[1][1], 0);
  EXPECT_EQ(t[1][2], 5);
}

TEST(LoadFileRead, CountAbove200ReadsOnly200Rows) {
  std::string text = "500\n";
  for (int i = 1; i <= 250; ++i) {
    text += std::to_string(i) + " " + std::to_string(1000 + i) + " " + std::to_string(-i) + "\n";
  }
  LoadTable t = markedTable();
  EXPECT_EQ(readInto(text, t), 200);
  EXPECT_EQ(t[200][0], 200);
  EXPECT_EQ(t[200][1], 1200);
  EXPECT_EQ(t[200][2], -200);
  // An absurd count is capped the same way.
  LoadTable t2 = markedTable();
  EXPECT_EQ(readInto("1E300" + text.substr(3), t2), 200);
  EXPECT_EQ(t2[1][1], 1001);
}

TEST(LoadFileRead, CountIsRounded) {
  struct Case {
    const char* count;
    double rows;
  } cases[] = {{"2.5", 2}, {"3.5", 4}, {"1.4", 1}};
  for (const auto& c : cases) {
    LoadTable t = markedTable();
    const std::string text = std::string(c.count) + " 10 1 2 20 3 4 30 5 6 40 7 8";
    EXPECT_EQ(readInto(text, t), c.rows) << c.count;
    const int n = static_cast<int>(c.rows);
    EXPECT_EQ(t[static_cast<std::size_t>(n)][0], 10.0 * n) << c.count;
    EXPECT_EQ(t[static_cast<std::size_t>(n + 1)][0], -7) << c.count;
  }
}

// A text that gives no row, or fewer rows than its count asks for, is no
// load table: the count and every entry stay as they were (a table left
// over from an earlier file is not mixed in).
TEST(LoadFileRead, NoRowsOrMissingRowsChangeNothing) {
  struct Case {
    std::string text;
    LoadFileRead read;
  } cases[] = {
      {"  \r\n", LoadFileRead::NoRows},
      {"-3 10 1 2", LoadFileRead::NoRows},
      {"-0.4 10 1 2", LoadFileRead::NoRows},
      {"abc 10 1 2", LoadFileRead::NoRows},
      {std::string(4096, '\0'), LoadFileRead::NoRows},
      {"3  10 1 2  20 3 4  30", LoadFileRead::RowsMissing},   // row 3 has its frequency only
      {"99999999 10 1 2 20 3 4", LoadFileRead::RowsMissing},  // 200 rows asked for, 2 there
  };
  for (const auto& c : cases) {
    LoadTable t = markedTable();
    EXPECT_EQ(readInto(c.text, t, 12, c.read), 12) << c.text.substr(0, 30);
    EXPECT_EQ(t, markedTable()) << c.text.substr(0, 30);
  }
}

TEST(LoadFileRead, NonNumericItemsAndEndMark) {
  // Items that are not numbers read by the file rule (no digit: 0); the DOS
  // end-of-file mark ends the data.
  LoadTable t = markedTable();
  EXPECT_EQ(readInto("2 NaN x 1D1 20 5 6\x1a 99", t), 2);
  EXPECT_EQ(t[1][0], 0);
  EXPECT_EQ(t[1][1], 0);
  EXPECT_EQ(t[1][2], 10);
  EXPECT_EQ(t[2][2], 6);
  EXPECT_EQ(t[3][0], -7);
}

// The tools' strict read: every item all one finite number, else the first
// that is not, with its line; the table unchanged. The program's own read
// of the same text passes over the item (the entry keeps its value).
TEST(LoadFileRead, StrictReadRefusesAnItemThatIsNoFiniteNumber) {
  struct Case {
    std::string text;
    int line;
    std::string item;
    LoadFileRead lenient;
  } cases[] = {
      {"1\n100 30 junk\n", 2, "junk", LoadFileRead::Read},
      {"1\n100 30 nan\n", 2, "nan", LoadFileRead::Read},
      {"1\n100 inf 3\n", 2, "inf", LoadFileRead::Read},
      {"1\n100 30 1e309\n", 2, "1e309", LoadFileRead::Read},
      {"1\n100 30 1e-400\n", 2, "1e-400", LoadFileRead::Read},  // out of the double range too
      {"1\n0x5A 30 1\n", 2, "0x5A", LoadFileRead::Read},
      {"1\n100 30 3x\n", 2, "3x", LoadFileRead::Read},
      {"1\n100,,3\n", 2, "", LoadFileRead::Read},
      {"2\r\n10 1 2\r\n\r\n20 1E 2\r\n", 4, "1E", LoadFileRead::Read},
      {"x 10 1 2", 1, "x", LoadFileRead::NoRows},
      {"1\n\x01\x7f 1 2", 2, "\\x01\\x7f", LoadFileRead::Read},
      {"1\n" + std::string(300, '5') + " 1 2", 2, std::string(20, '5') + "...", LoadFileRead::Read},
  };
  for (const Case& c : cases) {
    LoadTable t = markedTable();
    double rows = 12;
    LoadFileItem bad;
    EXPECT_EQ(readLoadTable(c.text, t, rows, &bad), LoadFileRead::NotNumber) << c.text;
    EXPECT_EQ(bad.line, c.line) << c.text;
    EXPECT_EQ(bad.text, c.item) << c.text;
    EXPECT_EQ(rows, 12) << c.text;
    EXPECT_EQ(t, markedTable()) << c.text;
    LoadTable lenient = markedTable();
    readInto(c.text, lenient, 12, c.lenient);
  }
  // Every form of a finite number the program reads is taken.
  LoadTable t = markedTable();
  double rows = 0;
  LoadFileItem bad;
  EXPECT_EQ(readLoadTable("2\n10 +50 -1D1\n20, 1E+2, 0\n", t, rows, &bad), LoadFileRead::Read);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(t[1][2], -10);
  EXPECT_EQ(t[2][1], 100);
  EXPECT_EQ(t[2][2], 0);
}

TEST(LoadFileRead, EndlessItemDoesNotExhaustMemory) {
  LoadTable t = markedTable();
  std::string text = "1 " + std::string(1 << 20, '5') + " 2 3";
  EXPECT_EQ(readInto(text, t), 1);
  EXPECT_TRUE(std::isfinite(t[1][0]));
  EXPECT_EQ(t[1][1], 2);
}

TEST(LoadFileRead, FileOpenAndMissingFile) {
  const test::ScratchDir scratch("load_file");
  const auto& dir = scratch.path();
  const auto path = (dir / "12.inp").string();
  { std::ofstream(path) << "1\n10 50 0\n"; }
  LoadTable t = markedTable();
  double rows = 0;
  EXPECT_EQ(readLoadFile(path, t, rows), LoadFileRead::Read);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(t[1][1], 50);
  LoadTable t2 = markedTable();
  double rows2 = 5;
  EXPECT_EQ(readLoadFile((dir / "13.inp").string(), t2, rows2), LoadFileRead::NotOpened);
  // Past the limit is no load file, not one cut there.
  { std::ofstream(dir / "14.inp") << "1\n10 50 0\n" << std::string(kLoadFileLimit, ' '); }
  EXPECT_EQ(readLoadFile((dir / "14.inp").string(), t2, rows2), LoadFileRead::TooLarge);
  EXPECT_EQ(rows2, 5);
  EXPECT_EQ(t2[1][0], -7);
}

// A directory, a FIFO (whose opening would wait for a writer) or a device
// under the name is no load file: neither reader opens it.
TEST(LoadFileRead, NoRegularFileIsNotALoadFile) {
  const test::ScratchDir scratch("load_file_special");
  const auto& dir = scratch.path();
  std::filesystem::create_directories(dir / "14.inp");
  std::filesystem::create_directories(dir / "14.s1p");
  ASSERT_EQ(::mkfifo((dir / "15.inp").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((dir / "15.s1p").c_str(), 0600), 0);
  for (const std::string& base : {(dir / "14").string(), (dir / "15").string()}) {
    SCOPED_TRACE(base);
    test::expectNoWaitOnFifo(base + ".inp", [&] {
      LoadTable t = markedTable();
      double rows = 5;
      EXPECT_EQ(readLoadFile(base + ".inp", t, rows), LoadFileRead::NotOpened);
      EXPECT_EQ(rows, 5);
    });
    test::expectNoWaitOnFifo(base + ".s1p", [&] {
      bool found = true;
      readTouchstoneFile(base + ".s1p", found);
      EXPECT_FALSE(found);
    });
  }
}

TEST(LoadInterpolation, TableOfCases) {
  LoadTable t = markedTable();
  t[1] = {10, 50, -10};
  t[2] = {20, 60, -20};
  t[3] = {30, 80, 40};
  struct Case {
    double f, r, x;
  } cases[] = {
      {25, 70, 10},   // midpoint of rows 2 and 3
      {5, 50, -10},   // below every row: row 1
      {40, 80, 40},   // above every row: row 3, no extrapolation
      {20, 60, -20},  // exact row
      {10, 50, -10},  // exact first row
      {30, 80, 40},   // exact last row
      {12.5, 52.5, -12.5},
  };
  for (const auto& c : cases) {
    double r = 0, x = 0;
    interpolateLoadTable(t, 3, c.f, r, x);
    EXPECT_NEAR(r, c.r, 1e-12) << c.f;
    EXPECT_NEAR(x, c.x, 1e-12) << c.f;
  }
}

TEST(LoadInterpolation, LaterEqualRowWins) {
  LoadTable t = markedTable();
  t[1] = {10, 1, 2};
  t[2] = {10, 3, 4};
  double r = 0, x = 0;
  interpolateLoadTable(t, 2, 10, r, x);
  EXPECT_EQ(r, 3);
  EXPECT_EQ(x, 4);
}

TEST(LoadInterpolation, DegenerateTablesStayFinite) {
  // No rows: row 1 as it stands. Unsorted rows with two equal frequencies
  // around f0: no interpolation factor can be formed; the lower row is used.
  LoadTable t = markedTable();
  double r = 0, x = 0;
  interpolateLoadTable(t, 0, 15, r, x);
  EXPECT_EQ(r, -7);
  t[1] = {20, 1, 2};
  t[2] = {10, 3, 4};
  t[3] = {10, 5, 6};
  interpolateLoadTable(t, 3, 15, r, x);
  EXPECT_EQ(r, 3);
  EXPECT_EQ(x, 4);
  // A row count that is not a whole usable number reads as no rows.
  interpolateLoadTable(t, std::nan(""), 15, r, x);
  EXPECT_EQ(r, 1);
}

}  // namespace
}  // namespace vtr
