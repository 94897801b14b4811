#pragma once
// For record windows' tests: a delete that the storage refuses after the
// user said yes to its question (box 852), at the first statement after the
// answer (the delete's read of the record) or at its removal's commit. The
// window must say the failure and stay open on the record, which is still
// stored, as after a failed store.
#include "BoxRequest.h"
#include "MessageBoxFlags.h"
#include "Sql.h"
#include "UserWay.h"

#include <QApplication>
#include <QMainWindow>
#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace korvtest {

struct SDeleteFault {
  const char* name;
  void (*arm)();
};

inline const SDeleteFault kDeleteFaults[] = {
    {"the first statement after the question", [] { SqlFaults::FailStatement(1); }},
    {"the removal's commit", [] { SqlFaults::FailCommit(1); }},
};

// Chooses the delete command from frame's menu as a person who says yes to
// every question would (the other boxes get their default button), with
// fault armed once the delete question is answered. answer and boxes are the
// fixture's box answerer and log: the log is cleared first, and the answerer
// and the fault are disarmed afterwards. False, with why, when the command
// could not be chosen.
inline bool ChooseFailingDelete(QMainWindow* frame, UINT command, const SDeleteFault& fault,
                                std::function<int(const CBoxRequest&)>& answer, std::vector<std::string>& boxes,
                                QString* why) {
  boxes.clear();
  answer = [arm = fault.arm](const CBoxRequest& r) {
    if (r.number == 852) arm();
    return r.type & MB_YESNO ? IDYES : r.defaultButton;
  };
  const bool chosen = userway::ChooseMenuCommand(frame, command, why);
  QApplication::processEvents();
  SqlFaults::Clear();
  answer = nullptr;
  return chosen;
}

}  // namespace korvtest
