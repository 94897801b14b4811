#pragma once
// Commands over a list window's whole selection, as a person gives them, and
// the wait box they run behind (ListWork.h), as the tests of every record
// list window check them alike.
//
// CWorkTurns counts the turns of the wait box whose line starts with a given
// line: the box is set to come at the work's first step (its moment 0), and
// at each turn (where the events are let through) the records the kit's
// buffers took in since the turn before are counted
// (CTipFieldTable::LoadCount), never a time. At turn stopAt (0: never) it
// presses the box's 中止 as a person does (Esc, through the window system).
//
// RunOverWholeSelection gives each command of a table twice in turn,
// Ctrl+A first: stopped at the third turn of its box, the database must be
// as it was (unchanged, looked at from outside); left alone, the box must
// have turned from its first records on and all along, a bounded number of
// records apart, and the command must have done its work (done). The next
// command starts from there.
//
// MarksBoardAndCopy gives the rows every record list with check marks
// shares: its marks set and taken off, its selection pinned to the board
// (ninety pins, the full board said once), and its copy (NoManyWindows
// answers the question of opening the copies). CheckedIn counts the
// records of a folder that bear a check mark, as another program reads
// them.
#include "BoxRequest.h"
#include "CodePage.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "ListWork.h"
#include "MessageBoxFlags.h"
#include "ModuleTestHost.h"
#include "PIMListCtrl.h"
#include "PIMListWaitBox.h"
#include "TipFieldTable.h"
#include "ULDAObj.h"
#include "UserWay.h"
#include "WaitFor.h"
#include "WorkSteps.h"

#include <gtest/gtest.h>

#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace korvtest {

class CWorkTurns {
 public:
  explicit CWorkTurns(QString line, int stopAt = 0) : m_line(std::move(line)), m_stopAt(stopAt) {
    SetWorkBoxMoment(0);
    m_last = CTipFieldTable::LoadCount();
    SetWorkStepHook([this](CPIMListWaitBox* box) { Turn(box); });
  }
  ~CWorkTurns() {
    SetWorkStepHook(nullptr);
    SetWorkBoxMoment(-1);
  }
  CWorkTurns(const CWorkTurns&) = delete;
  CWorkTurns& operator=(const CWorkTurns&) = delete;

  int turns = 0;
  uint64_t first = 0;    // records read before the first turn
  uint64_t longest = 0;  // the most read between two turns

 private:
  void Turn(CPIMListWaitBox* box) {
    const uint64_t now = CTipFieldTable::LoadCount();
    const uint64_t read = now - m_last;
    m_last = now;
    if (!box->Text()->text().startsWith(m_line)) return;
    if (turns++ == 0)
      first = read;
    else
      longest = std::max(longest, read);
    if (turns != m_stopAt) return;
    QString why;
    EXPECT_TRUE(userway::PressKeys(box, QKeySequence(Qt::Key_Escape), &why)) << why.toStdString();
  }

  QString m_line;
  int m_stopAt;
  uint64_t m_last = 0;
};

struct CSelectionCommand {
  const char* what;
  UINT command;
  QString line;                     // the line of its box
  std::function<void()> unchanged;  // after 中止: the database as it was
  std::function<void()> done;       // left alone: the work done
};

// The most records read before a box's first turn, and between two turns:
// a step reads a record or two (a board pin reads the board's links too).
inline constexpr uint64_t kRecordsBetweenTurns = 1000;

// Ctrl+A in frame's list, then command from the frame's menu.
inline void GiveToWholeSelection(QMainWindow* frame, UINT command) {
  QString why;
  ASSERT_TRUE(userway::PressKeys(frame, QKeySequence(Qt::CTRL | Qt::Key_A), &why)) << why.toStdString();
  ASSERT_TRUE(userway::ChooseMenuCommand(frame, command, &why)) << why.toStdString();
}

// list: the window's list; before (may be empty) runs before each command
// is given.
inline void RunOverWholeSelection(CPIMListCtrl* list, const std::vector<CSelectionCommand>& commands,
                                  const std::function<void()>& before = {}) {
  auto* frame = static_cast<QMainWindow*>(list->window());
  for (const CSelectionCommand& c : commands) {
    for (const bool stop : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (stop ? ", 中止" : ", left alone"));
      if (before) before();
      // The rows the last command changed are read again first: what a
      // command reads is counted from the command on.
      ASSERT_TRUE(WaitFor([list] {
        // The notices of the last command start their reading first.
        QCoreApplication::processEvents();
        return !list->IsReading();
      }, 60000));
      QString why;
      ASSERT_TRUE(userway::PressKeys(frame, QKeySequence(Qt::CTRL | Qt::Key_A), &why)) << why.toStdString();
      CWorkTurns turns(c.line, stop ? 3 : 0);
      ASSERT_TRUE(userway::ChooseMenuCommand(frame, c.command, &why)) << why.toStdString();
      if (stop) {
        EXPECT_EQ(turns.turns, 3);
        c.unchanged();
      } else {
        EXPECT_GT(turns.turns, 3);
        EXPECT_LE(turns.first, kRecordsBetweenTurns);
        EXPECT_LE(turns.longest, kRecordsBetweenTurns);
        c.done();
      }
    }
  }
}

