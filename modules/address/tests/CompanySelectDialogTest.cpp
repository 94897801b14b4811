/*
 * Drives the company selection dialog: its kana tabs, the jump to a kana, OK and the settings it
 * leaves, a deletion made elsewhere, and a long read that is stopped. The fixture writes cards
 * through m_obj, and the dialog receives only the database number, so what it lists comes from
 * stored cards. m_other acts as another user of the same database, reading the remembered settings
 * or removing a card. List changes that may arrive later are waited for rather than checked at
 * once.
 */
#include "CodePage.h"
#include "CompanySelectDialog.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "MsgId.h"
#include "SelectTips.h"
#include "PIMListCtrl.h"
#include "PIMListWaitBox.h"
#include "PIMTabButton.h"
#include "RecordFill.h"
#include "TipFlag.h"
#include "ULDAEngine.h"
#include "ULDAObj.h"
#include "UserWay.h"
#include "WaitFor.h"
#include "WindowMessages.h"
#include "WorkSteps.h"

#include <QLabel>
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
  // Files a new card on each call and returns its ID, which the deletion test needs to remove that
  // card again.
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
      // The company name is the text at position 2 of a list entry, held in CP932.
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
  // Six cards give three entries here: 加藤 and ＡＢＣ belong to other rows, and the two 秋山工業 cards
  // share name and reading and are merged.
  EXPECT_EQ(Shown(dlg), (std::vector<std::string>{"秋山工業", "伊藤", "上田商会"}));
  // The ABC tab, then back to あ with a jump to い.
  QTest::mouseClick(dlg.Tab(11), Qt::LeftButton);
  EXPECT_EQ(dlg.ShownRow(), 11);
  EXPECT_EQ(Shown(dlg), std::vector<std::string>{"ＡＢＣ"});
  EXPECT_EQ(dlg.Tab(11)->GetState(), 1);
  EXPECT_EQ(dlg.Tab(1)->GetState(), 0);
  // The first argument names the row the kana belongs to, so the jump works even while the ABC row
  // is shown.
  dlg.OnKana(1, Sj("い"));  // a menu kana of row あ brings that row back
  EXPECT_EQ(dlg.ShownRow(), 1);
  EXPECT_EQ(dlg.Tab(1)->GetState(), 1);
  // OK without a choice keeps the dialog.
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_TRUE(dlg.isVisible());
  // Position 2 of the sorted row is 上田商会, although it was the first card stored.
  dlg.List()->SetCurPos(2, 1);
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(Cp932ToUtf8(dlg.CompanyName()), "上田商会");
  EXPECT_EQ(Cp932ToUtf8(dlg.CompanyReading()), "うえだ");

  std::string lower, upper, kana;
  int32_t row = 0, tip = 0;
  // Each read has an empty or zero default that differs from the expected value, so a setting the
  // dialog did not write fails the check.
  m_other.EstFileReadStr(m_db, "Address", "CompanyYomiKaishi", "", lower);
  m_other.EstFileReadStr(m_db, "Address", "CompanyYomiSyuryou", "", upper);
  m_other.EstFileReadLong(m_db, "Address", "CompanyMacro", 0, &row);
  m_other.EstFileReadLong(m_db, "Address", "cmpnylstTip", 0, &tip);
  m_other.EstFileReadStr(m_db, "Address", "CompanyYomiKana", "", kana);
  EXPECT_EQ(lower, Sj("あ"));
  // か opens the next row and so closes row 1; the kana setting below holds the same kana in
  // katakana.
  EXPECT_EQ(upper, Sj("か"));
  EXPECT_EQ(row, 1);
  EXPECT_NE(tip, 0);
  EXPECT_EQ(kana, Sj("カ"));
}

TEST_F(CompanySelectDialogTest, AKanaJumpScrollsItsFirstCompanyToTheTop) {
  // The ten あ readings sort first and take positions 0 to 9, so the first い entry stands at 10.
  // The thirty い entries leave rows below it for the list to scroll.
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
    // The removal runs through m_other under its own lock, so the dialog has no direct part in it
    // and must learn of the change.
    CFukuroScope lock(m_other, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    CSelectTips one;
    one.Add(static_cast<uint32_t>(gone));
    ASSERT_EQ(m_other.RemoveTip(m_db, FUKURO_ADDRESS, one), KIT_OK);
  }
  m_other.BeginAdviseData();
  // The entry may leave the list only after events have been handled, so the test waits for the
  // count to fall.
  EXPECT_TRUE(korvtest::WaitFor([&] { return dlg.List()->GetItemCount() == 1; }));
}

