// The board window driven as a person would, through the host double, with
// what it shows and what reached the database checked from outside.
#include "CodePage.h"
#include "CommandFrame.h"
#include "DocTipTreat.h"
#include "DropTake.h"
#include "BoardPins.h"
#include "BufferSeam.h"
#include "HeldDatabase.h"
#include "KitStatus.h"
#include "ModuleWindows.h"
#include "MsgId.h"
#include "NembraCommands.h"
#include "NembraFrame.h"
#include "NembraTestDb.h"
#include "NembraView.h"
#include "Ostra.h"
#include "PIMDataObject.h"
#include "PIMDropData.h"
#include "PIMDropSource.h"
#include "PIMList.h"
#include "SecondSuite.h"
#include "ScannedPage.h"
#include "Sql.h"
#include "TestEnv.h"
#include "ThumbnailMaker.h"
#include "UserWay.h"
#include "VAVARaraze.h"
#include "WhenShown.h"
#include "WindowMessages.h"
#include "WizardSteps.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWizard>

#include <algorithm>
#include <set>
#include <filesystem>
#include <fstream>

namespace nembratest {
namespace {

class NembraWindow : public korvtest::ModuleWindows<NembraDb> {
 protected:
  void TearDown() override {
    CPIMDropSource::SetDragRunner(nullptr);
    SqlFaults::Clear();
    ModuleWindows::TearDown();
  }
  CNembraView* Open() { return OpenWindow(NewNembraFrame, BoardViewOf); }
  // Selects the rows showing ids.
  static void Select(CNembraView* v, std::initializer_list<int32_t> ids) {
    CPIMList* list = v->List();
    list->clearSelection();
    for (int row = 0; row < list->count(); ++row)
      for (int32_t id : ids)
        if (list->item(row)->data(Qt::UserRole).toInt() == id) list->item(row)->setSelected(true);
  }
  static WPARAM FromList(CNembraView* v) { return reinterpret_cast<WPARAM>(static_cast<QWidget*>(v->List())); }
  // A drop of records onto the board's list, as the list hands it on.
  static void Drop(CNembraView* v, CPIMDropData& data) {
    SendMessage(v, static_cast<UINT>(MsgId[46]), FromList(v), reinterpret_cast<LPARAM>(&data));
    QApplication::processEvents();
  }
  static CPIMDropData RecordsOf(int32_t db, const CSelectTips& ids) {
    CPIMDropData data;
    data.m_dwFlags = PIMDROP_TIPS;
    data.m_lDBID = db;
    data.SetTips(ids);
    return data;
  }
  std::vector<uint32_t> Stored() {
    const auto boards = Boards();
    return boards.empty() ? std::vector<uint32_t>{} : boards[0];
  }
};

TEST_F(NembraWindow, ADatabaseWithoutABoardGetsOneAndTheWindowItsPlace) {
  m_log.props[HostProp_WindowLeft] = 30;
  m_log.props[HostProp_WindowTop] = 40;
  m_log.props[HostProp_WindowWidth] = 100;
  m_log.props[HostProp_WindowHeight] = 100;
  CNembraView* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(Boards(), std::vector<std::vector<uint32_t>>{{}});
  EXPECT_EQ(v->List()->count(), 0);
  EXPECT_EQ(FrameOf(v)->windowTitle(), QStringLiteral("情報ﾎﾞｰﾄﾞ - board"));
  EXPECT_EQ(FrameOf(v)->size(), QSize(210, 270));
  EXPECT_EQ(m_log.props[HostProp_WindowKind], WindowKind_Board);
  // The menus sit behind the button; the bar stays empty.
  EXPECT_FALSE(FrameOf(v)->menuBar()->isVisible());
  QMenu* menu = BoardMenuOf(FrameOf(v));
  ASSERT_NE(menu, nullptr);
  QStringList tops;
  for (QAction* a : menu->actions()) tops << a->text();
  EXPECT_EQ(tops, (QStringList{QStringLiteral("ﾌｧｲﾙ(&F)"), QStringLiteral("編集(&E)"), QStringLiteral("表示(&V)"),
                               QStringLiteral("ﾍﾙﾌﾟ(&H)")}));
  auto* button = FrameOf(v)->findChild<QToolButton*>(QStringLiteral("menuButton"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), QStringLiteral("メニュー"));
  // No context menu, and nothing to export, on an empty board.
  EXPECT_EQ(v->MakeContextMenu(), nullptr);
  EXPECT_FALSE(FrameOf(v)->RunCommand(BoardCmd_ExportAll));
  EXPECT_TRUE(m_log.uiStates.empty());
}

// A window given its place while the window system frames it comes back a
// title bar off on a real display: the frame stands in its place before it
// is shown.
TEST_F(NembraWindow, TheFrameStandsInItsPlaceBeforeItIsShown) {
  m_log.props[HostProp_WindowLeft] = 130;
  m_log.props[HostProp_WindowTop] = 140;
  m_log.props[HostProp_WindowWidth] = 300;
  m_log.props[HostProp_WindowHeight] = 320;
  CCommandFrame* frame = NewNembraFrame();
  ASSERT_NE(frame, nullptr);
  m_frames.emplace_back(frame);
  EXPECT_FALSE(frame->isVisible());
  EXPECT_EQ(frame->pos(), QPoint(130, 140));
  EXPECT_EQ(frame->size(), QSize(300, 320));
  frame->show();
  EXPECT_EQ(frame->frameGeometry().topLeft(), QPoint(130, 140));
}

TEST_F(NembraWindow, ALongListShowsItsFirstNinety) {
  CSelectTips ids;
  for (int i = 0; i < 120; ++i) ids.Add(static_cast<uint32_t>(PutMemo("m" + std::to_string(i))));
  PutBoard(ids);
  m_log.props[HostProp_WindowWidth] = 100;
  m_log.props[HostProp_WindowHeight] = 300;
  CNembraView* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(FrameOf(v)->size(), QSize(100, 300));
  ASSERT_EQ(v->List()->count(), 90);
  const auto shown = v->List()->ShownTips();
  // The last of the first ninety at the top.
  EXPECT_EQ(static_cast<uint32_t>(shown.front()), ids.GetAt(89));
}

TEST_F(NembraWindow, TakingOffAsksAndKeepsTheRecords) {
  const int32_t a = PutMemo("a"), b = PutMemo("b"), c = PutMemo("c");
  PutBoard(Ids({a, b, c}));
  CNembraView* v = Open();
  ASSERT_NE(v, nullptr);
  Select(v, {b});
  m_answer = [](const CBoxRequest&) { return IDNO; };
  QTest::keyClick(v->List(), Qt::Key_Delete);
  EXPECT_EQ(m_boxes, std::vector<std::string>{"859"});
  EXPECT_EQ(Stored(), V({a, b, c}));
  EXPECT_EQ(v->List()->count(), 3);

  m_answer = nullptr;
  Select(v, {b});
  ASSERT_TRUE(FrameOf(v)->RunCommand(BoardCmd_Remove));
  EXPECT_EQ(Stored(), V({a, c}));
  EXPECT_EQ(v->List()->count(), 2);
  EXPECT_TRUE(Exists(b));
  EXPECT_EQ(v->Style(), 1);
}

// Many records taken off at once leave the list together: one refill of the
// list for them all, not one for each record.
TEST_F(NembraWindow, ManyRecordsTakenOffLeaveTheListInOnePass) {
  CSelectTips ids;
  for (int i = 0; i < 80; ++i) ids.Add(static_cast<uint32_t>(PutMemo("m" + std::to_string(i))));
  PutBoard(ids);
  CNembraView* v = Open();
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->List()->count(), 80);
  // Every other row, so that no run of rows goes at once.
  std::vector<uint32_t> staying;
  for (int row = 0; row < v->List()->count(); ++row) {
    QListWidgetItem* item = v->List()->item(row);
    item->setSelected(row % 2 == 0);
    if (row % 2 != 0) staying.push_back(static_cast<uint32_t>(item->data(Qt::UserRole).toInt()));
  }
  int passes = 0;
  QObject counting;  // ends the count with the test: the window goes later
  QAbstractItemModel* model = v->List()->model();
  QObject::connect(model, &QAbstractItemModel::rowsRemoved, &counting, [&] { ++passes; });
  QObject::connect(model, &QAbstractItemModel::modelReset, &counting, [&] { ++passes; });
  QString why;
  ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), BoardCmd_Remove, &why)) << why.toStdString();
  QApplication::processEvents();
  EXPECT_EQ(m_boxes, std::vector<std::string>{"859"});
  std::vector<uint32_t> shown;
  for (int32_t id : v->List()->ShownTips()) shown.push_back(static_cast<uint32_t>(id));
  std::sort(staying.begin(), staying.end());
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, staying);
  std::vector<uint32_t> stored = Stored();
  std::sort(stored.begin(), stored.end());
  EXPECT_EQ(stored, staying);
  // The change of style around the removal and the stored list read back
  // refill it too, a handful in all; a refill per record is forty more.
  EXPECT_LE(passes, 8);
}

