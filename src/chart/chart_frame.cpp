// Chart frame, viewport and the small XOR images.
#include "chart/chart_frame.h"

namespace vtr {

namespace {

// Prints `text` at row 1, column 1 in `colour` and keeps the pixels of the
// rectangle as an image for XOR placement.
SavedRect captureText(Framebuffer& fb, const char* text, int colour, int x1, int y1) {
  fb.printText(1, 1, text, colour);
  return fb.saveRect(0, 1, x1, y1);
}

}  // namespace

void saveChartStrips(ProgramState& st, Framebuffer& fb) {
  fb.resetViewport();
  st.screenSave1 = fb.saveRect(0, 0, 470, 116);
  st.screenSave2 = fb.saveRect(0, 117, 470, 232);
  st.screenSave3 = fb.saveRect(0, 233, 470, 348);
}

void restoreChartStrips(const ProgramState& st, Framebuffer& fb) {
  fb.resetViewport();
  fb.putRect(0, 0, st.screenSave1);
  fb.putRect(0, 117, st.screenSave2);
  fb.putRect(0, 233, st.screenSave3);
  setChartViewport(fb);
}

void makeLegendImages(ProgramState& st, Framebuffer& fb) {
  st.legendZ = captureText(fb, "Z", 1, 15, 15);
  st.legendY = captureText(fb, "Y", 2, 15, 15);
  st.legendR = captureText(fb, "R", 4, 15, 15);
  st.legendQ = captureText(fb, "Q", 8, 15, 15);
  st.labelQ05 = captureText(fb, ".5", 8, 15, 30);
  st.labelQ1 = captureText(fb, "1 ", 8, 15, 30);
  st.labelQ2 = captureText(fb, "2 ", 8, 15, 30);
  st.labelQ5 = captureText(fb, "5 ", 8, 15, 30);
  fb.printText(1, 1, "  ", 15);
  fb.setTextColour(15);
}

// One-pixel images and the box marker, drawn in the chart viewport and
// captured from there; the viewport is cleared after each.
void makeMarkerImages(ProgramState& st, Framebuffer& fb) {
  SavedRect* dots[] = {&st.dotGreen, &st.dotWhite, &st.dotYellow, &st.dotLightGreen};
  const int colours[] = {2, 15, 14, 10};
  for (int i = 0; i < 4; ++i) {
    fb.setPixel(10, 10, colours[i]);
    *dots[i] = fb.saveRect(10, 10, 10, 10);
    fb.clearViewport();
  }
  fb.rectOutline(10, 10, 12, 12, 12);
  st.boxMarker = fb.saveRect(10, 10, 12, 12);
  fb.clearViewport();
}

void setChartViewport(Framebuffer& fb) { fb.setViewport(1, 1, 470, 348); }

void drawChartFrame(Framebuffer& fb) {
  fb.resetViewport();
  fb.rectOutline(0, 0, 471, 349, 14);
  setChartViewport(fb);
}

}  // namespace vtr
