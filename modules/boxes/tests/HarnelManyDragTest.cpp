// A drag of a box's many references onto another box's list, as a person
// makes it: a row clicked, Ctrl+A, the pointer pressed on the rows and let
// go over the other list. The drag's file is written a record at a time
// behind the wait box, and the drop's take behind its own: what the window
// thread reads between two of the box's turns is counted (the records the
// kit's buffers took in), never timed. The whole file used to be written
// before the drag began, with no box (6.8 s without input for 200,000
// memos), and the take ran after the release, again with none.
#include "CommandFrame.h"
#include "HarnelCommands.h"
#include "HarnelFrames.h"
#include "HarnelListView.h"
#include "HarnelTestDb.h"
#include "ListWork.h"
#include "BoxListCtrl.h"
#include "ModuleWindows.h"
#include "PIMDropSource.h"
#include "PIMListWaitBox.h"
#include "TempFiles.h"
#include "TipFieldTable.h"
#include "UserWay.h"
#include "WholeSelection.h"
#include "WorkSteps.h"
#include "PostedDrain.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

namespace harneltest {
namespace {

const QString kDragBox = QStringLiteral("ドラッグするデータを準備しています。");
const QString kTakeBox = QStringLiteral("ファイルボックスに追加しています。");
const QString kRemoveBox = QStringLiteral("ファイルボックスから取り除いています。");

class HarnelManyDrag : public korvtest::ModuleWindows<HarnelDb> {
 protected:
  static constexpr int kMany = 20000;
  // The most records read between the press and a box's first turn, and
  // between two turns: a step reads a record or two, the placing of the
  // records asks every few dozen.
  static constexpr uint64_t kBound = 1000;

  void SetUp() override {
    ModuleWindows::SetUp();
    std::vector<int32_t> made;
    const auto memo = [](CULDAObj& o, int) { return o.SetTipFlag(TIPFLAG_MEMO) && o.SetMemo("m"); };
    ASSERT_EQ(korvfill::FillRecords(m_obj, m_db, FUKURO_MEMO, kMany, memo, &made), KIT_OK);
    m_source = NewBox(m_db, "元");
    m_target = NewBox(m_db, "先");
    Refer(m_db, m_source, made);
    SetWorkBoxMoment(0);  // the box at the first ask: its asks are what is counted
  }
  void TearDown() override {
    SetWorkStepHook(nullptr);
    SetWorkBoxMoment(-1);
    CPIMDropSource::SetDragRunner(nullptr);
    ModuleWindows::TearDown();
  }

  CHarnellistView* Open(int32_t box) {
    CHarnellistView* v = OpenRecord(box, NewHarnelListFrame, HarnellistViewOf);
    if (v && !QTest::qWaitForWindowExposed(FrameOf(v))) return nullptr;
    return v;
  }
  static QWidget* Rows(CHarnellistView* v) { return v->List()->GetView()->viewport(); }
  // The first row's text, away from its check box and icon.
  static QPoint FirstRow(CHarnellistView* v) {
    QAbstractItemView* view = v->List()->GetView();
    return view->visualRect(view->model()->index(0, view->model()->columnCount() - 1)).center();
  }
  size_t Held(int32_t box) { return FolderIn(m_db, box).size(); }
  static int SuiteFiles() {
    const auto folder = TempFiles::Folder();
    if (!folder) return -1;
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(*folder)) {
      const std::string name = e.path().filename().string();
      if (name.rfind("kvp", 0) == 0 && e.path().extension() == ".kcf") ++n;
    }
    return n;
  }

