// "W": the printer prompts and their keys, the job that reaches each kind
// of destination (numbered job file with its page picture, command, path),
// and a printer that fails.
#include "io/hardcopy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../editing/editing_fixture.h"
#include "../platform/process_gone.h"
#include "chart/chart_frame.h"
#include "io/printer_output.h"
#include "io/text_box.h"
#include "io_test_files.h"
#include "state/config_file.h"

namespace vtr::test {
namespace {

namespace fs = std::filesystem;

// The two prompt rows "row 22|row 23", trailing blanks left off.
std::string promptRows(const Framebuffer& fb) {
  std::string rows;
  for (int r = 22; r <= 23; ++r) {
    std::string row;
    for (int c = 60; c <= 80; ++c) row += static_cast<char>(fb.cellChar(r, c));
    row.erase(row.find_last_not_of(' ') + 1);
    rows += r == 22 ? row + "|" : row;
  }
  return rows;
}

// The rows of the text box (io/text_box.h) over the chart, title first,
// trailing blanks left off, up to the first row without text; "" when no
// box is up.
std::vector<std::string> boxRows(const Framebuffer& fb) {
  std::vector<std::string> rows;
  for (int r = 3; r <= 23; ++r) {
    std::string row;
    for (int c = 4; c < 4 + kTextBoxColumns; ++c) row += static_cast<char>(fb.cellChar(r, c));
    row.erase(row.find_last_not_of(' ') + 1);
    if (row.empty()) break;
    rows.push_back(row);
  }
  return rows;
}

// Cells of the box's text rows with the mark background.
int markedCells(const Framebuffer& fb) {
  int n = 0;
  for (int r = 4; r <= 23; ++r)
    for (int c = 4; c < 4 + kTextBoxColumns; ++c)
      n += fb.screenPixel((c - 1) * kCellWidth, (r - 1) * kCellHeight) == kTextBoxMarkColour;
  return n;
}

// Records the prompt rows (and the box) shown during each pause.
class PausePlatform : public HeadlessPlatform {
 public:
  void pauseSeconds(int s) override {
    paused.push_back(promptRows(display()));
    boxes.push_back(boxRows(display()));
    HeadlessPlatform::pauseSeconds(s);
  }
  void pauseUntilInput(int s) override {
    paused.push_back(promptRows(display()));
    HeadlessPlatform::pauseUntilInput(s);
  }
  std::vector<std::string> paused;
  std::vector<std::vector<std::string>> boxes;
};

class HardcopyTest : public EditingFixture<PausePlatform> {
 protected:
  void SetUp() override {
    EditingFixture<PausePlatform>::SetUp();
    // A screen worth printing: the frame, a trace, the list and the start
    // impedance in the status rectangle.
    fb().resetViewport();
    drawChartFrame(fb());
    fb().line(20, 300, 450, 40, 12);
    fb().printText(13, 60, "C", 15);
    fb().printText(22, 60, "  R= +2.5000E+01", 15);
    fb().printText(23, 60, "  X= -3.0000E+01", 15);
    setChartViewport(fb());
    st.elemCount = 1;
    st.elemData[1] = {kKindC, 47, kConnSeries, 0, 0, 0};
    dir = freshTestDir("vtr_hardcopy_");
    st.dataPath = dir.string() + "/";
    io.onSnapshot = [this](const std::string&, const std::string&) { prompts.push_back(promptRows(fb())); };
  }

  std::vector<std::uint8_t> screen() const {
    std::vector<std::uint8_t> px;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        px.push_back(static_cast<std::uint8_t>(io.display().screenPixel(x, y)));
    return px;
  }
  std::vector<std::string> files() const { return fileNames(dir); }
  // Presses "W" with the keys that answer its prompts; the bytes of the job.
  // The prompt rows are taken while each key is awaited.
  std::string print(const char* keys) {
    const std::size_t before = io.printerBytes().size();
    prompts.clear();
    io.paused.clear();
    io.boxes.clear();
    for (const char* k = keys; *k; ++k) {
      io.queueSnapshot("prompt", "");
      io.queueKey(std::string(1, *k));
    }
    hardcopy(st, io);
    return io.printerBytes().substr(before);
  }

