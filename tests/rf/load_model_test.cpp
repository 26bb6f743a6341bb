// Load models: the grammar, the Bode-Fano bound of the two models it holds
// for, and the recognition of those models in measured points.
#include "rf/load_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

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

TEST(LoadModel, BodeFanoBoundOfParallelRcAndSeriesRlOnly) {
  // pi/(dw R C) with dw = 2 pi 200 MHz, R C = 2 ns: 1.25; pi R/(dw L) with
  // dw = 2 pi 100 MHz, R/L = 10 ohm / 20 nH: 2.5.
  EXPECT_NEAR(*bodeFanoGamma({true, 200, std::nullopt, 10}, 300, 500), std::exp(-1.25), 1e-7);
  EXPECT_NEAR(*bodeFanoGamma({false, 10, 0.02, std::nullopt}, 100, 200), std::exp(-2.5), 1e-7);
  EXPECT_FALSE(bodeFanoGamma({false, 200, std::nullopt, 10}, 300, 500));  // series RC
  EXPECT_FALSE(bodeFanoGamma({true, 10, 0.02, std::nullopt}, 100, 200));  // parallel RL
  EXPECT_FALSE(bodeFanoGamma({true, 200, 0.01, 10}, 300, 500));
  EXPECT_FALSE(bodeFanoGamma({true, 200, std::nullopt, 10}, 500, 500));
}

// Points of a model with every impedance moved by a fraction `error` (in a
// rotating direction): recognised within 1 % and not beyond.
std::vector<LoadPoint> pointsOf(const LoadModel& m, double error) {
  std::vector<LoadPoint> points;
  for (int i = 0; i < 9; ++i) {
    const double f = 300 + 25 * i, w = 2 * piConst * f;
    const std::complex<double> z = m.parallel ? 1.0 / std::complex<double>(1 / m.rOhm, w * *m.cPf * 1E-6)
                                              : std::complex<double>(m.rOhm, w * *m.lUh);
    const std::complex<double> moved = z * (1.0 + error * std::polar(1.0, 2.1 * i));
    points.push_back({f, {moved.real(), moved.imag()}});
  }
  return points;
}

TEST(LoadModel, RecognisesParallelRcAndSeriesRlWithinOnePercent) {
  for (const LoadModel& m :
       {LoadModel{true, 200, std::nullopt, 10}, LoadModel{false, 12, 0.05, std::nullopt}}) {
    const auto near = recogniseLoadModel(pointsOf(m, 0.003));
    ASSERT_TRUE(near) << m.parallel;
    EXPECT_EQ(near->parallel, m.parallel);
    EXPECT_NEAR(near->rOhm, m.rOhm, 0.01 * m.rOhm);
    if (m.cPf) {
      EXPECT_NEAR(*near->cPf, *m.cPf, 0.01 * *m.cPf);
    }
    if (m.lUh) {
      EXPECT_NEAR(*near->lUh, *m.lUh, 0.01 * *m.lUh);
    }
    EXPECT_FALSE(recogniseLoadModel(pointsOf(m, 0.03))) << m.parallel;
  }
  // A series RC is neither.
  std::vector<LoadPoint> rc;
  for (double f : {100.0, 200.0, 300.0}) rc.push_back({f, {20, -1 / (2 * piConst * f * 1E-6 * 50)}});
  EXPECT_FALSE(recogniseLoadModel(rc));
  EXPECT_FALSE(recogniseLoadModel({}));
}

}  // namespace
}  // namespace vtr
