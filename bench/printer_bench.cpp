// A screen hardcopy from the picture to the printer: the Epson and PCL
// streams built from a busy screen, and a whole job delivered to a device (here /dev/null, which takes bytes as fast
// as they come), so the figure is what the program itself costs.
#include <benchmark/benchmark.h>

#include <memory>

#include "../tests/io/printer_screens.h"
#include "io/printer_output.h"
#include "platform/framebuffer.h"
#include "platform/printer_sink.h"
#include "state/program_state.h"

namespace {

void BM_EpsonPicture(benchmark::State& state) {
  const vtr::Framebuffer fb = vtr::test::busyScreen();
  for (auto _ : state) {
    std::string s = vtr::epsonPicture(fb);
    benchmark::DoNotOptimize(s.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(vtr::epsonPicture(fb).size()));
}
BENCHMARK(BM_EpsonPicture)->Unit(benchmark::kMillisecond);

// Arg: 0 small (the whole screen at 300 dpi), 1 big (the chart at 150 dpi).
void BM_LaserPicture(benchmark::State& state) {
  vtr::Framebuffer fb = vtr::test::busyScreen();
  const bool big = state.range(0) == 1;
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string s = vtr::laserPicture(fb, big);
    bytes = s.size();
    benchmark::DoNotOptimize(s.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_LaserPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Listing and Epson picture as one job to a device.
void BM_EpsonJobToDevice(benchmark::State& state) {
  const vtr::Framebuffer fb = vtr::test::busyScreen();
  auto st = std::make_unique<vtr::ProgramState>();
  st->f0Mhz = 100;
  st->z0Ohm = 50;
  const vtr::PrinterRoute route{"/dev/null", ""};
  for (auto _ : state) {
    const vtr::PrinterJobResult r =
        vtr::deliverPrinterJob(route, vtr::schematicListing(*st) + vtr::epsonPicture(fb));
    if (!r.ok) state.SkipWithError(r.error.c_str());
  }
}
BENCHMARK(BM_EpsonJobToDevice)->Unit(benchmark::kMillisecond);

}  // namespace