  fs::path dir;
  std::vector<std::string> prompts;
};

enum class Printed { Nothing, Epson, LaserSmall, LaserBig };

TEST_F(HardcopyTest, PrinterKeysChooseTheStreamOfTheScreenAsItWasBeforeW) {
  const struct {
    const char* keys;
    Printed printed;
  } cases[] = {
      {"E", Printed::Epson},       {"HP", Printed::LaserSmall}, {"HG", Printed::LaserBig},
      {"Hg", Printed::LaserSmall}, {"e", Printed::Nothing},     {"h", Printed::Nothing},
      {"G", Printed::Nothing},
  };
  const std::vector<std::uint8_t> before = screen();
  const auto statusBefore = promptPixels();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    // What the printer must receive: the listing and the screen before "W".
    Framebuffer copy = fb();
    std::string expected;
    if (c.printed == Printed::Epson) expected = schematicListing(st) + epsonPicture(copy);
    if (c.printed == Printed::LaserSmall || c.printed == Printed::LaserBig)
      expected = schematicListing(st) + laserPicture(copy, c.printed == Printed::LaserBig);
    const int jobs = io.printerJobs();
    const std::string job = print(c.keys);
    EXPECT_EQ(job, expected);
    EXPECT_EQ(io.printerJobs() - jobs, c.printed == Printed::Nothing ? 0 : 1);
    EXPECT_EQ(st.hcBig, c.printed == Printed::LaserBig ? 1 : 0);
    // The size is asked only after "H".
    std::vector<std::string> asked{"E)pson / H)p laser|     ->"};
    if (c.keys[0] == 'H') asked.push_back("G) big or P) small|     ->");
    EXPECT_EQ(prompts, asked);
    // The screen (the status rectangle, the frame edge under the laser's
    // progress marks) and the chart viewport are back.
    EXPECT_EQ(screen(), before);
    EXPECT_EQ(promptPixels(), statusBefore);
    EXPECT_EQ(fb().viewportX0(), 1);
    EXPECT_EQ(fb().viewportY0(), 1);
  }
  EXPECT_EQ(io.beeps(), 0);
}

// An extended key (NUL and its scan code) is echoed after the arrow with
// both its characters and prints nothing, even where its scan code is the
// letter of a printer ("H" is the code of the up arrow).
TEST_F(HardcopyTest, AnExtendedKeyIsEchoedWholeAndPrintsNothing) {
  const std::vector<std::uint8_t> before = screen();
  for (const std::string& key : {std::string("\0H", 2), std::string("\0E", 2), std::string("\0G", 2)}) {
    SCOPED_TRACE(static_cast<int>(key[1]));
    io.paused.clear();
    const int jobs = io.printerJobs();
    const std::size_t bytes = io.printerBytes().size();
    io.queueKey(key);
    hardcopy(st, io);
    ASSERT_EQ(io.paused.size(), 1u);
    EXPECT_EQ(io.paused[0], "E)pson / H)p laser|     ->" + key);
    EXPECT_EQ(io.printerJobs(), jobs);
    EXPECT_EQ(io.printerBytes().size(), bytes);
    EXPECT_EQ(screen(), before);
  }
}

TEST_F(HardcopyTest, EveryDestinationGetsTheJobAndANumberedJobItsPagePicture) {
  io.deliverPrinterJobs(true);
  st.printerCommandTrusted = 1;
  // Without a destination: numbered files, each with its page picture.
  const std::string epson = print("E");
  const std::string laser = print("HG");
  EXPECT_EQ(files(), (std::vector<std::string>{"print-0001.pdf", "print-0001.prn", "print-0002.pdf",
                                               "print-0002.prn"}));
  EXPECT_EQ(slurp(dir / "print-0001.prn"), epson);
  EXPECT_EQ(slurp(dir / "print-0002.prn"), laser);
  for (const char* pdf : {"print-0001.pdf", "print-0002.pdf"}) {
    const std::string bytes = slurp(dir / pdf);
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-") << pdf;
    EXPECT_NE(bytes.find("/MediaBox [ 0 0 612 792 ]"), std::string::npos) << pdf;  // US Letter
  }

  // A command and a path receive the same bytes; no page picture for them.
  fs::create_directories(dir / "out");
  st.printerDestination = "|cat > '" + (dir / "out" / "piped.prn").string() + "'";
  EXPECT_EQ(print("E"), epson);
  st.printerDestination = (dir / "out" / "lp0").string();
  EXPECT_EQ(print("E"), epson);
  EXPECT_EQ(print("HG"), laser);
  EXPECT_EQ(slurp(dir / "out" / "piped.prn"), epson);
  EXPECT_EQ(slurp(dir / "out" / "lp0"), epson + laser);  // appended
  EXPECT_EQ(files().size(), 5u);                         // the four and out/
  EXPECT_EQ(io.beeps(), 0);
}

TEST_F(HardcopyTest, APrinterThatFailsIsReportedLikeAFailedSave) {
  io.deliverPrinterJobs(true);
  st.printerCommandTrusted = 1;
  const auto statusBefore = promptPixels();
  const std::vector<std::uint8_t> before = screen();
  const struct {
    std::string destination;
    const char* lang;
    const char* text;
  } cases[] = {
      {"|exit 1", "E", " Printing failed|"},
      {"|echo why it failed >&2; exit 2", "E", " Printing failed|"},
      {"|/no/such/printer-command", "I", " Stampa fallita|"},
      {(dir / "no" / "lp0").string(), "E", " Printing failed|"},
  };
  int beeps = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.destination);
    st.printerDestination = c.destination;
    st.langCode = c.lang;
    const double clock = io.clockSeconds();
    print("E");
    EXPECT_EQ(io.beeps(), ++beeps);
    ASSERT_FALSE(io.paused.empty());
    EXPECT_EQ(io.paused.back(), c.text);  // over a cleared prompt
    // The reason and what the command said last, in a box meanwhile.
    ASSERT_GE(io.boxes.back().size(), 2u);
    EXPECT_EQ(io.boxes.back()[0] + "|", c.text);
    if (c.destination.find("why") != std::string::npos) {
      EXPECT_EQ(io.boxes.back(),
                (std::vector<std::string>{" Printing failed", "printer command failed with status 2",
                                          "why it failed"}));
    }
    EXPECT_NEAR(io.clockSeconds() - clock, 1 + 3, 0.01);  // and the polls for the key
    EXPECT_EQ(promptPixels(), statusBefore);
    EXPECT_EQ(screen(), before);  // the box has gone
  }
  EXPECT_TRUE(files().empty());
}