TEST_F(NembraWindow, AnotherWindowsPasteSurvivesATakeOff) {
  const int32_t a = PutMemo("a"), b = PutMemo("b"), c = PutMemo("c");
  PutBoard(Ids({a, b}));
  CNembraView* v = Open();
  ASSERT_NE(v, nullptr);
  {
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    ASSERT_EQ(other.NotePut(m_db, c), KIT_OK);
  }
  // Taken off before the notice of the paste reaches the window.
  Select(v, {a});
  ASSERT_TRUE(FrameOf(v)->RunCommand(BoardCmd_Remove));
  EXPECT_EQ(Stored(), V({b, c}));
  QApplication::processEvents();
  EXPECT_EQ(v->List()->count(), 2);
}

TEST_F(NembraWindow, ADroppedMemoIsStoredAndAFullBoardRefuses) {
  CSelectTips ids;
  for (int i = 0; i < 89; ++i) ids.Add(static_cast<uint32_t>(PutMemo("m" + std::to_string(i))));
  PutBoard(ids);
  const int32_t memo = PutMemo("new"), more = PutMemo("more");
  CNembraView* v = Open();
  ASSERT_NE(v, nullptr);
  CPIMDropData first = RecordsOf(m_db, Ids({memo}));
  Drop(v, first);
  EXPECT_NE(first.m_lAccept, 0);
  auto stored = Stored();
  ASSERT_EQ(stored.size(), 90u);
  EXPECT_EQ(stored.back(), static_cast<uint32_t>(memo));
  EXPECT_EQ(v->List()->count(), 90);
  EXPECT_TRUE(m_boxes.empty());

  CPIMDropData second = RecordsOf(m_db, Ids({more}));
  Drop(v, second);
  EXPECT_EQ(second.m_lAccept, 0);
  EXPECT_EQ(m_boxes, std::vector<std::string>{"789"});
  EXPECT_EQ(Stored().size(), 90u);
}

