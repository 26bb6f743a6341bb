// The main help screen, which also serves as the title screen, and the "?"
// command that shows it over the chart and restores the chart afterwards.
#include "app/help_screen.h"

#include "app/startup.h"
#include "chart/chart_frame.h"

namespace vtr {

namespace {

// One line of help at a text position. Both tables fill rows 5 to 23, between the title rows 2 to
// 4 and the exit message in row 24, so a further line has no free row.
struct HelpLine {
  int row, col;
  const char* text;
};

// Plain text with no tie to the command table: when a key changes there, its line has to be
// changed by hand in both languages.
const HelpLine kHelpEnglish[] = {
    {5, 6, "arrow keys   ->  cursor movements"},
    {6, 2, "<F1><F2><F3><F4>  ->  diagrams switches"},
    {7, 8, "<F5>      ->  selection of fo"},
    {8, 8, "<F6>      ->  selection of the element *"},
    {9, 8, "<F7>      ->  change tuning step "},
    {10, 8, "<F8>      ->  add or edit an element"},
    {11, 8, "<F9>      ->  set the start impedance at cursor"},
    {12, 5, "<F10>/<^>    ->  MonteCarlo simulation / erase"},
    {13, 6, "<P>/<O>     ->  display modes selection"},
    {14, 8, "<T>       ->  'center and ''radius of a circle"},
    {15, 6, "<t>/<I>     ->  delete last circle / set Z-start"},
    {16, 6, "<W>/<=>     ->  screen hardcopy / schematic"},
    {17, 4, "<Y>/<$>/<#>   ->  mark a point / calculator /autotuning"},
    {18, 6, "<!>/<^>     ->  frequency sweep (also keys + -)"},
    {19, 6, "<U>/</>     ->  element * parameters / no autotune *"},
    {20, 6, "<ctrl-P>    ->  set number of points per arc"},
    {21, 5, "<ctrl-S/R>   ->  save and load net"},
    {22, 3, "Key/shift-Key  ->  tuning of the parameters"},
    {23, 14, "press <q> to quit or <r> to restart"},
};

// Not a line-by-line translation: <#> stands in row 16 here but in row 17 of the English table, so
// look for the key and not the row when editing.
const HelpLine kHelpItalian[] = {
    {5, 2, "tasti del cursore->  movimentazione del cursore "},
    {6, 2, "<F1><F2><F3><F4>  ->  attivazione diagrammi"},
    {7, 8, "<F5>      ->  impostazione di fo"},
    {8, 8, "<F6>      ->  lettura parametri all'elemento *"},
    {9, 8, "<F7>      ->  cambia il passo della regolazione"},
    {10, 8, "<F8>      ->  aggiunta o edit di un elemento"},
    {11, 8, "<F9>      ->  imposta l'imp. da adattare al curs."},
    {12, 5, "<F10>/<^>    ->  simulazione MonteCarlo / cancella"},
    {13, 6, "<P>/<O>     ->  selezione modi del display"},
    {14, 8, "<T>       ->  'centro e ''raggio di un cerchio"},
    {15, 6, "<t>/<I>     ->  cancella cerchio / imposta Zstart"},
    {16, 4, "<W>/<=>/<#>   ->  stampa del video / schema / autoreg"},
    {17, 6, "<Y>/<$>     ->  marca il punto / calcolatrice"},
    {18, 6, "<!>/<^>     ->  sweep in frequenza (o tasti + -)"},
    {19, 6, "<U>/</>     ->  mostra param. elemento / no autoreg *"},
    {20, 6, "<ctrl-P>    ->  numero di punti per arco"},
    {21, 5, "<ctrl-S/R>   ->  salva e carica la rete dal disco"},
    {22, 3, "Key/shift-Key  ->  regolazione parametri degli elementi"},
    {23, 10, "premere  q  per finire o  r  per nuovi dati"},
};

}  // namespace

// Only draws: it neither saves what is under the text nor waits for a key, so the caller does both
// as needed.
void showHelpText(const ProgramState& st, Framebuffer& fb) {
  fb.printText(2, 16, "VANTIRO", 15);
  fb.printText(3, 16, kVersionLine, 15);
  fb.printText(4, 11, kNoticeLine, 15);
  // The key lines use attribute 7, shown in display colour 31.
  fb.setPalette(7, 31);
  // Only "I" selects Italian; every other code, also an empty one, gets the English text.
  if (st.langCode == "I")
    for (const auto& l : kHelpItalian) fb.printText(l.row, l.col, l.text, 7);
  else
    for (const auto& l : kHelpEnglish) fb.printText(l.row, l.col, l.text, 7);
  fb.setTextColour(15);
}

// The chart strips are kept in st while the text covers them, so the save has to come before the
// first print and the restore after the key.
void helpCommand(ProgramState& st, Platform& io) {
  Framebuffer& fb = io.display();
  saveChartStrips(st, fb);
  showHelpText(st, fb);
  fb.printText(24, 15, st.messages.msgPressKeyExit, 15);
  // The key's value is ignored, so pressing q here closes the help and does not quit.
  io.waitKey();
  restoreChartStrips(st, fb);
}

}  // namespace vtr
