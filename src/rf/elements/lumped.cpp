// The listing texts the lumped kinds share.
#include "rf/elements/lumped.h"

#include "core/c_number_text.h"

namespace vtr {

std::string_view lumpedRole(const ElementKind& kind, double connection) {
  // Every code but S takes the shunt role, so a blank (32) does too, although lumpedIsShunt is
  // true for P (80) alone.
  return connection == kConnSeries ? kind.seriesRole : kind.shuntRole;
}

bool lumpedIsShunt(double connection) { return connection == kConnParallel; }

// elementConnectionText calls this after handling S and P itself.
std::string noConnectionText(double) { return ""; }

std::string lumpedShortText(const ElementKind& kind, const ElementValues& e) {
  return std::string(1, kind.letter) + " " + generalText(e.value, 4) + " " + std::string(kind.unit);
}

}  // namespace vtr