// A drop weighed against the board the window read, while another suite
// pins records of its own: before the drop's batch (the drop is weighed
// again inside it) or held at the batch's first write (the other suite
// waits, then weighs its pins against the board with the drop on it).
// Whatever the order, the board never holds more than its limit, each
// suite's pins are stored exactly when it was told so, a refusal is said,
// and the window shows the board as stored.
TEST_F(NembraWindow, ADropAndAnotherSuitesPinsNeverPassTheLimit) {
  enum When { kBefore, kDuring };
  struct CCase {
    int theirs;  // records the other suite pins
    When when;
    bool mineFits, theirsFit;
  };
  const CCase cases[] = {
      {0, kBefore, true, true},   {2, kBefore, false, true}, {5, kBefore, false, true},
      {2, kDuring, true, false},  {5, kDuring, true, false},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.theirs) + (c.when == kBefore ? " pinned before the drop's batch" : " pinned during it"));
    CSelectTips pinned, mine, others;
    for (int i = 0; i < 85; ++i) pinned.Add(static_cast<uint32_t>(PutMemo("p" + std::to_string(i))));
    for (int i = 0; i < 5; ++i) mine.Add(static_cast<uint32_t>(PutMemo("mine" + std::to_string(i))));
    for (int i = 0; i < c.theirs; ++i) others.Add(static_cast<uint32_t>(PutMemo("theirs" + std::to_string(i))));
    CSelectTips boards;
    ASSERT_EQ(m_obj.GetTipList(m_db, FUKURO_BOARD, boards), KIT_OK);
    if (!boards.IsEmpty()) {
      CFukuroScope lock(m_obj, m_db, FUKURO_BOARD, CFukuroScope::kLock);
      ASSERT_EQ(m_obj.RemoveTip(m_db, FUKURO_BOARD, boards), KIT_OK);
    }
    PutBoard(pinned);
    korvtest::CSecondSuite other([&](CULDAObj& obj, korvtest::CChildProcess& self) {
      CSqlConnection::SetBusyTimeout(10 * 60 * 1000);  // the test's order comes from the pipes
      const CBoardPins pins = PinRecordsToBoard(obj, m_db, others);
      self.Tell(static_cast<char>('0' + pins.pinned));
      obj.BeginAdviseData();
      return pins.status == KIT_OK;
    });
    ASSERT_TRUE(other.Started());
    CNembraView* v = Open();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->List()->count(), 85);
    m_boxes.clear();
    CPIMDropData data = RecordsOf(m_db, mine);
    // The drop is weighed now; its records are taken at the posted paste.
    SendMessage(v, static_cast<UINT>(MsgId[46]), FromList(v), reinterpret_cast<LPARAM>(&data));
    ASSERT_NE(data.m_lAccept, 0);
    std::string heard;
    if (c.when == kBefore) {
      heard += other.Start();
    } else {
      // At the drop's first write, after its weigh: inside its batch.
      SetBufferSeam([&](EBufferStep step) {
        if (step == EBufferStep::kWriting && heard.empty()) heard += other.Start();
      });
    }
    QApplication::processEvents();
    SetBufferSeam({});
    while (heard.back() != 'd' && heard.back() != 'f' && heard.back() != 0) heard += other.Next();
    other.Done();
    if (c.when == kDuring) {
      EXPECT_EQ(heard.front(), 'w') << "the other suite did not wait for the drop's batch";
    }
    const int theirsPinned = heard.find_first_of("0123456789") == std::string::npos
                                 ? -1
                                 : heard[heard.find_first_of("0123456789")] - '0';

    const std::vector<uint32_t> stored = Stored();
    const std::set<uint32_t> on(stored.begin(), stored.end());
    EXPECT_LE(stored.size(), 90u);
    const bool mineOn = std::all_of(mine.begin(), mine.end(), [&](uint32_t id) { return on.count(id) != 0; });
    const bool mineOff = std::none_of(mine.begin(), mine.end(), [&](uint32_t id) { return on.count(id) != 0; });
    EXPECT_TRUE(mineOn || mineOff) << "a part of the drop pinned";
    EXPECT_EQ(mineOn, c.mineFits);
    const auto theirsOn = std::count_if(others.begin(), others.end(), [&](uint32_t id) { return on.count(id) != 0; });
    EXPECT_EQ(theirsOn, theirsPinned) << "the other suite was told another count than what is stored";
    EXPECT_EQ(theirsOn == c.theirs, c.theirsFit);
    if (!c.mineFits) {
      EXPECT_EQ(m_boxes, std::vector<std::string>{"789"});
    } else {
      EXPECT_TRUE(m_boxes.empty());
    }
    // The window shows the board as stored once the other suite's notice is in.
    EXPECT_TRUE(WaitFor([&] { return v->List()->count() == static_cast<int>(stored.size()); }))
        << v->List()->count() << " shown, " << stored.size() << " stored";
    FrameOf(v)->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(NembraWindow, AFailedSaveShowsWhatIsStored) {
  const int32_t a = PutMemo("a"), b = PutMemo("b");
  PutBoard(Ids({a, b}));
  CNembraView* v = Open();
  ASSERT_NE(v, nullptr);
  Select(v, {a});
  m_answer = [](const CBoxRequest& r) {
    // The fault is armed once the question is answered: the save fails.
    if (r.number == 859) SqlFaults::FailStatement(1);
    return r.type & MB_YESNO ? IDYES : r.defaultButton;
  };
  ASSERT_TRUE(FrameOf(v)->RunCommand(BoardCmd_Remove));
  SqlFaults::Clear();
  ASSERT_EQ(m_boxes.size(), 2u);
  EXPECT_TRUE(m_boxes[1] == "785" || m_boxes[1] == "758") << m_boxes[1];
  EXPECT_EQ(Stored(), V({a, b}));
  EXPECT_EQ(v->List()->count(), 2);
}

