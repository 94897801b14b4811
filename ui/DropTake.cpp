/*
 * Carries one outcome, taken or not, from a drop's target to the waiting source, whichever comes
 * first: an early result is stored for a later wait, an early wait is stored and posted.
 */
#include "DropTake.h"

#include "PIMDropData.h"

void CDropTake::Settle(bool taken) {
  if (m_taken) return;
  m_taken = taken;
  if (!m_then) return;
  std::function<void(bool)> then = std::move(m_then);
  m_then = nullptr;
  // Not inside the target's own step: the source's work (a box of its own)
  // runs once that step is over.
  if (m_context) QMetaObject::invokeMethod(m_context, [then, taken] { then(taken); }, Qt::QueuedConnection);
}

void CDropTake::Then(QObject* context, std::function<void(bool taken)> then) {
  if (m_taken) {
    then(*m_taken);
    return;
  }
  m_context = context;
  m_then = std::move(then);
}

CDropTakePromise& CDropTakePromise::operator=(CDropTakePromise&& other) noexcept {
  if (this != &other) {
    // The take held until now ends as not taken; the self-check keeps a self-move from doing that
    // to its own.
    Settle(false);
    m_take = std::move(other.m_take);
  }
  return *this;
}

void CDropTakePromise::Settle(bool taken) {
  if (!m_take) return;
  m_take->Settle(taken);
  // Letting go here turns a later Settle, the destructor's included, into a no-op.
  m_take.reset();
}

CDropTakePromise PromiseTake(CPIMDropData& data) {
  data.m_take = std::make_shared<CDropTake>();
  return CDropTakePromise(data.m_take);
}

void AfterTake(const std::shared_ptr<CDropTake>& take, QObject* context, std::function<void(bool taken)> then) {
  if (!take) {
    then(true);
    return;
  }
  take->Then(context, std::move(then));
}
