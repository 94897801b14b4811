/*
 * Drives the category choice dialog and the free item name dialog through clicks and keys, then
 * checks both what the dialogs report and what the database holds. The fixture opens two database
 * objects on one database: m_obj creates it and serves the dialogs, while m_other reads results
 * back, holds a competing lock or serves a second dialog. Message boxes go to an answerer that
 * records their number and text and returns m_answer, so a test sets that field before the step
 * that raises a box and inspects the records afterwards.
 */
#include "AddressAppInfo.h"
#include "BoxRequest.h"
#include "CategoryClassDialog.h"
#include "CodePage.h"
#include "FreeItemNameDialog.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "MessageBoxFlags.h"
#include "QuenbyApp.h"
#include "ULDAObj.h"
#include "UserHands.h"
#include "VAVARaraze.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {


class NameDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_obj.Init(nullptr));
    std::string name = "names";
    ASSERT_EQ(m_obj.Create(name, &m_db), KIT_OK);
    ASSERT_TRUE(m_other.Init(nullptr));
    CAddressAppInfo info(&m_obj, m_db, GetPartsApp());
    info.LoadCategories();
    // Index 7 leaves a gap after the names at 1 to 3, so Golf is list row 3 but category 7; a
    // dialog that mixed up row and index would show it.
    info.Categories()[7] = "Golf";
    ASSERT_NE(info.SaveCategories(), 0);
    // The lambda reads m_answer when a box comes, not when it is installed, so a test can change
    // the answer between two steps.
    m_previous = SetBoxAnswerer([this](const CBoxRequest& r) {
      m_boxes.push_back(r.number);
      m_texts.push_back(Cp932ToUtf8(r.text));
      return m_answer;
    });
  }
  void TearDown() override {
    // The answerer captures this fixture, so the previous one goes back before the fixture is
    // destroyed.
    SetBoxAnswerer(m_previous);
    m_other.End();
    m_obj.End();
  }
  CULDAObj m_obj;
  CULDAObj m_other;
  int32_t m_db = 0;
  std::vector<int> m_boxes;
  // Converted from CP932 when recorded, so that tests can compare with plain literals.
  std::vector<std::string> m_texts;  // UTF-8
  int m_answer = IDCANCEL;
  BoxAnswerer m_previous;
};

TEST_F(NameDialogsTest, ClassificationTakesAtMostThree) {
  CCategoryClassDialog dlg(nullptr, m_db, &m_obj, GetPartsApp());
  dlg.show();
  ASSERT_EQ(dlg.List()->count(), 4);  // 仕事 友人 親類 Golf
  // Rows 0, 3 and 1 use up the three places, so the click on row 2 is the one too many. The order
  // also differs from the list's, which the checks on the chosen names rely on.
  for (int i : {0, 3, 1, 2}) QTest::mouseClick(dlg.List()->viewport(), Qt::LeftButton, {},
                                               dlg.List()->visualItemRect(dlg.List()->item(i)).center());
  EXPECT_FALSE(dlg.List()->item(2)->isSelected());  // the fourth click is refused
  QTest::mouseClick(dlg.List()->viewport(), Qt::LeftButton, {},
                    dlg.List()->visualItemRect(dlg.List()->item(1)).center());  // deselect 友人
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  // With row 1 deselected, rows 0 and 3 remain and fill the first two places without a hole: 仕事
  // with index 1, Golf with index 7. An unused place gives an empty name and index 0.
  EXPECT_EQ(dlg.ChosenName(0), Sj("仕事"));
  EXPECT_EQ(dlg.ChosenIndex(0), 1);
  EXPECT_EQ(dlg.ChosenName(1), "Golf");
  EXPECT_EQ(dlg.ChosenIndex(1), 7);
  EXPECT_TRUE(dlg.ChosenName(2).empty());
  EXPECT_EQ(dlg.ChosenIndex(2), 0);
}

TEST_F(NameDialogsTest, FreeNamesNeedAllFiveAndAreWrittenWhole) {
  CFreeItemNameDialog dlg(m_db, &m_obj, nullptr, GetPartsApp());
  dlg.show();
  EXPECT_EQ(dlg.Combo(0)->currentText(), QStringLiteral("ﾌﾘｰ1"));
  EXPECT_EQ(dlg.Combo(0)->count(), 10);
  // Typing adds to what the edit line holds, so the default name is cleared first.
  dlg.Combo(1)->clearEditText();
  QTest::keyClicks(dlg.Combo(1)->lineEdit(), "Blood");
  dlg.Combo(4)->clearEditText();
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_TRUE(dlg.isVisible());  // one name empty: OK does nothing
  // Filling the last empty name makes OK work again. Of the 30 characters typed 27 stay, and the
  // same 27 must come back from the database.
  QTest::keyClicks(dlg.Combo(4)->lineEdit(), QString(30, QLatin1Char('x')));
  EXPECT_EQ(dlg.Combo(4)->currentText().size(), 27);  // 27 bytes at most
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // Read through the second object, so the names come from the database and not from anything the
  // dialog's own object keeps.
  CAddressAppInfo back(&m_other, m_db, GetPartsApp());
  back.LoadFreeNames();
  EXPECT_EQ(back.FreeNames()[1], "Blood");
  EXPECT_EQ(back.FreeNames()[4], std::string(27, 'x'));
  EXPECT_EQ(back.FreeNames()[0], Sj("ﾌﾘｰ1"));
}

