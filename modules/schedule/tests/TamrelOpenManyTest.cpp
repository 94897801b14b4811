// The schedule list's 開く on a selection of more windows than a screen
// holds, driven as a person does: select all (Ctrl+A), 開く from the menu.
#include "CommandFrame.h"
#include "ModuleWindows.h"
#include "PIMListCtrl.h"
#include "PIMListWaitBox.h"
#include "TamrelCommands.h"
#include "TamrelFrames.h"
#include "TamrelListView.h"
#include "TamrelTestHost.h"
#include "UserWay.h"
#include "WhenModal.h"
#include "WindowsInTurn.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>

namespace tamreltest {
namespace {

class TamrelOpenMany : public korvtest::ModuleWindows<TamrelDb> {
 protected:
  void TearDown() override {
    SetWindowsInTurnGate(nullptr);
    ModuleWindows::TearDown();
  }
  // n entries, a day apart, in the list's order.
  std::vector<uint32_t> PutEntries(int n) {
    std::vector<int32_t> ids;
    EXPECT_EQ(korvfill::FillSchedules(m_obj, m_db, FUKURO_DAYSCHEDULE, n, [](int i) {
                korvfill::CScheduleFields f;
                f.start = CPIMTime(2030, 1, 1, 9, 0, 0) + CPIMTimeSpan(i, 0, 0, 0);
                f.end = f.start + CPIMTimeSpan(0, 1, 0, 0);
                f.memo = "entry " + std::to_string(i);
                return f;
              }, &ids),
              KIT_OK);
    return std::vector<uint32_t>(ids.begin(), ids.end());
  }
  // The list opened and shown, a row of it clicked, every row selected with Ctrl+A.
  CTamrelListView* OpenAndSelectAll() {
    CTamrelListView* list = OpenWindow(NewTamrelListFrame, ListViewOf);
    if (!list || !QTest::qWaitForWindowExposed(FrameOf(list))) return nullptr;
    QAbstractItemView* view = list->List()->GetView();
    const QModelIndex shown = view->indexAt(QPoint(view->viewport()->width() / 2, 4));
    QString why;
    EXPECT_TRUE(userway::Click(view->viewport(), view->visualRect(shown).center(), Qt::LeftButton, {}, &why))
        << why.toStdString();
    EXPECT_TRUE(userway::PressKeys(FrameOf(list), QKeySequence(Qt::CTRL | Qt::Key_A), &why)) << why.toStdString();
    return list;
  }
  // The entry windows asked of the host, one request each, in order (empty ids: a request of no record).
  std::vector<std::vector<uint32_t>> EntryRequests() const {
    std::vector<std::vector<uint32_t>> out;
    for (const korvtest::CHostWindowRequest& r : m_log.opened)
      if (r.method == HostMethod_OpenWindow && r.kind == WindowKind_ScheduleEntry) out.push_back(r.ids);
    return out;
  }
  static std::vector<std::vector<uint32_t>> OneEach(const std::vector<uint32_t>& ids, size_t n) {
    std::vector<std::vector<uint32_t>> out;
    for (size_t i = 0; i < n && i < ids.size(); ++i) out.push_back({ids[i]});
    return out;
  }
};

// Up to twenty windows open at once as they always did, in one request; more are asked about first, naming
// how many: いいえ opens none; はい opens them one a turn behind the wait box, each its own request, in the
// list's order, until the last or until 中止, which ends the opening where it is (the opening held by a gate
// after the third window).
TEST_F(TamrelOpenMany, OpeningMoreWindowsThanAScreenHoldsIsAskedAndStoppable) {
  const std::vector<uint32_t> ids = PutEntries(25);
  const std::string question = "25個のウィンドウを開きます。\nよろしいですか？";
  struct Case {
    const char* what;
    int answer;      // to the question
    size_t stopAt;   // 中止 once this many opened; 0: never
    size_t opened;   // windows asked of the host
  } cases[] = {
      {"いいえ", IDNO, 0, 0},
      {"はい, 中止 after three", IDYES, 3, 3},
      {"はい, all of them", IDYES, 0, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_boxes.clear();
    m_log.opened.clear();
    m_answer = [&c](const CBoxRequest& r) { return r.type & MB_YESNO ? c.answer : r.defaultButton; };
    bool released = c.stopAt == 0;
    SetWindowsInTurnGate([&] { return released || m_log.opened.size() < c.stopAt; });
    bool boxShown = false;
    QString progress;
    korvtest::WhenModal<CPIMListWaitBox>([&](CPIMListWaitBox* box) {
      boxShown = true;
      if (c.stopAt == 0) return;
      EXPECT_TRUE(korvtest::WaitFor([&] { return m_log.opened.size() == c.stopAt; }));
      progress = box->Text()->text();
      QString why;
      EXPECT_TRUE(userway::Click(box->StopButton(), box->StopButton()->rect().center(), Qt::LeftButton, {}, &why))
          << why.toStdString();
      released = true;
    });
    CTamrelListView* list = OpenAndSelectAll();
    ASSERT_NE(list, nullptr);
    QString why;
    ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(list), ListCmd_Open, &why)) << why.toStdString();
    EXPECT_EQ(m_boxes, std::vector<std::string>{question});
    EXPECT_EQ(boxShown, c.answer == IDYES);
    EXPECT_EQ(EntryRequests(), OneEach(ids, c.opened));
    if (c.stopAt != 0) {
      EXPECT_TRUE(progress.contains(QStringLiteral("3 / 25"))) << progress.toStdString();
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    FrameOf(list)->close();
    QApplication::processEvents();
  }
  m_answer = nullptr;
}

// Twenty windows, a screenful, open at once as they always did: no question, no box, one request.
TEST_F(TamrelOpenMany, AScreenfulOfWindowsOpensAtOnce) {
  const std::vector<uint32_t> ids = PutEntries(kWindowsWithoutAsking);
  CTamrelListView* list = OpenAndSelectAll();
  ASSERT_NE(list, nullptr);
  QString why;
  ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(list), ListCmd_Open, &why)) << why.toStdString();
  EXPECT_TRUE(m_boxes.empty());
  EXPECT_EQ(EntryRequests(), std::vector<std::vector<uint32_t>>{ids});
}

}  // namespace
}  // namespace tamreltest
