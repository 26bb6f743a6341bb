/*
 * Gathers what a plot shows from a script design and has the plot code turn it into the bytes of a
 * picture. Both entry points check the frequencies and the SWR limit first, then evaluate the
 * input reflection at each frequency, fill a plot structure and draw it. A failure at any of these
 * steps leaves as a ScriptError, so a returned string is a finished picture.
 */
#include "tools/design_pictures.h"

#include <cmath>

#include "rf/chain_path.h"
#include "rf/element_texts.h"
#include "rf/response_sweep.h"
#include "tools/response_plot.h"
#include "tools/smith_plot.h"

namespace vtr {

namespace {

[[noreturn]] void refused(const std::string& message) {
  throw ScriptError(ScriptError::Kind::BadValue, message);
}

void checkBand(const std::vector<double>& fMhz, double swrLimit) {
  checkFrequencies(fMhz.data(), fMhz.size());
  // Written as a negated "greater", so equal neighbours and NaN are refused along with falling
  // ones. The limit below is tested in the same way.
  for (std::size_t i = 1; i < fMhz.size(); ++i)
    if (!(fMhz[i] > fMhz[i - 1])) refused("the frequencies of a plot must rise");
  if (!(swrLimit >= 1) || !std::isfinite(swrLimit))
    refused("the SWR limit must be a finite number of at least 1");
}

std::vector<Complex> inputGammas(const ScriptDesign& d, const std::vector<double>& fMhz) {
  std::vector<Complex> gamma(fMhz.size());
  d.evaluation().inputGammas(fMhz.data(), gamma.data(), fMhz.size(), 1);
  return gamma;
}

}  // namespace

std::string designSmithPicture(const ScriptDesign& d, PlotFormat format, const std::vector<double>& fMhz,
                               double swrLimit, const std::string& title, int arcPoints) {
  checkBand(fMhz, swrLimit);
  const Design& st = d.design();
  SmithPlot plot;
  plot.title = title;
  plot.swrLimit = swrLimit;
  plot.f0Mhz = st.f0Mhz;
  plot.fMhz = fMhz;
  plot.gamma = inputGammas(d, fMhz);
  const ChainModel model = chainModel(st, arcPoints);
  // `arcPoints` concerns the drawn path only; the marked reflection at f0 comes from a chain model
  // with the default setting.
  plot.gammaAtF0 = chainInputGamma(chainModel(st), st.f0Mhz);
  const ChainPath path = chainPath(model, st.f0Mhz);
  plot.pathStart = path.start;
  plot.pathArcs = path.arcs;
  // The schematic from the input: the last element first.
  const std::vector<ElementValues> chain = d.elements();
  for (auto e = chain.rbegin(); e != chain.rend(); ++e)
    plot.schematic.push_back({elementIsShunt(*e), elementShortText(*e)});
  plot.loadLabel = d.hasLoadTable() ? "measured load" : "load";
  std::string bytes, error;
  if (!smithPlotBytes(plot, format, bytes, error)) refused("the Smith chart cannot be drawn: " + error);
  return bytes;
}

std::string designResponsePicture(const ScriptDesign& d, PlotFormat format, const std::vector<double>& fMhz,
                                  double swrLimit, const std::string& title) {
  // checkBand would let a single frequency pass, as its loop then compares nothing, so the count
  // is tested here.
  if (fMhz.size() < 2) refused("a response plot needs at least 2 frequencies");
  checkBand(fMhz, swrLimit);
  ResponsePlot plot;
  plot.title = title;
  plot.swrLimit = swrLimit;
  const std::vector<Complex> gamma = inputGammas(d, fMhz);
  for (std::size_t i = 0; i < fMhz.size(); ++i) {
    const ResponseRow r = responseRow(fMhz[i], gamma[i], d.z0());
    plot.fMhz.push_back(r.fMhz);
    plot.returnLossDb.push_back(r.returnLossDb);
    // A row that swrWithin rejects even for an infinite limit is plotted as infinity, whatever
    // number its `swr` holds.
    plot.swr.push_back(swrWithin(r, INFINITY) ? r.swr : INFINITY);
  }
  std::string bytes, error;
  if (!responsePlotBytes(plot, format, bytes, error)) refused("the response plot cannot be drawn: " + error);
  return bytes;
}

}  // namespace vtr