// Another program's batch holds the database while a record is taken off
// the board: the box says that the change could not be saved because
// another program uses the database (it said that reading the data
// failed), and the board still holds and shows every record; once that
// program lets go, the same take-off is stored.
TEST_F(NembraWindow, ATakeOffWhileAnotherProgramHoldsTheDatabaseSaysSoAndIsStoredLater) {
  const int32_t a = PutMemo("a"), b = PutMemo("b");
  PutBoard(Ids({a, b}));
  CNembraView* v = Open();
  ASSERT_NE(v, nullptr);
  QString why;
  {
    korvtest::CHeldDatabase other(m_db, FUKURO_MEMO);
    ASSERT_TRUE(other.Holding());
    Select(v, {a});
    ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), BoardCmd_Remove, &why)) << why.toStdString();
    EXPECT_EQ(m_boxes, (std::vector<std::string>{"859", std::to_string(kBoxSaveBusy)}));
    EXPECT_EQ(Stored(), V({a, b}));
    EXPECT_EQ(v->List()->count(), 2);
    ASSERT_TRUE(other.LetGo());
  }
  m_boxes.clear();
  Select(v, {a});
  ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), BoardCmd_Remove, &why)) << why.toStdString();
  EXPECT_EQ(m_boxes, std::vector<std::string>{"859"});
  EXPECT_EQ(Stored(), V({b}));
}

