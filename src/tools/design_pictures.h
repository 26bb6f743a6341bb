// Pictures of a script design, drawn by the tools' own plot code: the
// Smith chart with the chain's path at f0 and its schematic (and the input
// reflection over frequencies where given), and the response plot (return
// loss and SWR) over frequencies. For the module's notebook display and
// its smith() and plot().
#pragma once

#include <string>
#include <vector>

#include "tools/cairo_picture.h"
#include "tools/script_design.h"

namespace vtr {

// The picture's bytes (PNG, SVG or PDF); a ScriptError when it cannot be
// drawn or the frequencies are no band.
std::string designSmithPicture(const ScriptDesign& d, PlotFormat format, const std::vector<double>& fMhz,
                               double swrLimit, const std::string& title, int arcPoints = 24);
std::string designResponsePicture(const ScriptDesign& d, PlotFormat format, const std::vector<double>& fMhz,
                                  double swrLimit, const std::string& title);

}  // namespace vtr