// A row of a folder most of whose companies lie in other rows: the engine passes them all (no index serves
// the reading). The read asks all along its way: the wait box comes over the dialog, and 中止 pressed a
// quarter of the way through ends the read there (it passed them inside one call, the dialog frozen, with
// no box); the row shows nothing and says nothing, and its tab pressed again reads it whole.
TEST_F(CompanySelectDialogTest, ARowThatPassesManyAddressesShowsItsBoxAndItsStopIsHeard) {
  constexpr int kOthers = 40000;
  // The readings all start with さ and belong to row 3, so reading row 2 has to pass 40000 cards to
  // find the two filed after them.
  ASSERT_EQ(korvfill::FillAddresses(m_obj, m_db, kOthers, [](int i) {
              korvfill::CAddressFields f;
              f.name = f.reading = "n";
              f.company = Sj("佐藤商店") + std::to_string(i);
              f.companyReading = Sj("さとう") + std::to_string(i);
              return f;
            }),
            KIT_OK);
  Company("加藤", "かとう");
  Company("木村", "きむら");
  CCompanySelectDialog dlg(nullptr, m_db, nullptr);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  SetWorkBoxMoment(0);
  // The count of records looked at runs on across reads, so the test works with differences from
  // this starting value.
  const uint64_t before = CULDAEngine::MembersLooked();
  uint64_t longest = 0, last = before, stoppedAt = 0;
  QString shown;
  SetWorkStepHook([&](CPIMListWaitBox* box) {
    const uint64_t now = CULDAEngine::MembersLooked();
    // Keeps the largest number of records passed between two calls of the hook, which is how long
    // a press on the stop button could go unheard.
    longest = std::max(longest, now - last);
    last = now;
    // Does nothing until 10000 records have been passed, a quarter of 40000. Once stoppedAt is set
    // it returns early, so the button is clicked only once while the gaps are still measured.
    if (stoppedAt != 0 || now - before < kOthers / 4) return;
    stoppedAt = now - before;
    shown = box->Text()->text();
    QString why;
    EXPECT_TRUE(userway::Click(box->StopButton(), box->StopButton()->rect().center(), Qt::LeftButton, {}, &why))
        << why.toStdString();
  });
  QString why;
  ASSERT_TRUE(userway::Click(dlg.Tab(2), dlg.Tab(2)->rect().center(), Qt::LeftButton, {}, &why))
      << why.toStdString();
  ASSERT_TRUE(korvtest::WaitFor([&] { return dlg.ShownRow() == 2; }));
  // The hook refers to local variables of this test, so it is removed before they go out of scope
  // and before the row is read again.
  SetWorkStepHook(nullptr);
  EXPECT_EQ(shown, QStringLiteral("会社名を読み込んでいます。"));
  EXPECT_GT(stoppedAt, 0u);
  // The stop was pressed at about 10000 records; a total below 20000 shows that the read ended
  // soon after and did not run to the end.
  EXPECT_LT(CULDAEngine::MembersLooked() - before, static_cast<uint64_t>(kOthers) / 2);
  EXPECT_LE(longest, 1000u) << "records looked at between two asks";
  EXPECT_TRUE(Shown(dlg).empty());
  EXPECT_TRUE(dlg.isVisible());

  // Going to row 1 first makes the next click on tab 2 a real change of row. This time nothing
  // stops the read, and both companies must appear.
  ASSERT_TRUE(userway::Click(dlg.Tab(1), dlg.Tab(1)->rect().center(), Qt::LeftButton, {}, &why));
  ASSERT_TRUE(userway::Click(dlg.Tab(2), dlg.Tab(2)->rect().center(), Qt::LeftButton, {}, &why));
  ASSERT_TRUE(korvtest::WaitFor([&] { return Shown(dlg).size() == 2; }));
  SetWorkBoxMoment(-1);
  EXPECT_EQ(Shown(dlg), (std::vector<std::string>{"加藤", "木村"}));
}

}  // namespace
