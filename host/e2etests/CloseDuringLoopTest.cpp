// A window asked to close while one of its own menus is up or one of its
// drags is under way: the program closing (the host's query close to every
// window), or a record's window whose record another program removed. The
// menus are the windows' context menus and those Qt runs for their widgets
// (a list's scroll bar, a pop-up calendar's month button). The menu stays
// up and the window with it; the person dismisses the menu (the drag goes
// on to its drop); then the window goes, once, and the database holds what
// it held. Every window with a menu or a drag of its own, each in a new
// user's suite.
#include "CloseDuringLoop.h"
#include "CodePage.h"
#include "FukuroScope.h"
#include "Fukuro.h"
#include "Host.h"
#include "MemoCommands.h"
#include "HostIds.h"
#include "HostWindowControl.h"
#include "PIMList.h"
#include "PIMListCtrl.h"
#include "SearchCommands.h"
#include "SelectTips.h"
#include "SuiteRun.h"
#include "TestDragWindows.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "UserWay.h"
#include "WaitFor.h"
#include "WindowSteps.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

using korvtest::WaitFor;

namespace {

enum class ELoop { Menu, Drag };
enum class EClose { ProgramCloses, RecordRemoved };

struct CLoopWindow {
  const char* name;
  ELoop loop;
  EClose by;
};

void PrintTo(const CLoopWindow& w, std::ostream* out) { *out << w.name; }

// Where a person starts the loop: the window, and the point (in widget's
// coordinates) pressed with the right button for a menu, or dragged from
// (after a click) for a drag.
struct CLoopPlace {
  QMainWindow* frame = nullptr;
  QWidget* widget = nullptr;
  QPoint at;
  int32_t record = 0;  // the record the window shows (0: none)
  int32_t folder = 0;  // and its folder
};

class CCloseDuringLoopSteps : public CWindowSteps {
 public:
  using CWindowSteps::CWindowSteps;

  void Run(const CLoopWindow& w) {
    CLoopPlace place = Arrange(w.name);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_NE(place.frame, nullptr);
    ASSERT_NE(place.widget, nullptr);
    QPointer<QMainWindow> frame = place.frame;
    // What the database holds before: every folder the windows show.
    const int32_t folders[] = {FUKURO_DAYSCHEDULE, FUKURO_DAYREMARK, FUKURO_ACTION, FUKURO_ADDRESS, FUKURO_MEMO,
                               FUKURO_DOCUMENT,    FUKURO_BOARD,     FUKURO_SEARCHRESULT};
    std::vector<int32_t> before;
    for (int32_t f : folders) before.push_back(Count(f));
    std::vector<int32_t> openAfter;  // the program closing takes every window; a removal only the record's
    if (w.by == EClose::RecordRemoved) {
      openAfter = OpenKinds();
      openAfter.pop_back();  // the record's window, opened last
    }

    std::function<void()> close = [this] { m_run.Host().QueryCloseAll(); };
    if (w.by == EClose::RecordRemoved) {
      ASSERT_NE(place.record, 0);
      close = [this, place] {
        CULDAObj& other = m_run.Outside();
        ASSERT_EQ(other.RemoveTip(m_run.Db(), place.folder, CSelectTips{static_cast<uint32_t>(place.record)}), 0);
        ASSERT_EQ(other.BeginAdviseData(), 0);
      };
    }
    userway::CCloseDuringLoop seen;
    if (w.loop == ELoop::Menu) {
      // A context menu comes with the right button; a button's own menu with the left.
      const Qt::MouseButton button = qobject_cast<QToolButton*>(place.widget) ? Qt::LeftButton : Qt::RightButton;
      seen = userway::CloseDuringMenu(
          frame,
          [&] {
            QString why;
            EXPECT_TRUE(userway::Click(place.widget, place.at, button, {}, &why)) << why.toStdString();
          },
          close);
    } else {
      korvtest::CTestDropTarget target;
      ASSERT_TRUE(target.Open());
      seen = userway::CloseDuringDrag(
          frame,
          [&] {
            QString why;
            EXPECT_TRUE(userway::Drag(place.widget, place.at, &target, target.Middle(), Qt::LeftButton, {}, &why))
                << why.toStdString();
          },
          close);
      EXPECT_EQ(target.drops, 1) << "the drag did not reach its drop";
    }
    EXPECT_TRUE(userway::WaitedForTheLoop(seen));
    EXPECT_EQ(OpenKinds(), openAfter);

    // Nothing was written by the window on its way out; only the removal
    // reached the database.
    for (size_t i = 0; i < std::size(folders); ++i) {
      const bool removedHere = w.by == EClose::RecordRemoved && folders[i] == place.folder;
      EXPECT_EQ(Count(folders[i]), before[i] - (removedHere ? 1 : 0)) << "folder " << std::hex << folders[i];
    }
  }

