// The database selection dialog: what it lists, its captions, and what OK
// and cancel leave, driven through the window and through the model.
#include "DBSelectDialog.h"
#include "ULDAObj.h"

#include "CodePage.h"
#include "EngineStatus.h"
#include "Sql.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

// In C++20 a u8 literal is made of char8_t, which does not convert to the const char* that
// fromUtf8 takes, hence the cast.
QString U(const char8_t* utf8) { return QString::fromUtf8(reinterpret_cast<const char*>(utf8)); }

// Gives each test three databases, created in the order home, office, club, with their ids in
// m_ids in that order. Tests refer to them by index.
class DBSelect : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallDBSelectDialog();
    ASSERT_TRUE(m_obj.Init(nullptr));
    for (const char* name : {"home", "office", "club"}) {
      std::string text = name;
      int32_t id = 0;
      ASSERT_EQ(m_obj.Create(text, &id), KIT_OK);
      m_ids.push_back(uint32_t(id));
    }
    // The default is the second database on purpose, so that a test can tell the ticked row from
    // the first row.
    ASSERT_EQ(m_obj.SetDefaultDBID(int32_t(m_ids[1])), KIT_OK);
  }

  // Column 1 holds the name; column 0 carries the default flag and column 2 the folder.
  static QStringList Names(const CDBSelectDlg& dlg) {
    QStringList names;
    for (int i = 0; i < dlg.List()->topLevelItemCount(); ++i) names << dlg.List()->topLevelItem(i)->text(1);
    return names;
  }

  // Runs DBSelect and lets act drive the dialog once it is shown.
  int32_t RunDBSelect(CDWordArray& ids, uint32_t okMode, uint32_t cancelMode, std::function<void(CDBSelectDlg&)> act) {
    bool acted = false;
    // DBSelect blocks in the dialog's own event loop, so the driver has to be queued beforehand.
    // The zero timer fires once that loop runs, when the dialog is the active modal widget.
    QTimer::singleShot(0, [&] {
      auto* dlg = dynamic_cast<CDBSelectDlg*>(QApplication::activeModalWidget());
      if (!dlg) return;
      acted = true;
      act(*dlg);
      if (dlg->isVisible()) dlg->reject();  // never leave the test hanging
    });
    const int32_t status = m_obj.DBSelect(ids, okMode, cancelMode);
    // If no dialog came up, act did not run and its checks were skipped. This line turns that
    // silence into a failure.
    EXPECT_TRUE(acted);
    return status;
  }

  CULDAObj m_obj;
  std::vector<uint32_t> m_ids;
};

TEST_F(DBSelect, ListsAllButTheLeftOutWithTheDefaultTicked) {
  // The array names the databases to leave out, here home, so office becomes row 0 and carries the
  // default flag.
  CDBSelectModel model(m_obj, CDWordArray{m_ids[0]}, 0, 0);
  ASSERT_EQ(model.Load(), KIT_OK);
  CDBSelectDlg dlg(model);
  EXPECT_EQ(dlg.windowTitle(), U(u8"ﾃﾞｰﾀﾍﾞｰｽ選択"));
  EXPECT_EQ(Names(dlg), (QStringList{"office", "club"}));
  EXPECT_EQ(dlg.List()->topLevelItem(0)->data(0, CDBSelectDlg::kFlagRole).toInt(), 1);
  EXPECT_EQ(dlg.List()->topLevelItem(1)->data(0, CDBSelectDlg::kFlagRole).toInt(), 0);
  EXPECT_EQ(dlg.List()->headerItem()->text(1), U(u8"名前"));
  EXPECT_EQ(dlg.List()->headerItem()->text(2), U(u8"ﾃﾞｰﾀﾍﾞｰｽﾌｫﾙﾀﾞ"));

  // The folder column shows the location without its file name.
  std::string location;
  ASSERT_TRUE(m_obj.GetDBLocation(int32_t(m_ids[1]), 1, location));
  // Comes before the subtraction below because sizes are unsigned: a location shorter than the
  // part cut off would wrap round to a huge length.
  ASSERT_GT(location.size(), CDBSelectModel::kLocationTail);
  EXPECT_EQ(dlg.List()->topLevelItem(0)->text(2), FromCp932(location.substr(0, location.size() - 18)));
  EXPECT_EQ(dlg.List()->columnWidth(0), 18);
  EXPECT_EQ(dlg.List()->columnWidth(1), 124);
}

