// Schematic of the element chain ("=") and the element-parameter box ("U").
// Every symbol is a list of line segments given as offsets from its
// reference point (x0, y0); the signal rail is at y0 + 10, the ground rail
// at y0 + 80, and each cell is 54 pixels wide.
#include "chart/schematic_view.h"

#include <initializer_list>
#include <string>

#include "chart/chart_frame.h"
#include "core/error_policy.h"
#include "core/number_format.h"
#include "rf/element_kinds.h"
#include "state/fields_network.h"

namespace vtr {

namespace {

struct Segment {
  int x0, y0, x1, y1;
};
using Segments = std::initializer_list<Segment>;

constexpr int kInk = 15;
constexpr int kFrameColour = 14;

// Screen strip under the schematic panel and the panel itself.
constexpr int kStripY0 = 117, kStripX1 = 470, kStripY1 = 232;
// Element-parameter box, in chart coordinates.
constexpr int kBoxX0 = 5, kBoxY0 = 291, kBoxX1 = 385, kBoxY1 = 322;

constexpr int kSymbolY0 = 129;
constexpr int kFirstSymbolX0 = 20;
constexpr int kSlots = 8;

void draw(Framebuffer& fb, int x0, int y0, Segments segs) {
  for (const Segment& s : segs) fb.line(x0 + s.x0, y0 + s.y0, x0 + s.x1, y0 + s.y1, kInk);
}

void seriesImpedance(Framebuffer& fb, int x0, int y0) {
  draw(fb, x0, y0,
       {{0, 10, 7, 10},
        {47, 10, 54, 10},
        {0, 80, 54, 80},
        {7, 7, 47, 7},
        {7, 13, 47, 13},
        {7, 7, 7, 13},
        {47, 7, 47, 13}});
}

void parallelImpedance(Framebuffer& fb, int x0, int y0) {
  draw(fb, x0, y0,
       {{0, 10, 54, 10},
        {0, 80, 54, 80},
        {27, 10, 27, 25},
        {22, 25, 32, 25},
        {22, 65, 32, 65},
        {22, 25, 22, 65},
        {32, 25, 32, 65},
        {27, 65, 27, 80}});
}

void seriesCapacitor(Framebuffer& fb, int x0, int y0) {
  draw(fb, x0, y0, {{0, 10, 24, 10}, {30, 10, 54, 10}, {0, 80, 54, 80}, {24, 3, 24, 17}, {30, 3, 30, 17}});
}

void parallelCapacitor(Framebuffer& fb, int x0, int y0) {
  draw(fb, x0, y0,
       {{0, 10, 54, 10},
        {0, 80, 54, 80},
        {27, 10, 27, 43},
        {17, 43, 37, 43},
        {17, 47, 37, 47},
        {27, 47, 27, 80}});
}

void transformer(Framebuffer& fb, int x0, int y0) {
  draw(fb, x0, y0,
       {{0, 10, 18, 10},
        {36, 10, 54, 10},
        {0, 80, 54, 80},
        {18, 10, 18, 30},
        {18, 60, 18, 80},
        {36, 10, 36, 30},
        {36, 60, 36, 80},
        {38, 45, 18, 30},
        {38, 45, 18, 60},
        {16, 45, 36, 30},
        {16, 45, 36, 60}});
}

// Line section in the signal path, outer conductor tied to ground.
void lineInPath(Framebuffer& fb, int x0, int y0) {
  draw(fb, x0, y0,
       {{0, 10, 7, 10},
        {47, 10, 54, 10},
        {0, 80, 54, 80},
        {7, 8, 7, 12},
        {47, 8, 47, 12},
        {7, 8, 47, 8},
        {7, 12, 47, 12},
        {7, 16, 47, 16},
        {27, 16, 27, 80}});
}

// Stub hanging from a break in the signal rail; `shorted` adds the bar.
void seriesStub(Framebuffer& fb, int x0, int y0, bool shorted) {
  draw(fb, x0, y0, {{0, 10, 24, 10}, {30, 10, 54, 10}, {0, 80, 54, 80}, {24, 10, 24, 50}, {30, 10, 30, 50}});
  if (shorted) draw(fb, x0, y0, {{22, 45, 32, 45}});
}

// Stub across the rails; `shorted` adds the bar.
void parallelStub(Framebuffer& fb, int x0, int y0, bool shorted) {
  draw(fb, x0, y0,
       {{0, 10, 54, 10},
        {0, 80, 54, 80},
        {10, 10, 10, 42},
        {10, 80, 10, 48},
        {10, 42, 48, 42},
        {10, 48, 48, 48}});
  if (shorted) draw(fb, x0, y0, {{44, 40, 44, 50}});
}

// The character of a kind code for the parameter box; a code that is not a
// character (garbage from a net file) shows as a blank.
char kindLetter(double code) {
  const auto c = toWhole(code, 1, 255);
  return c ? static_cast<char>(static_cast<unsigned char>(*c)) : ' ';
}

// Each value is nudged before it is printed: when character 6 of its plain
// decimal text is "9" it is multiplied by 1.0002 (so 4.7999999 prints as
// 4.801, not 4.800).
void printValue(Framebuffer& fb, int col, double v) {
  fb.printText(23, col, formatPicture("+#.###^^^^", digitNudge(v, 6, 1.0002)), fb.textColour());
}

}  // namespace

void drawEmptySlot(Framebuffer& fb, int x0, int y0) { draw(fb, x0, y0, {{0, 10, 54, 10}, {0, 80, 54, 80}}); }

void drawSymbol(Framebuffer& fb, double kind, double connection, int x0, int y0) {
  const ElementKind* known = elementKindOf(kind);
  if (!known) return;
  const bool series = connection == kConnSeries;
  const bool parallel = connection == kConnParallel;
  switch (known->symbol) {
    case SchematicSymbol::Impedance:
    case SchematicSymbol::Inductor:
      if (series) seriesImpedance(fb, x0, y0);
      if (parallel) parallelImpedance(fb, x0, y0);
      if (known->symbol == SchematicSymbol::Inductor && series)
        draw(fb, x0, y0, {{26, 9, 26, 11}, {26, 11, 28, 11}});
      if (known->symbol == SchematicSymbol::Inductor && parallel) {
        draw(fb, x0, y0, {{25, 43, 25, 47}, {25, 47, 29, 47}});
      }
      break;
    case SchematicSymbol::Capacitor:
      if (series) seriesCapacitor(fb, x0, y0);
      if (parallel) parallelCapacitor(fb, x0, y0);
      break;
    case SchematicSymbol::Transformer:
      transformer(fb, x0, y0);
      break;
    case SchematicSymbol::Line:
      // Connections "1".."4" (codes 49..52); anything else is drawn as "0".
      if (connection == 49 || connection == 50) {
        seriesStub(fb, x0, y0, connection == 50);
      } else if (connection == 51 || connection == 52) {
        parallelStub(fb, x0, y0, connection == 52);
      } else {
        lineInPath(fb, x0, y0);
      }
      break;
  }
}

void showSchematic(ProgramState& st, Platform& io) {
  Framebuffer& fb = io.display();
  fb.resetViewport();
  st.screenSave2 = fb.saveRect(0, kStripY0, kStripX1, kStripY1);
  fb.setViewport(7, kStripY0, 463, kStripY1);
  fb.clearViewport();
  fb.resetViewport();
  fb.rectOutline(8, 118, 462, 231, kFrameColour);

  // Elements 1..elemCount, then straight rails up to slot 8.
  const int count = toWhole(st.elemCount, 0, kSlots).value_or(0);
  for (int i = 1; i <= kSlots; ++i) {
    const int x0 = kFirstSymbolX0 + kSymbolCellWidth * (i - 1);
    if (i <= count) {
      drawSymbol(fb, st.elemData[static_cast<std::size_t>(i)][0], st.elemData[static_cast<std::size_t>(i)][2],
                 x0, kSymbolY0);
    } else {
      drawEmptySlot(fb, x0, kSymbolY0);
    }
  }

  // "W" keeps the view open (the screen hardcopy is called here once it
  // exists); any other key ends it.
  while (io.waitKey() == "W") {}

  fb.resetViewport();
  fb.putRect(0, kStripY0, st.screenSave2);
  setChartViewport(fb);
}

void showElementParameters(ProgramState& st, Platform& io) {
  Framebuffer& fb = io.display();
  // Row 9 of the tables when nothing is selected (no element lives there).
  const auto k = toWhole(st.selElem, 0, 10);
  if (!k) return;
  const auto row = static_cast<std::size_t>(*k);
  const double kind = st.elemData[row][0];

  setChartViewport(fb);
  st.schemSave = fb.saveRect(kBoxX0, kBoxY0, kBoxX1, kBoxY1);
  fb.rectOutline(kBoxX0, kBoxY0, kBoxX1, kBoxY1, kFrameColour);

  std::string header = "elem   val";
  header += std::string(8, ' ');
  header += static_cast<char>(224);  // alpha: the attenuation
  header += std::string(10, ' ');
  header += "v";
  header += std::string(8, ' ');
  header += "Zt/X";
  fb.printText(22, 2, header, fb.textColour());
  fb.printText(23, 2, std::string{' ', kindLetter(kind)}, fb.textColour());

  printValue(fb, 5, st.elemData[row][1]);
  const ElementKind* known = elementKindOf(kind);
  const int auxInUse = known ? known->auxValues : 0;
  if (auxInUse >= 1) printValue(fb, 38, st.elemAux[row][0]);
  if (auxInUse == 3) {
    printValue(fb, 16, st.elemAux[row][2]);
    printValue(fb, 27, st.elemAux[row][1]);
  }

  io.waitKey();
  fb.putRect(kBoxX0, kBoxY0, st.schemSave);
}

}  // namespace vtr
