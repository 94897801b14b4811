#include "CodePage.h"
#include "CompanySelectDialog.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "MsgId.h"
#include "SelectTips.h"
#include "PIMListCtrl.h"
#include "PIMTabButton.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WaitFor.h"
#include "WindowMessages.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {


class CompanySelectDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_obj.Init(nullptr));
    std::string name = "companydlg";
    ASSERT_EQ(m_obj.Create(name, &m_db), KIT_OK);
    ASSERT_TRUE(m_other.Init(nullptr));
  }
  void TearDown() override {
    m_other.End();
    m_obj.End();
  }
  int32_t Company(const char* name, const char* reading, const char* tel = "") {
    CFukuroScope lock(m_obj, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    m_obj.SetTipID(0);
    m_obj.SetTipFlag(TIPFLAG_ADDRESS);
    m_obj.SetName("n");
    m_obj.SetNameYomi("n");
    m_obj.SetOfficeName(Sj(name));
    m_obj.SetOfficeNameYomi(Sj(reading));
    m_obj.SetOfficeTel1(tel);
    int32_t id = 0;
    EXPECT_EQ(m_obj.PutTip(m_db, FUKURO_ADDRESS, &id), KIT_OK);
    EXPECT_EQ(lock.Close(), KIT_OK);
    return id;
  }
  std::vector<std::string> Shown(CCompanySelectDialog& dlg) {
    std::vector<std::string> out;
    for (int i = 0; i < dlg.List()->GetItemCount(); ++i) {
      CPIMListCtrl::CPIMListCtrlDataType d;
      dlg.List()->GetData(i, &d);
      out.push_back(Cp932ToUtf8(d.m_texts.at(2)));
    }
    return out;
  }
  CULDAObj m_obj;
  CULDAObj m_other;
  int32_t m_db = 0;
};

TEST_F(CompanySelectDialogTest, TabsListSortedRowsJumpAndOkRemembers) {
  Company("上田商会", "うえだ", "03-1");
  Company("秋山工業", "ｱｷﾔﾏ");
  Company("加藤", "かとう");
  Company("秋山工業", "ｱｷﾔﾏ");
  Company("伊藤", "いとう");
  Company("ＡＢＣ", "abc");
  CCompanySelectDialog dlg(nullptr, m_db, nullptr);
  dlg.show();
  EXPECT_EQ(dlg.ShownRow(), 1);
  EXPECT_EQ(Shown(dlg), (std::vector<std::string>{"秋山工業", "伊藤", "上田商会"}));
  // The ABC tab, then back to あ with a jump to い.
  QTest::mouseClick(dlg.Tab(11), Qt::LeftButton);
  EXPECT_EQ(dlg.ShownRow(), 11);
  EXPECT_EQ(Shown(dlg), std::vector<std::string>{"ＡＢＣ"});
  EXPECT_EQ(dlg.Tab(11)->GetState(), 1);
  EXPECT_EQ(dlg.Tab(1)->GetState(), 0);
  dlg.OnKana(1, Sj("い"));  // a menu kana of row あ brings that row back
  EXPECT_EQ(dlg.ShownRow(), 1);
  EXPECT_EQ(dlg.Tab(1)->GetState(), 1);
  // OK without a choice keeps the dialog.
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_TRUE(dlg.isVisible());
  dlg.List()->SetCurPos(2, 1);
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(Cp932ToUtf8(dlg.CompanyName()), "上田商会");
  EXPECT_EQ(Cp932ToUtf8(dlg.CompanyReading()), "うえだ");

  std::string lower, upper, kana;
  int32_t row = 0, tip = 0;
  m_other.EstFileReadStr(m_db, "Address", "CompanyYomiKaishi", "", lower);
  m_other.EstFileReadStr(m_db, "Address", "CompanyYomiSyuryou", "", upper);
  m_other.EstFileReadLong(m_db, "Address", "CompanyMacro", 0, &row);
  m_other.EstFileReadLong(m_db, "Address", "cmpnylstTip", 0, &tip);
  m_other.EstFileReadStr(m_db, "Address", "CompanyYomiKana", "", kana);
  EXPECT_EQ(lower, Sj("あ"));
  EXPECT_EQ(upper, Sj("か"));
  EXPECT_EQ(row, 1);
  EXPECT_NE(tip, 0);
  EXPECT_EQ(kana, Sj("カ"));
}

TEST_F(CompanySelectDialogTest, AKanaJumpScrollsItsFirstCompanyToTheTop) {
  for (int i = 0; i < 10; ++i) Company(("あ" + std::to_string(i)).c_str(), ("あ" + std::to_string(i)).c_str());
  for (int i = 0; i < 30; ++i) Company(("い" + std::to_string(i)).c_str(), ("い" + std::to_string(i)).c_str());
  CCompanySelectDialog dlg(nullptr, m_db, nullptr);
  dlg.show();
  ASSERT_EQ(dlg.List()->GetItemCount(), 40);
  dlg.OnKana(1, Sj("い"));
  EXPECT_EQ(dlg.List()->GetTopIndex(), 10);
  dlg.OnKana(1, Sj("お"));  // nothing at or after お: the top
  EXPECT_EQ(dlg.List()->GetTopIndex(), 0);
}

TEST_F(CompanySelectDialogTest, ARecordDeletedElsewhereLeavesTheRow) {
  Company("伊藤", "いとう");
  const int32_t gone = Company("上田商会", "うえだ");
  CCompanySelectDialog dlg(nullptr, m_db, nullptr);
  dlg.show();
  ASSERT_EQ(dlg.List()->GetItemCount(), 2);
  {
    CFukuroScope lock(m_other, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    CSelectTips one;
    one.Add(static_cast<uint32_t>(gone));
    ASSERT_EQ(m_other.RemoveTip(m_db, FUKURO_ADDRESS, one), KIT_OK);
  }
  m_other.BeginAdviseData();
  EXPECT_TRUE(korvtest::WaitFor([&] { return dlg.List()->GetItemCount() == 1; }));
}

}  // namespace