 private:
  // The module windows open (the alarm service's own window stays with the program).
  std::vector<int32_t> OpenKinds() const {
    std::vector<int32_t> kinds;
    for (const CHostWindowControl* window : m_run.Host().Windows())
      if (!window->Closed() && window->Kind() != WindowKind_Alarm) kinds.push_back(window->Kind());
    return kinds;
  }

  CLoopPlace Arrange(const std::string& name) {
    if (name == "ScheduleList") return RowOf(Schedule(0), WindowKind_ScheduleList);
    if (name == "ScheduleEntry") return LinkOf(WindowKind_ScheduleList, WindowKind_ScheduleEntry, Schedule(Memo("会議の資料")),
                                               FUKURO_DAYSCHEDULE);
    if (name == "ScheduleEntryCalendar") return CalendarMonthMenu();
    if (name == "ActionList") return RowOf(Action(0), WindowKind_ActionList);
    if (name == "ActionItem")
      return LinkOf(WindowKind_ActionList, WindowKind_ActionItem, Action(Memo("見積の控え")), FUKURO_ACTION);
    if (name == "MemoList") return RowOf(Memo("買い物"), WindowKind_MemoList, "memoList");
    if (name == "MemoListScrollBar") return ScrollBarOf();
    if (name == "MemoListDrag") return RowOf(Memo("買い物"), WindowKind_MemoList, "memoList");
    if (name == "Memo") return LinkOf(WindowKind_MemoList, WindowKind_Memo, Linked(Memo("親"), Memo("子")), FUKURO_MEMO, "memoList");
    if (name == "MemoLinkDrag")
      return LinkOf(WindowKind_MemoList, WindowKind_Memo, Linked(Memo("親"), Memo("子")), FUKURO_MEMO, "memoList");
    if (name == "MemoIconDrag") return MemoIcon();
    if (name == "AddressList") return RowOf(Address(0), WindowKind_AddressList, "addressList");
    if (name == "AddressCard")
      return LinkOf(WindowKind_AddressList, WindowKind_AddressCard, Address(Memo("名刺の控え")), FUKURO_ADDRESS,
                    "addressList");
    if (name == "OneDayDrag") return Remarks();
    if (name == "DocumentList") return Document();
    if (name == "FileBoxList") return FileBox();
    if (name == "Board") return Board();
    if (name == "BoardMenuButton") {
      CLoopPlace place;
      place.frame = OpenFromHost(WindowKind_Board);
      place.widget = place.frame ? place.frame->findChild<QToolButton*>(QStringLiteral("menuButton")) : nullptr;
      if (place.widget) place.at = place.widget->rect().center();
      return place;
    }
    ADD_FAILURE() << "no arrangement for " << name;
    return {};
  }

  // ---- records, written by another program before the window opens

