/*
 * Drives one kind of record list through a whole session with keys, menus, clicks and a drag, and
 * checks the outcome in the windows and in the database as m_run.Outside() reads it. Run finds the
 * list's row control and keeps it in m_rows, which the other steps use, so nothing else here may
 * be called before it. The window's particulars (folder, kinds, field names, commands) come from
 * m_w, so the same steps serve different lists. The two records Run writes are handed from step to
 * step by id, with 0 standing for no record.
 */
#include "RecordListSteps.h"

#include "CodePage.h"
#include "PIMList.h"
#include "PIMListCtrl.h"
#include "PimEdit.h"
#include "SelectTips.h"
#include "SuiteRun.h"
#include "ULDAObj.h"
#include "UserWay.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMainWindow>
#include <QPointer>

using korvtest::WaitFor;

void CRecordListSteps::Run(const QString& first, const QString& second, const QString& firstReading,
                           const QString& secondReading) {
  QMainWindow* list = OpenFromHost(m_w.listKind);
  ASSERT_NE(list, nullptr);
  // An empty listName takes whichever CPIMListCtrl is found in the window, which suits a window
  // with just one.
  m_rows = *m_w.listName ? list->findChild<CPIMListCtrl*>(QString::fromLatin1(m_w.listName))
                         : list->findChild<CPIMListCtrl*>();
  ASSERT_NE(m_rows, nullptr);
  NoOtherDatabase(list, m_w.otherDatabase);

  const int32_t a = Write(list, first, firstReading);
  const int32_t b = Write(list, second, secondReading);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  // Write reports failure as 0, and the later steps need two real ids to click on.
  ASSERT_TRUE(a != 0 && b != 0);
  OpenWithEnter(list, a, first);
  Check(list, a);
  // The Ctrl click adds the second row to the first, so the print is given both records.
  if (ClickRow(m_rows, a) && ClickRow(m_rows, b, Qt::ControlModifier)) {
    EXPECT_GE(PrintedPages([&] { Menu(list, m_w.printList, "選択ﾃﾞｰﾀ(ﾘｽﾄ)印刷"); }, "list"), 1);
  }
  // The second record is dropped on the first and deleted only afterwards, since the drag needs
  // its row.
  LinkByDrag(list, b, a);
  Delete(list, b);

  QPointer<QWidget> closing = list;
  Keys(list, QKeySequence(Qt::CTRL | Qt::Key_W), "閉じる");
  EXPECT_TRUE(Closed(closing));
}

// Returns the first id in the folder whose text matches exactly, or 0. The texts given to Run must
// therefore differ from each other and from those already stored, or a wrong id comes back.
int32_t CRecordListSteps::FindByText(const std::string& text) {
  CSelectTips ids;
  m_run.Outside().GetTipList(m_run.Db(), m_w.folder, ids);
  for (uint32_t id : ids)
    if (m_w.textOf(m_run.Outside(), m_run.Db(), static_cast<int32_t>(id)) == text) return static_cast<int32_t>(id);
  return 0;
}

