/*
 * Runs one piece of record work under a wait cursor and a step box captioned for its kind.
 */
#include "ListWork.h"

#include "WaitCursor.h"
#include "WorkSteps.h"

#include <QString>

const char* ListWorkLine(EListWork what) {
  switch (what) {
    case EListWork::kCopy: return "コピーしています。";
    case EListWork::kBoard: return "掲示板に貼り付けています。";
    case EListWork::kCheckOn: return "チェックを付けています。";
    case EListWork::kCheckOff: return "チェックを外しています。";
    case EListWork::kRead: return "データを読み込んでいます。";
  }
  return "";
}

bool RunListWork(QWidget* window, EListWork what, const std::function<bool(const RecordSteps& steps)>& work,
                 bool* stopped) {
  CWaitCursorScope wait;
  CWorkSteps steps(window, QString::fromUtf8(ListWorkLine(what)));
  const bool done = work(steps.Asking());
  // Tells a stop from a failure, since work may answer false for both; a null stopped skips this.
  if (stopped) *stopped = steps.Stopped();
  return done;
}