TEST_F(NembraWindow, TheStyleChosenLastComesBack) {
  PutBoard(Ids({PutMemo("a")}));
  CNembraView* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->List()->GetViewStyle(), 1);
  ASSERT_TRUE(FrameOf(v)->RunCommand(BoardCmd_ThumbnailsMedium));
  std::unique_ptr<QMenu> menu(v->MakeContextMenu());
  ASSERT_NE(menu, nullptr);
  for (QAction* a : menu->actions()) {
    if (a->text() == QStringLiteral("サムネイル（中）")) {
      EXPECT_TRUE(a->isChecked());
    } else if (a->text() == QStringLiteral("一覧表示")) {
      EXPECT_FALSE(a->isChecked());
    } else if (a->text() == QStringLiteral("開く")) {
      // Nothing selected: nothing to open or take off.
      EXPECT_FALSE(a->isEnabled());
    }
  }
  FrameOf(v)->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(m_log.closed, 1);
  CNembraView* again = Open();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Style(), 100);
  EXPECT_EQ(again->List()->GetViewStyle(), 100);
}

// A scanned page (5,600 x 5,600 pixels in a 4 KB PNG) on the board takes
// seconds to decode whole: its row shows the file's icon at once and the
// thumbnail once made off the window's thread.
TEST_F(NembraWindow, AScannedPageShowsItsIconUntilItsThumbnailIsReady) {
  const std::string source = korvtest::TestDir() + "/scan.png";
  {
    const QByteArray page = opelixtest::ScannedPagePng(0xFFFFA500);
    std::ofstream(source, std::ios::binary).write(page.constData(), page.size());
  }
  CSelectTips created;
  ASSERT_EQ(CDocTipTreat(&m_obj, m_db, nullptr).DropCreateTips({source}, &created, 1), KIT_OK);
  PutBoard(Ids({static_cast<int32_t>(created.GetAt(0))}));
  CNembraView* v = Open();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(FrameOf(v)->RunCommand(BoardCmd_ThumbnailsMedium));
  ASSERT_EQ(v->List()->count(), 1);
  const auto middle = [v] {
    const int side = v->List()->iconSize().width();
    return QColor(v->List()->item(0)->icon().pixmap(side, side).toImage().pixel(side / 2, side / 2));
  };
  const QColor orange(255, 165, 0);
  EXPECT_NE(middle(), orange);  // the file's icon
  CThumbnailMaker::Settle();
  EXPECT_EQ(middle(), orange);
}

TEST_F(NembraWindow, OpeningGoesByGroup) {
  const std::string source = korvtest::TestDir() + "/board-note.txt";
  std::ofstream(source) << "note";
  CSelectTips created;
  ASSERT_EQ(CDocTipTreat(&m_obj, m_db, nullptr).DropCreateTips({source}, &created, 1), KIT_OK);
  const auto doc = static_cast<int32_t>(created.GetAt(0));
  const int32_t milestone = PutMemo("ms", FUKURO_MILESTONE, TIPFLAG_MILESTONE);
  const int32_t memo = PutMemo("memo");
  const int32_t first = PutBoard({});
  const int32_t stray = PutBoard({});  // a second board record: it opens nothing
  // Shown newest first: memo, stray, milestone, doc.
  SetList(first, Ids({doc, milestone, stray, memo}));
  CNembraView* v = Open();
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->List()->count(), 4);

  Select(v, {milestone, doc});
  ASSERT_TRUE(FrameOf(v)->RunCommand(BoardCmd_Open));
  ASSERT_EQ(m_log.opened.size(), 2u);
  EXPECT_EQ(m_log.opened[0].kind, WindowKind_Plan);
  EXPECT_EQ(m_log.opened[0].ids, V({milestone}));
  EXPECT_EQ(m_log.opened[1].kind, WindowKind_DocumentList);
  EXPECT_EQ(std::filesystem::path(Cp932ToUtf8(m_log.documentPath)).filename(), "board-note.txt");

  // A selection whose first record opens nothing opens nothing more.
  m_log.opened.clear();
  Select(v, {stray, memo});
  QTest::keyClick(v->List(), Qt::Key_Return);
  // The list's order puts memo first, so it opens and stray is skipped.
  ASSERT_EQ(m_log.opened.size(), 1u);
  EXPECT_EQ(m_log.opened[0].kind, WindowKind_Memo);
  m_log.opened.clear();
  Select(v, {stray, milestone});
  ASSERT_TRUE(FrameOf(v)->RunCommand(BoardCmd_Open));
  EXPECT_TRUE(m_log.opened.empty());
}