  // Each box's turns: the records read before its first and the most
  // between two.
  struct CTurns {
    int turns = 0;
    uint64_t first = 0;
    uint64_t longest = 0;
  };
  // Listens to every box's turns from now; stop is asked at each turn,
  // with the box, whether to give its 中止 now: by Esc, since the drag
  // still holds the pointer's button (and with it the pointer).
  void Count(std::function<bool(CPIMListWaitBox*, const CTurns&)> stop = {}) {
    m_last = CTipFieldTable::LoadCount();
    SetWorkStepHook([this, stop](CPIMListWaitBox* box) {
      const uint64_t now = CTipFieldTable::LoadCount();
      const QString text = box->Text()->text();
      std::string which = text.toStdString();
      for (const auto& [name, line] : {std::pair{"drag", kDragBox}, {"take", kTakeBox}, {"remove", kRemoveBox}})
        if (text.startsWith(line)) which = name;
      CTurns& t = m_turns[which];
      if (t.turns++ == 0)
        t.first = now - m_last;
      else
        t.longest = std::max(t.longest, now - m_last);
      m_last = now;
      if (!stop || !stop(box, t)) return;
      QString why;
      EXPECT_TRUE(userway::PressKeys(box, QKeySequence(Qt::Key_Escape), &why)) << why.toStdString();
    });
  }

  // Ctrl+A in the source's list, and its rows dragged onto the target's.
  void DragAll(CHarnellistView* from, CHarnellistView* to) {
    QString why;
    ASSERT_TRUE(userway::Click(Rows(from), FirstRow(from), Qt::LeftButton, {}, &why)) << why.toStdString();
    ASSERT_TRUE(userway::PressKeys(FrameOf(from), QKeySequence(Qt::CTRL | Qt::Key_A), &why)) << why.toStdString();
    ASSERT_EQ(from->List()->GetSelectedRows().size(), static_cast<size_t>(kMany));
    Count(m_stop);
    EXPECT_TRUE(userway::Drag(Rows(from), FirstRow(from), Rows(to), QPoint(20, 20), Qt::LeftButton, {}, &why))
        << why.toStdString();
    QApplication::processEvents();
    SetWorkStepHook(nullptr);
  }

