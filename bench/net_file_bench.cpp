// Net files: a design saved and read back (the text of ctrl-S and the
// reader of ctrl-R and vtr-eval), and the reader given a line of a
// megabyte of blanks, which it reads through at its own pace without
// keeping it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "io/net_file.h"
#include "state/program_state.h"

namespace {

std::unique_ptr<vtr::ProgramState> design() {
  auto st = std::make_unique<vtr::ProgramState>();
  st->netSignature = vtr::kNetSignature;
  st->f0Mhz = 145.5;
  st->z0Ohm = 50;
  st->elemCount = 8;
  for (std::size_t r = 0; r < 11; ++r) {
    st->elemData[r] = {76, 0.1234567890123456 * static_cast<double>(r + 1), 83, 0, 0, 0};
    st->elemAux[r] = {50, 0.66, 0.01};
  }
  return st;
}

void BM_NetFileSaveAndRead(benchmark::State& state) {
  const auto st = design();
  auto back = design();
  for (auto _ : state) {
    const std::string text = vtr::formatNetFile(*st);
    benchmark::DoNotOptimize(vtr::parseNetFile(text, *back));
  }
}
BENCHMARK(BM_NetFileSaveAndRead)->Unit(benchmark::kMicrosecond);

void BM_NetFileReadsALongBlankLine(benchmark::State& state) {
  const auto st = design();
  std::string text = vtr::formatNetFile(*st);
  text.insert(text.find("\r\n") + 2, std::string(1 << 20, ' '));
  auto back = design();
  for (auto _ : state) benchmark::DoNotOptimize(vtr::parseNetFile(text, *back));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_NetFileReadsALongBlankLine)->Unit(benchmark::kMillisecond);

}  // namespace