TEST_F(NembraWindow, DragOutCancelledLeavesNoFileAndAMoveTakesThemOff) {
  const int32_t a = PutSchedule("a");
  const int32_t b = PutSchedule("b");
  const int32_t c = PutMemo("c");
  PutBoard(Ids({a, b, c}));
  CNembraView* v = Open();
  ASSERT_NE(v, nullptr);
  Select(v, {a, b});
  std::vector<std::string> files;
  CPIMDropData seen;
  uint32_t answer = DROPEFFECT_NONE;
  CPIMDropSource::SetDragRunner([&](CPIMDataObject* data, uint32_t) -> uint32_t {
    for (const auto& f : data->Files()) files.push_back(f);
    seen = *data->Shared();
    return answer;
  });
  SendMessage(v, static_cast<UINT>(MsgId[43]), FromList(v), 0);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(files[0]));
  EXPECT_EQ(seen.m_dwFlags, PIMDROP_TIPS | PIMDROP_FILES);
  EXPECT_EQ(seen.m_lListOrigin, 1);
  EXPECT_EQ(Stored(), V({a, b, c}));
  EXPECT_TRUE(FrameOf(v)->isEnabled());

  // A copy leaves the board as it is; a move within the database takes them off.
  answer = DROPEFFECT_COPY;
  SendMessage(v, static_cast<UINT>(MsgId[43]), FromList(v), 0);
  EXPECT_EQ(Stored(), V({a, b, c}));
  answer = DROPEFFECT_MOVE;
  Select(v, {a, b});
  SendMessage(v, static_cast<UINT>(MsgId[43]), FromList(v), 0);
  EXPECT_EQ(Stored(), V({c}));
  EXPECT_EQ(v->List()->count(), 1);
  EXPECT_TRUE(Exists(a));
}

// A move's records leave the board only once the target has taken them.
// As a target, the board settles its take by its save: a save the storage
// refuses tells the move's source that nothing was taken. As a source, the
// board keeps the records a target failed to take, and says so; it took
// them off as the drag returned, before the take ran, and a take that
// failed then left them nowhere.
TEST_F(NembraWindow, AMovesRecordsLeaveTheBoardOnlyOnceTheTargetHasTakenThem) {
  const int32_t a = PutMemo("a"), c = PutMemo("c");
  PutBoard(Ids({c}));
  CNembraView* v = Open();
  ASSERT_NE(v, nullptr);
  for (const bool fails : {true, false}) {
    SCOPED_TRACE(fails ? "the board's save fails" : "the board saves");
    m_boxes.clear();
    CPIMDropData data = RecordsOf(m_db, Ids({a}));
    if (fails) SqlFaults::FailCommit(1);
    Drop(v, data);
    std::optional<bool> taken;
    AfterTake(data.m_take, v, [&taken](bool t) { taken = t; });
    ASSERT_TRUE(WaitFor([&] { return taken.has_value(); }));
    SqlFaults::Clear();
    EXPECT_EQ(*taken, !fails);
    EXPECT_EQ(Stored(), fails ? V({c}) : V({c, a}));
    EXPECT_EQ(m_boxes.empty(), !fails);
  }

  // The board as the source of a move, the target's take still to come
  // when the drag returns.
  CDropTakePromise target;
  CPIMDropSource::SetDragRunner([&target](CPIMDataObject* data, uint32_t) -> uint32_t {
    target = PromiseTake(*data->Shared());
    return DROPEFFECT_MOVE;
  });
  for (const bool lands : {false, true}) {
    SCOPED_TRACE(lands ? "the take lands" : "the take fails");
    m_boxes.clear();
    Select(v, {a});
    SendMessage(v, static_cast<UINT>(MsgId[43]), FromList(v), 0);
    QApplication::processEvents();
    EXPECT_EQ(Stored(), V({c, a}));
    target.Settle(lands);
    QApplication::processEvents();
    EXPECT_EQ(Stored(), lands ? V({c}) : V({c, a}));
    EXPECT_EQ(v->List()->count(), lands ? 1 : 2);
    EXPECT_EQ(m_boxes, lands ? std::vector<std::string>{} : std::vector<std::string>{"894"});
  }
}

