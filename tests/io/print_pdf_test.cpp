// The page picture of a printer job, read back by poppler's tools: one US
// Letter page, the listing as text, and the picture as one image of the
// printer's dots at the printer's resolution, where the printer puts it.
// A numbered job file and its page picture appear only whole, whenever the
// program is killed.
#include "io/print_pdf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <sstream>

#include "../platform/kill_loop.h"
#include "core/atomic_file.h"
#include "io/printer_output.h"
#include "io_test_files.h"
#include "platform/printer_sink.h"
#include "printer_screens.h"
#include "state/program_state.h"

namespace vtr::test {
namespace {

namespace fs = std::filesystem;

// What a command prints; `status` is its exit status.
std::string commandOutput(const std::string& command, int& status) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) {
    status = -1;
    return out;
  }
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  status = ::pclose(p);
  return out;
}

// The words of a text, one blank between them.
std::string words(const std::string& text) {
  std::string out;
  std::istringstream in(text);
  for (std::string w; in >> w;) out += (out.empty() ? "" : " ") + w;
  return out;
}

// A binary PBM (P4, 1 = black) or PGM (P5, 8 bits, below half = black).
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> black;  // one entry per pixel
  bool at(int x, int y) const {
    return black[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(x)] != 0;
  }
};

Image readNetpbm(const fs::path& path) {
  const std::string s = slurp(path);
  std::size_t pos = 0;
  auto token = [&] {
    while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos]))) ++pos;
    const std::size_t start = pos;
    while (pos < s.size() && !std::isspace(static_cast<unsigned char>(s[pos]))) ++pos;
    return s.substr(start, pos - start);
  };
  const std::string kind = token();
  Image img;
  img.width = std::atoi(token().c_str());
  img.height = std::atoi(token().c_str());
  if (kind == "P5" && token() != "255") return {};
  ++pos;  // the one blank before the data
  const auto w = static_cast<std::size_t>(img.width), h = static_cast<std::size_t>(img.height);
  const std::size_t rowBytes = kind == "P4" ? (w + 7) / 8 : w;
  if ((kind != "P4" && kind != "P5") || w == 0 || s.size() < pos + rowBytes * h) return {};
  img.black.resize(w * h);
  for (std::size_t y = 0; y < h; ++y) {
    for (std::size_t x = 0; x < w; ++x) {
      const auto byte = static_cast<unsigned char>(s[pos + y * rowBytes + (kind == "P4" ? x / 8 : x)]);
      img.black[y * w + x] =
          static_cast<unsigned char>(kind == "P4" ? (byte >> (7 - x % 8)) & 1 : byte < 0x80);
    }
  }
  return img;
}

struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  void add(int x, int y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
};

