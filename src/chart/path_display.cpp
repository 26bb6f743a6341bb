// Path display, circles and marks. Every overlay is toggled by exclusive-or;
// what is needed to toggle it again (arc points, circle centre, radius and
// point count, marked points) is kept in the state.
#include "chart/path_display.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "chart/coordinate_map.h"
#include "chart/xor_primitives.h"
#include "core/error_policy.h"

namespace vtr {

namespace {

// Rows of arcPixels: point p of an arc sits in rows 2p and 2p + 1.
constexpr int kArcRows = 211;
constexpr int kArcColumns = 11;
constexpr int kMaxPoints = (kArcRows - 2) / 2;  // 104
constexpr int kMarkRows = 5051;

// Circle sampling: 900 points per unit of radius in gamma. The count is
// bounded so that an absurd reading point (far off the chart) cannot make
// the drawing run for hours; at the bound the points of even a radius of
// 1000 lie about 1.5 pixels apart.
constexpr double kCirclePointsPerUnit = 900;
constexpr double kMaxCirclePoints = 1000000;

bool arcSlot(int k, int p) { return k >= 0 && k < kArcColumns && p >= 1 && p <= kMaxPoints; }

// Places dotGreen at every point of the circle of `radius` around
// (cu, cv): angle = 2 k pi / n for k = 1..n.
void drawCircle(ProgramState& st, Framebuffer& fb, double cu, double cv, double radius, double n) {
  for (double k = 1; k <= n; k += 1) {
    const double angle = 2 * k * piConst / n;
    const ChartPoint p = gammaToChart(cu + radius * std::cos(angle), cv + radius * std::sin(angle));
    placeSprite(fb, st.dotGreen, p.x, p.y);
  }
}

}  // namespace

void plotArcPoint(ProgramState& st, Framebuffer& fb, int k, int i, double x, double y) {
  if (!arcSlot(k, i)) return;
  xorPixel(fb, x, y, 15);
  // Kept unrounded: the erase rounds them again the same way.
  const auto col = static_cast<std::size_t>(k);
  st.arcPixels[static_cast<std::size_t>(2 * i)][col] = x;
  st.arcPixels[static_cast<std::size_t>(2 * i + 1)][col] = y;
}

namespace {

// Replots element k's kept arc with ptsPerArcDrawn points.
void replotArc(ProgramState& st, Framebuffer& fb, int k) {
  if (k < 0 || k >= kArcColumns) return;
  const auto col = static_cast<std::size_t>(k);
  for (int p = 1; p <= st.ptsPerArcDrawn && p <= kMaxPoints; ++p)
    xorPixel(fb, st.arcPixels[static_cast<std::size_t>(2 * p)][col],
             st.arcPixels[static_cast<std::size_t>(2 * p + 1)][col], 15);
}

}  // namespace

void eraseElementArc(ProgramState& st, Framebuffer& fb, int k) {
  replotArc(st, fb, k);
  if (k == st.evalTo) st.ptsPerArcDrawn = st.ptsPerArcNew;
}

void erasePath(ProgramState& st, Framebuffer& fb) {
  // The end marker is on the chart exactly while element 1's arc is drawn.
  if (st.nodeGamma[1][2] == 1) toggleEndMarker(st, fb);
  for (std::size_t k = 1; k < st.nodeGamma.size(); ++k) {
    auto& drawn = st.nodeGamma[k][2];
    if (drawn != 0) replotArc(st, fb, static_cast<int>(k));
    drawn = 0;
  }
  st.ptsPerArcDrawn = st.ptsPerArcNew;
}

void toggleEndMarker(ProgramState& st, Framebuffer& fb) {
  const double x = st.endPixX, y = st.endPixY;
  placeSprite(fb, st.dotYellow, x - 1, y - 1);
  placeSprite(fb, st.dotYellow, x + 1, y + 1);
  placeSprite(fb, st.dotYellow, x - 1, y + 1);
  placeSprite(fb, st.dotYellow, x + 1, y - 1);
}

void startOrFinishCircle(ProgramState& st, Framebuffer& fb) {
  if (st.circleState == 0) {
    st.circleState = 1;
    st.circCenRe = st.gammaRe;
    st.circCenIm = st.gammaIm;
    const ChartPoint c = gammaToChart(st.circCenRe, st.circCenIm);
    st.circCenX = c.x;
    st.circCenY = c.y;
    placeSprite(fb, st.dotGreen, st.circCenX, st.circCenY);
    return;
  }
  st.circleState = 0;
  const double u = st.gammaRe, v = st.gammaIm;
  if (u == st.circCenRe && v == st.circCenIm) {
    placeSprite(fb, st.dotGreen, st.circCenX, st.circCenY);  // removes the centre mark
    return;
  }
  const double du = st.circCenRe - u, dv = st.circCenIm - v;
  // A radius that cannot be formed (a reading point that is not a number,
  // or so far off that the squares overflow) is not taken: the circle is
  // drawn with the previous radius, like any other failed assignment.
  assignIfFinite(st.circRadius, std::sqrt(du * du + dv * dv));
  // circPoints = floor(900 radius), bounded (see kMaxCirclePoints).
  assignIfFinite(st.circPoints, std::min(std::floor(kCirclePointsPerUnit * st.circRadius), kMaxCirclePoints));
  drawCircle(st, fb, st.circCenRe, st.circCenIm, st.circRadius, st.circPoints);
}

void toggleLastCircle(ProgramState& st, Framebuffer& fb) {
  if (st.circPoints == 0) return;
  drawCircle(st, fb, st.circCenRe, st.circCenIm, st.circRadius, st.circPoints);
}

void markCurrentPoint(ProgramState& st, Framebuffer& fb) {
  placeSprite(fb, st.dotLightGreen, st.markX, st.markY);
}

void toggleMarkedPoints(ProgramState& st, Framebuffer& fb) {
  for (int k = 0; k < st.markCount && k < kMarkRows; ++k) {
    const auto& m = st.markList[static_cast<std::size_t>(k)];
    xorPixel(fb, m[0], m[1], 10);
  }
}

}  // namespace vtr
