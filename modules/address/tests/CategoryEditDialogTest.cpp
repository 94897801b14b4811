#include "AddressAppInfo.h"
#include "BoxRequest.h"
#include "CategoryEditDialog.h"
#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "MessageBoxFlags.h"
#include "PIMListWaitBox.h"
#include "QuenbyApp.h"
#include "RecordFill.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "UserHands.h"
#include "VAVARaraze.h"
#include "WorkBoxStops.h"
#include "WorkSteps.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <gtest/gtest.h>

namespace {

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

class CategoryEditDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_obj.Init(nullptr));
    std::string name = "dialog";
    ASSERT_EQ(m_obj.Create(name, &m_db), KIT_OK);
    ASSERT_TRUE(m_other.Init(nullptr));
    CFukuroScope lock(m_obj, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    m_obj.SetTipID(0);
    m_obj.SetTipFlag(TIPFLAG_ADDRESS);
    m_obj.SetName("n");
    m_obj.SetNameYomi("n");
    m_obj.SetCategory1(2);
    m_obj.SetCategory2(3);
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_ADDRESS, &m_id), KIT_OK);
    ASSERT_EQ(lock.Close(), KIT_OK);
    m_previous = SetBoxAnswerer([this](const CBoxRequest& r) {
      m_boxes.push_back(r.number);
      m_texts.push_back(Cp932ToUtf8(r.text));
      return r.number == 853 ? IDYES : IDOK;
    });
  }
  void TearDown() override {
    SetBoxAnswerer(m_previous);
    m_other.End();
    m_obj.End();
  }
  CULDAObj m_obj;
  CULDAObj m_other;
  int32_t m_db = 0;
  int32_t m_id = 0;
  // The category names as stored now, by index (UTF-8), read by a third object.
  std::vector<std::string> Stored() {
    CULDAObj reader;
    EXPECT_TRUE(reader.Init(nullptr));
    CAddressAppInfo info(&reader, m_db, GetPartsApp());
    info.LoadCategories();
    std::vector<std::string> names;
    for (const std::string& n : info.Categories()) names.push_back(Cp932ToUtf8(n));
    reader.End();
    return names;
  }
  std::vector<int> m_boxes;
  std::vector<std::string> m_texts;  // UTF-8
  BoxAnswerer m_previous;
};

// A category box of each of two suites (a database object each), open at
// once, side by side; each is driven through the window system.
class TwoCategoryBoxes : public CategoryEditDialogTest {
 protected:
  void SetUp() override {
    CategoryEditDialogTest::SetUp();
    m_a = std::make_unique<CCategoryEditDialog>(nullptr, 0, m_db, &m_obj, GetPartsApp(), nullptr);
    m_b = std::make_unique<CCategoryEditDialog>(nullptr, 0, m_db, &m_other, GetPartsApp(), nullptr);
    m_a->move(0, 0);
    m_b->move(m_a->frameGeometry().width() + 40, 0);
    m_a->show();
    m_b->show();
  }
  void TearDown() override {
    m_a.reset();
    m_b.reset();
    CategoryEditDialogTest::TearDown();
  }
  void Add(CCategoryEditDialog& d, const char* name) {
    ASSERT_TRUE(addresstest::ClickOn(d.NameEdit()));
    ASSERT_TRUE(userway::TypeText(&d, Q(name)));
    ASSERT_TRUE(addresstest::ClickOn(d.AddButton()));
  }
  void Rename(CCategoryEditDialog& d, int row, const char* name) {
    QListWidget* list = d.List();
    ASSERT_TRUE(addresstest::ClickOn(list->viewport(), list->visualItemRect(list->item(row)).center()));
    ASSERT_TRUE(addresstest::ClickOn(d.NameEdit()));
    ASSERT_TRUE(userway::PressKeys(&d, QKeySequence::SelectAll));
    ASSERT_TRUE(userway::TypeText(&d, Q(name)));
    ASSERT_TRUE(addresstest::ClickOn(d.ChangeButton()));
  }
  void Ok(CCategoryEditDialog& d) {
    ASSERT_TRUE(addresstest::ClickOn(d.OkButton()));
    EXPECT_EQ(d.result(), QDialog::Accepted);
  }
  std::unique_ptr<CCategoryEditDialog> m_a, m_b;
};

