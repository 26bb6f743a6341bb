// The element editor (F8), the element list legend, the selection star (F6),
// the automatic-tuning exclusion mark ("/") and the removal of an element.
#include "editing/element_editor.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "chart/path_display.h"
#include "chart/schematic_view.h"
#include "chart/xor_primitives.h"
#include "core/error_policy.h"
#include "core/number_reader.h"
#include "editing/cursor_point.h"
#include "editing/number_field.h"
#include "network/network_evaluation.h"
#include "network/point_quantities.h"
#include "rf/element_kinds.h"
#include "state/screen_layout.h"

namespace vtr {

namespace {

constexpr int kPromptRow1 = 22, kPromptRow2 = 23, kPromptCol = 60;
constexpr int kNoAutoCol = 78, kLegendCol = 73;
constexpr int kCursorLineRow = 21;
constexpr int kMaxElements = 8;
constexpr double kNoSelection = 9;

void print(Framebuffer& fb, int row, int col, std::string_view text) {
  fb.printText(row, col, text, fb.textColour());
}

// The list row of selection index sel (1..9), if it is one.
std::optional<int> selectionRow(double sel) {
  const auto s = toWhole(sel, 1, 9);
  if (!s) return std::nullopt;
  return *s + 12;
}

// A single-key answer after a prompt: waits for the key, echoes it at (row,
// col) and holds it there for a second, or until the next key is typed.
std::string askKey(Platform& io, int row, int col) {
  std::string key = io.waitKey();
  print(io.display(), row, col, key);
  io.pauseUntilInput(1);
  return key;
}

// A value prompt of the editor: the message on row 22, a blank at row 23,
// column 62, the entry from column 63. Leaves the typed text in entryText.
void askValue(ProgramState& st, Platform& io, const std::string& message) {
  Framebuffer& fb = io.display();
  print(fb, kPromptRow1, kPromptCol, message);
  print(fb, kPromptRow2, 62, " ");
  st.entryRow = kPromptRow2;
  st.entryCol0 = 63;
  readNumber(st, io);
}

bool isOneOf(const std::string& key, std::string_view letters) {
  return key.size() == 1 && letters.find(key[0]) != std::string_view::npos;
}

double charCode(char c) { return static_cast<double>(static_cast<unsigned char>(c)); }

}  // namespace

void editElement(ProgramState& st, Platform& io) {
  Framebuffer& fb = io.display();
  // 1. No start point yet: no element can be attached.
  if (st.nodeGamma[0][2] == 0) {
    io.beep();
    return;
  }
  // 2. The list is full and no element is selected for replacement.
  if (st.elemCount >= kMaxElements && st.selElem == kNoSelection) {
    io.beep();
    return;
  }
  savePromptArea(st, fb);
  if (st.elemCount >= 1) st.promptSaved = 1;

  // 3. Kind.
  clearPrompt(st, fb);
  print(fb, kPromptRow1, kPromptCol, "Comp.type(Z-L-C-T-M)");
  const std::string kind = askKey(io, kPromptRow1, 80);
  const ElementKind* row = kind.size() == 1 ? elementKindOf(charCode(kind[0])) : nullptr;
  if (!row || !row->typedInEditor) {
    io.beep();
    restorePromptArea(st, fb);
    return;
  }

  // 4. Value, kept as typed ("0" is a value; nothing typed abandons the edit).
  clearPrompt(st, fb);
  askValue(st, io, st.messages.msgValuePrompt);
  if (st.entryText.empty()) {
    clearPrompt(st, fb);
    restorePromptArea(st, fb);
    return;
  }
  const std::string valueText = st.entryText;

  // 5. Extra values and connection; a refused connection letter comes back here.
  std::string connection;
  for (;;) {
    clearPrompt(st, fb);
    if (row->entry == ValueEntry::LineParameters) {
      connection = askLineParameters(st, io);
      break;
    }
    if (row->connections.size() == 1) {
      connection = std::string(row->connections);
      break;
    }
    if (row->entry == ValueEntry::WithReactance) {
      askValue(st, io, st.messages.msgReactance);
      st.auxText0 = st.entryText;  // empty counts as 0
      clearPrompt(st, fb);
    }
    print(fb, kPromptRow1, kPromptCol, "Conn. (Ser.-Para)");
    const std::string key = askKey(io, kPromptRow1, 77);
    if (isOneOf(key, row->connections)) {
      connection = key;
      clearPrompt(st, fb);
      break;
    }
    io.beep();
  }

  // 6. Store: the selected element is replaced in place, else one is appended.
  int k = 0;
  if (const auto sel = toWhole(st.selElem, 1, kMaxElements); sel && st.selElem < kNoSelection) {
    k = *sel;
  } else {
    st.elemCount = st.elemCount + 1;
    k = toWhole(st.elemCount, 1, kMaxElements).value_or(kMaxElements);
  }
  st.kElem = k;
  auto& data = st.elemData[static_cast<std::size_t>(k)];
  auto& aux = st.elemAux[static_cast<std::size_t>(k)];
  data[0] = charCode(kind[0]);
  assignIfFinite(data[1], valueOfText(valueText));
  data[2] = charCode(connection.empty() ? ' ' : connection[0]);
  assignIfFinite(aux[0], valueOfText(st.auxText0));
  assignIfFinite(aux[1], valueOfText(st.auxText1));
  assignIfFinite(aux[2], valueOfText(st.auxText2));

  // 7. Show it and recompute the chain from element k on.
  showElementLine(st, fb, k, ShownValue::Main);
  deselectElement(st, fb);
  st.evalFrom = k;
  st.evalTo = st.elemCount;
  evaluateNetwork(st, fb);
  restorePromptArea(st, fb);
}

std::string askLineParameters(ProgramState& st, Platform& io) {
  Framebuffer& fb = io.display();
  // Line impedance and velocity factor must both be given; an empty answer
  // to either starts again with the line impedance.
  for (;;) {
    askValue(st, io, st.messages.msgLineImpedance);
    if (st.entryText.empty()) {
      clearPrompt(st, fb);
      continue;
    }
    st.auxText0 = st.entryText;
    clearPrompt(st, fb);
    askValue(st, io, st.messages.msgSpeedFactor);
    if (st.entryText.empty()) {
      clearPrompt(st, fb);
      continue;
    }
    st.auxText1 = st.entryText;
    break;
  }
  // The attenuation may stay empty (0 dB/m).
  clearPrompt(st, fb);
  askValue(st, io, st.messages.msgAttenuation);
  st.auxText2 = st.entryText;

  showConnectionPictures(st, fb);
  std::string digit;
  for (;;) {
    print(fb, kPromptRow2, 62, "Conn.(0 1 2 3 4)  ");
    digit = askKey(io, kPromptRow2, 78);
    if (isOneOf(digit, TransmissionLine::kRow.connections)) break;
    io.beep();
  }
  hideConnectionPictures(st, fb);
  return digit;
}

void showConnectionPictures(ProgramState& st, Framebuffer& fb) {
  fb.resetViewport();
  st.screenSave2 = fb.saveRect(0, 117, 470, 232);
  fb.setViewport(7, 117, 463, 232);
  fb.clearViewport();
  fb.resetViewport();
  fb.rectOutline(8, 118, 462, 231, 14);
  for (int c = 0; c <= 4; ++c) {
    drawSymbol(fb, TransmissionLine::kRow.code(), charCode(static_cast<char>('0' + c)), 20 + 92 * c, 129);
  }
  print(fb, 16, 7, "0          1           2           3          4");
}

void hideConnectionPictures(ProgramState& st, Framebuffer& fb) {
  fb.resetViewport();
  fb.putRect(0, 117, st.screenSave2);
  fb.setViewport(kChartLeft, kChartTop, kChartRight, kChartBottom);
}

void showKeyLegend(ProgramState& st, Framebuffer& fb) {
  static constexpr std::string_view kLegends[kMaxElements] = {" A-Z", " S-X", " D-C", " F-V",
                                                              " G-B", " H-N", " J-M", " K-,"};
  for (int k = 1; k <= kMaxElements; ++k) {
    fb.printText(12 + k, kLegendCol, kLegends[k - 1], 15);
  }
  std::string row21 = "start";
  row21 += static_cast<char>(170);
  row21 += "    cursor";
  row21 += static_cast<char>(196);
  fb.printText(kCursorLineRow, kPromptCol, row21, 14);
  fb.printText(kCursorLineRow, kStarCol, "*", 15);
  st.selElem = kNoSelection;
}

void deselectElement(ProgramState& st, Framebuffer& fb) {
  if (const auto row = selectionRow(st.selElem)) print(fb, *row, kStarCol, " ");
  st.selElem = kNoSelection;
  print(fb, kCursorLineRow, kStarCol, "*");
}

void selectNextElement(ProgramState& st, Framebuffer& fb) {
  if (const auto row = selectionRow(st.selElem)) print(fb, *row, kStarCol, " ");
  // 9 -> 1 -> 2 -> ... -> elemCount -> 9; with no elements it stays on 9.
  st.selElem = st.selElem + 1;
  if (st.selElem > kNoSelection) st.selElem = 1;
  if (st.selElem > st.elemCount) st.selElem = kNoSelection;
  if (st.selElem == kNoSelection) showCursorPoint(st, fb);
  if (const auto row = selectionRow(st.selElem)) print(fb, *row, kStarCol, "*");
  if (st.selElem == kNoSelection) {
    st.selPointMode = 0;
    return;
  }
  // The readouts show the node after the selected element.
  const auto k = toWhole(st.selElem, 1, kMaxElements);
  if (!k) return;
  st.gammaRe = st.nodeGamma[static_cast<std::size_t>(*k)][0];
  st.gammaIm = st.nodeGamma[static_cast<std::size_t>(*k)][1];
  computePointQuantities(st, fb);
  st.selPointMode = 1;
}

void toggleNoAuto(ProgramState& st, Framebuffer& fb) {
  if (st.selElem == kNoSelection) return;
  const auto k = toWhole(st.selElem, 1, kMaxElements);
  if (!k) return;
  const int row = *k + 12;
  print(fb, row, kNoAutoCol, " ");
  fb.setTextColour(12);
  auto& flag = st.noAutoFlag[static_cast<std::size_t>(*k)];
  if (flag == 0) {
    flag = 1;
    print(fb, row, kNoAutoCol, "X");
  } else if (flag == 1) {
    flag = 0;
    print(fb, row, kNoAutoCol, " ");
  }
  fb.setTextColour(15);
  int count = 0;
  for (int i = 1; i <= kMaxElements; ++i) count += st.noAutoFlag[static_cast<std::size_t>(i)];
  st.noAutoCount = static_cast<int16>(count);
}

void showElementList(ProgramState& st, Framebuffer& fb) {
  const int count = toWhole(st.elemCount, 0, kMaxElements).value_or(0);
  const int colour = fb.textColour();
  for (int k = 1; k <= kMaxElements; ++k) {
    if (k <= count) showElementLine(st, fb, k);
    else fb.printText(12 + k, kPromptCol, std::string(14, ' '), 15);
    const bool excluded = st.noAutoFlag[static_cast<std::size_t>(k)] == 1;
    fb.printText(12 + k, kNoAutoCol, excluded ? "X" : " ", excluded ? 12 : 15);
  }
  fb.setTextColour(colour);
}

void deleteSelectedElement(ProgramState& st, Platform& io) {
  Framebuffer& fb = io.display();
  const auto count = toWhole(st.elemCount, 1, kMaxElements);
  const auto sel = toWhole(st.selElem, 1, kMaxElements);
  if (!count || !sel || *sel > *count) {
    io.beep();
    return;
  }
  const auto k = static_cast<std::size_t>(*sel), last = static_cast<std::size_t>(*count);
  erasePath(st, fb);
  // The chain closes up; the removed element's rows go past the new end.
  std::rotate(st.elemData.begin() + k, st.elemData.begin() + k + 1, st.elemData.begin() + last + 1);
  std::rotate(st.elemAux.begin() + k, st.elemAux.begin() + k + 1, st.elemAux.begin() + last + 1);
  std::rotate(st.noAutoFlag.begin() + k, st.noAutoFlag.begin() + k + 1, st.noAutoFlag.begin() + last + 1);
  st.noAutoFlag[last] = 0;
  int excluded = 0;
  for (int i = 1; i <= kMaxElements; ++i) excluded += st.noAutoFlag[static_cast<std::size_t>(i)];
  st.noAutoCount = static_cast<int16>(excluded);
  st.elemCount = *count - 1;
  showElementList(st, fb);
  // No selection, and the readouts follow the cursor again (as a tuning
  // key does when a node was shown).
  if (const auto row = selectionRow(st.selElem)) print(fb, *row, kStarCol, " ");
  st.selElem = kMaxElements;
  selectNextElement(st, fb);
  // Nothing of a tuning stroke stays pending: the whole path is drawn now.
  st.reevalPending = 0;
  st.tuneLowest = 0;
  // The range of later evaluations ends with the chain (with no element
  // left, as at a new network: no range).
  st.evalFrom = st.elemCount >= 1 ? 1 : 0;
  st.evalTo = st.elemCount;
  if (st.elemCount >= 1) evaluateNetwork(st, fb);
}

}  // namespace vtr
