#include "BoxRequest.h"
#include "CategoryEditDialog.h"
#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "MessageBoxFlags.h"
#include "QuenbyApp.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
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
  std::vector<int> m_boxes;
  BoxAnswerer m_previous;
};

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

}  // namespace
