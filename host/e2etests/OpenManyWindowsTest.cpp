// A record list of 25 records, every row selected with Ctrl+A and opened
// (開く from the menu, or Enter where the list opens on it), in the suite as
// a person runs it: the window asks first, naming how many windows; いいえ
// opens none; はい opens them one a turn behind the wait box, whose 中止 ends
// the opening where it is, with the windows opened so far open and shown.
// Each list opened every record at once before, on the window's thread.
#include "AddressListCommands.h"
#include "CodePage.h"
#include "DovrelCommands.h"
#include "Fukuro.h"
#include "Host.h"
#include "HostIds.h"
#include "HostWindowControl.h"
#include "MemoCommands.h"
#include "PIMList.h"
#include "PIMListCtrl.h"
#include "PIMListWaitBox.h"
#include "SuiteRun.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "UserWay.h"
#include "WaitBoxRaises.h"
#include "WaitFor.h"
#include "WhenModal.h"
#include "WindowSteps.h"
#include "WindowsInTurn.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

using korvtest::WaitFor;

namespace {

struct COpenManyCase {
  CRecordWindow w;
  bool textIsName;
  UINT openCommand;  // 0: Enter opens
};

void PrintTo(const COpenManyCase& c, std::ostream* out) { *out << c.w.name; }

class COpenManySteps : public CWindowSteps {
 public:
  using CWindowSteps::CWindowSteps;
  using CWindowSteps::ClickRow;
  using CWindowSteps::FillListedKind;
  using CWindowSteps::Keys;
  using CWindowSteps::Menu;
  using CWindowSteps::OpenFromHost;
  using CWindowSteps::OpenRecordFromList;
  using CWindowSteps::PutRecord;
  using CWindowSteps::PutRecords;
  using CWindowSteps::RowsIn;

