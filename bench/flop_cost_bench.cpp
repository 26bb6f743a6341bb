// What one floating-point operation costs on this machine when nothing else
// limits it: scalar add and multiply, division, and the exp, sin and cos
// calls of the C library, each timed as throughput (many independent
// operations in flight). The benchmark report multiplies the hand-counted
// work of one network evaluation by these costs to get the time the machine
// needs at the least, and sets the measured evaluation against it.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstddef>

namespace {

// Keeps `v` in a register of its own: the compiler neither folds the loop
// nor packs the independent chains into vector registers (the evaluation is
// scalar code, so the scalar rate is the limit that applies to it).
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define VTR_KEEP(v) asm volatile("" : "+x"(v))
#else
#define VTR_KEEP(v) benchmark::DoNotOptimize(v)
#endif

// Sixteen independent multiply-add chains: 32 operations per round.
void BM_CostAddMul(benchmark::State& state) {
  double a0 = 1.0, a1 = 1.1, a2 = 1.2, a3 = 1.3, a4 = 1.4, a5 = 1.5, a6 = 1.6, a7 = 1.7;
  double b0 = 2.0, b1 = 2.1, b2 = 2.2, b3 = 2.3, b4 = 2.4, b5 = 2.5, b6 = 2.6, b7 = 2.7;
  double m = 0.999999, c = 1e-7;
  VTR_KEEP(m);
  VTR_KEEP(c);
  constexpr int kRounds = 256;
  for (auto _ : state) {
    for (int r = 0; r < kRounds; ++r) {
      a0 = a0 * m + c;
      a1 = a1 * m + c;
      a2 = a2 * m + c;
      a3 = a3 * m + c;
      a4 = a4 * m + c;
      a5 = a5 * m + c;
      a6 = a6 * m + c;
      a7 = a7 * m + c;
      b0 = b0 * m + c;
      b1 = b1 * m + c;
      b2 = b2 * m + c;
      b3 = b3 * m + c;
      b4 = b4 * m + c;
      b5 = b5 * m + c;
      b6 = b6 * m + c;
      b7 = b7 * m + c;
      VTR_KEEP(a0);
      VTR_KEEP(a1);
      VTR_KEEP(a2);
      VTR_KEEP(a3);
      VTR_KEEP(a4);
      VTR_KEEP(a5);
      VTR_KEEP(a6);
      VTR_KEEP(a7);
      VTR_KEEP(b0);
      VTR_KEEP(b1);
      VTR_KEEP(b2);
      VTR_KEEP(b3);
      VTR_KEEP(b4);
      VTR_KEEP(b5);
      VTR_KEEP(b6);
      VTR_KEEP(b7);
    }
  }
  benchmark::DoNotOptimize(a0 + a1 + a2 + a3 + a4 + a5 + a6 + a7 + b0 + b1 + b2 + b3 + b4 + b5 + b6 + b7);
  state.SetItemsProcessed(state.iterations() * kRounds * 32);
}
BENCHMARK(BM_CostAddMul);

// Eight independent division chains (x = k / x keeps every x near 1).
void BM_CostDiv(benchmark::State& state) {
  double x0 = 1.0, x1 = 1.01, x2 = 1.02, x3 = 1.03, x4 = 0.99, x5 = 0.98, x6 = 0.97, x7 = 1.04;
  double k = 1.0000001;
  VTR_KEEP(k);
  constexpr int kRounds = 256;
  for (auto _ : state) {
    for (int r = 0; r < kRounds; ++r) {
      x0 = k / x0;
      x1 = k / x1;
      x2 = k / x2;
      x3 = k / x3;
      x4 = k / x4;
      x5 = k / x5;
      x6 = k / x6;
      x7 = k / x7;
      VTR_KEEP(x0);
      VTR_KEEP(x1);
      VTR_KEEP(x2);
      VTR_KEEP(x3);
      VTR_KEEP(x4);
      VTR_KEEP(x5);
      VTR_KEEP(x6);
      VTR_KEEP(x7);
    }
  }
  benchmark::DoNotOptimize(x0 + x1 + x2 + x3 + x4 + x5 + x6 + x7);
  state.SetItemsProcessed(state.iterations() * kRounds * 8);
}
BENCHMARK(BM_CostDiv);

// Arguments in the range the line formulas give them: exp of a few tenths
// of a neper either way, sin and cos of up to a few turns.
std::array<double, 1024> arguments(double lo, double hi) {
  std::array<double, 1024> a{};
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = lo + (hi - lo) * static_cast<double>(i) / a.size();
  return a;
}

template <double (*Fn)(double)>
void costOfCall(benchmark::State& state, double lo, double hi) {
  const auto args = arguments(lo, hi);
  double sum = 0;
  for (auto _ : state) {
    for (double a : args) sum += Fn(a);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(args.size()));
}

double callExp(double v) { return std::exp(v); }
double callSin(double v) { return std::sin(v); }
double callCos(double v) { return std::cos(v); }

void BM_CostExp(benchmark::State& state) { costOfCall<callExp>(state, -0.5, 0.5); }
void BM_CostSin(benchmark::State& state) { costOfCall<callSin>(state, 0.0, 20.0); }
void BM_CostCos(benchmark::State& state) { costOfCall<callCos>(state, 0.0, 20.0); }
BENCHMARK(BM_CostExp);
BENCHMARK(BM_CostSin);
BENCHMARK(BM_CostCos);

}  // namespace
