/*
 * Drives a window into showing a message box, runs a close request inside that box's loop, and
 * records what outlived it. The menu forms wrap the choice of a command as openBox and hand on to
 * the widget forms, where a callback armed beforehand runs the request, fills the result and
 * presses the answer that lets openBox return. One pair then waits for the window's deletion; the
 * other asks the host's close gate whether the close is held. The assertion functions turn a
 * result into words, and the last two functions make close requests for callers to pass in.
 */
#include "CloseDuringBox.h"

#include "BoxRequest.h"
#include "HostControl.h"
#include "HostIds.h"
#include "KitStatus.h"
#include "Ostra.h"
#include "SelectTips.h"
#include "ULDAObj.h"
#include "UserWay.h"
#include "WaitFor.h"
#include "WhenModal.h"
#include "WhenShown.h"
#include "PostedDrain.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>

namespace userway {

namespace {

// The person presses the box's button whose text begins with answer (the
// first button when answer is empty), through the window system.
void Press(QMessageBox* box, const QString& answer) {
  QAbstractButton* press = nullptr;
  // Once press is set the later buttons are skipped, so the first match wins: with はい before いいえ,
  // "い" picks いいえ and an empty answer picks はい.
  for (QAbstractButton* b : box->buttons())
    if (!press && (answer.isEmpty() || b->text().startsWith(answer))) press = b;
  EXPECT_NE(press, nullptr) << "the box has no button " << answer.toStdString();
  if (!press) return;
  QString why;
  EXPECT_TRUE(Click(press, press->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
}

}  // namespace

CCloseDuringBox CloseDuringBox(QMainWindow* frame, UINT command, const std::function<void()>& closeRequest,
                               const QString& answer) {
  const auto choose = [frame, command] {
    QString why;
    EXPECT_TRUE(ChooseMenuCommand(frame, command, &why)) << why.toStdString();
  };
  return CloseDuringBox(static_cast<QWidget*>(frame), choose, closeRequest, answer);
}

CCloseDuringBox CloseDuringBox(QWidget* shownWindow, const std::function<void()>& openBox,
                               const std::function<void()>& closeRequest, const QString& answer) {
  CCloseDuringBox seen;
  // The close request may delete the window; a QPointer then reads null where a plain pointer
  // would dangle.
  QPointer<QWidget> window = shownWindow;
  const BoxAnswerer answerer = SetBoxAnswerer(nullptr);
  // Armed before openBox, which is still inside the box's loop when the callback has to run.
  korvtest::WhenModal<QMessageBox>([&](QMessageBox* shown) {
    seen.boxShown = true;
    QPointer<QMessageBox> box = shown;
    closeRequest();
    // A notice is posted: it arrives here, inside the box's loop, with
    // whatever its handling posts in turn.
    EXPECT_TRUE(korvtest::DrainPosted());
    // Noted before the press, since the answer ends the box and may let the window go.
    seen.boxStayed = !box.isNull() && box->isVisible();
    seen.windowWaited = !window.isNull() && window->isVisible();
    if (!box.isNull()) Press(box, answer);
  });
  openBox();
  SetBoxAnswerer(answerer);
  // Waited for only after openBox has returned; null means deleted, so a window merely hidden does
  // not count.
  seen.windowGone = korvtest::WaitFor([&] { return window.isNull(); });
  return seen;
}

::testing::AssertionResult WaitedForTheBox(const CCloseDuringBox& seen) {
  // The first step that failed is named: without a box every later flag is false too, and only "no
  // box came" is told.
  if (!seen.boxShown) return ::testing::AssertionFailure() << "no box came";
  if (!seen.boxStayed) return ::testing::AssertionFailure() << "the box went with the close request";
  if (!seen.windowWaited) return ::testing::AssertionFailure() << "the window closed under its box";
  if (!seen.windowGone) return ::testing::AssertionFailure() << "the window stayed after the box";
  return ::testing::AssertionSuccess();
}

CCloseHeldByBox CloseHeldByBox(COstra* host, QMainWindow* frame, UINT command,
                               const std::function<void()>& closeRequest, const QString& answer,
                               const std::function<bool()>& stillOpen) {
  const auto choose = [frame, command] {
    QString why;
    EXPECT_TRUE(ChooseMenuCommand(frame, command, &why)) << why.toStdString();
  };
  return CloseHeldByBox(host, static_cast<QWidget*>(frame), choose, closeRequest, answer, stillOpen);
}

CCloseHeldByBox CloseHeldByBox(COstra* host, QWidget* shownWindow, const std::function<void()>& openBox,
                               const std::function<void()>& closeRequest, const QString& answer,
                               const std::function<bool()>& stillOpen) {
  CCloseHeldByBox seen;
  QPointer<QWidget> window = shownWindow;
  const BoxAnswerer answerer = SetBoxAnswerer(nullptr);
  korvtest::WhenModalShown<QMessageBox>([&](QMessageBox* shown) {
    seen.boxShown = true;
    QPointer<QMessageBox> box = shown;
    closeRequest();
    // The gate is the window's: asked only while the window is there.
    seen.closeHeld =
        korvtest::WaitFor([&] { return !window.isNull() && host->CloseGate().CloseWaiting(); }, 3000);
    seen.boxStayed = !box.isNull() && box->isVisible();
    // Without stillOpen the window's being there is enough; with it, a window already deleted is
    // not asked about.
    seen.windowStayed = !window.isNull() && (!stillOpen || stillOpen());
    // Pressed even when the wait for the gate ran out, so that openBox can return and the failure
    // be told.
    if (!box.isNull()) Press(box, answer);
  });
  openBox();
  SetBoxAnswerer(answerer);
  return seen;
}

::testing::AssertionResult HeldForTheBox(const CCloseHeldByBox& seen) {
  if (!seen.boxShown) return ::testing::AssertionFailure() << "no box came";
  if (!seen.closeHeld) return ::testing::AssertionFailure() << "the window's gate did not hold the close for the box";
  if (!seen.boxStayed) return ::testing::AssertionFailure() << "the box went with the close request";
  if (!seen.windowStayed) return ::testing::AssertionFailure() << "the window closed under its box";
  return ::testing::AssertionSuccess();
}

std::function<void()> DeleteElsewhere(int32_t db, int32_t folder, int32_t id) {
  // The ids are copied because the request runs later, from inside the box's loop.
  return [db, folder, id] {
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    // A failed ASSERT leaves only this lambda, so no delivery is asked for after a failed removal.
    ASSERT_EQ(other.RemoveTip(db, folder, CSelectTips{static_cast<uint32_t>(id)}), KIT_OK);
    ASSERT_EQ(other.BeginAdviseData(), KIT_OK);
  };
}

std::function<void()> HostQueryClose(COstra* host) {
  // Only the pointer is kept: host must still exist when the request runs.
  return [host] { host->FireHostEvent(CHostEvent{HostEvent_QueryClose}); };
}

}  // namespace userway
