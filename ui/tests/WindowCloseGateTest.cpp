// A window's close held while one of its nested loops runs, and the loops
// finding their window's gate.
#include "NestedLoopScope.h"
#include "WaitFor.h"
#include "WindowCloseGate.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>

namespace {

// Steps: 'o' a loop is entered, 'e' a loop returns, 'c' a close is asked
// for. The expectation is the step after which the close ran, -1 for never.
TEST(WindowCloseGate, ACloseWaitsForTheLastLoopAndRunsOnce) {
  struct Case {
    const char* steps;
    int ranAfter;
  } const cases[] = {
      {"c", 0},       // no loop: at once
      {"oce", 2},     // as the loop returns
      {"ooece", 4},   // only as the last of two returns
      {"occe", 3},    // a second close while one waits: once
      {"oceoe", 2},   // a loop after the close changes nothing
      {"oc", -1},     // the loop never returned
      {"oeec", 3},    // an extra return leaves the count at none
  };
  for (const Case& c : cases) {
    CWindowCloseGate gate;
    int runs = 0, ranAfter = -1;
    const std::string steps = c.steps;
    for (size_t i = 0; i < steps.size(); ++i) {
      if (steps[i] == 'o') gate.LoopEntered();
      if (steps[i] == 'e') gate.LoopReturned();
      if (steps[i] == 'c') gate.Close([&runs] { ++runs; });
      if (runs == 1 && ranAfter < 0) ranAfter = static_cast<int>(i);
    }
    EXPECT_EQ(ranAfter, c.ranAfter) << c.steps;
    EXPECT_LE(runs, 1) << c.steps;
    EXPECT_EQ(gate.CloseWaiting(), c.ranAfter < 0) << c.steps;
  }
}

// A loop counts in the gate of the nearest window above the widget that
// runs it: a widget of the view, the frame's own widgets, a menu or dialog
// owned by one of them; a widget of no gated window holds nothing, and a
// gate taken away meanwhile is not counted back.
TEST(WindowCloseGate, ALoopHoldsTheGateOfItsOwnWindow) {
  CWindowCloseGate frameGate, viewGate;
  auto frame = std::make_unique<QWidget>();
  auto* view = new QWidget(frame.get());
  auto* field = new QWidget(view);
  auto* toolBar = new QWidget(frame.get());
  auto* menu = new QMenu(field);
  auto* dialog = new QDialog(toolBar);
  CWindowCloseGate::Attach(frame.get(), &frameGate);
  CWindowCloseGate::Attach(view, &viewGate);
  QWidget stranger;

  struct Case {
    const char* where;
    const QObject* widget;
    const CWindowCloseGate* gate;
  } const cases[] = {
      {"a field of the view", field, &viewGate},  {"a menu of the field", menu, &viewGate},
      {"the frame's tool bar", toolBar, &frameGate}, {"a dialog of the tool bar", dialog, &frameGate},
      {"a widget of no window", &stranger, nullptr}, {"nothing", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    bool closed = false;
    {
      CNestedLoopScope loop(c.widget);
      for (const CWindowCloseGate* g : {&frameGate, &viewGate}) {
        EXPECT_EQ(g->LoopOpen(), g == c.gate);
      }
      if (c.gate) const_cast<CWindowCloseGate*>(c.gate)->Close([&closed] { closed = true; });
      EXPECT_EQ(loop.CloseWaiting(), c.gate != nullptr);
      EXPECT_FALSE(closed);
    }
    EXPECT_EQ(closed, c.gate != nullptr);
    EXPECT_FALSE(frameGate.LoopOpen() || viewGate.LoopOpen());
  }

  {
    CNestedLoopScope loop(field);
    CWindowCloseGate::Detach(view, &viewGate);
    EXPECT_FALSE(loop.CloseWaiting());
  }
  EXPECT_TRUE(viewGate.LoopOpen());  // not counted back in a gate taken away meanwhile
  EXPECT_EQ(CWindowCloseGate::Of(field), &frameGate);
  CWindowCloseGate::Detach(view, &frameGate);  // not the view's: left alone
  EXPECT_EQ(CWindowCloseGate::Of(frame.get()), &frameGate);
}

// A menu shown for a widget of a gated window holds the gate: one that runs
// a loop of its own (as Qt runs a scroll bar's or a tool button's) until
// that loop has returned, not only until it hides; one that runs none (a
// menu bar's) until it hides.
TEST(WindowCloseGate, AMenuOfTheWindowHoldsItsGateUntilItsLoopHasReturned) {
  CWindowCloseGate gate;
  QWidget frame;
  CWindowCloseGate::Attach(&frame, &gate);
  auto* menu = new QMenu(&frame);
  menu->addAction(QStringLiteral("開く"));
  bool heldUp = false, heldHidden = false;
  QTimer::singleShot(0, menu, [&] {
    heldUp = gate.LoopOpen();
    menu->hide();  // inside the menu's loop, which returns after this
    heldHidden = gate.LoopOpen();
  });
  menu->exec(QPoint(20, 20));
  EXPECT_TRUE(heldUp);
  EXPECT_TRUE(heldHidden);
  EXPECT_TRUE(korvtest::WaitFor([&] { return !gate.LoopOpen(); }));

  menu->popup(QPoint(20, 20));
  EXPECT_TRUE(gate.LoopOpen());
  menu->hide();
  EXPECT_FALSE(gate.LoopOpen());
  CWindowCloseGate::Detach(&frame, &gate);
}

}  // namespace
