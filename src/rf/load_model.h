// The loads engineers sketch: a resistance with an inductance and/or a
// capacitance, all in series or all in parallel, written as
//   series:R=12,C=8p,L=5n      parallel:R=100,C=30p
// (R in ohm, L in henry, C in farad, each with an optional scale letter
// p, n, u or m; R is required and above 0, L and C optional, each part at
// most once). Its impedance at any frequency, its start point in the
// program where the program's start forms can hold it, and the recognition
// of a parallel RC or a series RL in a table of measured points.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/state_types.h"
#include "rf/start_point.h"

namespace vtr {

struct LoadModel {
  bool parallel = false;
  double rOhm = 0;
  std::optional<double> lUh;  // inductance, uH (the element table's unit)
  std::optional<double> cPf;  // capacitance, pF
};

// The model of `text`; nullopt with `error` naming the problem.
std::optional<LoadModel> parseLoadModel(std::string_view text, std::string& error);

// The model as text in the grammar above ("parallel:R=200,C=10p").
std::string loadModelText(const LoadModel& m);

// The start point the program forms for the model at any f0 (impedance
// form R with C or L, zsMode 2 or 3; admittance form G = 1/R with C or L,
// zsMode 4 or 5; zsMode 1 with X = 0 for R alone); nullopt for a model with
// both L and C, which no start form holds. gamma is that at f0Mhz.
std::optional<StartPoint> loadModelStartPoint(const LoadModel& m, double f0Mhz, double z0Ohm);

// Gamma of the model at f (MHz) referred to Z0, with the program's pi:
//   series:   Z = R + j(wL - 1/(wC))
//   parallel: Y = 1/R + j(wC - 1/(wL))
// with w = 2 pi f (L in uH and C in pF as the element formulas take them).
Complex loadModelGamma(const LoadModel& m, double fMhz, double z0Ohm);

// A measured point: frequency (MHz) and impedance (ohm).
struct LoadPoint {
  double fMhz = 0;
  Complex zOhm{};
};

// An R with one L or one C, series or parallel (tried in the order parallel
// RC, series RL, series RC, parallel RL), that every point lies within
// `tolerance` (relative to |Z| of the point) of, fitted to the points;
// nullopt when none fits or fewer than two points are given.
std::optional<LoadModel> recogniseLoadModel(const std::vector<LoadPoint>& points, double tolerance = 0.01);

}  // namespace vtr