TEST_F(NembraWindow, AMoveOntoAnotherDatabasesBoardCopiesAndKeepsTheSource) {
  const int32_t a = PutMemo("a"), b = PutMemo("b");
  PutBoard(Ids({a, b}));
  CNembraView* source = Open();
  ASSERT_NE(source, nullptr);
  std::string otherName = "other";
  int32_t otherDb = 0;
  ASSERT_EQ(m_obj.Create(otherName, &otherDb), KIT_OK);
  m_log.db = otherDb;
  CNembraView* target = Open();
  ASSERT_NE(target, nullptr);
  ASSERT_EQ(target->Database(), otherDb);
  EXPECT_EQ(FrameOf(target)->windowTitle(), QStringLiteral("情報ﾎﾞｰﾄﾞ - other"));

  CPIMDropSource::SetDragRunner([target](CPIMDataObject* data, uint32_t) -> uint32_t {
    Drop(target, *data->Shared());
    return DROPEFFECT_MOVE;
  });
  Select(source, {a, b});
  SendMessage(source, static_cast<UINT>(MsgId[43]), FromList(source), 0);
  QApplication::processEvents();
  EXPECT_EQ(Stored(), V({a, b}));
  EXPECT_EQ(source->List()->count(), 2);
  // The other database's board holds copies of its own.
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  CSelectTips folder;
  other.GetTipList(otherDb, FUKURO_BOARD, folder);
  ASSERT_EQ(folder.GetSize(), 1);
  ASSERT_EQ(other.GetTip(otherDb, 0, static_cast<int32_t>(folder.GetAt(0))), KIT_OK);
  CSelectTips links;
  ASSERT_TRUE(other.GetLinkData(links));
  ASSERT_EQ(links.GetSize(), 2);
  for (uint32_t id : links) {
    ASSERT_EQ(other.GetTip(otherDb, 0, static_cast<int32_t>(id)), KIT_OK);
    std::string memo;
    other.GetMemo(memo);
    EXPECT_TRUE(memo == "a" || memo == "b") << memo;
  }
  EXPECT_EQ(target->List()->count(), 2);
}

TEST_F(NembraWindow, SecretModeHidesSecretRecordsAndOnlyDocumentsGoOutAsTheirFiles) {
  const std::string source = korvtest::TestDir() + "/board-plan.txt";
  std::ofstream(source) << "plan";
  CSelectTips created;
  ASSERT_EQ(CDocTipTreat(&m_obj, m_db, nullptr).DropCreateTips({source}, &created, 1), KIT_OK);
  const auto doc = static_cast<int32_t>(created.GetAt(0));
  const int32_t secret = PutMemo("secret");
  {
    CFukuroScope lock(m_obj, m_db, FUKURO_MEMO, CFukuroScope::kLock);
    ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_MEMO, secret), KIT_OK);
    ASSERT_TRUE(m_obj.SetSecret(1));
    int32_t same = 0;
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_MEMO, &same), KIT_OK);
  }
  PutBoard(Ids({doc, secret}));
  CNembraView* v = Open();
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->List()->count(), 2);
  m_log.secretModes[m_db] = 1;
  v->Ostra()->FireHostEvent(CHostEvent{HostEvent_SecretModeChange, {}, nullptr});
  ASSERT_EQ(v->List()->count(), 1);
  EXPECT_EQ(v->Content().GetSize(), 2);

  std::vector<std::string> files;
  CPIMDropSource::SetDragRunner([&files](CPIMDataObject* data, uint32_t) -> uint32_t {
    for (const auto& f : data->Files()) files.push_back(f);
    return DROPEFFECT_COPY;
  });
  Select(v, {doc});
  SendMessage(v, static_cast<UINT>(MsgId[43]), FromList(v), 0);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(std::filesystem::path(files[0]).filename(), "board-plan.txt");
  // A taken drag leaves the copy for the target to read.
  std::ifstream in(files[0]);
  std::string text;
  in >> text;
  EXPECT_EQ(text, "plan");
}

