// The part of the window skeleton below the record lists, driven through a
// small form window without a list, as the search window is: the title from
// the database and its notice, query close and the window manager's close
// through the view's close function, and a frame the view lets go at once.
#include "AdviseMessages.h"
#include "CodePage.h"
#include "DatabaseWindowView.h"
#include "HostIds.h"
#include "ModuleTestHost.h"
#include "Ostra.h"
#include "RecordListFrame.h"
#include "UserWay.h"
#include "WindowMessages.h"

#include <gtest/gtest.h>

#include <QPointer>

#include <string>
#include <vector>

namespace {

constexpr UINT kCmdClose = 40101;

// A form over the database that gives only what a module gives.
class CTestFormView : public CDatabaseWindowView {
 public:
  explicit CTestFormView(CCommandFrame* frame) : CDatabaseWindowView(frame, Traits()) {}

  bool Init() override {
    if (!StartView(1, 0xFFFF, Utf8ToCp932("テスト検索が起動できません。"))) return false;
    resize(300, 200);
    SetTitle();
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

 protected:
  void CloseView() override { calls.push_back("close"); }

 private:
  static CDatabaseWindowTraits Traits() {
    CDatabaseWindowTraits t;
    t.title = "テスト検索";
    t.dashedTitle = false;
    t.windowKind = WindowKind_Search;
    return t;
  }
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

}  // namespace
