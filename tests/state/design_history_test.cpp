// The undo history: steps recorded by comparing designs, runs of one key
// joined into one step, the bound on the steps kept, and the design value
// taken from and put into the program state.
#include "state/design_history.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "state/program_state.h"

namespace vtr {
namespace {

DesignSnapshot withF0(double f0) {
  DesignSnapshot d;
  d.f0Mhz = f0;
  return d;
}

TEST(DesignHistory, RecordsChangesAndWalksBackAndForth) {
  DesignHistory h;
  EXPECT_FALSE(h.record(withF0(1), ""));  // the first design is where the history starts
  EXPECT_FALSE(h.undo(withF0(1)));
  EXPECT_FALSE(h.record(withF0(1), ""));  // no change, no step
  EXPECT_TRUE(h.record(withF0(2), ""));
  EXPECT_TRUE(h.record(withF0(3), ""));
  EXPECT_EQ(h.undo(withF0(3))->f0Mhz, 2);
  EXPECT_EQ(h.undo(withF0(2))->f0Mhz, 1);
  EXPECT_FALSE(h.undo(withF0(1)));
  EXPECT_EQ(h.redo(withF0(1))->f0Mhz, 2);
  EXPECT_EQ(h.redo(withF0(2))->f0Mhz, 3);
  EXPECT_FALSE(h.redo(withF0(3)));
  // A change after an undo forgets what could have been redone.
  EXPECT_EQ(h.undo(withF0(3))->f0Mhz, 2);
  EXPECT_TRUE(h.record(withF0(7), ""));
  EXPECT_EQ(h.redoSteps(), 0u);
  EXPECT_EQ(h.undo(withF0(7))->f0Mhz, 2);
  // A change not yet recorded when ctrl-Z comes is a step of its own first.
  DesignHistory g;
  g.record(withF0(1), "");
  EXPECT_EQ(g.undo(withF0(5))->f0Mhz, 1);
  EXPECT_EQ(g.redo(withF0(1))->f0Mhz, 5);
}

// f0 of every design ctrl-Z goes back to from `now`, until none is left.
std::vector<double> undoAll(DesignHistory& h, DesignSnapshot now) {
  std::vector<double> f0s;
  while (const auto d = h.undo(now)) {
    f0s.push_back(d->f0Mhz);
    now = *d;
  }
  return f0s;
}

TEST(DesignHistory, ARunOfOneKeyIsOneStep) {
  DesignHistory h;
  h.record(withF0(1), "");
  EXPECT_FALSE(h.record(withF0(1), "A"));  // a stroke that changes nothing
  EXPECT_TRUE(h.record(withF0(2), "A"));   // ... does not hide the run's step
  EXPECT_FALSE(h.record(withF0(3), "A"));
  h.catchUp(withF0(3));  // a pass between two strokes
  EXPECT_FALSE(h.record(withF0(4), "A"));
  EXPECT_TRUE(h.record(withF0(5), "Z"));  // another key: a new step
  EXPECT_TRUE(h.record(withF0(6), "A"));
  h.endRun();  // a cursor key came between
  EXPECT_TRUE(h.record(withF0(7), "A"));
  EXPECT_TRUE(h.record(withF0(8), ""));  // commands that never join
  EXPECT_TRUE(h.record(withF0(9), ""));
  h.catchUp(withF0(11));  // a new network: a step of its own
  EXPECT_EQ(undoAll(h, withF0(11)), (std::vector<double>{9, 8, 7, 6, 5, 4, 1}));
  // After an undo the same key starts a run of its own.
  EXPECT_EQ(h.redo(withF0(1))->f0Mhz, 4);
  EXPECT_TRUE(h.record(withF0(10), "A"));
  EXPECT_EQ(h.undo(withF0(10))->f0Mhz, 4);
}

TEST(DesignHistory, KeepsTheLastHundredSteps) {
  DesignHistory h;
  h.record(withF0(0), "");
  for (int i = 1; i <= 150; ++i) h.record(withF0(i), "");
  EXPECT_EQ(h.undoSteps(), kUndoSteps);
  const std::vector<double> back = undoAll(h, withF0(150));
  ASSERT_EQ(back.size(), kUndoSteps);
  EXPECT_EQ(back.front(), 149);
  EXPECT_EQ(back.back(), 150 - static_cast<double>(kUndoSteps));
  EXPECT_EQ(h.redoSteps(), kUndoSteps);
}

TEST(DesignHistory, TheDesignValueHoldsTheDesignAndNotTheView) {
  auto a = std::make_unique<ProgramState>();
  a->f0Mhz = 144;
  a->z0Ohm = 75;
  a->elemCount = 2;
  a->elemData[1] = {76, 0.1, 83, 0, 0, 0};
  a->elemData[2] = {67, 33, 80, 0, 0, 7};
  a->elemAux[2][1] = 0.66;
  a->noAutoFlag[2] = 1;
  a->zsMode = 6;
  a->zsForm = "F";
  a->loadTable[1] = {100, 25, -30};
  a->loadRows = 1;
  a->nodeGamma[0] = {0.25, -0.5, 1};
  a->arcPixels[0][0] = 292;
  a->arcPixels[1][0] = 259;
  const DesignSnapshot d = snapshotOf(*a);

  auto b = std::make_unique<ProgramState>();
  b->cursorX = 100;
  b->markCount = 3;
  b->calcA1 = 9;
  b->selElem = 1;
  restoreSnapshot(d, *b);
  EXPECT_EQ(snapshotOf(*b), d);
  EXPECT_EQ(b->noAutoCount, 1);
  EXPECT_EQ(b->elemData[2][5], 7);
  EXPECT_EQ(b->loadTable[1][2], -30);
  // The view and the calculator stay.
  EXPECT_EQ(b->cursorX, 100);
  EXPECT_EQ(b->markCount, 3);
  EXPECT_EQ(b->calcA1, 9);
  EXPECT_EQ(b->selElem, 1);
  // Each part of the design counts as a change.
  for (auto change : std::initializer_list<void (*)(ProgramState&)>{
           [](ProgramState& s) { s.z0Ohm = 50; }, [](ProgramState& s) { s.elemAux[2][1] = 0.7; },
           [](ProgramState& s) { s.noAutoFlag[2] = 0; }, [](ProgramState& s) { s.nodeGamma[0][2] = 0; },
           [](ProgramState& s) { s.loadTable[1][0] = 101; }, [](ProgramState& s) { s.zsForm = "I"; }}) {
    auto c = std::make_unique<ProgramState>(*a);
    change(*c);
    EXPECT_NE(snapshotOf(*c), d);
  }
  // The evaluation's results and the selection are no part of it.
  auto c = std::make_unique<ProgramState>(*a);
  c->nodeGamma[1] = {0.1, 0.2, 1};
  c->evalFrom = 2;
  c->selElem = 2;
  c->selPointMode = 1;
  c->gammaRe = 0.3;
  EXPECT_EQ(snapshotOf(*c), d);
}

}  // namespace
}  // namespace vtr