  int32_t Memo(const char* text) {
    return PutRecord(FUKURO_MEMO, TIPFLAG_MEMO, [text](CULDAObj& obj) { obj.SetMemo(Utf8ToCp932(text)); });
  }
  // A record whose links hold link (none when 0).
  static std::function<void(CULDAObj&)> Links(int32_t link) {
    return [link](CULDAObj& obj) {
      if (link) obj.SetLinkData(CSelectTips{static_cast<uint32_t>(link)});
    };
  }
  int32_t Schedule(int32_t link) {
    return PutRecord(FUKURO_DAYSCHEDULE, TIPFLAG_DAYSCHEDULE, [link](CULDAObj& obj) {
      obj.SetStartTime(CPIMTime(2030, 6, 4, 10, 0, 0), 2);
      obj.SetEndTime(CPIMTime(2030, 6, 4, 11, 0, 0), 2);
      obj.SetMemo(Utf8ToCp932("打合せ"));
      Links(link)(obj);
    });
  }
  int32_t Action(int32_t link) {
    return PutRecord(FUKURO_ACTION, TIPFLAG_ACTION, [link](CULDAObj& obj) {
      obj.SetMemo(Utf8ToCp932("見積書を送る"));
      obj.SetPriority(2);
      obj.SetCheck(0);
      Links(link)(obj);
    });
  }
  int32_t Address(int32_t link) {
    return PutRecord(FUKURO_ADDRESS, TIPFLAG_ADDRESS, [link](CULDAObj& obj) {
      obj.SetName(Utf8ToCp932("青木 一郎"));
      obj.SetNameYomi(Utf8ToCp932("あおき いちろう"));
      Links(link)(obj);
    });
  }
  // The memo parent, with child linked to it.
  int32_t Linked(int32_t parent, int32_t child) {
    CULDAObj& obj = m_run.Outside();
    CFukuroScope lock(obj, m_run.Db(), FUKURO_MEMO, CFukuroScope::kLock);
    EXPECT_EQ(obj.GetTip(m_run.Db(), FUKURO_MEMO, parent), 0);
    obj.SetLinkData(CSelectTips{static_cast<uint32_t>(child)});
    int32_t same = parent;
    EXPECT_EQ(obj.PutTip(m_run.Db(), FUKURO_MEMO, &same), 0);
    lock.Close();
    obj.BeginAdviseData();
    return parent;
  }

  // ---- places

  static CPIMListCtrl* ListIn(QMainWindow* frame, const char* name) {
    return *name ? frame->findChild<CPIMListCtrl*>(QString::fromLatin1(name)) : frame->findChild<CPIMListCtrl*>();
  }

  // The record's row in its list, picked first (a drag starts only from a
  // picked row; a menu is of the picked rows).
  CLoopPlace RowOf(int32_t id, int32_t listKind, const char* listName = "") {
    CLoopPlace place;
    place.frame = OpenFromHost(listKind);
    if (!place.frame) return place;
    CPIMListCtrl* rows = ListIn(place.frame, listName);
    EXPECT_NE(rows, nullptr);
    if (!rows || !ClickRow(rows, id) || !RowPoint(rows, id, &place.at)) return place;
    place.widget = rows->GetView()->viewport();
    return place;
  }

  // The record's window, opened from its row in the list, and its first
  // link, picked.
  CLoopPlace LinkOf(int32_t listKind, int32_t recordKind, int32_t id, int32_t folder, const char* listName = "") {
    CLoopPlace place;
    QMainWindow* list = OpenFromHost(listKind);
    if (!list) return place;
    CPIMListCtrl* rows = ListIn(list, listName);
    EXPECT_NE(rows, nullptr);
    if (!rows || !DoubleClickRow(rows, id)) return place;
    place.frame = AwaitWindow(recordKind);
    if (!place.frame) return place;
    place.record = id;
    place.folder = folder;
    return PickFirstLink(place, place.frame->findChild<CPIMList*>(QStringLiteral("links")));
  }

  static CLoopPlace PickFirstLink(CLoopPlace place, CPIMList* links) {
    EXPECT_NE(links, nullptr);
    if (!links || !WaitFor([&] { return links->count() > 0; })) {
      ADD_FAILURE() << "no link shows";
      return place;
    }
    links->scrollToItem(links->item(0));
    place.at = links->visualItemRect(links->item(0)).intersected(links->viewport()->rect()).center();
    QString why;
    if (!userway::Click(links->viewport(), place.at, Qt::LeftButton, {}, &why)) {
      ADD_FAILURE() << "the link: " << why.toStdString();
      return place;
    }
    place.widget = links->viewport();
    return place;
  }

