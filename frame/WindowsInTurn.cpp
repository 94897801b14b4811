#include "WindowsInTurn.h"

#include "CodePage.h"
#include "MessageBoxFlags.h"
#include "NestedLoopScope.h"
#include "Ostra.h"
#include "PIMListWaitBox.h"
#include "VAVARaraze.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <string>

namespace {

std::function<bool()>& Gate() {
  static std::function<bool()> gate;
  return gate;
}

bool AskToOpen(COstra& ostra, QWidget* window, int count) {
  CModalBracket bracket(ostra, window);
  const std::string text = std::to_string(count) + "個のウィンドウを開きます。\nよろしいですか？";
  return VAVARaraze(window).TmpWarnMessageBox(Utf8ToCp932(text), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

}  // namespace

void SetWindowsInTurnGate(std::function<bool()> gate) { Gate() = std::move(gate); }

EWindowsOpened OpenWindowsInTurn(COstra& ostra, QWidget* window, int count, const std::function<bool(int)>& step) {
  if (count <= kWindowsWithoutAsking) {
    for (int i = 0; i < count; ++i)
      if (!step(i)) return EWindowsOpened::Stopped;
    return EWindowsOpened::Done;
  }
  if (!AskToOpen(ostra, window, count)) return EWindowsOpened::Declined;

  // The asking window's close waits for the opening; the new windows are
  // left where the host puts them (no focus is given back to the asker).
  const CNestedLoopScope held(&ostra);
  const CModalBracket bracket(ostra);
  QPointer<CPIMListWaitBox> box = new CPIMListWaitBox(window, QStringLiteral("ウィンドウを開いています。"));
  box->SetProgress(0, count);
  QEventLoop loop;
  bool stopped = false;
  int next = 0;
  QObject::connect(box, &CPIMListWaitBox::stopped, &loop, [&] {
    stopped = true;
    loop.quit();
  });
  // One window a turn: between two, the windows paint and the box's 中止
  // is heard.
  QTimer turn;
  turn.setInterval(0);
  QObject::connect(&turn, &QTimer::timeout, &loop, [&] {
    if (stopped || (Gate() && !Gate()())) return;
    if (!step(next++)) {
      stopped = true;
      loop.quit();
      return;
    }
    if (next >= count) {
      loop.quit();
      return;
    }
    if (box) {
      box->SetProgress(next, count);
      // The window just opened came to the front: the box stands over it.
      box->raise();
      box->activateWindow();
    }
  });
  QApplication::setOverrideCursor(Qt::ArrowCursor);  // the box answers meanwhile
  box->show();
  turn.start();
  loop.exec();
  turn.stop();
  QApplication::restoreOverrideCursor();
  delete box.data();
  return stopped ? EWindowsOpened::Stopped : EWindowsOpened::Done;
}
