#pragma once
// CPrintProgress: what a print job shows while it runs on. A job of a few
// pages ends before anyone waits for it and shows nothing; one that runs
// past a moment (a month of a million schedules, a hundred thousand memos)
// shows a box over its window from then on: that it prints, the page it has
// come to, and 中止. The moment is counted from the job's start, and the
// job's every step counts: the reading of its records before the first page
// and a long page's reads and entries (PrintWork.h) as well as the start of
// each page, so a job of one page that reads for minutes shows its box too.
// While the box is up the job lets the window's events through at each page
// and every few hundredths of a second within one, so that the box moves and
// answers and the suite's windows paint. The box is modal to its window,
// and the window's modal bracket (every print runs in one) keeps the other
// windows from input, so nothing typed or clicked elsewhere reaches a window
// while the job runs; the window system's close of the program's window is
// still heard, and the suite's close ends the job as below.
// The events are let through inside a nested loop of the window
// (NestedLoopScope.h), so a close of the window that comes meanwhile (the
// suite is going) waits for the job, which ends at its next step as on 中止;
// then the window closes.
//
// 中止 (the button, Esc or the box's close) ends the job at its next step:
// a read or a page is left where it is, the document is given up as a failed
// one is, and the job answers cancelled, with no warning.
#include "PrintWork.h"

#include <functional>
#include <memory>

class CWorkSteps;
class QWidget;

class CPrintProgress : public CPrintWork {
 public:
  // owner: the window the box stands over (may be null). The job's start.
  explicit CPrintProgress(QWidget* owner);
  ~CPrintProgress();
  CPrintProgress(const CPrintProgress&) = delete;
  CPrintProgress& operator=(const CPrintProgress&) = delete;

  // The job is about to draw page `page` (1 the first): false once the
  // user chose 中止.
  bool Page(int page);
  // A step of the job's work between pages or within one; false once the
  // user chose 中止.
  bool GoOn() override;
  bool Stopped() const;

 private:
  bool Step(bool newPage);

  // The box, its moment and its turns are those of any long work of a
  // window (WorkSteps.h); the box says the page the job has come to.
  std::unique_ptr<CWorkSteps> m_steps;
  int m_page = 1;
  bool m_newPage = false;
};

// How long a job runs before its box shows, in milliseconds.
inline constexpr int kPrintBoxMomentMs = 500;

// For tests: the moment in place of kPrintBoxMomentMs (negative: that one
// again); a hook that hears each page once the box is up, after the box
// shows it; and one that hears the steps within a read or a page at which
// the events are let through once the box is up (the first of them the step
// at which the box came up), so that a test can look at the box and press
// 中止 at a page or in a read of its choosing (empty: none).
void SetPrintBoxMoment(int ms);
void SetPrintProgressHook(std::function<void(int page)> hook);
void SetPrintWorkHook(std::function<void()> hook);
