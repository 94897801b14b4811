#pragma once
// A parent window for the controls under test: it records every MsgId
// message it receives (index, wParam, lParam) and answers each index with
// a value the test sets, or through a handler.
#include "MsgId.h"
#include "WindowMessages.h"

#include <QPoint>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

namespace quenbytest {

struct ReceivedMessage {
  int index = -1;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  QPoint point;  // what a point-carrying lParam pointed to when it arrived
};

class OwnerWindow : public QWidget {
 public:
  OwnerWindow() { resize(400, 300); }

  std::vector<ReceivedMessage> received;
  std::map<int, LRESULT> answers;
  std::map<int, std::function<LRESULT(WPARAM, LPARAM)>> handlers;
  // Indexes whose lParam points to a QPoint, read when they arrive.
  std::vector<int> pointIndexes{47};

  std::vector<ReceivedMessage> Of(int index) const {
    std::vector<ReceivedMessage> out;
    for (const auto& m : received)
      if (m.index == index) out.push_back(m);
    return out;
  }
  void Clear() { received.clear(); }

  bool event(QEvent* e) override {
    if (e->type() != CWinMessageEvent::eventType()) return QWidget::event(e);
    auto* m = static_cast<CWinMessageEvent*>(e);
    int index = -1;
    for (int i = 0; i < kMsgIdCount; ++i)
      if (static_cast<UINT>(MsgId[i]) == m->message()) index = i;
    ReceivedMessage r{index, m->wParam(), m->lParam(), {}};
    for (int p : pointIndexes)
      if (p == index && m->lParam()) r.point = *reinterpret_cast<const QPoint*>(m->lParam());
    received.push_back(r);
    if (auto h = handlers.find(index); h != handlers.end()) {
      m->setResult(h->second(m->wParam(), m->lParam()));
    } else if (auto a = answers.find(index); a != answers.end()) {
      m->setResult(a->second);
    }
    return true;
  }
};

}  // namespace quenbytest