TEST_F(DBSelect, FolderColumnWidensForLongLocationsOnly) {
  CDBSelectModel model(m_obj, CDWordArray{}, 0, 0);
  ASSERT_EQ(model.Load(), KIT_OK);
  ASSERT_EQ(model.Rows().size(), 3u);
  // The first row stands in for the longest folder. That holds as long as no other row has a
  // longer one, so databases added in SetUp must keep to it.
  const size_t longest = model.Rows()[0].folder.size();
  EXPECT_EQ(model.FolderColumnWidth(1), 197);  // (1 - 1) x length
  // The width is the argument less one, times the longest folder length, and does not go below
  // 197. With 200 the product wins for a folder of one character or more.
  EXPECT_EQ(model.FolderColumnWidth(200), int(199 * longest));
  // With every database left out there is no folder to measure, and the width must still fall back
  // to the minimum.
  CDBSelectModel none(m_obj, CDWordArray{m_ids[0], m_ids[1], m_ids[2]}, 0, 0);
  none.Load();
  EXPECT_EQ(none.FolderColumnWidth(200), 197);
}

TEST_F(DBSelect, CaptionsByMode) {
  const struct {
    uint32_t ok, cancel;
    const char8_t *okText, *cancelText;
  } cases[] = {{10, 20, u8"開く", u8"閉じる"},          {11, 0, u8"読取専用", u8"ｷｬﾝｾﾙ"},
               {12, 21, u8"ﾘｽﾄに登録", u8"ｷｬﾝｾﾙ"},     {13, 20, u8"ﾘｽﾄから削除", u8"閉じる"},
               {14, 20, u8"変更", u8"閉じる"},           {99, 0, u8"OK", u8"ｷｬﾝｾﾙ"},
               {0, 0, u8"OK", u8"ｷｬﾝｾﾙ"}};
  for (const auto& c : cases) {
    // The model is deliberately not loaded: the captions depend on the two mode numbers alone. An
    // unknown OK mode such as 99 gets the same caption as 0.
    CDBSelectModel model(m_obj, CDWordArray{}, c.ok, c.cancel);
    CDBSelectDlg dlg(model);
    EXPECT_EQ(dlg.OkButton()->text(), U(c.okText)) << c.ok;
    EXPECT_EQ(dlg.CancelButton()->text(), U(c.cancelText)) << c.cancel;
  }
}

TEST_F(DBSelect, OpensOnTheFirstRowSoReturnTakesIt) {
  // The tick marks the default database (the second row here); the choice
  // stands on the first row, which OK and Return take as they come.
  for (const bool viaButton : {false, true}) {
    CDWordArray ids;
    QString current;
    const int32_t status = RunDBSelect(ids, 0, 0, [&](CDBSelectDlg& dlg) {
      QTreeWidget* list = dlg.List();
      // An ASSERT inside the lambda leaves just the lambda. RunDBSelect then rejects the dialog,
      // so a failure here cannot hang the run.
      ASSERT_EQ(list->topLevelItemCount(), 3);
      // The name is copied out while the dialog is open and compared after the call. With no
      // current row it stays empty and fails against home.
      current = list->currentItem() ? list->currentItem()->text(1) : QString();
      EXPECT_EQ(list->topLevelItem(1)->data(0, CDBSelectDlg::kFlagRole).toInt(), 1);
      EXPECT_EQ(list->selectedItems().size(), 1);
      EXPECT_EQ(dlg.focusWidget(), list);  // the keyboard goes to the list when the dialog is active
      if (viaButton)
        QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
      else
        QTest::keyClick(list, Qt::Key_Return);
    });
    EXPECT_EQ(current, QStringLiteral("home")) << viaButton;
    EXPECT_EQ(status, KIT_OK) << viaButton;
    EXPECT_EQ(ids, CDWordArray{m_ids[0]}) << viaButton;
  }
}

TEST_F(DBSelect, OkWithNoRowDoesNothing) {
  // Leaving out all three databases gives a loaded but empty list, the case where OK has nothing
  // to take and must keep the dialog open.
  CDBSelectModel model(m_obj, CDWordArray{m_ids[0], m_ids[1], m_ids[2]}, 0, 0);
  ASSERT_EQ(model.Load(), KIT_OK);
  CDBSelectDlg dlg(model);
  dlg.show();
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_TRUE(model.Ids().IsEmpty());
}

