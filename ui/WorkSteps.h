#pragma once
// CWorkSteps: work on the window's thread that a person waits for, done a
// step at a time (filing two hundred thousand references in slices, walking
// a crowded folder), which asks GoOn at each step. Work that ends within a
// moment shows nothing; work that runs past it shows the suite's wait box
// over its window from then on (CPIMListWaitBox): what is being done, how
// far it has come (SetProgress) and 中止. While the box is up the events
// are let through every few hundredths of a second, so that the box moves
// and answers and the suite's windows paint; the box is application-modal,
// so nothing typed or clicked elsewhere reaches a window meanwhile.
//
// 中止 (the button, Esc or the box's close) makes the next GoOn answer
// false: the work leaves off there and undoes what it promised to land
// whole. The events are let through inside a nested loop of the window
// (NestedLoopScope.h): a close of the window that comes meanwhile (the
// suite is going) waits for the work, which ends at its next step as on
// 中止; then the window closes.
//
// In a program without windows (a test of a model, a benchmark) there is no
// box, and GoOn always answers true.
#include "RecordSteps.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class CNestedLoopScope;
class CPIMListWaitBox;
class QElapsedTimer;
class QWidget;

class CWorkSteps {
 public:
  using BoxMaker = std::function<CPIMListWaitBox*(QWidget* owner)>;
  using BoxHook = std::function<void(CPIMListWaitBox* box)>;

  // owner: the window the box stands over (may be null); what: the box's
  // line; makeBox: a box of the wait box's kind in its place (a print's).
  // The work's start.
  CWorkSteps(QWidget* owner, QString what, BoxMaker makeBox = {});
  ~CWorkSteps();
  CWorkSteps(const CWorkSteps&) = delete;
  CWorkSteps& operator=(const CWorkSteps&) = delete;

  // A step of the work: false once the user chose 中止 (or the window is to
  // close).
  bool GoOn() { return Step(false); }
  // The same; turnNow: the events are let through whenever the box is up,
  // however short the time since the last turn (a print's new page).
  bool Step(bool turnNow);
  // How far the work has come (total 0: not known), shown in the box.
  void SetProgress(int64_t done, int64_t total);
  // The steps a walk over records asks (RecordSteps.h): each shows how far
  // it has come and answers GoOn.
  RecordSteps Asking();
  // In place of the progress: what brings the box up to date when it comes
  // and at each turn.
  void SetShow(BoxHook show) { m_show = std::move(show); }
  // In place of the tests' hook (SetWorkStepHook): what hears each turn
  // once the box is up, after the events were let through.
  void SetTurnHook(BoxHook hook) { m_hook = std::move(hook); }
  // In place of kWorkBoxMomentMs (a print's moment, its tests' own).
  void SetMoment(int ms) { m_momentMs = ms; }
  bool Stopped() const { return m_stopped; }

 private:
  QWidget* m_owner;
  QString m_what;
  BoxMaker m_makeBox;
  BoxHook m_show, m_hook;
  std::unique_ptr<QElapsedTimer> m_clock;  // since the work's start
  std::unique_ptr<QElapsedTimer> m_turn;   // since the events were last let through
  std::unique_ptr<CNestedLoopScope> m_loop;  // while the box is up
  QPointer<CPIMListWaitBox> m_box;
  int64_t m_done = 0, m_total = 0;
  int m_momentMs;
  bool m_windows;
  bool m_stopped = false;
};

// How long work runs before its box shows, in milliseconds.
inline constexpr int kWorkBoxMomentMs = 500;

// For tests: the moment in place of kWorkBoxMomentMs (negative: that one
// again; a print's own moment stands beside it, PrintProgress.h), and a
// hook that hears each turn at which the events are let through once the
// box is up (the first the one at which it came up), with the box, so that
// a test can read it and press 中止 where it chooses (empty: none).
void SetWorkBoxMoment(int ms);
void SetWorkStepHook(std::function<void(CPIMListWaitBox* box)> hook);
