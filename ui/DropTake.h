#pragma once
// A drop taken once its drag has returned, and the source of a move that
// waits for that take before it lets its items go.
//
// A target decides a drop while the drag runs, but takes what it brought
// (references filed in a box, pinned to the board, links written) only once
// the drag has returned, from a posted step: a box, a wait or a nested loop
// may not run inside the platform's drag. The source of a move hears
// "moved" as the drag returns, before that take has run. Had it let its
// items go then (a box's references, the board's, a record's links), a take
// that failed afterwards left them nowhere. So a target in this process
// that takes later promises its take on the drop record (PromiseTake) and
// settles the promise once the take has ended; the move's source hands what
// the move does to AfterTake, which runs it once the take has landed, or
// tells the source that it did not, and the source keeps its items and
// says so (box kBoxMoveNotTaken). A promise dropped unsettled (the target's
// window closed first) settles as not taken.
//
// A target in another process cannot be heard: the drop record crosses as
// bytes, without the promise, and that source lets its items go as the drag
// returns, as before. Everything here runs on the window thread.
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class CPIMDropData;

// The box that tells a move's source that the target did not take the items.
inline constexpr int kBoxMoveNotTaken = 894;

// One drop's take, as the drop record, the target's promise and the
// source's wait share it.
class CDropTake {
 public:
  // The take has ended; the first settling counts.
  void Settle(bool taken);
  // then(taken) once the take has ended: at once when it has, otherwise
  // posted to context when it does (not run when context is gone by then).
  void Then(QObject* context, std::function<void(bool taken)> then);

 private:
  std::optional<bool> m_taken;
  QPointer<QObject> m_context;
  std::function<void(bool)> m_then;
};

// The target's promise of a take to come. Settled when the take has
// ended; dropped (or replaced) unsettled, it settles as not taken.
class CDropTakePromise {
 public:
  CDropTakePromise() = default;
  explicit CDropTakePromise(std::shared_ptr<CDropTake> take) : m_take(std::move(take)) {}
  CDropTakePromise(CDropTakePromise&& other) noexcept = default;
  CDropTakePromise& operator=(CDropTakePromise&& other) noexcept;
  CDropTakePromise(const CDropTakePromise&) = delete;
  CDropTakePromise& operator=(const CDropTakePromise&) = delete;
  ~CDropTakePromise() { Settle(false); }

  void Settle(bool taken);

 private:
  std::shared_ptr<CDropTake> m_take;
};

// From a target's drop handler: the take of data comes after the drag.
CDropTakePromise PromiseTake(CPIMDropData& data);

// How a drag of a source's items ended, for a source that lets them go
// after a move: whether it was a move that takes them from the source, and
// the target's take still to come (null: none promised).
struct CDropMove {
  bool moved = false;
  std::shared_ptr<CDropTake> take;
};

// The source's side of a move: then(true) once the target's take has
// landed (at once when none was promised, or it has already ended),
// then(false) once it did not; a then that waits runs posted to context,
// and not at all when context is gone by then.
void AfterTake(const std::shared_ptr<CDropTake>& take, QObject* context, std::function<void(bool taken)> then);
