// Entry of Z0 and f0, and the start point of the chain: at the cursor (F9,
// right mouse button) or typed with "I" as a reflection coefficient, an
// impedance, an admittance or a load file; recomputed when f0 changes for
// the start impedances that depend on it.
#include "editing/start_impedance.h"

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "chart/coordinate_map.h"
#include "chart/path_display.h"
#include "chart/xor_primitives.h"
#include "core/error_policy.h"
#include "core/number_format.h"
#include "editing/cursor_point.h"
#include "editing/element_editor.h"
#include "editing/load_file.h"
#include "editing/number_field.h"
#include "editing/path_redraw.h"
#include "network/network_evaluation.h"
#include "network/point_quantities.h"
#include "rf/net_file_format.h"
#include "rf/start_point.h"
#include "state/design_mapping.h"
#include "state/screen_layout.h"

namespace vtr {

void nudgeStartImpedance(NetworkFields& st) { nudgeShownStart(st); }

void nudgeStartGamma(NetworkFields& st, double mag, double deg) { nudgeShownGamma(st, mag, deg); }

namespace {

void print(Framebuffer& fb, int row, int col, std::string_view text) {
  fb.printText(row, col, text, fb.textColour());
}

// A status line of the prompt area: the text, then blanks to column 80, so
// nothing of a longer typed answer is left beside the value printed over it.
void printStatus(Framebuffer& fb, int row, std::string text) {
  if (text.size() < 21) text.resize(21, ' ');
  print(fb, row, kStatusCol, text);
}

void readNumberAt(ProgramState& st, Platform& io, int row, int col) {
  st.entryRow = row;
  st.entryCol0 = col;
  readNumber(st, io);
}

// A status-line prompt whose value must not be 0: the field (blanked over
// `width` columns) is asked again until a non-zero value is typed; the entry
// starts at column 68.
struct NonZeroPrompt {
  int row, col, width;
  const char* label;
};

void askUntilNonZero(ProgramState& st, Platform& io, const NonZeroPrompt& p, double& target) {
  Framebuffer& fb = io.display();
  do {
    print(fb, p.row, p.col, std::string(static_cast<std::size_t>(p.width), ' '));
    print(fb, p.row, p.col, p.label);
    readNumberAt(st, io, p.row, 68);
    assignIfFinite(target, st.entryValue);
  } while (target == 0);
}

// A start impedance that cannot be turned into a gamma (R = -Z0 with X = 0,
// values that overflow) keeps the previous start point, not whatever the
// reading point holds at that moment (the cursor, a node).
Complex previousStart(const ProgramState& st) { return {st.nodeGamma[0][0], st.nodeGamma[0][1]}; }

Complex gammaOrPrevious(const ProgramState& st, Complex g) {
  return isUsable(g.re) && isUsable(g.im) ? g : previousStart(st);
}

// The conversions are started from NaN, so a part they cannot form shows.
constexpr double kUnformed = std::numeric_limits<double>::quiet_NaN();

// The Gamma of the load table's R + jX at f0 into the reading point
// (rf/start_point.h holds the arithmetic).
void tableGamma(ProgramState& st) {
  Complex g{kUnformed, kUnformed};
  impedanceGammaOf(st.zsValue1, st.zsTableX, st.z0Ohm, g.re, g.im);
  g = gammaOrPrevious(st, g);
  st.gammaRe = g.re;
  st.gammaIm = g.im;
}

// The two-value forms (impedance and admittance) differ only in their texts,
// unit letters and the conversion to gamma.
struct TwoValueForm {
  std::string_view firstLabel;  // "  R=" or "  G="
  std::string_view unitMenu;    // the unit keys offered
  std::string_view units;       // accepted unit letters, in mode order
  std::string_view shownFirst;  // "  R= " or "  G= "
  bool admittance;
};

void enterTwoValueForm(ProgramState& st, Platform& io, const TwoValueForm& form) {
  Framebuffer& fb = io.display();
  // 1..3. The first value, then the unit key; a wrong key asks both again.
  std::size_t unit = 0;
  for (;;) {
    clearPrompt(st, fb);
    print(fb, kPromptTitleRow, kStatusCol, form.firstLabel);
    readNumberAt(st, io, kPromptTitleRow, 64);
    st.zsValue1 = st.entryValue;
    print(fb, kPromptEntryRow, kStatusCol, form.unitMenu);
    st.zsUnit = io.waitKey();
    print(fb, kPromptEntryRow, kStatusCol, std::string(20, ' '));
    if (st.zsUnit.size() == 1) unit = form.units.find(st.zsUnit[0]);
    if (st.zsUnit.size() == 1 && unit != std::string_view::npos) break;
    io.beep();
  }
  // 4. The mode of the unit and the second value. Impedance: X 1, C 2, L 3;
  // admittance: B 1, C 4, L 5.
  st.zsMode = enteredStartMode(form.admittance, unit);
  print(fb, kPromptEntryRow, kStatusCol, "  " + st.zsUnit + "=");
  readSecondValue(st, io);
  // 5..6. The reactance or susceptance and the reflection coefficient of
  // the values (rf/start_point.h, as a script's start forms them), then the
  // status texts.
  StartPoint entered = startPointOf(st);
  enteredStartPoint(entered, form.admittance, st.f0Mhz, st.z0Ohm);
  st.startReactance = entered.reactance;
  st.startSusceptance = entered.susceptance;
  nudgeStartImpedance(st);
  printStatus(fb, kPromptTitleRow, std::string(form.shownFirst) + formatPicture("+#.####^^^^", st.zsShow1));
  printStatus(fb, kPromptEntryRow, "  " + st.zsUnit + "= " + formatPicture("+#.####^^^^", st.zsShow2));
  // 7. The start point: a value that cannot be formed keeps the previous one.
  const Complex g = gammaOrPrevious(st, entered.gamma);
  st.gammaRe = g.re;
  st.gammaIm = g.im;
}

}  // namespace

void enterZ0(ProgramState& st, Platform& io) {
  Framebuffer& fb = io.display();
  // Z0 is never 0: the prompt repeats until another value is typed.
  askUntilNonZero(st, io, NonZeroPrompt{1, 65, 14, "Z0="}, st.z0Ohm);
  showCursorPoint(st, fb);
  if (st.elemCount > 0) {
    st.evalFrom = 1;
    st.evalTo = st.elemCount;
    evaluateNetwork(st, fb);
  }
  // A selected node reads out at the old Z0: back to the cursor (the star
  // goes from the last row through selectNextElement to row 21).
  if (st.selPointMode == 1) {
    if (const auto row = toWhole(st.selElem + 12, 13, 21)) print(fb, *row, 80, " ");
    st.selElem = 8;
    selectNextElement(st, fb);
  }
}

void enterF0(ProgramState& st, Platform& io) {
  // f0 = 0 asks again (the path cannot be drawn at 0 MHz). Asking here until
  // the value is usable keeps redrawPath from calling back into this prompt.
  askUntilNonZero(st, io, NonZeroPrompt{2, 60, 19, "f0(MHz)="}, st.f0Mhz);
  redrawPath(st, io);
  noteF0OutsideData(st, io.display());
}

void setStartAtCursor(ProgramState& st, Platform& io) {
  Framebuffer& fb = io.display();
  st.promptSaved = 1;
  showCursorPoint(st, fb);
  if (st.nodeGamma[0][2] == 0) {
    st.nodeGamma[0][2] = 1;
  } else {
    xorBoxMarker(fb, st.arcPixels[0][0], st.arcPixels[1][0]);
  }
  // The cursor's own gamma: the readouts run by showCursorPoint may have
  // nudged the reading point for printing.
  const Complex start = chartToGamma(st.cursorX, st.cursorY);
  st.gammaRe = start.re;
  st.gammaIm = start.im;
  st.nodeGamma[0][0] = start.re;
  st.nodeGamma[0][1] = start.im;
  st.arcPixels[0][0] = st.cursorX;
  st.arcPixels[1][0] = st.cursorY;
  xorBoxMarker(fb, st.cursorX, st.cursorY);
  st.evalFrom = 1;
  st.evalTo = st.elemCount;
  evaluateNetwork(st, fb);
  deselectElement(st, fb);
  computePointQuantities(st, fb);
  const PointQuantities& pq = st.pointQuantities;
  clearPrompt(st, fb);
  print(fb, kPromptTitleRow, kStatusCol, "|r|= " + formatPicture("+#.######^^^^", pq.gammaMag));
  print(fb, kPromptEntryRow, kStatusCol, "phi= " + formatPicture("+###.####", pq.phaseDeg));
  st.zsGammaMag = pq.gammaMag;
  st.zsGammaDeg = pq.phaseDeg;
  st.zsMode = 0;
}

void enterStartImpedance(ProgramState& st, Platform& io) {
  Framebuffer& fb = io.display();
  savePromptArea(st, fb);
  st.promptSaved = 1;
  // The menu has no way out other than one of its four letters.
  for (;;) {
    clearPrompt(st, fb);
    print(fb, kPromptTitleRow, kStatusCol, st.messages.msgZsFormMenu);
    const std::string key = io.waitKey();
    print(fb, kPromptEntryRow, kStatusCol, "     ->" + key);
    io.pauseUntilInput(1);
    st.zsForm = key;
    if (key == "C") {
      enterReflectionForm(st, io);
    } else if (key == "I") {
      enterImpedanceForm(st, io);
    } else if (key == "A") {
      enterAdmittanceForm(st, io);
    } else if (key == "F") {
      loadStartTable(st, io);
    } else {
      io.beep();
      continue;
    }
    break;
  }
  // The prompt area is not restored: the values shown stay as the status.
  placeStartPoint(st, fb);
}

void enterReflectionForm(ProgramState& st, Platform& io) {
  Framebuffer& fb = io.display();
  clearPrompt(st, fb);
  print(fb, kPromptTitleRow, kStatusCol, st.messages.msgReflCoeff);
  io.pauseSeconds(1);
  double mag = 0, deg = 0;
  // Magnitudes from 0 up to (not including) 10; points outside the chart
  // circle are allowed.
  for (;;) {
    clearPrompt(st, fb);
    print(fb, kPromptTitleRow, kStatusCol, "|r|=");
    readNumberAt(st, io, kPromptTitleRow, 64);
    mag = st.entryValue;
    print(fb, kPromptEntryRow, kStatusCol, "phi=");
    readNumberAt(st, io, kPromptEntryRow, 64);
    deg = st.entryValue;
    if (mag >= 0 && mag < 10) break;
    io.beep();
  }
  nudgeStartGamma(st, mag, deg);
  printStatus(fb, kPromptTitleRow, "|r|= " + formatPicture("+#.####^^^^", st.zsGammaMag));
  printStatus(fb, kPromptEntryRow, "phi= " + formatPicture("+###.##", st.zsGammaDeg));
  // From the typed values, not the nudged copies.
  assignIfFinite(st.gammaRe, mag * std::cos(deg / st.radToDeg));
  assignIfFinite(st.gammaIm, mag * std::sin(deg / st.radToDeg));
  st.zsMode = 0;
}

void enterImpedanceForm(ProgramState& st, Platform& io) {
  enterTwoValueForm(st, io, TwoValueForm{"  R=", "X)ohm  C)pF  L)uH", "XCL", "  R= ", false});
}

void enterAdmittanceForm(ProgramState& st, Platform& io) {
  enterTwoValueForm(st, io, TwoValueForm{"  G=", "B)Sie. C)pF  L)uH", "BCL", "  G= ", true});
}

void loadStartTable(ProgramState& st, Platform& io) {
  Framebuffer& fb = io.display();
  for (;;) {
    clearPrompt(st, fb);
    print(fb, kPromptEntryRow, 61, "File=");
    readNumberAt(st, io, kPromptEntryRow, 67);
    // 0: the prompt area as it was before "I"; out of range: left as typed.
    // Either way the start point goes to the reading point, zsMode unchanged.
    if (st.entryValue == 0) {
      fb.resetViewport();
      fb.putRect(kPromptX0, kPromptY0, st.statusSave);
      fb.setViewport(kChartLeft, kChartTop, kChartRight, kChartBottom);
      return;
    }
    if (st.entryValue < 1 || st.entryValue > 999999) return;
    // The typed text names the file as it stands (12 and 12.0 are two
    // files). The entry field admits only digits, ".", "-", "E" and "e", so
    // the name cannot leave the dataPath directory. N.s1p (Touchstone) is
    // read when there is no N.inp, N.s2p when there is neither; a malformed
    // one has said so already.
    const StartTableRead read = readStartTable(st, io, st.dataPath + st.entryText);
    if (read == StartTableRead::Read) break;
    if (read == StartTableRead::Refused) continue;
    io.beep();
    print(fb, kPromptTitleRow, kStatusCol, st.messages.msgFileNotFound);
    io.pauseSeconds(3);
  }
  st.zsMode = 6;
  if (st.measuredLoad) {
    // Every point of a Touchstone file: Gamma interpolated, then referred to Z0.
    StartPoint start = startPointOf(st);
    start.gamma = Complex{kUnformed, kUnformed};
    startPointAtF0(start, st.f0Mhz, st.z0Ohm);
    start.gamma = gammaOrPrevious(st, start.gamma);
    storeStartPoint(start, st);
  } else {
    interpolateLoad(st);
    tableGamma(st);
  }
  placeStartPoint(st, fb);
  noteF0OutsideData(st, fb);
}

void placeStartPoint(ProgramState& st, Framebuffer& fb) {
  if (st.nodeGamma[0][2] == 0) {
    st.nodeGamma[0][2] = 1;
  } else {
    xorBoxMarker(fb, st.arcPixels[0][0], st.arcPixels[1][0]);
  }
  // The start point is the value given, taken before the readouts run: the
  // reflection readout nudges the reading point for printing.
  const Complex start{st.gammaRe, st.gammaIm};
  const ChartPoint p = gammaToChart(start.re, start.im);
  computePointQuantities(st, fb);
  st.nodeGamma[0][0] = start.re;
  st.nodeGamma[0][1] = start.im;
  st.arcPixels[0][0] = p.x;
  st.arcPixels[1][0] = p.y;
  xorBoxMarker(fb, p.x, p.y);
  st.evalFrom = 1;
  st.evalTo = st.elemCount;
  evaluateNetwork(st, fb);
  // The readouts may have nudged the reading point: back to the start point.
  st.gammaRe = st.nodeGamma[0][0];
  st.gammaIm = st.nodeGamma[0][1];
  deselectElement(st, fb);
}

void recomputeStartAtF0(ProgramState& st, Framebuffer& fb) {
  // A fixed start point does not follow f0.
  StartPoint start = startPointOf(st);
  if (!startPointAtNewF0(start, st.f0Mhz, st.z0Ohm, previousStart(st))) return;
  storeStartPoint(start, st);
  placeStartPoint(st, fb);
}

}  // namespace vtr