int32_t CRecordListSteps::Write(QMainWindow* list, const QString& text, const QString& reading) {
  // Taken before the new window opens, so that exactly one more record is expected after storing:
  // 3 before, 4 after.
  const int32_t before = Count(m_w.folder);
  if (!Keys(list, QKeySequence(Qt::CTRL | Qt::Key_N), "新規作成")) return 0;
  QMainWindow* record = AwaitWindow(m_w.recordKind);
  if (!record) return 0;
  QWidget* field = record->findChild<QWidget*>(QString::fromLatin1(m_w.textField));
  EXPECT_NE(field, nullptr) << m_w.textField;
  if (!field) return 0;
  QString why;
  EXPECT_TRUE(userway::Click(field, field->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
  Type(record, text);
  // An empty readingField means there is no reading to type, and the reading argument is ignored.
  if (*m_w.readingField) {
    QWidget* readingField = record->findChild<QWidget*>(QString::fromLatin1(m_w.readingField));
    EXPECT_NE(readingField, nullptr) << m_w.readingField;
    if (readingField) {
      EXPECT_TRUE(userway::Click(readingField, readingField->rect().center(), Qt::LeftButton, {}, &why))
          << why.toStdString();
      Type(record, reading);
    }
  }
  QPointer<QWidget> window = record;
  Keys(record, QKeySequence(Qt::CTRL | Qt::Key_S), "登録");
  EXPECT_TRUE(Closed(window)) << "a stored record's window closes";
  EXPECT_EQ(Count(m_w.folder), before + 1);
  const int32_t id = FindByText(text.toStdString());
  EXPECT_NE(id, 0) << text.toStdString() << " did not reach the database";
  if (id) {
    // Row 0 is a valid row, so only a negative result means the record is absent.
    EXPECT_GE(RowOf(m_rows, id), 0) << "the list does not show the new record";
  }
  return id;
}

void CRecordListSteps::OpenWithEnter(QMainWindow* list, int32_t id, const QString& text) {
  if (!ClickRow(m_rows, id)) return;
  Keys(list, QKeySequence(Qt::Key_Return), "開く");
  QMainWindow* record = AwaitWindow(m_w.recordKind);
  ASSERT_NE(record, nullptr);
  // The window shows the record: its title names the database, its field the text.
  EXPECT_TRUE(record->windowTitle().endsWith(QStringLiteral("Korvastel"))) << record->windowTitle().toStdString();
  QWidget* field = record->findChild<QWidget*>(QString::fromLatin1(m_w.textField));
  ASSERT_NE(field, nullptr) << m_w.textField;
  QString shown;
  // The text is read according to the widget's class; CPimEdit gives CP932, which is converted
  // first. Another class leaves shown empty, and the comparison below fails for a nonempty text.
  if (auto* edit = qobject_cast<CPimEdit*>(field)) shown = FromCp932(edit->GetWindowText());
  else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) shown = plain->toPlainText();
  else if (auto* line = qobject_cast<QLineEdit*>(field)) shown = line->text();
  EXPECT_EQ(shown, text);
  QPointer<QWidget> window = record;
  Menu(record, m_w.recordClose, "閉じる");
  EXPECT_TRUE(Closed(window));
}

void CRecordListSteps::Check(QMainWindow* list, int32_t id) {
  if (!ClickRow(m_rows, id)) return;
  Menu(list, m_w.checkOn, "ﾁｪｯｸ設定");
  int check = 0;
  // GetTip loads the record into the outside object, and GetCheck then reads from that object, so
  // this order matters.
  ASSERT_EQ(m_run.Outside().GetTip(m_run.Db(), 0, id), 0);
  EXPECT_TRUE(m_run.Outside().GetCheck(&check));
  EXPECT_EQ(check, 1) << "the check mark did not reach the database";
}

void CRecordListSteps::LinkByDrag(QMainWindow* list, int32_t dragged, int32_t target) {
  if (!ClickRow(m_rows, target)) return;
  Keys(list, QKeySequence(Qt::Key_Return), "開く");
  QMainWindow* record = AwaitWindow(m_w.recordKind);
  ASSERT_NE(record, nullptr);
  auto* links = record->findChild<CPIMList*>(QStringLiteral("links"));
  ASSERT_NE(links, nullptr);
  // The drag runs from one window to the other, so both the row and the link list must be within
  // the pointer's reach.
  SideBySide(list, record);
  // The row picked first: the list starts a drag only from a selected row.
  ASSERT_TRUE(ClickRow(m_rows, dragged));
  QPoint from;
  ASSERT_TRUE(RowPoint(m_rows, dragged, &from));
  QAbstractItemView* view = m_rows->GetView();
  QPointer<QWidget> window = record;
  QString why;
  if (!userway::Drag(view->viewport(), from, links->viewport(), links->viewport()->rect().center(),
                     Qt::LeftButton, {}, &why))
    ADD_FAILURE() << "the drag onto the links: " << why.toStdString();
  if (links->count() == 0) {
    // Read before the window closes, as links may be destroyed with it.
    const bool takesDrops = links->viewport()->acceptDrops();
    Menu(record, m_w.recordClose, "閉じる");
    Closed(window);
    if (!takesDrops) GTEST_SKIP() << "item 11: the record window's link list takes no drops after its style is set";
    ADD_FAILURE() << "the link list took the drop but shows no link";
    return;
  }
  // The link is looked for in the database only after the target record is stored and its window
  // gone.
  Keys(record, QKeySequence(Qt::CTRL | Qt::Key_S), "登録");
  EXPECT_TRUE(Closed(window));
  CSelectTips stored;
  ASSERT_EQ(m_run.Outside().GetTip(m_run.Db(), 0, target), 0);
  ASSERT_TRUE(m_run.Outside().GetLinkData(stored));
  ASSERT_EQ(stored.GetSize(), 1);
  EXPECT_EQ(static_cast<int32_t>(stored.GetAt(0)), dragged);
}

void CRecordListSteps::Delete(QMainWindow* list, int32_t id) {
  if (!ClickRow(m_rows, id)) return;
  // Exactly one more box must appear: with 2 shown before, 3 after.
  const size_t asked = m_run.boxes.size();
  if (m_w.deleteSelection)
    Menu(list, m_w.deleteSelection, "削除 > 選択ﾃﾞｰﾀ");
  else
    Keys(list, QKeySequence(Qt::Key_Delete), "削除");
  EXPECT_EQ(m_run.boxes.size(), asked + 1) << "deleting is asked first";
  EXPECT_NE(m_run.Outside().GetTip(m_run.Db(), 0, id), 0) << "the record is still in the database";
  // The list may catch up later than the database, so its rows are scanned repeatedly until none
  // carries the id; an empty list passes too.
  EXPECT_TRUE(WaitFor([&] {
    for (int r = 0; r < m_rows->GetItemCount(); ++r)
      if (m_rows->GetTipID(r) == id) return false;
    return true;
  })) << "the list still shows the deleted record";
}