TEST_F(NembraWindow, ImportAndExportOpenTheWizardsInsideTheModalBracket) {
  const int32_t a = PutMemo("a");
  PutBoard(Ids({a}));
  CNembraView* v = Open();
  ASSERT_NE(v, nullptr);
  const QString exportTitle = QString::fromUtf8("Korvastel ｴｸｽﾎﾟｰﾄ");
  EXPECT_TRUE(WizardTitleOf(v, BoardCmd_ExportAll).startsWith(exportTitle));
  Select(v, {a});
  EXPECT_TRUE(WizardTitleOf(v, BoardCmd_ExportSelection).startsWith(exportTitle));
  EXPECT_TRUE(WizardTitleOf(v, BoardCmd_Import).startsWith(QString::fromUtf8("Korvastel ｲﾝﾎﾟｰﾄ")));
  EXPECT_EQ(m_log.uiStates, (std::vector<int32_t>{0, 1, 0, 1, 0, 1}));
  EXPECT_TRUE(m_boxes.empty());
}

// The board offers the plain CSV entry of its records only when they are of
// one kind that a plain file has a line for. A document on it, chosen with a
// click, gets a way page without the entry (the suite entry chosen, no box);
// a text memo gets it, chosen; the whole board, a document and a memo, does
// not.
TEST_F(NembraWindow, ThePlainCsvEntryIsOfferedOnlyForRecordsAPlainFileHolds) {
  const int32_t document = PutMemo("A.PNG", FUKURO_DOCUMENT, TIPFLAG_DOCUMENT);
  const int32_t memo = PutMemo("メモ");
  PutBoard(Ids({document, memo}));
  CNembraView* v = Open();
  ASSERT_NE(v, nullptr);
  const struct {
    const char* name;
    int32_t clicked;  // 0: the whole board
    bool offered;
  } cases[] = {{"a document", document, false}, {"a text memo", memo, true}, {"the whole board", 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_boxes.clear();
    if (c.clicked) ClickRowOf(v->List(), c.clicked);
    const QString plain = c.clicked ? QStringLiteral("情報ﾎﾞｰﾄﾞ選択ﾃﾞｰﾀを CSV 形式に変換")
                                    : QStringLiteral("情報ﾎﾞｰﾄﾞ全ﾃﾞｰﾀを CSV 形式に変換");
    const QString suite = c.clicked ? QStringLiteral("情報ﾎﾞｰﾄﾞ選択ﾃﾞｰﾀを Korvastel CSV 形式に変換")
                                    : QStringLiteral("情報ﾎﾞｰﾄﾞ全ﾃﾞｰﾀを Korvastel CSV 形式に変換");
    QStringList entries;
    QString chosen;
    korvtest::WhenModalShown<QWizard>([&](QWizard* wizard) {
      entries = wizardsteps::Entries(wizard, &chosen);
      wizardsteps::Cancel(wizard);
    });
    QString why;
    ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), c.clicked ? BoardCmd_ExportSelection : BoardCmd_ExportAll, &why))
        << why.toStdString();
    ASSERT_TRUE(entries.contains(suite)) << entries.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(entries.contains(plain), c.offered);
    EXPECT_EQ(chosen, c.offered ? plain : suite);
    EXPECT_TRUE(m_boxes.empty());
  }
}

TEST_F(NembraWindow, ChangeNoticesReloadAndSearchAndOtherBoardsGoThroughTheHost) {
  const int32_t a = PutMemo("a");
  PutBoard(Ids({a}));
  CNembraView* v = Open();
  ASSERT_NE(v, nullptr);
  const int32_t b = PutMemo("b");
  {
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    ASSERT_EQ(other.NotePut(m_db, b), KIT_OK);
    other.BeginAdviseData();
  }
  ASSERT_TRUE(WaitFor([v] { return v->List()->count() == 2; }));
  // A record on the board deleted elsewhere leaves it: no longer shown,
  // counted or stored.
  {
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    CFukuroScope lock(other, m_db, FUKURO_MEMO, CFukuroScope::kLock);
    ASSERT_EQ(other.RemoveTip(m_db, FUKURO_MEMO, Ids({a})), KIT_OK);
    ASSERT_EQ(lock.Close(), KIT_OK);
    other.BeginAdviseData();
  }
  ASSERT_TRUE(WaitFor([v] { return v->List()->count() == 1; }));
  EXPECT_EQ(v->Content(), Ids({b}));
  EXPECT_EQ(Boards(), std::vector<std::vector<uint32_t>>{V({b})});

  ASSERT_TRUE(FrameOf(v)->RunCommand(BoardCmd_Search));
  ASSERT_EQ(m_log.opened.size(), 1u);
  EXPECT_EQ(m_log.opened[0].kind, WindowKind_Search);
  EXPECT_EQ(m_log.props[HostProp_SearchKinds], 63);
  EXPECT_EQ(m_log.props[HostProp_WindowWidth], 0);
}

}  // namespace
}  // namespace nembratest