  int32_t m_source = 0, m_target = 0;
  std::map<std::string, CTurns> m_turns;
  uint64_t m_last = 0;
  std::function<bool(CPIMListWaitBox*, const CTurns&)> m_stop;
};

// Left alone, the drag's file is written behind its box, which turns from
// the first records on and all along; the drop puts every reference into
// the other box behind a box of its own, which turns as often.
TEST_F(HarnelManyDrag, TheFileIsWrittenAndTheDropTakenBehindBoxesThatAnswerAllAlong) {
  CHarnellistView* source = Open(m_source);
  CHarnellistView* target = Open(m_target);
  ASSERT_NE(source, nullptr);
  ASSERT_NE(target, nullptr);
  ASSERT_EQ(source->RowIds().size(), static_cast<size_t>(kMany));
  DragAll(source, target);

  // A plain drag copies the references: the source keeps its own.
  ASSERT_TRUE(WaitFor([&] { return Held(m_target) == static_cast<size_t>(kMany); }));
  EXPECT_EQ(Held(m_source), static_cast<size_t>(kMany));
  EXPECT_TRUE(m_boxes.empty());
  for (const char* which : {"drag", "take"}) {
    SCOPED_TRACE(which);
    const CTurns& t = m_turns[which];
    ASSERT_GT(t.turns, 1);
    EXPECT_LE(t.first, kBound);
    EXPECT_LE(t.longest, kBound);
  }
  // Written whole: as many records read for the file as were dragged, at least.
  EXPECT_GE(m_turns["drag"].turns, kMany);
}

// 中止, pressed in the drag's box while its file is still being written:
// no drag starts, nothing moves, and no file of it stays behind.
TEST_F(HarnelManyDrag, StopInTheDragsBoxStartsNoDragMovesNothingAndLeavesNoFile) {
  CHarnellistView* source = Open(m_source);
  CHarnellistView* target = Open(m_target);
  ASSERT_NE(source, nullptr);
  ASSERT_NE(target, nullptr);
  ASSERT_EQ(source->RowIds().size(), static_cast<size_t>(kMany));
  const int files = SuiteFiles();
  m_stop = [&](CPIMListWaitBox*, const CTurns& t) { return t.turns == 100; };
  DragAll(source, target);

  const CTurns& t = m_turns["drag"];
  EXPECT_EQ(t.turns, 100);
  EXPECT_LE(t.first, kBound);
  EXPECT_EQ(m_turns.count("take"), 0u);
  ASSERT_TRUE(korvtest::DrainPosted());  // anything the stopped drag set going has had its turns
  EXPECT_EQ(Held(m_source), static_cast<size_t>(kMany));
  EXPECT_EQ(Held(m_target), 0u);
  EXPECT_EQ(SuiteFiles(), files);
  EXPECT_TRUE(m_boxes.empty());
  EXPECT_EQ(source->RowIds().size(), static_cast<size_t>(kMany));
}

// The references of a whole selection taken out of the box (削除, はい) go
// behind the same wait box, a slice between two answers; its 中止 takes
// none out. Left alone, they all go.
TEST_F(HarnelManyDrag, RemovingTheWholeSelectionGoesBehindTheBoxWhoseStopTakesNoneOut) {
  CHarnellistView* source = Open(m_source);
  ASSERT_NE(source, nullptr);
  ASSERT_EQ(source->RowIds().size(), static_cast<size_t>(kMany));
  m_answer = [](const CBoxRequest& r) { return r.type & MB_YESNO ? IDYES : r.defaultButton; };
  for (const bool stop : {true, false}) {
    SCOPED_TRACE(stop ? "中止" : "left alone");
    m_turns.clear();
    QString why;
    ASSERT_TRUE(userway::PressKeys(FrameOf(source), QKeySequence(Qt::CTRL | Qt::Key_A), &why)) << why.toStdString();
    Count([stop](CPIMListWaitBox*, const CTurns& t) { return stop && t.turns == 3; });
    ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(source), HarnelCmd_DeleteSelection, &why)) << why.toStdString();
    SetWorkStepHook(nullptr);
    const CTurns& t = m_turns["remove"];
    EXPECT_EQ(m_boxes, std::vector<std::string>{"821"});
    m_boxes.clear();
    if (stop) {
      EXPECT_EQ(t.turns, 3);
      EXPECT_EQ(Held(m_source), static_cast<size_t>(kMany));
      EXPECT_EQ(source->RowIds().size(), static_cast<size_t>(kMany));
    } else {
      EXPECT_GE(t.turns, kMany / 1000);
      EXPECT_EQ(Held(m_source), 0u);
      EXPECT_TRUE(source->RowIds().empty());
    }
  }
  m_answer = nullptr;
}

// The commands over the box's whole selection run behind the wait box,
// which answers from the first record on and all along (the marks and the
// board were a write a record with the wait cursor alone, and a full board
// said so once a record); 中止 leaves the records and the box as they were.
// 全ﾃﾞｰﾀ delete under secret mode 1 reads the box's records behind it
// first, and its 中止 takes no reference out.
TEST_F(HarnelManyDrag, CommandsOverTheWholeSelectionRunBehindTheWaitBox) {
  m_log.secretModes[m_db] = 1;
  CHarnellistView* source = Open(m_source);
  ASSERT_NE(source, nullptr);
  ASSERT_EQ(source->RowIds().size(), static_cast<size_t>(kMany));
  std::vector<korvtest::CSelectionCommand> rows = korvtest::MarksBoardAndCopy(
      {source->List(), HarnelCmd_CheckOn, HarnelCmd_CheckOff, HarnelCmd_Board, 0,
       m_db, FUKURO_MEMO, kMany, {},
       [&] { return BoardLinks(); }, &m_boxes, "758"});
  rows.push_back({"delete all", HarnelCmd_DeleteAll, korvtest::LineOf(EListWork::kRead),
                  [&] { EXPECT_EQ(Held(m_source), static_cast<size_t>(kMany)); },
                  [&] { EXPECT_EQ(Held(m_source), 0u); }});
  korvtest::RunOverWholeSelection(source->List(), rows, [&] { m_boxes.clear(); });
}

}  // namespace
}  // namespace harneltest
