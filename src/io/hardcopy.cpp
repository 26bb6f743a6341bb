// "W": the printer prompts, then the job (listing and screen picture)
// through the printer sink, and the page picture beside a numbered job file.
#include "io/hardcopy.h"

#include <algorithm>

#include "chart/chart_frame.h"
#include "editing/number_field.h"
#include "io/io_messages.h"
#include "io/print_pdf.h"
#include "io/printer_output.h"
#include "io/text_box.h"
#include "state/screen_layout.h"

namespace vtr {

namespace {

// One single-key prompt: the menu text, the arrow, the key echoed after it
// as it came (both characters of an extended key), one second to see it, or
// until the next key comes.
std::string askKey(ProgramState& st, Platform& io, const std::string& menu) {
  Framebuffer& fb = io.display();
  clearPrompt(st, fb);
  printPromptLine(fb, kPromptTitleRow, menu, fb.textColour());
  printPromptLine(fb, kPromptEntryRow, "     ->", fb.textColour());
  const std::string key = io.waitKey();
  fb.printText(23, 67, key, fb.textColour());
  io.pauseUntilInput(1);
  return key;
}

constexpr char kEsc = 27;

// Whether every character of a destination shows as itself on the screen
// (code page 437 has no visible glyph for control characters, and 0 and 255
// print as blanks).
bool showsWhole(const std::string& text) {
  return std::none_of(text.begin(), text.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 32 || u == 127 || u == 255;
  });
}

// A destination from a configuration outside the user's own data directory
// (a folder received from someone else) is used only after "Y" to a question
// that shows all of it: a command, and a device or file path alike (a new
// numbered job file needs no question). Asked once in a run. One that
// cannot be shown whole is refused.
bool destinationAllowed(ProgramState& st, Platform& io) {
  const std::string& d = st.printerDestination;
  if (d.empty() || st.printerCommandTrusted == 1 || st.printerCommandConfirmed == 1) return true;
  Framebuffer& fb = io.display();
  const bool command = d[0] == '|';
  const std::string shown = command ? d.substr(1) : d;
  const bool italian = st.langCode == "I";
  if (!showsWhole(shown) || textBoxRows({shown}) > kTextBoxRows) {
    clearPrompt(st, fb);
    showIoFailure(st, io, showsWhole(shown) ? IoFailure::PrinterTooLong : IoFailure::PrinterUnclear);
    restorePromptArea(st, fb);
    return false;
  }
  clearPrompt(st, fb);
  if (command) {
    fb.printText(22, 60, italian ? "Comando stampa (Y):" : "Printer command (Y):", fb.textColour());
  } else {
    fb.printText(22, 60, italian ? "File di stampa (Y):" : "Printer file (Y):", fb.textColour());
  }
  bool yes = false;
  {
    const char* title = command ? (italian ? "Comando di stampa del vtr.cfg di questa cartella:"
                                           : "Printer command of the vtr.cfg in this folder:")
                                : (italian ? "File di stampa del vtr.cfg di questa cartella:"
                                           : "Printer file of the vtr.cfg in this folder:");
    const TextBox box(fb, title, {shown}, true);
    yes = io.waitKey() == "Y";
  }
  restorePromptArea(st, fb);
  if (yes) st.printerCommandConfirmed = 1;
  return yes;
}

// Sends the job in one piece; the program stays responsive while a command
// takes it (the prompt area says so, Esc cancels). A job that did not
// arrive is reported in the prompt area; one the user cancelled is not. A
// numbered job file gets its page picture.
void sendJob(ProgramState& st, Platform& io, const std::string& job) {
  if (!destinationAllowed(st, io)) return;
  Framebuffer& fb = io.display();
  PrinterJob sending = io.startPrinterJob(job, PrinterRoute{st.printerDestination, st.dataPath});
  // A command that takes the job at once is not even announced.
  sending.advance(0.05);
  if (!sending.finished()) {
    clearPrompt(st, fb);
    fb.printText(22, 60, st.langCode == "I" ? "  Stampa in corso  " : "     Printing      ", fb.textColour());
    fb.printText(24, 60, st.messages.msgEscQuit, fb.textColour());
    while (!sending.finished()) {
      const std::string key = io.pollKeyWhileRunning();
      if (key.size() == 1 && key[0] == kEsc) {
        sending.cancel();
      } else {
        sending.advance(0.05);
      }
    }
    fb.printText(24, 60, std::string(19, ' '), fb.textColour());
    restorePromptArea(st, fb);
  }
  const PrinterJobResult r = sending.result();
  io.printerJobEnded(r);
  if (r.cancelled) return;
  bool ok = r.ok;
  std::string error = r.error;
  if (ok && !r.numberedFile.empty()) {
    std::string pdfPath = r.numberedFile;
    pdfPath.replace(pdfPath.size() - 4, 4, ".pdf");  // print-NNNN.prn -> print-NNNN.pdf
    ok = writeJobPdf(job, pdfPath, error);
  }
  if (!ok) {
    // The failure stands alone in the prompt area, its reason and what a
    // command said last in a box, then the status rectangle comes back.
    clearPrompt(st, fb);
    std::vector<std::string> details;
    if (!error.empty()) details.push_back(error);
    for (std::size_t at = 0; at < r.output.size();) {
      const std::size_t end = std::min(r.output.find('\n', at), r.output.size());
      details.push_back(r.output.substr(at, end - at));
      at = end + 1;
    }
    showIoFailure(st, io, IoFailure::Print, details);
    restorePromptArea(st, fb);
  }
}

void epsonDump(ProgramState& st, Platform& io) {
  Framebuffer& fb = io.display();
  std::string job = schematicListing(st);
  fb.resetViewport();
  job += epsonPicture(fb);
  setChartViewport(fb);
  sendJob(st, io, job);
}

void laserDump(ProgramState& st, Platform& io) {
  Framebuffer& fb = io.display();
  std::string job = schematicListing(st);
  job += laserPicture(fb, st.hcBig == 1);
  setChartViewport(fb);
  sendJob(st, io, job);
}

}  // namespace

void hardcopy(ProgramState& st, Platform& io) {
  Framebuffer& fb = io.display();
  st.promptSaved = 1;
  savePromptArea(st, fb);
  st.hcBig = 0;
  const std::string key = askKey(st, io, st.messages.msgPrinterMenu);
  if (key == "H") {
    if (askKey(st, io, st.messages.msgSizeMenu) == "G") st.hcBig = 1;
    restorePromptArea(st, fb);
    laserDump(st, io);
  }
  // The status rectangle goes back before the picture is read, so the
  // printout shows the screen as it was before "W".
  restorePromptArea(st, fb);
  if (key == "E") epsonDump(st, io);
}

}  // namespace vtr
