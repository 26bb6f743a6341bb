// Grid layers: picture file, layer walk, constant-Q curves.
#include "chart/grid_layers.h"

#include "chart/xor_primitives.h"

namespace vtr {

void buildQCurves(ProgramState& st) { (void)st; }

void loadGridPicture(ProgramState& st, const std::string& path) { (void)st; (void)path; }

void toggleGridLayer(ProgramState& st, Framebuffer& fb, int layer) { (void)st; (void)fb; (void)layer; }

void toggleQGrid(ProgramState& st, Platform& io) { (void)st; (void)io; }

}  // namespace vtr
