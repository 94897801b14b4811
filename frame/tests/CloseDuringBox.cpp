#include "CloseDuringBox.h"

#include "BoxRequest.h"
#include "UserWay.h"
#include "WaitFor.h"
#include "WhenModal.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

namespace userway {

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
  QPointer<QWidget> window = shownWindow;
  const BoxAnswerer answerer = SetBoxAnswerer(nullptr);
  korvtest::WhenModal<QMessageBox>([&](QMessageBox* shown) {
    seen.boxShown = true;
    QPointer<QMessageBox> box = shown;
    closeRequest();
    QTest::qWait(100);  // a notice is posted: it arrives here, inside the box's loop
    seen.boxStayed = !box.isNull() && box->isVisible();
    seen.windowWaited = !window.isNull() && window->isVisible();
    if (box.isNull()) return;
    QAbstractButton* press = nullptr;
    for (QAbstractButton* b : box->buttons())
      if (!press && (answer.isEmpty() || b->text().startsWith(answer))) press = b;
    if (!press) return;
    QString why;
    EXPECT_TRUE(Click(press, press->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
  });
  openBox();
  SetBoxAnswerer(answerer);
  seen.windowGone = korvtest::WaitFor([&] { return window.isNull(); });
  return seen;
}

}  // namespace userway
