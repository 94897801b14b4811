// The address list's parts (the kana jump and the record commands) driven
// through a stand-in window: what they ask of the window (fills, refills,
// menu updates) and what they do to the list and the database, without the
// address list view.
#include "AddressListActions.h"
#include "AddressListCommands.h"
#include "AddressListData.h"
#include "AddressListFixture.h"
#include "AddressListKana.h"
#include "AddressListRules.h"
#include "AddressListWindow.h"
#include "AddressRowSource.h"
#include "CommandFrame.h"
#include "Ostra.h"
#include "PIMTabButton.h"
#include "WindowStyles.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace {

using addresstest::Person;
using Refill = IAddressListWindow::ERefill;

class CStandInWindow : public IAddressListWindow {
 public:
  CStandInWindow(CULDAObj* obj, int32_t db) : m_data(obj, db, nullptr) {
    m_widget.resize(460, 330);
    m_list = new CAddressListCtrl(&m_widget);
    m_list->Create(QRect(10, 10, 435, 200), &m_widget, 102, WS_VISIBLE | LVS_REPORT, 0, 20, 0, 1);
    for (int c = 0; c < kAddressListColumns; ++c) m_list->InsertColumn(c, "", 90, 2);
    SetRow(1);
  }
  void SetRow(int row) {
    const CAddressKanaRow& bounds = AddressKanaRow(row);
    m_settings.row = row;
    m_settings.lower = Utf8ToCp932(bounds.lower);
    m_settings.upper = Utf8ToCp932(bounds.upper);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int i = 0; i < m_list->GetItemCount(); ++i) names.push_back(Cp932ToUtf8(m_list->GetData(i)->m_texts[2]));
    return names;
  }
  std::string NameAtCursor() const {
    const int at = m_list->GetCurSel();
    return at < 0 ? "<none>" : Cp932ToUtf8(m_list->GetData(at)->m_texts[2]);
  }

  QWidget* Widget() override { return &m_widget; }
  CAddressListCtrl& ListCtrl() override { return *m_list; }
  CAddressListData& ListData() override { return m_data; }
  CAddressListSettings& ListSettings() override { return m_settings; }
  bool PersonalShown() const override { return true; }
  bool ListClosed() const override { return false; }
  void FillKanaRow(bool) override {
    ++m_fills;
    // The row is read whole, as the view's reading ends before a test looks.
    auto source = CAddressRowSource::ForRow(m_data, m_settings.row, m_settings.category);
    source->SetTexts([this](int page, int index) {
      return AddressRowTexts(m_data.Page(page), index, m_settings.personalTitles);
    });
    m_list->SetRowSource(source);
    m_list->FinishReading();
  }
  void Refill(ERefill how, bool) override {
    m_refills.push_back(how);
    FillKanaRow(false);
  }
  void StartOverFromDatabase() override { ++m_startOvers; }
  void UpdateMenus() override { ++m_menuUpdates; }
  void HideBalloon() override {}
  void ShowError(int message, int, int32_t) override { m_errors.push_back(message); }

  QWidget m_widget;
  CAddressListCtrl* m_list;
  CAddressListData m_data;
  CAddressListSettings m_settings;
  int m_fills = 0;
  int m_menuUpdates = 0;
  int m_startOvers = 0;
  std::vector<ERefill> m_refills;
  std::vector<int> m_errors;
};

class AddressListParts : public addresstest::AddressListWindow {
 protected:
  void SetUp() override {
    addresstest::AddressListWindow::SetUp();
    m_ids = Put({{"阿部", "あべ"}, {"伊藤", "いとう"}, {"加藤", "かとう"}, {"木村", "きむら"}, {"毛利", "もうり"}});
    m_window = std::make_unique<CStandInWindow>(&m_obj, m_db);
    m_window->FillKanaRow(false);
    m_window->m_fills = 0;
  }
  void TearDown() override {
    m_window.reset();
    addresstest::AddressListWindow::TearDown();
  }
  std::vector<int32_t> m_ids;
  std::unique_ptr<CStandInWindow> m_window;
};