  // The windows of a kind open and shown now.
  int Windows(int32_t kind) const {
    int n = 0;
    for (const CHostWindowControl* w : m_run.Host().Windows())
      if (w->Kind() == kind && !w->Closed() && w->Owner() && w->Owner()->isVisible()) ++n;
    return n;
  }
};

// The boxes asked while open runs, each answered いいえ (or its default).
std::vector<std::string> AskedWhenDeclined(const std::function<void()>& open) {
  std::vector<std::string> asked;
  const BoxAnswerer before = SetBoxAnswerer([&asked](const CBoxRequest& r) {
    asked.push_back(Cp932ToUtf8(r.text));
    return r.type & MB_YESNO ? IDNO : r.defaultButton;
  });
  open();
  SetBoxAnswerer(before);
  return asked;
}

// open answered はい, then the wait box's 中止 pressed with the pointer once
// two more windows of kind than before have opened (the opening held
// there); whether the press reached 中止.
bool OpenThenStopAtTwo(COpenManySteps& steps, int32_t kind, int before, const std::function<void()>& open) {
  const userway::CWaitBoxRaises raises;
  bool released = false;
  SetWindowsInTurnGate([&] { return released || steps.Windows(kind) < before + 2; });
  bool stopped = false;
  korvtest::WhenModal<CPIMListWaitBox>([&](CPIMListWaitBox* box) {
    EXPECT_TRUE(WaitFor([&] { return steps.Windows(kind) == before + 2; })) << steps.Windows(kind);
    // Each window opened came to the front: the box was raised over each.
    EXPECT_GE(raises.Count(), 2);
    QString why;
    stopped = userway::Click(box->StopButton(), box->StopButton()->rect().center(), Qt::LeftButton, {}, &why);
    EXPECT_TRUE(stopped) << why.toStdString();
    released = true;
  });
  open();
  SetWindowsInTurnGate(nullptr);
  return stopped;
}

class OpenManyWindows : public testing::TestWithParam<COpenManyCase> {};

TEST_P(OpenManyWindows, AreAskedAboutAndOpenInTurnUntilStopped) {
  const COpenManyCase& c = GetParam();
  CSuiteRun run(CPIMTime(2030, 6, 3, 8, 0, 0));
  ASSERT_TRUE(run.Start());
  COpenManySteps steps(run);
  constexpr int kRecords = 25;
  std::vector<int32_t> ids;
  steps.PutRecords(c.w.folder, kRecords, [&](CULDAObj& obj, int i) {
    obj.SetTipFlag(c.w.tipFlag);
    const std::string text = Utf8ToCp932("記録" + std::to_string(i));
    if (c.textIsName) {
      obj.SetName(text);
      obj.SetNameYomi(Utf8ToCp932("あおき"));
    } else {
      obj.SetMemo(text);
    }
    COpenManySteps::FillListedKind(obj, c.w.tipFlag);
    return true;
  }, &ids);
  QMainWindow* list = steps.OpenFromHost(c.w.listKind);
  ASSERT_NE(list, nullptr);
  CPIMListCtrl* rows = COpenManySteps::RowsIn(list, c.w.listName);
  ASSERT_NE(rows, nullptr);
  const auto openAll = [&] {
    ASSERT_TRUE(steps.ClickRow(rows, ids.front()));
    ASSERT_TRUE(steps.Keys(list, QKeySequence(Qt::CTRL | Qt::Key_A), "すべて選択"));
    if (c.openCommand != 0)
      steps.Menu(list, c.openCommand, "開く");
    else
      steps.Keys(list, QKeySequence(Qt::Key_Return), "開く");
  };
  const std::string question = std::to_string(kRecords) + "個のウィンドウを開きます。\nよろしいですか？";

  // いいえ: nothing opens.
  EXPECT_EQ(AskedWhenDeclined(openAll), std::vector<std::string>{question});
  EXPECT_EQ(steps.Windows(c.w.recordKind), 0);

  // はい, then 中止 once two windows have opened (the opening held there): those two stay open and shown, no
  // more come.
  const size_t boxes = run.boxes.size();
  EXPECT_TRUE(OpenThenStopAtTwo(steps, c.w.recordKind, 0, openAll));
  EXPECT_EQ(run.BoxesSince(boxes), std::vector<std::string>{question});
  QCoreApplication::processEvents();
  EXPECT_EQ(steps.Windows(c.w.recordKind), 2);
  run.Close();
}

INSTANTIATE_TEST_SUITE_P(
    Lists, OpenManyWindows,
    testing::Values(
        COpenManyCase{{"Memo", WindowKind_MemoList, WindowKind_Memo, FUKURO_MEMO, TIPFLAG_MEMO, "memoList"}, false,
                      MemoListCmd_Open},
        COpenManyCase{{"AddressCard", WindowKind_AddressList, WindowKind_AddressCard, FUKURO_ADDRESS, TIPFLAG_ADDRESS,
                       "addressList"},
                      true, AddrListCmd_Open},
        COpenManyCase{{"ScheduleEntry", WindowKind_ScheduleList, WindowKind_ScheduleEntry, FUKURO_DAYSCHEDULE,
                       TIPFLAG_DAYSCHEDULE, ""},
                      false, 0},
        COpenManyCase{{"ActionItem", WindowKind_ActionList, WindowKind_ActionItem, FUKURO_ACTION, TIPFLAG_ACTION, ""},
                      false, ListCmd_Open}),
    [](const testing::TestParamInfo<COpenManyCase>& info) { return std::string(info.param.w.name); });

// A memo's link list, every link selected and ﾘﾝｸﾃﾞｰﾀを開く chosen from the
// memo's menu: more links than a screenful are asked about as a list's
// selection is (いいえ opens none), and open one a turn behind the wait box
// until 中止. Each link opened its window at once before, unasked, however
// many the memo held.
// A memo whose link list holds `links` memos, open from the memo list: its
// window and its link list, or nulls.
struct CMemoWithLinks {
  QMainWindow* memo = nullptr;
  CPIMList* linkList = nullptr;
};

CMemoWithLinks OpenMemoWithLinks(COpenManySteps& steps, int links) {
  std::vector<int32_t> linked;
  steps.PutRecords(FUKURO_MEMO, links, [](CULDAObj& obj, int i) {
    return obj.SetTipFlag(TIPFLAG_MEMO) && obj.SetMemo(Utf8ToCp932("取り込んだ記録" + std::to_string(i)));
  }, &linked);
  CSelectTips ids;
  for (const int32_t id : linked) ids.Add(static_cast<uint32_t>(id));
  const int32_t summary = steps.PutRecord(FUKURO_MEMO, TIPFLAG_MEMO, [&](CULDAObj& obj) {
    obj.SetMemo(Utf8ToCp932("登録(ファイル)"));
    obj.SetLinkData(ids);
  });
  QMainWindow* list = steps.OpenFromHost(WindowKind_MemoList);
  if (!list) return {};
  const CRecordWindow memoWindow{"Memo", WindowKind_MemoList, WindowKind_Memo, FUKURO_MEMO, TIPFLAG_MEMO, "memoList"};
  CMemoWithLinks opened;
  opened.memo = steps.OpenRecordFromList(list, memoWindow, summary);
  if (opened.memo) opened.linkList = opened.memo->findChild<CPIMList*>(QStringLiteral("links"));
  return opened;
}

// Every link of the memo's list selected and ﾘﾝｸﾃﾞｰﾀを開く chosen from the
// memo's menu, as a person does.
void OpenAllLinks(COpenManySteps& steps, const CMemoWithLinks& m) {
  QString why;
  m.linkList->scrollToItem(m.linkList->item(0));  // as the person scrolls back up
  const QPoint first = m.linkList->visualItemRect(m.linkList->item(0)).center();
  ASSERT_TRUE(userway::Click(m.linkList->viewport(), first, Qt::LeftButton, {}, &why)) << why.toStdString();
  ASSERT_TRUE(steps.Keys(m.memo, QKeySequence(Qt::SHIFT | Qt::Key_End), "最後まで選択"));
  ASSERT_EQ(m.linkList->selectedItems().size(), m.linkList->count());
  steps.Menu(m.memo, MemoCmd_OpenLinks, "ﾘﾝｸﾃﾞｰﾀを開く");
}

TEST(OpenManyLinkedRecords, AreAskedAboutAndOpenInTurnUntilStopped) {
  CSuiteRun run(CPIMTime(2030, 6, 3, 8, 0, 0));
  ASSERT_TRUE(run.Start());
  COpenManySteps steps(run);
  constexpr int kLinks = 25;
  const CMemoWithLinks memo = OpenMemoWithLinks(steps, kLinks);
  ASSERT_NE(memo.linkList, nullptr);
  ASSERT_EQ(memo.linkList->count(), kLinks);
  const auto openAll = [&] { OpenAllLinks(steps, memo); };
  const std::string question = std::to_string(kLinks) + "個のウィンドウを開きます。\nよろしいですか？";
  const int before = steps.Windows(WindowKind_Memo);  // the summary memo's own

  // いいえ: nothing opens.
  EXPECT_EQ(AskedWhenDeclined(openAll), std::vector<std::string>{question});
  EXPECT_EQ(steps.Windows(WindowKind_Memo), before);

  // はい, then 中止 once two have opened: those two stay, no more come.
  const size_t boxes = run.boxes.size();
  EXPECT_TRUE(OpenThenStopAtTwo(steps, WindowKind_Memo, before, openAll));
  EXPECT_EQ(run.BoxesSince(boxes), std::vector<std::string>{question});
  QCoreApplication::processEvents();
  EXPECT_EQ(steps.Windows(WindowKind_Memo), before + 2);
  run.Close();
}

// The window manager's part: a window that comes up gets the keyboard focus
// once the window system has shown it, after whatever the program asked for
// at its show. The offscreen platform activates a window at its show,
// before the program's next request, so this activates it again a turn
// later, as the window manager does.
class CFocusOnShow : public QObject {
 public:
  CFocusOnShow() { qApp->installEventFilter(this); }
  ~CFocusOnShow() override { qApp->removeEventFilter(this); }
  CFocusOnShow(const CFocusOnShow&) = delete;
  CFocusOnShow& operator=(const CFocusOnShow&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (w->isWindow() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
      QTimer::singleShot(0, w, [w] { w->activateWindow(); });
    return false;
  }
};

// While the linked records open one a turn, the box of the opening keeps
// the keyboard: a window that comes up and takes the focus leaves it to the
// box again, and Esc, pressed wherever the keys go then, is the box's 中止.
// The windows kept the focus as they came before: Esc reached a memo
// window, and the opening went on.
TEST(OpenManyLinkedRecords, TheOpeningsBoxKeepsTheKeysAndEscStopsIt) {
  CSuiteRun run(CPIMTime(2030, 6, 3, 8, 0, 0));
  ASSERT_TRUE(run.Start());
  COpenManySteps steps(run);
  constexpr int kLinks = 25;
  const CMemoWithLinks memo = OpenMemoWithLinks(steps, kLinks);
  ASSERT_NE(memo.linkList, nullptr);
  const int before = steps.Windows(WindowKind_Memo);
  const CFocusOnShow windowManager;

  // The opening is held once three windows have come up, and Esc goes
  // where a person's key would go then.
  bool released = false;
  SetWindowsInTurnGate([&] { return released || steps.Windows(WindowKind_Memo) < before + 3; });
  QPointer<CPIMListWaitBox> box;
  std::string activeWhenHeld, keysWentTo;
  korvtest::WhenModal<CPIMListWaitBox>([&](CPIMListWaitBox* shown) {
    box = shown;
    EXPECT_TRUE(WaitFor([&] { return steps.Windows(WindowKind_Memo) == before + 3; }));
    // What the window system does after the third window's show.
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
    activeWhenHeld = userway::Describe(QApplication::activeWindow()).toStdString();
    QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    keysWentTo = userway::Describe(keys ? keys->window() : nullptr).toStdString();
    if (keys) QTest::keyClick(keys, Qt::Key_Escape);
    released = true;
  });
  OpenAllLinks(steps, memo);
  SetWindowsInTurnGate(nullptr);
  const std::string boxName = "CPIMListWaitBox \"listWaitBox\"";
  EXPECT_EQ(activeWhenHeld.rfind(boxName, 0), 0u) << activeWhenHeld;
  EXPECT_EQ(keysWentTo.rfind(boxName, 0), 0u) << keysWentTo;
  EXPECT_TRUE(box.isNull()) << "the opening's box outlived the opening";
  for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
  EXPECT_EQ(steps.Windows(WindowKind_Memo), before + 3) << "the opening went on past Esc";
  run.Close();
}

}  // namespace
