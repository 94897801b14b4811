// The part of the window skeleton below the record lists, driven through a
// small form window without a list, as the search window is: the title from
// the database and its notice, the change notices of its own database,
// query close and the window manager's close through the view's close
// function, and a frame the view lets go at once.
#include "AdviseMessages.h"
#include "ChangeList.h"
#include "CodePage.h"
#include "DatabaseWindowView.h"
#include "FukuroScope.h"
#include "HostIds.h"
#include "KitStatus.h"
#include "ModuleTestHost.h"
#include "Ostra.h"
#include "RecordListFrame.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "UserWay.h"
#include "WaitFor.h"
#include "WindowMessages.h"

#include <gtest/gtest.h>

#include <QPointer>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT kCmdClose = 40101;
constexpr int32_t kFormFolder = 0x300B;  // the memo folder: any folder of records will do

// A form over the database that gives only what a module gives.
class CTestFormView : public CDatabaseWindowView {
 public:
  explicit CTestFormView(CCommandFrame* frame) : CDatabaseWindowView(frame, Traits()) {}
  ~CTestFormView() override {
    if (m_registration.GetSize()) m_obj->DelAdviseData(&m_registration);
  }

  bool Init() override {
    if (!StartView(1, 0xFFFF, Utf8ToCp932("テスト検索が起動できません。"))) return false;
    resize(300, 200);
    SetTitle();
    // The folder in this window's database and in the other one the test
    // names: the notices of both reach the window, only its own the view.
    for (const int32_t db : {m_db, s_otherDb}) {
      m_items.push_back(std::make_unique<CChkItem>(db, kFormFolder, 0));
      m_registration.Add(m_items.back().get());
    }
    m_obj->SetAdviseData(&m_registration);
    return true;
  }
  void OnCommand(UINT id) override {
    if (id == kCmdClose) CloseView();
  }
  bool CommandState(UINT id, bool* enabled, bool* checked) override {
    *checked = false;
    *enabled = id == kCmdClose;
    return *enabled;
  }
  bool FrameMayClose() const override { return letGo; }

  std::vector<std::string> calls;
  bool letGo = false;
  static inline int32_t s_otherDb = 0;

 protected:
  void CloseView() override { calls.push_back("close"); }
  void OnAdviseData(int32_t kind, const CTipIDList& list) override {
    for (const CChkItem* item : list)
      calls.push_back("notice " + std::to_string(kind) + " " + std::to_string(item->m_dbId) + " " +
                      std::to_string(item->m_tipId));
  }

 private:
  static CDatabaseWindowTraits Traits() {
    CDatabaseWindowTraits t;
    t.title = "テスト検索";
    t.dashedTitle = false;
    t.windowKind = WindowKind_Search;
    return t;
  }

  CTipIDList m_registration;
  std::vector<std::unique_ptr<CChkItem>> m_items;
};

class DatabaseWindowViewTest : public korvtest::ModuleTest {
 protected:
  void TearDown() override {
    delete m_frame.data();
    korvtest::ModuleTest::TearDown();
  }
  CTestFormView* Open() {
    CListFrameTable t;
    t.title = "テスト検索";
    t.minimum = QSize(320, 240);
    t.menu = {{"ﾌｧｲﾙ(&F)", 0, {{"閉じる(&C)\tCtrl+W", kCmdClose, {}}}}};
    t.keys = {{QKeySequence(Qt::CTRL | Qt::Key_W), kCmdClose}};
    t.noToolBar = true;
    m_frame = NewRecordListFrame<CTestFormView>(t);
    if (!m_frame) return nullptr;
    m_frame->show();
    return dynamic_cast<CTestFormView*>(static_cast<CRecordListFrame*>(m_frame.data())->View());
  }

  QPointer<CCommandFrame> m_frame;
};

TEST_F(DatabaseWindowViewTest, AFormWindowIsTitledWithItsDatabaseAndFollowsTheNotice) {
  CTestFormView* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->Database(), m_db);
  // Not a record list: the list helpers do not take it for one.
  EXPECT_EQ(RecordListViewOf(m_frame), nullptr);
  const QString title = QStringLiteral("テスト検索 - module");
  EXPECT_EQ(m_frame->windowTitle(), title);
  m_frame->setWindowTitle(QStringLiteral("ほか"));
  SendMessage(v, static_cast<UINT>(WM_ON_ADVISEDBNAME), 0, 0);
  EXPECT_EQ(m_frame->windowTitle(), title);
  EXPECT_FALSE(m_frame->ToolBarShown());
}

TEST_F(DatabaseWindowViewTest, ClosesGoThroughTheViewUnlessItLetsTheFrameGo) {
  CTestFormView* v = Open();
  ASSERT_NE(v, nullptr);
  CHostEvent query;
  query.id = HostEvent_QueryClose;
  v->Ostra()->FireHostEvent(query);
  ASSERT_TRUE(userway::PressKeys(m_frame, QKeySequence(Qt::CTRL | Qt::Key_W)));
  m_frame->close();
  EXPECT_EQ(v->calls, (std::vector<std::string>{"close", "close", "close"}));
  EXPECT_TRUE(m_frame->isVisible());

  // A view that lets its frame go: the window manager's close takes it at
  // once, without the close function.
  v->calls.clear();
  v->letGo = true;
  m_frame->close();
  EXPECT_TRUE(v->calls.empty());
  EXPECT_FALSE(m_frame->isVisible());
}

TEST_F(DatabaseWindowViewTest, OnlyTheChangeNoticesOfItsOwnDatabaseReachTheView) {
  std::string name = "second";
  int32_t second = 0;
  ASSERT_EQ(m_obj.Create(name, &second), KIT_OK);
  CTestFormView::s_otherDb = second;
  CTestFormView* v = Open();
  ASSERT_NE(v, nullptr);
  const auto put = [&](int32_t db) {
    CFukuroScope lock(m_obj, db, kFormFolder, CFukuroScope::kLock);
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_MEMO));
    EXPECT_TRUE(m_obj.SetMemo(Utf8ToCp932("メモ")));
    int32_t id = 0;
    EXPECT_EQ(m_obj.PutTip(db, kFormFolder, &id), KIT_OK);
    EXPECT_EQ(lock.Close(), KIT_OK);
    m_obj.BeginAdviseData();
    return id;
  };
  // The other database's record first: had its notice reached the view, it
  // would stand before this one's.
  put(second);
  const int32_t own = put(m_db);
  ASSERT_TRUE(korvtest::WaitFor([&] { return !v->calls.empty(); }));
  QCoreApplication::processEvents();
  EXPECT_EQ(v->calls, (std::vector<std::string>{"notice " + std::to_string(ADVISE_ADDED) + " " +
                                                 std::to_string(m_db) + " " + std::to_string(own)}));
}

}  // namespace
