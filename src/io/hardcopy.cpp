// "W": the printer prompts, then the job (listing and screen picture)
// through the printer sink, and the page picture beside a numbered job file.
#include "io/hardcopy.h"

#include "chart/chart_frame.h"
#include "core/screen_layout.h"
#include "editing/number_field.h"
#include "io/io_messages.h"
#include "io/print_pdf.h"
#include "io/printer_output.h"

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

// The first time in a run that a printer command from a configuration
// outside the user's own data directory would run, it is shown and runs
// only after "Y".
bool commandAllowed(ProgramState& st, Platform& io) {
  if (st.printerDestination.empty() || st.printerDestination[0] != '|') return true;
  if (st.printerCommandTrusted == 1 || st.printerCommandConfirmed == 1) return true;
  Framebuffer& fb = io.display();
  std::string command = st.printerDestination.substr(1);
  if (command.size() > 21) command = command.substr(0, 18) + "...";
  clearPrompt(st, fb);
  fb.printText(22, 60, st.langCode == "I" ? "Comando stampa (Y):" : "Printer command (Y):", fb.textColour());
  fb.printText(23, 60, command, fb.textColour());
  const bool yes = io.waitKey() == "Y";
  restorePromptArea(st, fb);
  if (yes) st.printerCommandConfirmed = 1;
  return yes;
}

// Sends the job in one piece; the program stays responsive while a command
// takes it (the prompt area says so, Esc cancels). A job that did not
// arrive is reported in the prompt area; one the user cancelled is not. A
// numbered job file gets its page picture.
void sendJob(ProgramState& st, Platform& io, const std::string& job) {
  if (!commandAllowed(st, io)) return;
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
  if (ok && !r.numberedFile.empty()) {
    std::string pdfPath = r.numberedFile;
    pdfPath.replace(pdfPath.size() - 4, 4, ".pdf");  // print-NNNN.prn -> print-NNNN.pdf
    std::string error;
    ok = writeJobPdf(job, pdfPath, error);
  }
  if (!ok) {
    // The failure stands alone in the prompt area, then the status
    // rectangle comes back.
    clearPrompt(st, fb);
    showIoFailure(st, io, IoFailure::Print);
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
