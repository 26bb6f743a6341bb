// "W": the printer prompts, then the job (listing and screen picture)
// through the printer sink, and the page picture beside a numbered job file.
#include "io/hardcopy.h"

#include "chart/chart_frame.h"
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
  fb.printText(22, 60, menu, fb.textColour());
  fb.printText(23, 60, "     ->", fb.textColour());
  const std::string key = io.waitKey();
  fb.printText(23, 67, key, fb.textColour());
  io.pauseUntilInput(1);
  return key;
}

// Sends the job in one piece and ends it; a job that did not arrive is
// reported in the prompt area. A numbered job file gets its page picture.
void sendJob(ProgramState& st, Platform& io, const std::string& job) {
  io.printerWrite(job);
  const PrinterJobResult r = io.endPrinterJob(PrinterRoute{st.printerDestination, st.dataPath});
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
    Framebuffer& fb = io.display();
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