TEST_F(AddressListParts, AKanaJumpFillsItsRowOnlyWhenTheRowChangesAndPutsTheCursorOnThePlace) {
  CAddressKanaJump kana(*m_window);
  kana.CreateTabs(&m_window->m_widget);
  ASSERT_EQ(m_window->Names(), (std::vector<std::string>{"阿部", "伊藤"}));
  struct Case {
    UINT item;
    int result, row, fills;
    std::vector<std::string> names;
    std::string cursor;
  };
  const Case cases[] = {
      {40136, 1, 2, 1, {"加藤", "木村"}, "木村"},  // き: row か read, the cursor on 木村
      {40150, 0, 2, 1, {"加藤", "木村"}, "加藤"},  // け: nothing at or after it, the top; no second read
      {40071, 1, 7, 2, {"毛利"}, "毛利"},          // ま: the row's first kana, its first record
      {99, 1, 7, 2, {"毛利"}, "毛利"},             // no kana item: nothing moves
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(kana.JumpToKana(c.item), c.result);
    EXPECT_EQ(m_window->m_settings.row, c.row);
    EXPECT_EQ(m_window->m_fills, c.fills);
    EXPECT_EQ(m_window->Names(), c.names);
    EXPECT_EQ(m_window->NameAtCursor(), c.cursor);
  }
  EXPECT_EQ(Cp932ToUtf8(m_window->m_settings.lower), "ま");

  // A tab's click presses it alone and shows its row from the start.
  kana.OnTabClick(1006);
  EXPECT_EQ(m_window->m_settings.row, 2);
  EXPECT_EQ(m_window->NameAtCursor(), "加藤");
  for (int i = 0; i < 12; ++i) EXPECT_EQ(kana.Tab(i)->GetState(), i == 1 ? 1 : 0) << i;
  kana.SetTabState(-1);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(kana.Tab(i)->GetState(), 0) << i;
}

TEST_F(AddressListParts, TheCommandsTakeOnlyTheirOwnNumbersAndAskTheWindowForWhatTheyChanged) {
  CCommandFrame frame(QSize(455, 386));
  COstra ostra;
  CAddressListActions actions(*m_window, &frame, m_obj, ostra, m_db);
  // The window's own commands are not the parts'.
  for (UINT id : {AddrListCmd_PersonalList, AddrListCmd_CompanyList, AddrListCmd_Refresh, AddrListCmd_Close,
                  AddrListCmd_ViewStyle, AddrListCmd_EditCategories, AddrListCmd_SelectCompany})
    EXPECT_FALSE(actions.Run(id)) << id;
  EXPECT_TRUE(m_window->m_refills.empty());

  // States by the selection.
  bool enabled = true, checked = true;
  actions.CommandState(AddrListCmd_Open, &enabled, &checked);
  EXPECT_FALSE(enabled);
  CSelectTips abe;
  abe.Add(static_cast<uint32_t>(m_ids[0]));
  m_window->m_list->SetSelectItems(&abe);
  actions.CommandState(AddrListCmd_Open, &enabled, &checked);
  EXPECT_TRUE(enabled);

  // A check set on the selection reaches the database; the shown row is
  // shown again from its pages (nothing forgotten) with the selection kept.
  ASSERT_TRUE(actions.Run(AddrListCmd_CheckOn));
  EXPECT_EQ(Read(m_ids[0]).check, 1);
  EXPECT_EQ(m_window->m_refills, (std::vector<Refill>{Refill::Nothing}));
  EXPECT_EQ(m_window->NameAtCursor(), "阿部");

  // A row's check box: written, and the row shows it without a refill.
  ASSERT_TRUE(actions.OnCheckClick(1, 1));
  EXPECT_EQ(Read(m_ids[1]).check, 1);
  EXPECT_EQ(m_window->m_list->GetData(1)->m_check, 1);
  EXPECT_EQ(m_window->m_refills.size(), 1u);
  EXPECT_FALSE(actions.OnCheckClick(1, 7));  // no such row

  // A copy forgets the shown row: it is read again with the copy in it.
  m_window->m_list->SetSelectItems(&abe);
  ASSERT_TRUE(actions.Run(AddrListCmd_Duplicate));
  EXPECT_EQ(m_window->m_refills.back(), Refill::Shown);
  EXPECT_EQ(m_window->Names(), (std::vector<std::string>{"阿部", "阿部", "伊藤"}));
  EXPECT_EQ(Folder(FUKURO_ADDRESS).size(), 6u);
  EXPECT_TRUE(m_window->m_errors.empty());
}

}  // namespace