// The free items' names stored while another writer holds the database's
// preferences: the box says that they could not be saved because another
// program uses the database (it said only that the write failed), the
// dialog stays with the names typed, and the stored names stay.
TEST_F(NameDialogsTest, FreeNamesStoredWhileAnotherWriterHoldsTheDatabaseSaySoAndStayTyped) {
  CFreeItemNameDialog dlg(m_db, &m_obj, nullptr, GetPartsApp());
  dlg.show();
  dlg.Combo(1)->clearEditText();
  QTest::keyClicks(dlg.Combo(1)->lineEdit(), "Blood");
  m_answer = IDOK;
  {
    // The lock belongs to m_other, since the dialog saves through m_obj and must meet a different
    // holder. It covers only the click on OK and ends with the block.
    CFukuroScope held(m_other, m_db, FUKURO_PREFERENCE, CFukuroScope::kLock);
    ASSERT_TRUE(held.IsOpen());
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  }
  EXPECT_EQ(m_boxes, std::vector<int>{kBoxSaveBusy});
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.Combo(1)->currentText(), QStringLiteral("Blood"));
  CAddressAppInfo back(&m_other, m_db, GetPartsApp());
  back.LoadFreeNames();
  EXPECT_EQ(back.FreeNames()[1], Sj("ﾌﾘｰ2"));
}

// The free-item names of two suites' dialogs, open at once: each OK writes
// the names it changed, so neither reverts the other's; a name both changed
// keeps the first OK's, and the second is told.
TEST_F(NameDialogsTest, TwoSuitesFreeNameDialogsKeepEachOthersNames) {
  // Both dialogs are built before either saves, so both start from the same stored names and the
  // second OK meets changes it has not seen.
  CFreeItemNameDialog a(m_db, &m_obj, nullptr, GetPartsApp());
  CFreeItemNameDialog b(m_db, &m_other, nullptr, GetPartsApp());
  a.move(0, 0);
  // Clicks go through the window system and land on whatever is on top, so the windows must not
  // overlap.
  b.move(a.frameGeometry().width() + 40, 0);
  a.show();
  b.show();
  const auto rename = [](CFreeItemNameDialog& d, int n, const char* text) {
    ASSERT_TRUE(addresstest::ClickOn(d.Combo(n)->lineEdit()));
    ASSERT_TRUE(userway::PressKeys(&d, QKeySequence::SelectAll));
    ASSERT_TRUE(userway::TypeText(&d, QString::fromUtf8(text)));
  };
  // Names 0 and 2 are changed by one dialog each, and name 3 by both, which makes it the only
  // conflict.
  rename(a, 0, "Blood");
  rename(a, 3, "Family");
  rename(b, 2, "Nick");
  rename(b, 3, "Kin");
  m_answer = IDOK;
  ASSERT_TRUE(addresstest::ClickOn(a.OkButton()));
  EXPECT_EQ(a.result(), QDialog::Accepted);
  EXPECT_TRUE(m_texts.empty());
  ASSERT_TRUE(addresstest::ClickOn(b.OkButton()));
  EXPECT_EQ(b.result(), QDialog::Accepted);
  // The second OK is still accepted: it stores Nick, skips Kin and reports that in a single box.
  // Combos count from 0, so Combo(3) is フリー４ in the text.
  ASSERT_EQ(m_texts.size(), 1u);
  EXPECT_EQ(m_texts[0], "次のフリー項目名は、ほかのウィンドウかプログラムで変更されていたため保存しませんでした。\n"
                        "フリー４：「Family」のままです");
  CAddressAppInfo back(&m_other, m_db, GetPartsApp());
  back.LoadFreeNames();
  EXPECT_EQ(back.FreeNames()[0], "Blood");
  // Neither dialog touched name 1, so it keeps its default.
  EXPECT_EQ(back.FreeNames()[1], Sj("ﾌﾘｰ2"));
  EXPECT_EQ(back.FreeNames()[2], "Nick");
  EXPECT_EQ(back.FreeNames()[3], "Family");
}

TEST_F(NameDialogsTest, CancelAfterAChangeAsks) {
  CFreeItemNameDialog dlg(m_db, &m_obj, nullptr, GetPartsApp());
  dlg.show();
  QTest::keyClicks(dlg.Combo(2)->lineEdit(), "x");
  // Cancel in the box means staying in the dialog, while No, answered below, closes it without
  // saving.
  m_answer = IDCANCEL;
  dlg.reject();
  EXPECT_EQ(m_boxes, std::vector<int>{855});
  EXPECT_TRUE(dlg.isVisible());
  m_answer = IDNO;
  dlg.reject();
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  // QDialog's result is Rejected (0) even before a dialog finishes, so it is the visibility that
  // proves this one closed.
  EXPECT_FALSE(dlg.isVisible());
}

}  // namespace
