// Chart display state: reading point and its quantities, cursor, grid layers,
// marks, circles, saved screen areas and the small XOR images.
#pragma once

#include "core/state_types.h"
#include "rf/point_quantities.h"
#include "state/screen_layout.h"

namespace vtr {

struct ChartFields {
  // --- reading point and cursor ---
  double gammaRe = 0, gammaIm = 0;
  PointQuantities pointQuantities{};
  double cursorX = kChartCentreX, cursorY = kChartCentreY;
  int16 cursorMoved = 0;
  double markX = 0, markY = 0;  // current mark position (unrounded chart coordinates);
                                // (0, 0) until the cursor steps or a path end is marked

  // --- readout modes (not reset by a new network) ---
  double zReadoutMode = 0;      // 0 X/B, 1 Cs/Cp, 2 Ls/Lp
  double gammaReadoutMode = 0;  // 0 |r|/phi, 1 Rer/Imr, 2 dB/phi

  // --- grid layers ---
  int16 palGridZ = 1, palGridY = 2, palGridR = 4, palGridQ = 56;
  Table<int16, 10701, 3> gridPicture{};            // column k = layer k
  Column<int16, 3> gridWords{10257, 10238, 6052};  // last word used in each layer
  Table<int16, 235, 4> qCurveY{};

  // --- marks and circles ---
  Table<int16, 5051, 2> markList{};
  double markCount = 0;
  double circleState = 0;
  double circCenRe = 0, circCenIm = 0;
  double circCenX = 0, circCenY = 0;
  double circRadius = 0;
  double circPoints = 0;

  // --- saved screen areas ---
  SavedRect statusSave, schemSave, screenSave1, screenSave2, screenSave3;
  double promptSaved = 0;

  // --- small images placed by XOR ---
  SavedRect legendZ, legendY, legendR, legendQ;
  SavedRect labelQ05, labelQ1, labelQ2, labelQ5;
  SavedRect dotGreen, dotWhite, dotYellow, dotLightGreen, boxMarker;

  template <class V>
  void visitFields(V&& v) {
    v("gammaRe", gammaRe);
    v("gammaIm", gammaIm);
    v("PointQuantities", pointQuantities);
    v("cursorX", cursorX);
    v("cursorY", cursorY);
    v("cursorMoved", cursorMoved);
    v("markX", markX);
    v("markY", markY);
    v("zReadoutMode", zReadoutMode);
    v("gammaReadoutMode", gammaReadoutMode);
    v("palGridZ", palGridZ);
    v("palGridY", palGridY);
    v("palGridR", palGridR);
    v("palGridQ", palGridQ);
    v("gridWords", gridWords);
    v("qCurveY", qCurveY);
    v("markCount", markCount);
    v("markList", markList);
    v("circleState", circleState);
    v("circCenRe", circCenRe);
    v("circCenIm", circCenIm);
    v("circCenX", circCenX);
    v("circCenY", circCenY);
    v("circRadius", circRadius);
    v("circPoints", circPoints);
    v("promptSaved", promptSaved);
    v("gridPicture", gridPicture);
    // Saved areas and images: the dump shows their size (0 x 0 = nothing saved).
    v("statusSave", statusSave);
    v("schemSave", schemSave);
    v("screenSave1", screenSave1);
    v("screenSave2", screenSave2);
    v("screenSave3", screenSave3);
    v("legendZ", legendZ);
    v("legendY", legendY);
    v("legendR", legendR);
    v("legendQ", legendQ);
    v("labelQ05", labelQ05);
    v("labelQ1", labelQ1);
    v("labelQ2", labelQ2);
    v("labelQ5", labelQ5);
    v("dotGreen", dotGreen);
    v("dotWhite", dotWhite);
    v("dotYellow", dotYellow);
    v("dotLightGreen", dotLightGreen);
    v("boxMarker", boxMarker);
  }
};

}  // namespace vtr
