// The command-key table of the main loop.
#include "app/command_table.h"

#include <array>

#include "analysis/frequency_sweep.h"
#include "app/confirm_prompt.h"
#include "app/design_undo.h"
#include "app/help_screen.h"
#include "calculator/calculator_screen.h"
#include "chart/grid_layers.h"
#include "chart/path_display.h"
#include "chart/schematic_view.h"
#include "editing/auto_tune.h"
#include "editing/element_editor.h"
#include "editing/key_tuning.h"
#include "editing/path_redraw.h"
#include "editing/start_impedance.h"
#include "io/hardcopy.h"
#include "io/net_commands.h"
#include "network/readouts.h"

namespace vtr {

namespace {

using Outcome = CommandOutcome;

// Adapters from the commands' own signatures to the table's.
template <void (*F)(ProgramState&, Platform&, int)>
Outcome withElement(ProgramState& st, Platform& io, int k) {
  // k is the arg of the table entry, an element number from 1 to 8. The command is a template
  // argument, so each one yields a plain function that fits the CommandFn pointer.
  F(st, io, k);
  return Outcome::EndPass;
}

// For commands that take keys or other input as well as the screen. The table's arg is ignored,
// which is why these entries carry 0.
template <void (*F)(ProgramState&, Platform&)>
Outcome withPlatform(ProgramState& st, Platform& io, int) {
  F(st, io);
  return Outcome::EndPass;
}

// For commands that only draw or change state: they get the display alone and cannot reach the
// keyboard through it.
template <void (*F)(ProgramState&, Framebuffer&)>
Outcome withScreen(ProgramState& st, Platform& io, int) {
  F(st, io.display());
  return Outcome::EndPass;
}

// "+" and "-" recompute everything themselves: nothing is left pending.
template <void (*F)(ProgramState&, Platform&, int)>
Outcome f0Stroke(ProgramState& st, Platform& io, int) {
  // Element 0 stands for f0 in tuneUp and tuneDown. The flag is cleared after the call, so that a
  // request raised during the stroke is dropped too.
  F(st, io, 0);
  st.reevalPending = 0;
  return Outcome::EndPass;
}

// "?" lets the pass go on to the deferred evaluation.
Outcome help(ProgramState& st, Platform& io, int) {
  // Ending the pass here would hold back an evaluation that was already pending when the help was
  // opened.
  helpCommand(st, io);
  return Outcome::GoOn;
}

constexpr char kCtrlP[] = {16, 0};
constexpr char kCtrlR[] = {18, 0};
constexpr char kCtrlS[] = {19, 0};
constexpr char kCtrlY[] = {25, 0};
constexpr char kCtrlZ[] = {26, 0};
constexpr char kDel[] = {0, 83, 0};  // the extended key of scan code 83

// Keys not listed are ignored.
constexpr auto kTable = std::to_array<CommandEntry>({
    // Value up / down of elements 1..8.
    {"A", withElement<tuneUp>, 1, true},
    {"S", withElement<tuneUp>, 2, true},
    {"D", withElement<tuneUp>, 3, true},
    {"F", withElement<tuneUp>, 4, true},
    {"G", withElement<tuneUp>, 5, true},
    {"H", withElement<tuneUp>, 6, true},
    {"J", withElement<tuneUp>, 7, true},
    {"K", withElement<tuneUp>, 8, true},
    {"Z", withElement<tuneDown>, 1, true},
    {"X", withElement<tuneDown>, 2, true},
    {"C", withElement<tuneDown>, 3, true},
    {"V", withElement<tuneDown>, 4, true},
    {"B", withElement<tuneDown>, 5, true},
    {"N", withElement<tuneDown>, 6, true},
    {"M", withElement<tuneDown>, 7, true},
    {",", withElement<tuneDown>, 8, true},
    // First auxiliary parameter up / down of elements 1..8.
    {"a", withElement<tuneAuxUp>, 1, true},
    {"s", withElement<tuneAuxUp>, 2, true},
    {"d", withElement<tuneAuxUp>, 3, true},
    {"f", withElement<tuneAuxUp>, 4, true},
    {"g", withElement<tuneAuxUp>, 5, true},
    {"h", withElement<tuneAuxUp>, 6, true},
    {"j", withElement<tuneAuxUp>, 7, true},
    {"k", withElement<tuneAuxUp>, 8, true},
    {"z", withElement<tuneAuxDown>, 1, true},
    {"x", withElement<tuneAuxDown>, 2, true},
    {"c", withElement<tuneAuxDown>, 3, true},
    {"v", withElement<tuneAuxDown>, 4, true},
    {"b", withElement<tuneAuxDown>, 5, true},
    {"n", withElement<tuneAuxDown>, 6, true},
    {"m", withElement<tuneAuxDown>, 7, true},
    {";", withElement<tuneAuxDown>, 8, true},
    // f0.
    {"+", f0Stroke<tuneUp>, 0, true},
    {"-", f0Stroke<tuneDown>, 0, true},
    // Start impedance, readout modes.
    {"I", withPlatform<enterStartImpedance>, 0},
    {"P", withScreen<cycleReflectionReadout>, 0},
    {"O", withScreen<cycleImpedanceReadout>, 0},
    // Circles and marks, points per arc.
    {"T", withScreen<startOrFinishCircle>, 0},
    {"t", withScreen<toggleLastCircle>, 0},
    {"Y", withScreen<markCurrentPoint>, 0},
    {"^", withScreen<toggleMarkedPoints>, 0},
    {std::string_view(kCtrlP, 1), withPlatform<setPointsPerArc>, 0},
    // Net files, screen hardcopy.
    {std::string_view(kCtrlS, 1), withPlatform<saveNet>, 0},
    {std::string_view(kCtrlR, 1), withPlatform<loadNet>, 0},
    {"W", withPlatform<hardcopy>, 0},
    // Views of the network, automatic-tuning exclusion.
    {"U", withPlatform<showElementParameters>, 0},
    {"=", withPlatform<showSchematic>, 0},
    {"/", withScreen<toggleNoAuto>, 0},
    // Automatic tuning, frequency sweep.
    {"#", withPlatform<autoTune>, 0},
    {"!", withPlatform<runSweep>, 0},
    // Complex-number calculator.
    {"$", withPlatform<openCalculator>, 0},
    // Undo, redo, removal of the selected element.
    {std::string_view(kCtrlZ, 1), withPlatform<undoDesign>, 0},
    {std::string_view(kCtrlY, 1), withPlatform<redoDesign>, 0},
    {std::string_view(kDel, 2), withPlatform<deleteSelectedElement>, 0},
    // Help, new network, quit.
    {"?", help, 0},
    {"r", newNetworkCommand, 0},
    {"q", quitCommand, 0},
});

}  // namespace

// Only reports the decision; the main loop does the restart. Any other key, or no key before the
// prompt times out, ends the pass with the network kept.
CommandOutcome newNetworkCommand(ProgramState& st, Platform& io, int) {
  return confirmPrompt(st, io) ? Outcome::NewNetwork : Outcome::EndPass;
}

// Works like newNetworkCommand: the program is not left from here, so the main loop can finish in
// its own way when it sees Quit.
CommandOutcome quitCommand(ProgramState& st, Platform& io, int) {
  return confirmPrompt(st, io) ? Outcome::Quit : Outcome::EndPass;
}

// The span looks into the constant table itself, so it stays valid for the whole run and nothing
// is copied.
std::span<const CommandEntry> commandTable() { return kTable; }

// A plain search from the top; the first match wins, so a key listed twice would hide its second
// entry. The pointer leads into the static table and needs no release.
const CommandEntry* findCommand(std::string_view key) {
  for (const CommandEntry& e : kTable) {
    // Length and characters must both agree: "A" finds the value of element 1 and "a" its
    // auxiliary parameter, while an empty or longer key string finds nothing, as each entry is one
    // character long.
    if (e.key == key) return &e;
  }
  return nullptr;
}

}  // namespace vtr