TEST_F(DBSelect, ChoosingARowAnswersItsId) {
  // The array works both ways: it goes in as the ids to leave out and comes back as the choice.
  // With home left out, row 1 is club, so the answer is the third id.
  CDWordArray ids{m_ids[0]};
  const int32_t status = RunDBSelect(ids, 0, 0, [](CDBSelectDlg& dlg) {
    QTreeWidget* list = dlg.List();
    const QRect row = list->visualItemRect(list->topLevelItem(1));
    // visualItemRect gives viewport coordinates, so the click must go to the viewport and not to
    // the list widget around it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  });
  EXPECT_EQ(status, KIT_OK);
  EXPECT_EQ(ids, CDWordArray{m_ids[2]});
}

TEST_F(DBSelect, DoubleClickChoosesToo) {
  CDWordArray ids;
  const int32_t status = RunDBSelect(ids, 0, 0, [](CDBSelectDlg& dlg) {
    QTreeWidget* list = dlg.List();
    const QRect row = list->visualItemRect(list->topLevelItem(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    // OK is not pressed in this test, so the KIT_OK status below can come from the double click
    // alone.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
  });
  EXPECT_EQ(status, KIT_OK);
  EXPECT_EQ(ids, CDWordArray{m_ids[0]});
}

TEST_F(DBSelect, ClosingWithoutAChoiceAnswersCancelled) {
  // Covers the Cancel button and Escape with rows present, and Cancel again with an empty list
  // after OK has been tried in vain.
  const struct {
    CDWordArray leaveOut;
    bool viaButton;
  } cases[] = {{CDWordArray{}, true}, {CDWordArray{}, false}, {CDWordArray{m_ids[0], m_ids[1], m_ids[2]}, true}};
  for (const auto& c : cases) {
    CDWordArray ids = c.leaveOut;
    const int32_t status = RunDBSelect(ids, 0, 0, [&c](CDBSelectDlg& dlg) {
      if (dlg.List()->topLevelItemCount() == 0) {
        QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);  // no row: nothing happens
        EXPECT_TRUE(dlg.isVisible());
      }
      if (c.viaButton)
        QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
      else
        QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    EXPECT_EQ(status, KITERR_CANCELLED);
    // On cancel the ids passed in do not survive; the array comes back holding a single 0. A
    // caller that needs its leave-out list later must keep a copy.
    EXPECT_EQ(ids, CDWordArray{0});
  }
}

// A database list that cannot be read is no empty list and no cancel: no
// dialog comes up, nothing is chosen, and the answer says why.
TEST_F(DBSelect, AListThatCannotBeReadShowsNoDialogAndAnswersWhy) {
  bool shown = false;
  // RunDBSelect is not used here because it expects a dialog. This timer is a guard that closes
  // one if it does appear, so the test fails rather than hangs.
  QTimer::singleShot(0, [&] {
    if (auto* dlg = dynamic_cast<CDBSelectDlg*>(QApplication::activeModalWidget())) {
      shown = true;
      dlg->reject();
    }
  });
  CDWordArray ids{m_ids[0]};
  SqlFaults::Clear();
  SqlFaults::FailStatement(1);  // the catalogue's read
  const int32_t status = m_obj.DBSelect(ids, 0, 0);
  // The injected fault is switched off straight after the call, so that neither the checks below
  // nor the next test's database work runs into it.
  SqlFaults::Clear();
  // With no dialog loop to run it, the timer may still be queued. Handling events now lets it fire
  // while the local flag it refers to is still alive.
  QApplication::processEvents();
  EXPECT_FALSE(shown);
  EXPECT_EQ(status, ENGERR_IO);
  EXPECT_EQ(ids, CDWordArray{0});
}

TEST_F(DBSelect, ClickBelowTheRowsLeavesNothingSelected) {
  CDBSelectModel model(m_obj, CDWordArray{}, 0, 0);
  ASSERT_EQ(model.Load(), KIT_OK);
  CDBSelectDlg dlg(model);
  dlg.show();
  QTreeWidget* list = dlg.List();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
  // Proves that a row was selected first, so the empty selection further down is the work of the
  // second click.
  ASSERT_EQ(list->selectedItems().size(), 1);
  // Three pixels above the bottom edge is blank space, since three rows do not fill the list. OK
  // must then do nothing, although it would have taken the first row when the dialog opened.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, list->viewport()->height() - 3));
  EXPECT_TRUE(list->selectedItems().isEmpty());
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_TRUE(dlg.isVisible());
}

}  // namespace