// Each adds a category; one renames another: both names are stored, each
// at an index of its own, a card filed under the first keeps its name, and
// the rename stands after the other's OK.
TEST_F(TwoCategoryBoxes, EachKeepsWhatItAddedAndTheRenameStands) {
  Add(*m_a, "Golf");
  Rename(*m_a, 2, "家族");  // 親類, index 3
  Add(*m_b, "Tennis");
  Ok(*m_a);
  std::vector<std::string> names = Stored();
  ASSERT_EQ(names[4], "Golf");
  // Suite A files the card under its new category.
  {
    CFukuroScope lock(m_obj, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_ADDRESS, m_id), KIT_OK);
    m_obj.SetCategory1(4);
    int32_t same = m_id;
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_ADDRESS, &same), KIT_OK);
    ASSERT_EQ(lock.Close(), KIT_OK);
  }
  Ok(*m_b);
  EXPECT_TRUE(m_texts.empty());  // nothing refused, nothing to tell
  names = Stored();
  EXPECT_EQ(names[1], "仕事");
  EXPECT_EQ(names[2], "友人");
  EXPECT_EQ(names[3], "家族");
  EXPECT_EQ(names[4], "Golf");
  EXPECT_EQ(names[5], "Tennis");
  ASSERT_EQ(m_other.GetTip(m_db, FUKURO_ADDRESS, m_id), KIT_OK);
  int c1 = -1, c2 = -1;
  m_other.GetCategory1(&c1);
  m_other.GetCategory2(&c2);
  EXPECT_EQ(names[static_cast<size_t>(c1)], "Golf");
  EXPECT_EQ(names[static_cast<size_t>(c2)], "家族");
}

// Both change the same category, each its own way: the later OK keeps the
// earlier's change, says in words which of its own it did not make, and
// makes the rest.
TEST_F(TwoCategoryBoxes, TheSecondOfTwoChangesToOneCategoryIsToldAndNotMade) {
  Rename(*m_a, 1, "Friends");  // 友人, index 2
  ASSERT_TRUE(addresstest::ClickOn(m_a->List()->viewport(),
                                   m_a->List()->visualItemRect(m_a->List()->item(2)).center()));
  ASSERT_TRUE(addresstest::ClickOn(m_a->DeleteButton()));  // 親類, index 3
  Rename(*m_b, 1, "Pals");
  Rename(*m_b, 2, "Kin");
  Add(*m_b, "Golf");
  Ok(*m_a);
  m_texts.clear();
  Ok(*m_b);
  ASSERT_EQ(m_texts.size(), 1u);
  EXPECT_EQ(m_texts[0], "次の変更は保存しませんでした。\n"
                        "「友人」から「Pals」への変更（ほかのウィンドウかプログラムで変更または削除されています）\n"
                        "「親類」から「Kin」への変更（ほかのウィンドウかプログラムで変更または削除されています）");
  const std::vector<std::string> names = Stored();
  EXPECT_EQ(names[2], "Friends");
  EXPECT_EQ(names[3], "Golf");  // the index suite A freed (its records swept then)
  ASSERT_EQ(m_other.GetTip(m_db, FUKURO_ADDRESS, m_id), KIT_OK);
  int c2 = -1;
  m_other.GetCategory2(&c2);
  EXPECT_EQ(c2, 0);
}

