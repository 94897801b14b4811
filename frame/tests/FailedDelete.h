#pragma once
// For record windows' tests: a delete that the storage refuses after the
// user said yes to its question (box 852), at the first statement after the
// answer (the delete's read of the record) or at its removal's commit. The
// window must say the failure and stay open on the record, which is still
// stored, as after a failed store.
#include "BoxRequest.h"
#include "MessageBoxFlags.h"
#include "Sql.h"

#include <functional>

namespace korvtest {

struct SDeleteFault {
  const char* name;
  void (*arm)();
};

inline const SDeleteFault kDeleteFaults[] = {
    {"the first statement after the question", [] { SqlFaults::FailStatement(1); }},
    {"the removal's commit", [] { SqlFaults::FailCommit(1); }},
};

// Answers every box as a person who says yes would (the default button of
// the others), and arms fault once the delete question is answered.
inline std::function<int(const CBoxRequest&)> FailAfterDeleteYes(const SDeleteFault& fault) {
  return [arm = fault.arm](const CBoxRequest& r) {
    if (r.number == 852) arm();
    return r.type & MB_YESNO ? IDYES : r.defaultButton;
  };
}

}  // namespace korvtest
