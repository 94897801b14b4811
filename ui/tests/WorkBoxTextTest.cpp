// The line of a work box grows as its work goes on (how many records of how
// many are read, removed, converted): the shown box widens with it, and the
// line is never cut off at the box's edge.
#include "PIMListWaitBox.h"
#include "WorkProgressBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <functional>
#include <memory>

namespace {

struct CGrowingLine {
  const char* name;
  std::function<std::unique_ptr<QWidget>()> make;  // the box, before its work goes on
  std::function<void(QWidget*)> goOn;              // a long count comes in
};

// The box's line, shown: its text fits the room the label has, and the
// label lies inside the box.
void ExpectWhole(QWidget* box) {
  const QLabel* line = box->findChild<QLabel*>();
  ASSERT_NE(line, nullptr);
  EXPECT_GE(line->width(), line->sizeHint().width()) << line->text().toStdString();
  EXPECT_LE(line->geometry().right(), box->contentsRect().right()) << line->text().toStdString();
}

TEST(WorkBoxText, ALongCountIsShownWholeInTheBoxAsItGrows) {
  const CGrowingLine cases[] = {
      {"a list read to its end", [] { return std::make_unique<CPIMListWaitBox>(nullptr); },
       [](QWidget* box) { static_cast<CPIMListWaitBox*>(box)->SetProgress(732224, 1200093); }},
      {"a database's upgrade",
       [] {
         auto box = std::make_unique<CWorkProgressBox>(nullptr);
         box->SetText(QStringLiteral("データベースを新しい形式に変換しています..."));
         return box;
       },
       [](QWidget* box) {
         static_cast<CWorkProgressBox*>(box)->SetText(
             QStringLiteral("データベースを新しい形式に変換しています (1200093 / 1200093)..."));
       }},
  };
  for (const CGrowingLine& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<QWidget> box = c.make();
    box->setWindowModality(Qt::NonModal);
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    const int before = box->width();
    c.goOn(box.get());
    QApplication::processEvents();
    ExpectWhole(box.get());
    EXPECT_GT(box->width(), before);
  }
}

}  // namespace