// A printer command from a configuration found outside the user's data
// directory is shown and runs only after "Y", and then no more asked for in
// this run. While a command takes its time the prompt area says so and Esc
// cancels the job: nothing is reported and nothing of it is left running.
TEST_F(HardcopyTest, AStrangersCommandAsksFirstAndASlowJobIsCancelledWithEsc) {
  io.deliverPrinterJobs(true);
  const auto statusBefore = promptPixels();
  const fs::path ran = dir / "ran";
  st.printerDestination = "|cat > '" + ran.string() + "'";
  print("EN");
  EXPECT_FALSE(fs::exists(ran));
  EXPECT_EQ(io.printerJobs(), 0);
  ASSERT_EQ(prompts.size(), 2u);
  EXPECT_EQ(prompts[1], "Printer command (Y):|");  // the command itself is in the box
  print("EY");
  EXPECT_TRUE(fs::exists(ran));
  print("E");
  EXPECT_EQ(prompts.size(), 1u);  // the printer menu alone
  EXPECT_EQ(io.printerJobs(), 2);
  EXPECT_EQ(promptPixels(), statusBefore);

  st.printerDestination = "|sleep 100 & echo $! > '" + (dir / "pids").string() + "'; wait";
  prompts.clear();
  io.queueKey("E");
  io.queueIdle(3);
  io.queueSnapshot("printing", "");
  io.queueKey("\x1b");
  hardcopy(st, io);
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0], "     Printing|");
  expectNothingLeft(dir / "pids", "cancelled job");
  EXPECT_EQ(io.beeps(), 0);
  EXPECT_EQ(promptPixels(), statusBefore);
  EXPECT_EQ(io.display().cellChar(24, 60), ' ');
}

