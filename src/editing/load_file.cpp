// The load file of the "I" "F" prompt read into the program record, the
// note of an f0 outside a Touchstone load's data, and the interpolation of
// the load at f0. (The readers of the files: rf/load_table_file.h.)
#include "editing/load_file.h"

#include <cmath>

#include "chart/xor_primitives.h"
#include "core/error_policy.h"
#include "core/number_format.h"
#include "editing/number_field.h"
#include "state/screen_layout.h"

namespace vtr {

namespace {

// Turns a typed base path into the load used as the start impedance. A ".inp" table fills
// loadTable, while a Touchstone file becomes measuredLoad; loadStartTable then chooses its way to
// Gamma by whether measuredLoad is set, so a successful table read has to clear it. Messages
// borrow the prompt area and put back what stood there. The note about f0 keeps no flag of its
// own: the text on the screen tells whether it is up.
constexpr int kWarningColour = 12;

// Two lines in the prompt area for `seconds`, then the area as it was.
void showNote(ProgramState& st, Platform& io, const std::string& first, const std::string& second,
              int seconds) {
  Framebuffer& fb = io.display();
  // The prompt rectangle lies outside the chart viewport, so the viewport is lifted for the save
  // and again for the put back, and the chart's is set after each.
  fb.resetViewport();
  const SavedRect before = fb.saveRect(kPromptX0, kPromptY0, kPromptX1, kPromptY1);
  fb.setViewport(kChartLeft, kChartTop, kChartRight, kChartBottom);
  clearPrompt(st, fb);
  // Cut to the 21 columns (60..80) that clearPrompt blanks.
  printPromptLine(fb, kPromptTitleRow, first.substr(0, 21), fb.textColour());
  printPromptLine(fb, kPromptEntryRow, second.substr(0, 21), fb.textColour());
  io.pauseSeconds(seconds);
  fb.resetViewport();
  fb.putRect(kPromptX0, kPromptY0, before);
  fb.setViewport(kChartLeft, kChartTop, kChartRight, kChartBottom);
}

}  // namespace

StartTableRead readStartTable(ProgramState& st, Platform& io, const std::string& base) {
  const bool italian = st.langCode == "I";
  const LoadFileRead table = readLoadFile(base + ".inp", st.loadTable, st.loadRows);
  if (table == LoadFileRead::Read) {
    // A measuredLoad left from an earlier Touchstone file would otherwise win over this table in
    // loadStartTable.
    st.measuredLoad.reset();
    return StartTableRead::Read;
  }
  // A ".inp" that opens but cannot be used ends the search here; the Touchstone names are tried
  // only when it did not open.
  if (table != LoadFileRead::NotOpened) {
    // A file that gives no table, or not all of its rows: nothing changes.
    io.beep();
    const std::string why = table == LoadFileRead::TooLarge
                                ? (italian ? " file troppo grande" : " file too large")
                            : table == LoadFileRead::NoRows ? (italian ? " nessuna riga" : " no rows")
                                                            : (italian ? " righe mancanti" : " rows missing");
    showNote(st, io, italian ? "Errore file carico" : "Load file error", why, 3);
    return StartTableRead::Refused;
  }
  bool found = false;
  TouchstoneData data = readTouchstoneFile(base + ".s1p", found);
  // Tried only when the ".s1p" was not found; a malformed ".s1p" counts as found and is refused
  // below.
  if (!found) data = readTouchstoneFile(base + ".s2p", found);
  if (!found) return StartTableRead::NotFound;
  if (!data.ok()) {
    io.beep();
    std::string where = italian ? "Errore Touchstone" : "Touchstone error";
    std::string line = data.errorLine > 0 ? (italian ? " riga " : " line ") + std::to_string(data.errorLine)
                                          : (italian ? " file non valido" : " file not valid");
    // A file of more ports says how many.
    if (data.refusedPorts > 0) {
      const std::string n = std::to_string(data.refusedPorts);
      line = data.errorLine > 0 ? line + ": " + n + (italian ? " porte" : " ports")
                                : (italian ? " file a " + n + " porte" : " " + n + "-port file");
    }
    showNote(st, io, where, line, 3);
    return StartTableRead::Refused;
  }
  // The notes from here on do not refuse the file. They follow one another, so a load with clamped
  // points, a commented reference and noise data holds the screen for six seconds.
  if (data.clampedPoints > 0) {
    const bool one = data.clampedPoints == 1;
    const std::string count = " " + std::to_string(data.clampedPoints) +
                              (italian ? (one ? " punto" : " punti") : (one ? " point" : " points"));
    showNote(st, io, italian ? "|r|>1 preso come 1:" : "|r|>1 taken as 1:", count, 2);
  }
  if (data.referenceFromComment && data.referencePerPoint) {
    showNote(st, io, italian ? "Rif. dai commenti:" : "Ref. from comments:",
             italian ? " Zp per frequenza" : " Zp per frequency", 2);
  } else if (data.referenceFromComment) {
    showNote(st, io, italian ? "Rif. dal commento:" : "Ref. from comment:",
             " R0=" + formatPicture("#####.##", data.load.referenceOhm) + " ohm", 2);
  }
  if (data.noiseSkipped) {
    showNote(st, io, italian ? "Parametri di rumore" : "Noise parameters",
             italian ? " non usati" : " not used", 2);
  }
  // Comes last because the move empties data.load, whose referenceOhm the note above prints.
  // zsMode is left to the caller.
  st.measuredLoad = std::make_shared<const MeasuredLoad>(std::move(data.load));
  return StartTableRead::Read;
}

namespace {

// Row 22 of the prompt area, where the note stands: columns 60..80.
constexpr int kNoteY0 = kPromptY0, kNoteY1 = kPromptY0 + 13;

bool rowShows(const Framebuffer& fb, int row, int col, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (fb.cellChar(row, col + static_cast<int>(i)) != static_cast<unsigned char>(text[i])) return false;
  }
  return true;
}

}  // namespace

void noteF0OutsideData(ProgramState& st, Framebuffer& fb) {
  const std::string_view note = st.langCode == "I" ? "f0 fuori dai dati   " : "f0 outside the data ";
  // A measuredLoad that is no longer the start impedance (zsMode not 6) counts as inside, which
  // takes the note down.
  const bool outside = st.measuredLoad && st.zsMode == 6 && !st.measuredLoad->covers(st.f0Mhz);
  const bool shown = rowShows(fb, kPromptTitleRow, kStatusCol, note);
  // Without this return, a second call while the note stands would save the note itself as the
  // pixels under it.
  if (outside == shown) return;
  fb.resetViewport();
  if (outside) {
    st.outsideNoteUnder = fb.saveRect(kPromptX0, kNoteY0, kPromptX1, kNoteY1);
    printPromptLine(fb, kPromptTitleRow, note, kWarningColour);
  } else if (st.outsideNoteUnder.width > 0) {
    fb.putRect(kPromptX0, kNoteY0, st.outsideNoteUnder);
  } else {
    // With no saved pixels, blanks of the note's own length erase it.
    printPromptLine(fb, kPromptTitleRow, std::string(note.size(), ' '), fb.textColour());
  }
  fb.setViewport(kChartLeft, kChartTop, kChartRight, kChartBottom);
}

// Leaves only R and X; tableGamma in start_impedance.cpp turns them into Gamma with Z0.
void interpolateLoad(ProgramState& st) {
  interpolateLoadTable(st.loadTable, st.loadRows, st.f0Mhz, st.zsValue1, st.zsTableX);
}

}  // namespace vtr
