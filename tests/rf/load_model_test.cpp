// Load models: the grammar, the Bode-Fano bound of the four models of R with
// one L or C, and the recognition of those models in measured points.
#include "rf/load_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "rf/bode_fano_bound.h"
#include "rf/engine_constants.h"

namespace vtr {
namespace {

TEST(LoadModel, GrammarTakesSeriesAndParallelPartsWithScaleLetters) {
  struct Good {
    const char* text;
    bool parallel;
    double r;
    double lUh, cPf;  // 0: absent
  };
  for (const Good& c :
       {Good{"series:R=12,C=8p,L=5n", false, 12, 0.005, 8}, Good{"parallel:R=100,C=30p", true, 100, 0, 30},
        Good{"series:L=1.5u,R=0.5", false, 0.5, 1.5, 0}, Good{"parallel:R=1e3,L=2m", true, 1000, 2000, 0},
        Good{"series:R=50", false, 50, 0, 0}}) {
    std::string error;
    const auto m = parseLoadModel(c.text, error);
    ASSERT_TRUE(m) << c.text << ": " << error;
    EXPECT_EQ(m->parallel, c.parallel) << c.text;
    EXPECT_DOUBLE_EQ(m->rOhm, c.r) << c.text;
    EXPECT_EQ(m->lUh.has_value(), c.lUh != 0) << c.text;
    EXPECT_EQ(m->cPf.has_value(), c.cPf != 0) << c.text;
    if (m->lUh) {
      EXPECT_NEAR(*m->lUh, c.lUh, 1e-12 * c.lUh) << c.text;
    }
    if (m->cPf) {
      EXPECT_NEAR(*m->cPf, c.cPf, 1e-12 * c.cPf) << c.text;
    }
  }
  for (const char* bad :
       {"series", "shunt:R=5", "series:C=5p", "series:R=0", "series:R=-3", "series:R=5,R=6", "series:R=5,",
        "series:R=5,X=3", "series:R=5p5", "parallel:R=5,C=", "series:R=1e999", "series:R=5,,C=1p"}) {
    std::string error;
    EXPECT_FALSE(parseLoadModel(bad, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

// The four loads of R with one L or C against their integral bounds, the
// band's |Gamma| constant at the bound and 1 outside:
//   parallel RC: int ln(1/|G|) dw <= pi/(R C):  ln(1/|G|) (w2 - w1) = pi/(R C)
//   series RL:   int ln(1/|G|) dw <= pi R/L:    ln(1/|G|) (w2 - w1) = pi R/L
//   series RC:   int w^-2 ln(1/|G|) dw <= pi R C:  ln(1/|G|) (1/w1 - 1/w2) = pi R C
//   parallel RL: int w^-2 ln(1/|G|) dw <= pi L/R:  ln(1/|G|) (1/w1 - 1/w2) = pi L/R
TEST(LoadModel, BodeFanoBoundOfEveryRcAndRlLoad) {
  const double w1 = 2 * std::numbers::pi * 300e6, w2 = 2 * std::numbers::pi * 500e6;
  const double dw = w2 - w1, dInverse = 1 / w1 - 1 / w2;
  struct Case {
    LoadModel m;
    double exponent;  // ln(1/|G|) from the formula
  } cases[] = {
      {{true, 200, std::nullopt, 10}, std::numbers::pi / (200 * 10e-12) / dw},  // 1.25
      {{false, 10, 0.02, std::nullopt}, std::numbers::pi * 10 / 20e-9 / dw},
      {{false, 20, std::nullopt, 5}, std::numbers::pi * 20 * 5e-12 / dInverse},
      {{true, 400, 0.1, std::nullopt}, std::numbers::pi * 0.1e-6 / 400 / dInverse},
  };
  for (const Case& c : cases) {
    const auto g = bodeFanoGamma(c.m, 300, 500);
    ASSERT_TRUE(g) << loadModelText(c.m);
    // pi' of the angular frequencies against the true pi: within 1e-6.
    EXPECT_NEAR(std::log(1 / *g), c.exponent, 1e-6 * c.exponent) << loadModelText(c.m);
  }
  EXPECT_NEAR(*bodeFanoGamma({true, 200, std::nullopt, 10}, 300, 500), std::exp(-1.25), 1e-7);
  // A wider band or a more reactive load (a smaller shunt L): a worse bound.
  EXPECT_GT(*bodeFanoGamma({false, 20, std::nullopt, 5}, 200, 500),
            *bodeFanoGamma({false, 20, std::nullopt, 5}, 300, 500));
  EXPECT_GT(*bodeFanoGamma({true, 400, 0.05, std::nullopt}, 300, 500),
            *bodeFanoGamma({true, 400, 0.1, std::nullopt}, 300, 500));
  EXPECT_FALSE(bodeFanoGamma({true, 200, 0.01, 10}, 300, 500));  // both L and C
  EXPECT_FALSE(bodeFanoGamma({false, 200, std::nullopt, std::nullopt}, 300, 500));
  EXPECT_FALSE(bodeFanoGamma({true, 200, std::nullopt, 10}, 500, 500));
}

std::complex<double> modelZ(const LoadModel& m, double fMhz) {
  const double w = 2 * piConst * fMhz;
  const std::complex<double> reactive =
      m.cPf ? std::complex<double>(0, m.parallel ? w * *m.cPf * 1E-6 : -1 / (w * *m.cPf * 1E-6))
            : std::complex<double>(0, m.parallel ? -1 / (w * *m.lUh) : w * *m.lUh);
  return m.parallel ? 1.0 / (1 / m.rOhm + reactive) : m.rOhm + reactive;
}

// Points of a model with every impedance moved by a fraction `error` (in a
// rotating direction): recognised within 1 % and not beyond.
std::vector<LoadPoint> pointsOf(const LoadModel& m, double error) {
  std::vector<LoadPoint> points;
  for (int i = 0; i < 9; ++i) {
    const double f = 300 + 25 * i;
    const std::complex<double> moved = modelZ(m, f) * (1.0 + error * std::polar(1.0, 2.1 * i));
    points.push_back({f, {moved.real(), moved.imag()}});
  }
  return points;
}

TEST(LoadModel, RecognisesEveryRcAndRlLoadWithinOnePercent) {
  for (const LoadModel& m :
       {LoadModel{true, 200, std::nullopt, 10}, LoadModel{false, 12, 0.05, std::nullopt},
        LoadModel{false, 20, std::nullopt, 5}, LoadModel{true, 400, 0.1, std::nullopt}}) {
    const auto near = recogniseLoadModel(pointsOf(m, 0.003));
    ASSERT_TRUE(near) << loadModelText(m);
    EXPECT_EQ(near->parallel, m.parallel) << loadModelText(m);
    EXPECT_NEAR(near->rOhm, m.rOhm, 0.01 * m.rOhm);
    ASSERT_EQ(near->cPf.has_value(), m.cPf.has_value()) << loadModelText(m);
    if (m.cPf) {
      EXPECT_NEAR(*near->cPf, *m.cPf, 0.01 * *m.cPf);
    } else {
      EXPECT_NEAR(*near->lUh, *m.lUh, 0.01 * *m.lUh);
    }
    EXPECT_FALSE(recogniseLoadModel(pointsOf(m, 0.03))) << loadModelText(m);
  }
  // A series RLC is none of them.
  std::vector<LoadPoint> rlc;
  for (double f : {100.0, 200.0, 300.0}) {
    const double w = 2 * piConst * f;
    rlc.push_back({f, {20, w * 0.1 - 1 / (w * 1E-6 * 50)}});
  }
  EXPECT_FALSE(recogniseLoadModel(rlc));
  EXPECT_FALSE(recogniseLoadModel({}));
}

}  // namespace
}  // namespace vtr