// A destination from a stranger's vtr.cfg, a command whose harmful tail
// lies far beyond what a prompt row holds or a file path, is shown whole at
// the question, every character on a marked cell: N runs nothing and leaves
// the file as it was, Y runs exactly what was shown. One that cannot be
// shown whole is refused.
TEST_F(HardcopyTest, AStrangersDestinationIsShownWholeAndUsedOnlyAfterY) {
  io.deliverPrinterJobs(true);
  const fs::path out = dir / "out.prn", pwned = dir / "PWNED", notes = dir / "notes.txt";
  const std::string command =
      "|cat > '" + out.string() + "' && : " + std::string(70, 'x') + "; touch '" + pwned.string() + "'";
  ASSERT_GT(command.find("; touch"), 80u);
  const struct {
    std::string destination;
    const char* lang;
    std::string question;  // the prompt rows at the question, or the refusal
    const char* title;
  } cases[] = {
      {command, "E", "Printer command (Y):|", "Printer command of the vtr.cfg in this folder:"},
      {notes.string(), "I", "File di stampa (Y):|", "File di stampa del vtr.cfg di questa cartella:"},
      {"|lp" + std::string(kTextBoxColumns * kTextBoxRows, ' ') + "x", "E", "Dest. too long|", nullptr},
      {"|lp\t-d office", "I", "Dest. con car. ctrl|", nullptr},
  };
  const std::vector<std::uint8_t> before = screen();
  const auto statusBefore = promptPixels();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.destination);
    readConfigText(st, "299.792, 20, \"\", \"" + std::string(c.lang) + "\", 32, 32, 1, 2, 4, 56, \"" +
                           c.destination + "\"");
    ASSERT_EQ(st.printerDestination, c.destination);
    std::ofstream(notes, std::ios::binary) << "my notes\n";
    std::vector<std::vector<std::string>> shown;
    std::vector<int> marked;
    io.onSnapshot = [&](const std::string&, const std::string&) {
      prompts.push_back(promptRows(fb()));
      shown.push_back(boxRows(fb()));
      marked.push_back(markedCells(fb()));
    };
    const std::string text = c.destination[0] == '|' ? c.destination.substr(1) : c.destination;
    std::vector<std::string> whole{c.title ? c.title : ""};
    for (std::size_t at = 0; at < text.size(); at += kTextBoxColumns)
      whole.push_back(text.substr(at, kTextBoxColumns));
    // A refused destination asks nothing, so no answer is typed.
    const std::vector<const char*> answers =
        c.title ? std::vector<const char*>{"EN", "EY"} : std::vector<const char*>{"E"};
    for (const char* answer : answers) {
      SCOPED_TRACE(answer);
      const int jobs = io.printerJobs();
      const std::string job = print(answer);
      if (!c.title) {
        // Refused before any question: the message, nothing run.
        EXPECT_EQ(io.paused.back(), c.question);
        EXPECT_TRUE(shown.size() < 2 || shown[1].empty());
        EXPECT_EQ(io.printerJobs(), jobs);
      } else {
        ASSERT_EQ(prompts.size(), 2u);
        EXPECT_EQ(prompts[1], c.question);
        EXPECT_EQ(shown[1], whole);
        EXPECT_EQ(marked[1], static_cast<int>(text.size()));
        EXPECT_EQ(io.printerJobs() - jobs, answer[1] == 'Y' ? 1 : 0);
      }
      const bool ran = c.title && answer[1] == 'Y';
      EXPECT_EQ(fs::exists(pwned), ran && c.destination == command);
      EXPECT_EQ(fs::exists(out), ran && c.destination == command);
      if (fs::exists(out)) {
        EXPECT_EQ(slurp(out), job);
      }
      EXPECT_EQ(slurp(notes), ran && c.destination == notes.string() ? "my notes\n" + job : "my notes\n");
      EXPECT_EQ(screen(), before);
      EXPECT_EQ(promptPixels(), statusBefore);
    }
    st.printerCommandConfirmed = 0;
    fs::remove(out);
    fs::remove(pwned);
  }
}

}  // namespace
}  // namespace vtr::test