TEST_F(CategoryEditDialogTest, ClicksAddRenameDeleteAndOkSweepsTheRecords) {
  CCategoryEditDialog dlg(nullptr, 0, m_db, &m_obj, GetPartsApp(), nullptr);
  dlg.show();
  ASSERT_EQ(dlg.List()->count(), 3);
  // Delete 友人 (index 2), then add a name: it takes index 2.
  dlg.List()->setCurrentRow(1);
  QTest::mouseClick(dlg.DeleteButton(), Qt::LeftButton);
  EXPECT_EQ(m_boxes, std::vector<int>{853});
  QTest::keyClicks(dlg.NameEdit(), Q("  Golf "));
  QTest::mouseClick(dlg.AddButton(), Qt::LeftButton);
  ASSERT_EQ(dlg.List()->count(), 3);
  EXPECT_EQ(dlg.List()->item(2)->text(), "Golf");
  EXPECT_TRUE(dlg.NameEdit()->text().isEmpty());
  // A name differing only in case is refused.
  QTest::keyClicks(dlg.NameEdit(), "GOLF");
  QTest::mouseClick(dlg.AddButton(), Qt::LeftButton);
  EXPECT_EQ(m_boxes.back(), 843);
  // Rename 親類 (index 3): records keep the index.
  dlg.List()->setCurrentRow(1);
  EXPECT_EQ(dlg.NameEdit()->text(), Q("親類"));
  dlg.NameEdit()->setText(Q("家族"));
  QTest::mouseClick(dlg.ChangeButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.List()->item(1)->text(), Q("家族"));
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);

  ASSERT_EQ(m_other.GetTip(m_db, FUKURO_ADDRESS, m_id), KIT_OK);
  int c1 = -1, c2 = -1;
  m_other.GetCategory1(&c1);
  m_other.GetCategory2(&c2);
  EXPECT_EQ(c1, 0);  // the deleted category left the record
  EXPECT_EQ(c2, 3);  // the renamed one stayed
}

TEST_F(CategoryEditDialogTest, AFailedSaveKeepsTheDialogAndItsEdits) {
  CCategoryEditDialog dlg(nullptr, 0, m_db, &m_obj, GetPartsApp(), nullptr);
  dlg.show();
  QTest::keyClicks(dlg.NameEdit(), "Golf");
  QTest::mouseClick(dlg.AddButton(), Qt::LeftButton);
  CULDAObj holder;
  ASSERT_TRUE(holder.Init(nullptr));
  {
    CFukuroScope held(holder, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  }
  holder.End();
  // Said as a save another program (or window) keeps out, never as a
  // failed read.
  EXPECT_EQ(m_boxes.back(), kBoxSaveBusy);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.List()->count(), 4);
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);  // now it lands
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// OK with a deleted category over many cards: the save runs behind the
// wait box, which says what it does, and each way out of the box (中止,
// Esc, its close) ends the save there with nothing saved: every card keeps
// the category, the names stay as stored, and the dialog stays with its
// edits. OK again, left alone, lands whole. (It ran in one piece before,
// the window frozen with no box.)
TEST_F(CategoryEditDialogTest, ADeleteOverManyCardsRunsBehindTheWaitBoxWhoseStopSavesNothing) {
  constexpr int kCards = 300;
  std::vector<int32_t> cards;
  ASSERT_EQ(korvfill::FillAddresses(m_obj, m_db, kCards, [](int i) {
              korvfill::CAddressFields f;
              f.name = f.reading = "n" + std::to_string(i);
              f.category = 2;
              return f;
            }, &cards),
            KIT_OK);
  cards.push_back(m_id);
  const auto filed = [&] {
    int n = 0;
    for (int32_t id : cards) {
      int category = -1;
      if (m_other.GetTip(m_db, FUKURO_ADDRESS, id) == KIT_OK && m_other.GetCategory1(&category) && category == 2) ++n;
    }
    return n;
  };
  const std::vector<std::string> names = Stored();
  CCategoryEditDialog dlg(nullptr, 0, m_db, &m_obj, GetPartsApp(), nullptr);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  dlg.List()->setCurrentRow(1);  // 友人, index 2
  QTest::mouseClick(dlg.DeleteButton(), Qt::LeftButton);
  ASSERT_EQ(dlg.List()->count(), 2);
  SetWorkBoxMoment(0);
  for (const userway::EBoxLeave way : userway::kBoxLeaves) {
    SCOPED_TRACE(userway::NameOf(way));
    QString shown;
    SetWorkStepHook([&](CPIMListWaitBox* box) {
      if (!shown.isEmpty()) return;
      shown = box->Text()->text();
      EXPECT_TRUE(userway::LeaveBox(way, box, box->StopButton()));
    });
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    SetWorkStepHook(nullptr);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("削除した分類をカードから外しています。")))
        << "no wait box came: " << shown.toStdString();
    EXPECT_EQ(filed(), kCards + 1) << "a card lost the category of a save stopped";
    EXPECT_EQ(Stored(), names);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.List()->count(), 2);
  }
  SetWorkBoxMoment(-1);
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(filed(), 0);
  EXPECT_EQ(m_boxes, std::vector<int>{853});
}

}  // namespace
