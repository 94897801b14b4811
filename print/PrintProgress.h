#pragma once
// CPrintProgress: what a print job shows while it runs on. A job of a few
// pages ends before anyone waits for it and shows nothing; one that runs
// past a moment (a day of many thousand schedules, a hundred thousand
// memos) shows a box over its window: that it prints, the page it has come
// to, and 中止. From then on, between one page and the next, the job lets
// the window's events through, so that the box moves and answers and the
// suite's windows paint; the box is application-modal, so nothing typed or
// clicked elsewhere reaches a window while the job runs. The events are
// let through inside a nested loop of the window (NestedLoopScope.h), so a
// close of the window that comes meanwhile (the suite is going) waits for
// the job, which ends at its next page as on 中止; then the window closes.
//
// 中止 (the button, Esc or the box's close) ends the job at the next page:
// the document is given up as a failed one is, and the job answers
// cancelled, with no warning.
#include <QPointer>

#include <functional>
#include <memory>

class CNestedLoopScope;
class CPrintProgressBox;
class QElapsedTimer;
class QWidget;

class CPrintProgress {
 public:
  // owner: the window the box stands over (may be null).
  explicit CPrintProgress(QWidget* owner);
  ~CPrintProgress();
  CPrintProgress(const CPrintProgress&) = delete;
  CPrintProgress& operator=(const CPrintProgress&) = delete;

  // The job is about to draw page `page` (1 the first): false once the
  // user chose 中止.
  bool Page(int page);
  bool Stopped() const { return m_stopped; }

 private:
  QWidget* m_owner;
  std::unique_ptr<QElapsedTimer> m_clock;
  std::unique_ptr<CNestedLoopScope> m_loop;  // while the box is up
  QPointer<CPrintProgressBox> m_box;
  bool m_stopped = false;
};

// How long a job runs before its box shows, in milliseconds.
inline constexpr int kPrintBoxMomentMs = 500;

// For tests: the moment in place of kPrintBoxMomentMs (negative: that one
// again), and a hook that hears each page once the box is up, after the
// box shows it, so that a test can look at the box and press 中止 at a page
// of its choosing (empty: none).
void SetPrintBoxMoment(int ms);
void SetPrintProgressHook(std::function<void(int page)> hook);
