// Fuzzes the texts vtr-match --optimise reads from its command line: the
// load model and the topology list. Whatever the text, the readers either
// refuse it with a message or give a model of R > 0 with positive parts
// and a ladder of 1..8 parts that prints back as the text read.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "rf/broadband_optimiser.h"
#include "rf/load_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (const auto m = vtr::parseLoadModel(text, error)) {
    const bool ok =
        m->rOhm > 0 && std::isfinite(m->rOhm) && (!m->lUh || *m->lUh > 0) && (!m->cPf || *m->cPf > 0);
    if (!ok) std::abort();
    // The model's Gamma is a number or a failed part, never a crash.
    (void)vtr::loadModelGamma(*m, 100, 50);
  } else if (error.empty()) {
    std::abort();
  }
  error.clear();
  if (const auto t = vtr::parseTopology(text, error)) {
    if (t->empty() || t->size() > 8 || vtr::topologyText(*t) != text) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