  // The memo's window, dragged by its icon.
  CLoopPlace MemoIcon() {
    CLoopPlace place;
    const int32_t id = Memo("持ち出すメモ");
    QMainWindow* list = OpenFromHost(WindowKind_MemoList);
    if (!list) return place;
    CPIMListCtrl* rows = ListIn(list, "memoList");
    if (!rows || !DoubleClickRow(rows, id)) return place;
    place.frame = AwaitWindow(WindowKind_Memo);
    if (!place.frame) return place;
    place.record = id;
    place.folder = FUKURO_MEMO;
    place.widget = place.frame->findChild<QWidget*>(QStringLiteral("memoIcon"));
    if (place.widget) place.at = place.widget->rect().center();
    return place;
  }

  // The schedule entry's date pop-up calendar, open, and its month button
  // the place (its menu is the one Qt runs).
  CLoopPlace CalendarMonthMenu() {
    const int32_t id = Schedule(0);
    QMainWindow* list = OpenFromHost(WindowKind_ScheduleList);
    if (!list) return {};
    CPIMListCtrl* rows = ListIn(list, "");
    if (!rows || !DoubleClickRow(rows, id)) return {};
    CLoopPlace place;
    place.frame = AwaitWindow(WindowKind_ScheduleEntry);
    if (!place.frame) return place;
    place.record = id;
    place.folder = FUKURO_DAYSCHEDULE;
    QWidget* date = nullptr;
    for (auto* box : place.frame->findChildren<QComboBox*>(QStringLiteral("startDate")))
      if (box->isVisible()) date = box;
    EXPECT_NE(date, nullptr);
    if (!date) return place;
    QString why;
    EXPECT_TRUE(userway::Click(date, date->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
    QWidget* popup = QApplication::activePopupWidget();
    auto* month = popup ? popup->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton")) : nullptr;
    EXPECT_NE(month, nullptr) << "no pop-up calendar";
    if (!month) return place;
    place.widget = month;
    place.at = month->rect().center();
    return place;
  }

  // The memo list's scroll bar, many memos long.
  CLoopPlace ScrollBarOf() {
    for (int i = 0; i < 80; ++i) Memo("メモ");
    CLoopPlace place;
    place.frame = OpenFromHost(WindowKind_MemoList);
    if (!place.frame) return place;
    CPIMListCtrl* rows = ListIn(place.frame, "memoList");
    if (!rows || !WaitFor([&] { return rows->GetItemCount() == 80; })) return place;
    QScrollBar* bar = rows->GetView()->verticalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    place.widget = bar;
    place.at = bar->rect().center();
    return place;
  }

  // The one-day window's remarks of the day it shows, holding a memo.
  CLoopPlace Remarks() {
    CLoopPlace place;
    place.frame = OpenFromHost(WindowKind_OneDay);
    if (!place.frame) return place;
    static const QRegularExpression title(QStringLiteral("(\\d+)年\\s*(\\d+)月\\s*(\\d+)日"));
    const auto m = title.match(place.frame->windowTitle());
    EXPECT_TRUE(m.hasMatch()) << place.frame->windowTitle().toStdString();
    const CPIMTime day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), 0, 0, 0);
    const int32_t memo = Memo("議事録");
    PutRecord(FUKURO_DAYREMARK, TIPFLAG_DAYSCHEDULE, [day, memo](CULDAObj& obj) {
      obj.SetStartTime(day, 1);
      obj.SetEndTime(day, 1);
      Links(memo)(obj);
    });
    QWidget* pane = place.frame->findChild<QWidget*>(QStringLiteral("remarksPane"));
    return PickFirstLink(place, pane ? pane->findChild<CPIMList*>() : nullptr);
  }

  // A document of the database's own folder, in the document list.
  CLoopPlace Document() {
    std::string folder;
    EXPECT_TRUE(m_run.Outside().GetDBLocation(m_run.Db(), 2, folder));
    const std::string docs = Cp932ToUtf8(folder);
    std::filesystem::create_directories(docs);
    std::ofstream(docs + "/見積.txt") << "金額 12000\n";
    const int32_t id = PutRecord(FUKURO_DOCUMENT, TIPFLAG_DOCUMENT,
                                 [](CULDAObj& obj) { obj.SetFilename(Utf8ToCp932("見積.txt")); });
    return RowOf(id, WindowKind_DocumentList, "documents");
  }