inline QString LineOf(EListWork what) { return QString::fromUtf8(ListWorkLine(what)); }

// いいえ to opening many windows, the usual answer to every other box.
inline int NoManyWindows(const CBoxRequest& r) {
  if (Cp932ToUtf8(r.text).find("個のウィンドウを開きます") != std::string::npos) return IDNO;
  return r.type & MB_YESNO ? IDYES : r.defaultButton;
}

int CheckedIn(int32_t db, int32_t folder);

// The rows of list that show a check mark.
inline int RowsChecked(CPIMListCtrl* list) {
  int checked = 0;
  for (int row = 0; row < list->GetItemCount(); ++row) {
    CPIMListCtrl::CPIMListCtrlDataType data;
    if (list->GetData(row, &data) && data.m_check == 1) ++checked;
  }
  return checked;
}

struct CMarkBoardCopy {
  CPIMListCtrl* list = nullptr;  // the window's list, which shows the marks
  UINT checkOn = 0, checkOff = 0, board = 0, copy = 0;  // copy 0: the list has none
  int32_t db = 0;
  int32_t markFolder = 0;  // where the marks are stored
  int many = 0;            // the records listed, all selected
  std::function<size_t()> records;                    // the records of the list
  std::function<std::vector<uint32_t>()> boardLinks;  // the board's, as stored
  const std::vector<std::string>* boxes = nullptr;    // the boxes said
  std::string boardFull;                              // the box of a full board
};

inline std::vector<CSelectionCommand> MarksBoardAndCopy(const CMarkBoardCopy& l) {
  const auto many = static_cast<size_t>(l.many);
  // The marks stored, and those the list shows.
  const auto marks = [l](int stored) {
    EXPECT_EQ(CheckedIn(l.db, l.markFolder), stored);
    // The marks reach the rows with the list's re-read of the changed
    // records: its end is waited for, however slow the machine, and the
    // rows are counted once it is over.
    EXPECT_TRUE(WaitFor([&] { return !l.list->IsReading() && RowsChecked(l.list) == stored; }, 120000));
  };
  std::vector<CSelectionCommand> rows = {
      {"check", l.checkOn, LineOf(EListWork::kCheckOn), [marks] { marks(0); }, [marks, l] { marks(l.many); }},
      {"uncheck", l.checkOff, LineOf(EListWork::kCheckOff), [marks, l] { marks(l.many); }, [marks] { marks(0); }},
      {"board", l.board, LineOf(EListWork::kBoard), [l] { EXPECT_TRUE(l.boardLinks().empty()); },
       [l] {
         EXPECT_EQ(l.boardLinks().size(), 90u);
         EXPECT_EQ(*l.boxes, std::vector<std::string>{l.boardFull});
       }},
  };
  // The copies stored, and listed.
  const auto listed = [l](size_t records) {
    EXPECT_EQ(l.records(), records);
    EXPECT_TRUE(WaitFor([&] { return static_cast<size_t>(l.list->GetItemCount()) == records; }, 30000));
  };
  if (l.copy != 0)
    rows.push_back({"copy", l.copy, LineOf(EListWork::kCopy), [listed, many] { listed(many); },
                    [listed, many] { listed(2 * many); }});
  return rows;
}

// The send of every record (a read of the whole folder first): 中止 sends
// nothing; left alone, one send of records records.
inline CSelectionCommand SendAllRow(UINT command, const CHostLog* log, size_t records) {
  return {"send all", command, LineOf(EListWork::kRead), [log] { EXPECT_TRUE(log->sent.empty()); },
          [log, records] {
            ASSERT_EQ(log->sent.size(), 1u);
            EXPECT_EQ(log->sent.front().size(), records);
          }};
}

inline int CheckedIn(int32_t db, int32_t folder) {
  CULDAObj other;
  EXPECT_TRUE(other.Init(nullptr));
  CFukuroScope open(other, db, folder);
  EXPECT_TRUE(open.IsOpen());
  int checked = 0;
  for (;;) {
    other.SetTipID(0);
    if (other.ReadTip(db, folder, 1) != KIT_OK) return -1;
    int32_t id = 0;
    other.GetTipID(&id);
    if (id == 0) return checked;
    int check = 0;
    if (other.GetCheck(&check) && check == 1) ++checked;
  }
}

}  // namespace korvtest
