#pragma once
// Two ticks in the middle of a long record list, as a person makes them:
// the list scrolled half way down, a row clicked (the current row), then
// the check box of a row on the screen and, once the list has heard of that
// change and begun to read its rows again, the box at the point where the
// row below it showed. The list's reading again is held after its first
// rows (CPIMListReader's gate), as a long list's is on any machine, until
// the second tick is in; then the rows come and the reading ends.
//
// What the test judges: the two records ticked against the two rows the
// person saw (read back from the database), and the top and current rows,
// which must stay on their records through it all.
#include "PIMListCtrl.h"
#include "PIMListReader.h"
#include "UserWay.h"
#include "WaitFor.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace korvtest {

struct CListTicks {
  bool done = false;
  std::string why;          // what went wrong on the way, when not done
  int32_t seenFirst = 0;    // the records of the two rows ticked, as shown
  int32_t seenSecond = 0;   // before the first tick
  int32_t topBefore = 0;    // the record at the top: before the first tick,
  int32_t topBetween = 0;   // while the list read its rows again,
  int32_t topAfter = 0;     // once every row was in again
  int32_t currentBefore = 0;
  int32_t currentAfter = 0;
};

// The list showed the same top row while it read its rows again and once
// they were all in, and its current row stayed on its record.
inline void ExpectPlaceKept(const CListTicks& t) {
  EXPECT_EQ(t.topBetween, t.topBefore);
  EXPECT_EQ(t.topAfter, t.topBefore);
  EXPECT_EQ(t.currentAfter, t.currentBefore);
}

// list: a list window's list, every row in and more rows than one screen.
// checkColumn: the column of the rows' check boxes; textColumn: a column
// whose click selects the row.
inline CListTicks TickTwiceInTheMiddle(CPIMListCtrl* list, int checkColumn, int textColumn, int fromTop = 3) {
  CListTicks t;
  QAbstractItemView* view = list->GetView();
  const auto topId = [list] { return list->GetTipID(list->GetTopIndex()); };
  const auto currentId = [list, view] { return list->GetTipID(view->currentIndex().row()); };
  const auto fail = [&t](const QString& why) {
    t.why = why.toStdString();
    return t;
  };
  view->verticalScrollBar()->setValue(list->GetItemCount() / 2);
  QCoreApplication::processEvents();
  const int top = list->GetTopIndex();
  if (top < fromTop + 1) return fail(QStringLiteral("the list did not scroll"));
  const auto box = [view](int row, int column) {
    return CPIMListCtrl::CheckBoxRect(view->visualRect(view->model()->index(row, column))).center();
  };
  QString why;
  if (!userway::Click(view->viewport(), view->visualRect(view->model()->index(top + 1, textColumn)).center(),
                      Qt::LeftButton, {}, &why))
    return fail(why);
  t.topBefore = topId();
  t.currentBefore = currentId();
  t.seenFirst = list->GetTipID(top + fromTop);
  t.seenSecond = list->GetTipID(top + fromTop + 1);
  const QPoint first = box(top + fromTop, checkColumn);
  const QPoint second = box(top + fromTop + 1, checkColumn);

  bool flowing = false;
  CPIMListReader::Gate before =
      CPIMListReader::SetGate([&flowing](size_t made) { return flowing || made < 200; });
  struct CGateBack {
    CPIMListReader::Gate& gate;
    ~CGateBack() { CPIMListReader::SetGate(std::move(gate)); }
  } gateBack{before};

  if (!userway::Click(view->viewport(), first, Qt::LeftButton, {}, &why)) return fail(why);
  // The change's notice is posted by the write; the list hears it and
  // begins reading again, held after its first rows.
  QCoreApplication::sendPostedEvents();
  if (!WaitFor([list] { return list->IsReading(); })) return fail(QStringLiteral("the list did not read again"));
  t.topBetween = topId();
  if (!userway::Click(view->viewport(), second, Qt::LeftButton, {}, &why)) return fail(why);
  QCoreApplication::sendPostedEvents();
  flowing = true;
  if (!WaitFor([list] { return !list->IsReading(); }, 60000))
    return fail(QStringLiteral("the rows did not all come"));
  t.topAfter = topId();
  t.currentAfter = currentId();
  t.done = true;
  return t;
}

}  // namespace korvtest