TEST(PrintPdf, PageShowsTheListingAndThePrintersDotsAtTheirSize) {
  auto st = std::make_unique<ProgramState>();
  st->f0Mhz = 145;
  st->z0Ohm = 50;
  st->elemCount = 1;
  st->elemData[1] = {kKindC, 47, kConnSeries, 0, 0, 0};
  const Framebuffer screen = busyScreen();
  const fs::path dir = freshTestDir("vtr_pdf_");
  const struct {
    const char* name;
    int job;  // 0 Epson, 1 PCL small, 2 PCL big
  } cases[] = {{"epson", 0}, {"pcl-small", 1}, {"pcl-big", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Framebuffer fb = screen;
    const std::string job =
        schematicListing(*st) + (c.job == 0 ? epsonPicture(fb) : laserPicture(fb, c.job == 2));
    PrintedPage decoded;
    std::string error;
    ASSERT_TRUE(decodePrinterJob(job, decoded, error)) << error;
    const fs::path pdf = dir / (std::string(c.name) + ".pdf");
    ASSERT_TRUE(writeJobPdf(job, pdf.string(), error)) << error;
    const std::string quoted = "'" + pdf.string() + "'";

    int status = 0;
    const std::string info = commandOutput("pdfinfo " + quoted, status);
    ASSERT_EQ(status, 0) << "pdfinfo (poppler-utils) is needed";
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    EXPECT_NE(info.find("612 x 792 pts (letter)"), std::string::npos) << info;

    // The listing's words in order (the tool spaces them its own way).
    EXPECT_EQ(words(commandOutput("pdftotext -layout " + quoted + " -", status)),
              words(schematicListing(*st)));

    // One image, of the printer's dots at the printer's resolution.
    const std::string list = commandOutput("pdfimages -list " + quoted, status);
    std::istringstream rows(list);
    std::string line, header, rule, extra;
    std::getline(rows, header);
    std::getline(rows, rule);
    std::getline(rows, line);
    EXPECT_FALSE(std::getline(rows, extra)) << list;
    std::istringstream cols(line);
    std::string page, num, type, width, height, color, comp, bpc, enc, interp, object, gen, ppiX, ppiY;
    cols >> page >> num >> type >> width >> height >> color >> comp >> bpc >> enc >> interp >> object >>
        gen >> ppiX >> ppiY;
    EXPECT_EQ(width, std::to_string(decoded.width)) << list;
    EXPECT_EQ(height, std::to_string(decoded.height)) << list;
    EXPECT_EQ(ppiX, std::to_string(static_cast<int>(decoded.dpiX))) << list;
    EXPECT_EQ(ppiY, std::to_string(static_cast<int>(decoded.dpiY))) << list;
    commandOutput("pdfimages " + quoted + " '" + (dir / c.name).string() + "'", status);
    const Image dots = readNetpbm((dir / c.name).string() + "-000.pbm");
    ASSERT_EQ(dots.width, decoded.width);
    ASSERT_EQ(dots.height, decoded.height);
    int wrong = 0, inked = 0;
    Box dotBox;
    for (int y = 0; y < decoded.height; ++y) {
      for (int x = 0; x < decoded.width; ++x) {
        wrong += dots.at(x, y) != decoded.dot(x, y);
        if (decoded.dot(x, y)) {
          ++inked;
          dotBox.add(x, y);
        }
      }
    }
    EXPECT_GT(inked, 10000);
    EXPECT_EQ(wrong, 0);

    // Rendered at the printer's resolution, the ink below the listing
    // stands where the dots go: a quarter-inch margin, then the picture's
    // place on the paper.
    const std::string r = c.job == 0 ? "-rx 240 -ry 72" : c.job == 1 ? "-r 300" : "-r 150";
    commandOutput("pdftoppm -gray " + r + " " + quoted + " '" + (dir / c.name).string() + "'", status);
    const Image rendered = readNetpbm((dir / c.name).string() + "-1.pgm");
    ASSERT_GT(rendered.width, 0);
    const int left = static_cast<int>((0.25 + decoded.leftInches) * decoded.dpiX + 0.5);
    const int top = static_cast<int>((0.25 + decoded.topInches) * decoded.dpiY + 0.5);
    Box inkBox;
    for (int y = top - 2; y < rendered.height; ++y)
      for (int x = 0; x < rendered.width; ++x)
        if (rendered.at(x, y)) inkBox.add(x, y);
    EXPECT_NEAR(inkBox.x0, left + dotBox.x0, 1);
    EXPECT_NEAR(inkBox.x1, left + dotBox.x1, 1);
    EXPECT_NEAR(inkBox.y0, top + dotBox.y0, 1);
    EXPECT_NEAR(inkBox.y1, top + dotBox.y1, 1);
  }
}

// A job file and then its page picture, as "W" writes them, killed at any
// moment: every print-NNNN.prn holds the whole job, every print-NNNN.pdf a
// whole page, and what a kill leaves behind takes no number.
TEST(PrintPdf, AKilledWriterLeavesOnlyWholeJobsAndPages) {
  auto st = std::make_unique<ProgramState>();
  Framebuffer fb = busyScreen();
  const std::string job = schematicListing(*st) + laserPicture(fb, false);
  MadeDirectory made;
  ASSERT_FALSE(made.path.empty());
  const std::string dataPath = made.path.string() + "/";
  const auto jobFile = [&] { writeNumberedJob(dataPath, job); };
  const auto jobAndPage = [&] {
    const PrinterJobResult r = writeNumberedJob(dataPath, job);
    std::string error;
    if (r.ok) writeJobPdf(job, r.numberedFile.substr(0, r.numberedFile.size() - 4) + ".pdf", error);
  };
  // Kills spread over the job file's writing, then over both files'.
  for (const std::function<void()>& write :
       {std::function<void()>(jobFile), std::function<void()>(jobAndPage)}) {
    const auto spread = timeOf(write);
    EXPECT_GT(killWhileWriting(write, spread * 3 / 2, 40, 4), 0);
  }

  const auto numberOf = [](const std::string& name) { return std::stoi(name.substr(6, 4)); };
  std::set<int> taken;
  for (const auto& e : fs::directory_iterator(made.path)) {
    const std::string name = e.path().filename().string();
    if (name.find(".vtr-part-") != std::string::npos) continue;
    ASSERT_EQ(name.size(), 14u) << name;
    taken.insert(numberOf(name));
    const std::string bytes = slurp(e.path());
    if (name.substr(10) == ".prn") {
      EXPECT_EQ(bytes, job) << name;
    } else {
      EXPECT_EQ(name.substr(10), ".pdf");
      EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u) << name;
      EXPECT_EQ(bytes.substr(bytes.size() - 6), "%%EOF\n") << name;
    }
  }
  ASSERT_TRUE(taken.count(1)) << "the first job was written whole";
  // The next job takes the lowest number that neither file holds.
  int next = 1;
  while (taken.count(next)) ++next;
  const PrinterJobResult r = writeNumberedJob(dataPath, job);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(numberOf(fs::path(r.numberedFile).filename().string()), next);
}

}  // namespace
}  // namespace vtr::test
