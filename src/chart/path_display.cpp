// Path display, circles and marks.
#include "chart/path_display.h"

#include "chart/xor_primitives.h"

namespace vtr {

void plotArcPoint(ProgramState& st, Framebuffer& fb, int k, int i, double x, double y) {
  (void)st; (void)fb; (void)k; (void)i; (void)x; (void)y;
}
void eraseElementArc(ProgramState& st, Framebuffer& fb, int k) { (void)st; (void)fb; (void)k; }
void toggleEndMarker(ProgramState& st, Framebuffer& fb) { (void)st; (void)fb; }
void redrawPath(ProgramState& st, Platform& io) { (void)st; (void)io; }
void redrawPath(ProgramState& st, Framebuffer& fb) { (void)st; (void)fb; }
void setPointsPerArc(ProgramState& st, Platform& io) { (void)st; (void)io; }
void startOrFinishCircle(ProgramState& st, Framebuffer& fb) { (void)st; (void)fb; }
void toggleLastCircle(ProgramState& st, Framebuffer& fb) { (void)st; (void)fb; }
void markCurrentPoint(ProgramState& st, Framebuffer& fb) { (void)st; (void)fb; }
void toggleMarkedPoints(ProgramState& st, Framebuffer& fb) { (void)st; (void)fb; }

}  // namespace vtr
