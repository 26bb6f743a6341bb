// Cursor steps, mouse movement and the cursor part of a main-loop pass.
#include "chart/cursor.h"

#include "chart/point_quantities.h"
#include "chart/xor_primitives.h"

namespace vtr {

void cursorUp(ProgramState& st, Framebuffer& fb) { (void)st; (void)fb; }
void cursorDown(ProgramState& st, Framebuffer& fb) { (void)st; (void)fb; }
void cursorLeft(ProgramState& st, Framebuffer& fb) { (void)st; (void)fb; }
void cursorRight(ProgramState& st, Framebuffer& fb) { (void)st; (void)fb; }
void moveCursorByMouse(ProgramState& st, Platform& io) { (void)st; (void)io; }
void drawInitialCursor(ProgramState& st, Framebuffer& fb) { (void)st; (void)fb; }
bool runCursorPass(ProgramState& st, Platform& io) { (void)st; (void)io; return false; }

}  // namespace vtr
