// The printer job: the element listing, the Epson and PCL picture streams
// byte for byte, and the decoder that turns both streams back into the
// screen at the printer's scale.
#include "io/printer_output.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "io/print_decoder.h"
#include "printer_screens.h"

namespace vtr::test {
namespace {

constexpr char kEsc = 27;

std::unique_ptr<ProgramState> network() {
  auto st = std::make_unique<ProgramState>();
  st->f0Mhz = 145;
  st->z0Ohm = 50;
  return st;
}

TEST(SchematicListing, NoElementsGiveTheEmptyLinesAndTheF0Z0Line) {
  auto st = network();
  EXPECT_EQ(schematicListing(*st),
            "\r\n"
            "elem    conn.     val         Zt/x        a          v\r\n"
            "\r\n"
            "\r\n"
            " fo= 145  MHz    Zo= 50  ohm\r\n");
}

TEST(SchematicListing, EachKindPrintsItsColumnsWithTheNudge) {
  auto st = network();
  st->f0Mhz = 14.2;
  st->elemCount = 4;
  st->elemData[1] = {kKindL, 0.1, kConnParallel, 0, 0, 0};
  st->elemAux[1] = {5, 6, 7};  // left-over values: not printed for "L"
  st->elemData[2] = {kKindZ, 999.99, kConnSeries, 0, 0, 0};
  st->elemAux[2] = {-47, 0, 0};
  st->elemData[3] = {kKindT, 1.25, 51, 0, 0, 0};
  st->elemAux[3] = {75, 0.66, 0.0125};
  st->elemData[4] = {kKindM, 2, kConnBlank, 0, 0, 0};
  EXPECT_EQ(schematicListing(*st),
            "\r\n"
            "elem    conn.     val         Zt/x        a          v\r\n"
            "\r\n"
            " L       P     +1.000E-01 \r\n"
            " Z       S     +1.000E+03 -4.700E+01 \r\n"
            " T       3     +1.250E+00 +7.500E+01 +1.250E-02 +6.600E-01 \r\n"
            " M             +2.000E+00 \r\n"
            "\r\n"
            " fo= 14.2  MHz    Zo= 50  ohm\r\n");
  // The nudge only changes what is printed.
  EXPECT_EQ(st->elemData[2][1], 999.99);
}

TEST(EpsonPicture, BandsOfThreeTimesEachColumnByteBetweenTheSettings) {
  const Framebuffer fb = frameOnly();
  const std::string s = epsonPicture(fb);
  ASSERT_EQ(s.size(), 5u + 3 + 44 * (4 + 1920 + 2) + 9);
  EXPECT_EQ(s.substr(0, 8), std::string({kEsc, 'w', 1, '\r', '\n', kEsc, '3', 24}));
  EXPECT_EQ(s.substr(s.size() - 9), std::string({'\f', kEsc, 'w', 1, '\r', '\n', kEsc, '3', 36}));
  for (int band = 0; band < 44; ++band) {
    const std::string b = s.substr(8 + static_cast<std::size_t>(band) * 1926, 1926);
    ASSERT_EQ(b.substr(0, 4), std::string({kEsc, 'Z', static_cast<char>(128), 7})) << band;
    ASSERT_EQ(b.substr(1924), "\n\r") << band;
    for (int x = 0; x < 640; ++x) {
      const char v = b[4 + 3 * static_cast<std::size_t>(x)];
      EXPECT_EQ(b[5 + 3 * static_cast<std::size_t>(x)], v);
      EXPECT_EQ(b[6 + 3 * static_cast<std::size_t>(x)], v);
    }
  }
  // The frame as black lines: the top band's first row across the chart,
  // the left and right edges in every band, nothing right of the frame.
  auto column = [&](int band, int x) {
    return static_cast<unsigned char>(
        s[8 + static_cast<std::size_t>(band) * 1926 + 4 + 3 * static_cast<std::size_t>(x)]);
  };
  EXPECT_EQ(column(0, 100), 128);  // row 0 = most significant bit
  EXPECT_EQ(column(0, 0), 255);
  EXPECT_EQ(column(20, 471), 255);
  EXPECT_EQ(column(20, 472), 0);
  EXPECT_EQ(column(43, 100), 4);  // row 349 is the sixth row of the band at 344
}

TEST(EpsonPicture, LastBandLeavesRows350And351Empty) {
  Framebuffer fb;
  fb.setMode();
  fb.resetViewport();
  for (int y = 0; y < 350; ++y) fb.line(0, y, 639, y, 15);
  const std::string s = epsonPicture(fb);
  for (int x = 0; x < 640; ++x) {
    ASSERT_EQ(static_cast<unsigned char>(s[8 + 42 * 1926 + 4 + 3 * static_cast<std::size_t>(x)]), 255);
    ASSERT_EQ(static_cast<unsigned char>(s[8 + 43 * 1926 + 4 + 3 * static_cast<std::size_t>(x)]), 252);
  }
}

TEST(LaserPicture, RowsRepeatTwoThreeOrFourTimes) {
  const struct { int y, repeats; } cases[] = {{0, 4}, {1, 2}, {2, 3}, {7, 3}, {14, 4}, {21, 3}, {349, 2}};
  for (const auto& c : cases) EXPECT_EQ(laserRowRepeats(c.y), c.repeats) << c.y;
  int total = 0;
  for (int y = 0; y < 350; ++y) total += laserRowRepeats(y);
  EXPECT_EQ(total, 925);
}

// The raster rows of a PCL stream, in order.
std::vector<std::string> rasterRows(const std::string& s, int bytesPerRow) {
  const std::string cmd = std::string(1, kEsc) + "*b" + std::to_string(bytesPerRow) + "W";
  std::vector<std::string> rows;
  for (std::size_t p = s.find(cmd); p != std::string::npos;
       p = s.find(cmd, p + cmd.size() + static_cast<std::size_t>(bytesPerRow))) {
    rows.push_back(s.substr(p + cmd.size(), static_cast<std::size_t>(bytesPerRow)));
  }
  return rows;
}

TEST(LaserPicture, SmallStreamCoversTheWholeWidthAt300Dpi) {
  Framebuffer fb = frameOnly();
  fb.printText(1, 80, "X", 15);  // the last text column
  const std::string s = laserPicture(fb, false);
  const std::string head = std::string(1, kEsc) + "*t300R" + kEsc + "&a1C" + kEsc + "&k1H" + kEsc + "*r1A";
  EXPECT_EQ(s.substr(0, head.size()), head);
  const std::string tail = std::string(1, kEsc) + "*rB" + kEsc + "E";
  EXPECT_EQ(s.substr(s.size() - tail.size()), tail);
  const auto rows = rasterRows(s, 160);
  ASSERT_EQ(rows.size(), 925u);
  EXPECT_EQ(s.size(), head.size() + 925 * (7 + 160) + tail.size());
  // Row 0 four times, then row 1 twice: the top frame line, then only its edges.
  for (int r = 0; r < 4; ++r)
    EXPECT_EQ(static_cast<unsigned char>(rows[static_cast<std::size_t>(r)][50]), 255);
  EXPECT_EQ(static_cast<unsigned char>(rows[4][50]), 0);
  EXPECT_EQ(static_cast<unsigned char>(rows[4][0]), 0xC0);    // pixel 0: the two top bits
  EXPECT_EQ(static_cast<unsigned char>(rows[4][117]), 0x03);  // pixel 471: the two low bits
  // The "X" in column 80 (pixels 632..639) reaches into the last byte.
  bool lastByteInked = false;
  for (int r = 0; r < 40; ++r) lastByteInked |= rows[static_cast<std::size_t>(r)][159] != 0;
  EXPECT_TRUE(lastByteInked);
}

TEST(LaserPicture, BigStreamHoldsColumn471WithItsProgressMarkAndRestoresTheFrame) {
  Framebuffer fb;
  fb.setMode();  // no frame: column 471 holds only the progress marks
  const std::string s = laserPicture(fb, true);
  EXPECT_EQ(s.substr(0, 14), std::string(1, kEsc) + "*t300R" + kEsc + "*t150R");
  const auto rows = rasterRows(s, 118);
  ASSERT_EQ(rows.size(), 925u);
  for (const auto& row : rows) ASSERT_EQ(static_cast<unsigned char>(row[117]), 0x03);
  for (int y = 0; y < 350; ++y) ASSERT_EQ(fb.screenPixel(471, y), 14) << y;  // edge drawn back
  EXPECT_EQ(fb.viewportX0(), 0);
}

TEST(PrintDecoder, BothStreamsGiveTheScreenBackAtThePrintersScale) {
  const auto st = network();
  const Framebuffer screen = busyScreen();
  auto dot = [&](int x, int y) { return screen.screenPixel(x, y) != 0; };

  PrintedPage page;
  std::string error;
  ASSERT_TRUE(decodePrinterJob(schematicListing(*st) + epsonPicture(screen), page, error)) << error;
  EXPECT_EQ(page.language, PrinterLanguage::EscP);
  EXPECT_EQ(page.dpiX, 240);
  EXPECT_EQ(page.dpiY, 72);
  ASSERT_EQ(page.width, 1920);
  ASSERT_EQ(page.height, 352);
  int mismatches = 0;
  for (int y = 0; y < 352; ++y)
    for (int x = 0; x < 1920; ++x) mismatches += page.dot(x, y) != (y < 350 && dot(x / 3, y));
  EXPECT_EQ(mismatches, 0);
  ASSERT_EQ(page.lines.size(), 2u);
  EXPECT_EQ(page.lines[0].text, kListingHeader);
  EXPECT_EQ(page.lines[1].text, " fo= 145  MHz    Zo= 50  ohm");
  EXPECT_NEAR(page.lines[1].topInches, 4.0 / 6, 1e-9);
  EXPECT_NEAR(page.topInches, 6.0 / 6, 1e-9);  // after the listing and ESC w 1 CR LF

  for (bool big : {false, true}) {
    Framebuffer fb = screen;
    const std::string job = schematicListing(*st) + laserPicture(fb, big);
    PrintedPage p;
    ASSERT_TRUE(decodePrinterJob(job, p, error)) << error;
    EXPECT_EQ(p.language, PrinterLanguage::Pcl);
    EXPECT_EQ(p.dpiX, big ? 150 : 300);
    ASSERT_EQ(p.width, big ? 944 : 1280);
    ASSERT_EQ(p.height, 925);
    // The screen as printed: the progress mark stands in column 471 of
    // every row by the time the row is read.
    Framebuffer marked = screen;
    marked.resetViewport();
    marked.line(471, 0, 471, 349, 12);
    int bad = 0, row = 0;
    for (int y = 0; y < 350; ++y) {
      for (int r = 0; r < laserRowRepeats(y); ++r, ++row) {
        for (int x = 0; x < p.width; ++x) bad += p.dot(x, row) != (marked.screenPixel(x / 2, y) != 0);
      }
    }
    EXPECT_EQ(bad, 0) << big;
  }
}

TEST(PrintDecoder, RefusesWhatThePrinterCodeDoesNotHold) {
  const std::string bad[] = {
      std::string(1, kEsc),                                    // cut escape
      std::string({kEsc, 'Z', 10, 0, 1, 2}),                   // graphics cut short
      std::string({kEsc, '@'}),                                // an ESC/P command not sent
      std::string(1, kEsc) + "*b160W" + std::string(10, 'x'),  // raster row cut short
      std::string(1, kEsc) + "*t77R",                          // no such resolution
      std::string(1, kEsc) + "&l0O",                           // a PCL command not sent
      std::string(1, kEsc) + "*r1A" + kEsc + "*b9999999W",     // absurd row length
  };
  for (const std::string& job : bad) {
    PrintedPage page;
    std::string error;
    EXPECT_FALSE(decodePrinterJob(job, page, error)) << job.size();
    EXPECT_FALSE(error.empty());
  }
  // Random bytes never crash the decoder.
  std::mt19937 gen(3);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int run = 0; run < 200; ++run) {
    std::string job = run % 2 ? std::string(1, kEsc) + "*r1A" : std::string();
    for (int i = 0; i < 2000; ++i)
      job += static_cast<char>(run % 3 ? byte(gen) : "\x1b*b3W0123456789rAB"[byte(gen) % 18]);
    PrintedPage page;
    std::string error;
    decodePrinterJob(job, page, error);
    EXPECT_EQ(page.dots.size(), static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height));
  }
}

}  // namespace
}  // namespace vtr::test