  // The file-box list a search fills.
  CLoopPlace FileBox() {
    const int32_t id = Memo("牛乳を買う");
    QMainWindow* search = OpenFromHost(WindowKind_Search);
    if (!search) return {};
    QWidget* keyword = search->findChild<QWidget*>(QString::number(SearchCtl_Keyword1));
    auto* start = search->findChild<QPushButton*>(QString::number(SearchCtl_Start));
    EXPECT_TRUE(keyword && start);
    if (!keyword || !start) return {};
    QString why;
    EXPECT_TRUE(userway::Click(keyword, keyword->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
    Type(search, QStringLiteral("牛乳"));
    EXPECT_TRUE(userway::Click(start, start->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
    CLoopPlace place;
    place.frame = AwaitWindow(WindowKind_FileBoxList);
    if (!place.frame) return place;
    CPIMListCtrl* rows = ListIn(place.frame, "boxList");
    if (!rows || !ClickRow(rows, id) || !RowPoint(rows, id, &place.at)) return place;
    place.widget = rows->GetView()->viewport();
    return place;
  }

  // The information board, holding a memo pinned from the memo list.
  CLoopPlace Board() {
    const int32_t memo = Memo("買い物");
    QMainWindow* memos = OpenFromHost(WindowKind_MemoList);
    if (!memos) return {};
    CPIMListCtrl* rows = ListIn(memos, "memoList");
    if (!rows || !ClickRow(rows, memo) || !Menu(memos, MemoListCmd_Board, "情報ﾎﾞｰﾄﾞへ貼る")) return {};
    CLoopPlace place;
    place.frame = OpenFromHost(WindowKind_Board);
    if (!place.frame) return place;
    auto* list = place.frame->findChild<QListWidget*>(QStringLiteral("board"));
    EXPECT_NE(list, nullptr);
    if (!list || !WaitFor([&] { return list->count() == 1; })) return place;
    place.at = list->visualItemRect(list->item(0)).center();
    QString why;
    EXPECT_TRUE(userway::Click(list->viewport(), place.at, Qt::LeftButton, {}, &why)) << why.toStdString();
    place.widget = list->viewport();
    return place;
  }
};

class CloseDuringLoop : public testing::TestWithParam<CLoopWindow> {};

TEST_P(CloseDuringLoop, TheWindowWaitsForItsMenuOrDragThenClosesOnce) {
  CSuiteRun run(CPIMTime(2030, 6, 3, 8, 0, 0));
  ASSERT_TRUE(run.Start());
  CCloseDuringLoopSteps(run).Run(GetParam());
  run.Close();
}

constexpr ELoop kMenu = ELoop::Menu;
constexpr ELoop kDrag = ELoop::Drag;
constexpr EClose kProgram = EClose::ProgramCloses;
constexpr EClose kRemoved = EClose::RecordRemoved;

INSTANTIATE_TEST_SUITE_P(
    Windows, CloseDuringLoop,
    testing::Values(CLoopWindow{"ScheduleList", kMenu, kProgram}, CLoopWindow{"ScheduleEntry", kMenu, kRemoved},
                    CLoopWindow{"ScheduleEntryCalendar", kMenu, kRemoved},
                    CLoopWindow{"OneDayDrag", kDrag, kProgram}, CLoopWindow{"ActionList", kMenu, kProgram},
                    CLoopWindow{"ActionItem", kMenu, kRemoved}, CLoopWindow{"MemoList", kMenu, kProgram},
                    CLoopWindow{"MemoListDrag", kDrag, kProgram},
                    CLoopWindow{"MemoListScrollBar", kMenu, kProgram}, CLoopWindow{"Memo", kMenu, kRemoved},
                    CLoopWindow{"MemoLinkDrag", kDrag, kProgram}, CLoopWindow{"MemoIconDrag", kDrag, kRemoved},
                    CLoopWindow{"AddressList", kMenu, kProgram}, CLoopWindow{"AddressCard", kMenu, kRemoved},
                    CLoopWindow{"DocumentList", kMenu, kProgram}, CLoopWindow{"FileBoxList", kMenu, kProgram},
                    CLoopWindow{"Board", kMenu, kProgram}, CLoopWindow{"BoardMenuButton", kMenu, kProgram}),
    [](const testing::TestParamInfo<CLoopWindow>& info) { return std::string(info.param.name); });

}  // namespace
