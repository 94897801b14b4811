// A module window's frame over its view, driven as a person does: the
// table's menu, keys and tool bar reach the view, the title bar's close
// button asks the view rather than closing the frame, and the host hears
// when the user turns to the window, after the window redrew itself.
#include "FakeHostControl.h"
#include "HostControlFactory.h"
#include "Ostra.h"
#include "PIMToolBar.h"
#include "UserWay.h"
#include "ViewFrame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <memory>

namespace viewframetest {

// The ids count up from each given start, so kStore is 202, kHelp 210 and kStoreButton 305. Keys,
// buttons and the menu-only kDuplicate lie in separate ranges: a button that sent its key's id
// (201 for 304, say) would fail the comparison.
enum : UINT {
  kNew = 201, kStore, kClose, kUndo, kCut, kCopy, kPaste, kSelectAll, kRefresh, kHelp,
  kBoardButton = 301, kListButton, kCloseButton, kNewButton, kStoreButton,
  kDuplicate = 401,
};

// Stands in for a module's view: it only notes the ids it is handed, in order, so a command
// delivered twice shows up as two entries.
class CTestView : public QWidget {
 public:
  explicit CTestView(CCommandFrame* frame) : QWidget(frame), m_frame(frame) {}
  void OnCommand(UINT id) { ran.push_back(id); }
  COstra* Ostra() const { return m_ostra; }
  // Kept apart from the constructor so that a test can show a frame whose view has not started;
  // until this runs, Ostra() is null.
  bool Start() {
    m_ostra = new COstra;
    int32_t db = 0;
    return m_ostra->CreateForWindow(this, 1000, 8, m_frame, 0, &db) == TRUE;
  }

  std::vector<UINT> ran;

 private:
  CCommandFrame* m_frame;
  COstra* m_ostra = nullptr;
};

// Writes into the log it is given by reference, so that log must outlive the frame.
class CTestFrame : public CViewFrameOf<CTestView> {
 public:
  CTestFrame(EActivation when, std::vector<std::string>& log) : CViewFrameOf(QSize(300, 200), when), m_log(log) {
    setWindowTitle(QStringLiteral("テスト（１件）"));
    // kDuplicate has neither key nor button here, so when it arrives it can only have come through
    // the menu.
    LoadFrameTable({{{"ﾌｧｲﾙ(&F)", 0, {{"新規作成(&N)\tCtrl+N", kNew, {}}, {"複製(&D)", kDuplicate, {}}}}},
                    RecordFrameToolBar({kBoardButton, kListButton, kCloseButton, kNewButton, kStoreButton}),
                    RecordFrameKeys({kNew, kStore, kClose, kUndo, kCut, kCopy, kPaste, kSelectAll, kRefresh, kHelp})});
    // Every command counts as enabled, because a greyed one would be refused by the menu helper
    // before it reached the view.
    SetCommandState([](UINT, bool* enabled, bool* checked) {
      *enabled = true;
      *checked = false;
      return true;
    });
  }
  bool agreeToClose = false;
  int closeAsked = 0;

 protected:
  // Asking and closing are separate: the count rises even on a refusal. On agreement the frame is
  // hidden at once but deleted later, since this runs inside the frame's own handling of the close
  // and the object must survive until that returns.
  void OnCloseAsked() override {
    ++closeAsked;
    if (!agreeToClose) return;
    hide();
    deleteLater();
  }
  // Goes into the same log as the host control's calls, which is what lets a test compare their
  // order.
  void OnFrameActivated() override { m_log.push_back("redraw"); }

 private:
  std::vector<std::string>& m_log;
};

class ViewFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The factory captures this fixture, so TearDown has to put the previous one back before the
    // fixture is destroyed.
    m_previous = SetHostControlFactory([this](IHostEventTarget*) { return std::make_unique<CFakeHostControl>(log); });
  }
  void TearDown() override { SetHostControlFactory(m_previous); }

  // A started frame on the screen, its log from here on.
  CTestFrame* Open(CViewFrame::EActivation when) {
    auto* frame = new CTestFrame(when, log);
    // The caller decides how long the frame lives; deletion on close would leave a unique_ptr
    // holder deleting it a second time.
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(frame->View()->Start());
    frame->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(frame));
    return frame;
  }
  // Counts over the whole log, so callers clear the log first or compare with an earlier count.
  int HostHeard() const { return static_cast<int>(std::count(log.begin(), log.end(), "m40()")); }

  std::vector<std::string> log;

 private:
  HostControlFactory m_previous;
};

TEST_F(ViewFrameTest, TheTablesMenuKeysAndButtonsReachTheView) {
  std::unique_ptr<CTestFrame> frame(Open(CViewFrame::EActivation::kActivated));
  QString why;
  ASSERT_TRUE(userway::ChooseMenuCommand(frame.get(), kDuplicate, &why)) << why.toStdString();
  EXPECT_EQ(frame->View()->ran, std::vector<UINT>{kDuplicate});

  const struct {
    QKeySequence keys;
    UINT id;
  } keys[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_N), kNew},     {QKeySequence(Qt::CTRL | Qt::Key_S), kStore},
      {QKeySequence(Qt::CTRL | Qt::Key_W), kClose},   {QKeySequence(Qt::CTRL | Qt::Key_Z), kUndo},
      {QKeySequence(Qt::CTRL | Qt::Key_X), kCut},     {QKeySequence(Qt::CTRL | Qt::Key_C), kCopy},
      {QKeySequence(Qt::CTRL | Qt::Key_V), kPaste},   {QKeySequence(Qt::CTRL | Qt::Key_A), kSelectAll},
      {QKeySequence(Qt::Key_F5), kRefresh},           {QKeySequence(Qt::Key_F1), kHelp},
  };
  for (const auto& k : keys) {
    // Cleared for each key, so the comparison below also catches a key that runs its command
    // twice.
    frame->View()->ran.clear();
    ASSERT_TRUE(userway::PressKeys(frame.get(), k.keys, &why)) << why.toStdString();
    EXPECT_EQ(frame->View()->ran, std::vector<UINT>{k.id}) << k.keys.toString().toStdString();
  }

  // The buttons in the bar's order, each named as a person reads it.
  const struct {
    UINT id;
    const char* name;
  } buttons[] = {{kBoardButton, "貼る"},
                 {kListButton, "ﾘｽﾄ"},
                 {kCloseButton, "閉じる"},
                 {kNewButton, "新規"},
                 {kStoreButton, "登録"}};
  frame->UpdateCommands();
  // Starts below zero so that a first button at x = 0 still passes the strict comparison.
  int lastX = -1;
  for (const auto& b : buttons) {
    QToolButton* button = frame->ToolBar()->GetButton(b.id);
    ASSERT_NE(button, nullptr) << b.name;
    EXPECT_EQ(button->text(), QString::fromUtf8(b.name));
    EXPECT_GT(button->x(), lastX) << b.name;
    lastX = button->x();
    frame->View()->ran.clear();
    ASSERT_TRUE(userway::Click(button, button->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
    EXPECT_EQ(frame->View()->ran, std::vector<UINT>{b.id}) << b.name;
  }
}

TEST_F(ViewFrameTest, TheTitleBarsCloseAsksTheViewWhichDecides) {
  // Does not own the frame; it turns null when the frame is destroyed, which is how the end of
  // this test sees the deletion.
  QPointer<CTestFrame> frame = Open(CViewFrame::EActivation::kActivated);
  // A view that refuses (its question answered "cancel") keeps its frame.
  frame->windowHandle()->close();
  QApplication::processEvents();
  ASSERT_FALSE(frame.isNull());
  EXPECT_EQ(frame->closeAsked, 1);
  EXPECT_TRUE(frame->isVisible());
  // The close is put to OnCloseAsked and does not also arrive as a command such as kClose.
  EXPECT_TRUE(frame->View()->ran.empty());

  // A view that agrees closes the frame through its own path.
  frame->agreeToClose = true;
  frame->windowHandle()->close();
  // processEvents leaves deferred deletions alone, so the one queued by deleteLater is delivered
  // explicitly here.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(frame.isNull());
}

TEST_F(ViewFrameTest, TheHostHearsWhenTheUserTurnsToTheWindowAfterItRedrew) {
  // Filled in loop order: [0] for kActivated, [1] for kShownOrActivated.
  std::vector<int> heardOnShow;
  for (const auto when : {CViewFrame::EActivation::kActivated, CViewFrame::EActivation::kShownOrActivated}) {
    log.clear();
    std::unique_ptr<CTestFrame> frame(Open(when));
    // Takes the activation away from the frame, so that activating the frame afterwards is a real
    // change.
    QWidget other;
    other.resize(100, 100);
    other.show();
    QString why;
    ASSERT_TRUE(userway::Activate(&other, &why)) << why.toStdString();
    // Opening the frame may already have told the host, so only the increase is checked.
    const int before = HostHeard();
    ASSERT_TRUE(userway::Activate(frame.get(), &why)) << why.toStdString();
    EXPECT_EQ(HostHeard(), before + 1);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "redraw");
    EXPECT_EQ(log.back(), "m40()");

    // Hidden and shown again: a frame that counts its showing tells the
    // host once more than the window system's activation alone does.
    frame->hide();
    ASSERT_TRUE(userway::Activate(&other, &why)) << why.toStdString();
    log.clear();
    frame->show();
    QApplication::processEvents();
    heardOnShow.push_back(HostHeard());
  }
  ASSERT_EQ(heardOnShow.size(), 2u);
  // Compared with each other rather than with fixed numbers, as the activation that comes with
  // showing adds the same to both: 0 and 1 pass, and so do 1 and 2.
  EXPECT_EQ(heardOnShow[1], heardOnShow[0] + 1);
}

TEST_F(ViewFrameTest, BeforeTheViewStartedNoOneIsTold) {
  // kShownOrActivated gives two occasions to tell the host, the showing and the activation; with
  // Start never called, both must stay silent.
  CTestFrame frame(CViewFrame::EActivation::kShownOrActivated, log);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  QString why;
  ASSERT_TRUE(userway::Activate(&frame, &why)) << why.toStdString();
  EXPECT_EQ(HostHeard(), 0);
}

}  // namespace viewframetest
