// A window asked to close while a message box is up: one of its own (the
// program closing, which asks every window), or the program's box shown
// for it (its record removed by another program meanwhile). The box stays
// up and answerable, the window waits for it, and goes once the person has
// answered it. Every module window that shows a box of its own from its
// menus, each in a new user's suite (one database, so "another database"
// tells the person so in a box), and every record window that sends its
// record to the organizer with no synchronisation engine running.
#include "CloseDuringBox.h"
#include "CodePage.h"
#include "Fukuro.h"
#include "Host.h"
#include "HostIds.h"
#include "QuenbyApp.h"
#include "SuiteRun.h"
#include "TestEnv.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WindowSteps.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QPointer>

#include <cstdlib>

namespace {

// The command of the frame's menu item whose text begins with text; 0 when none.
UINT CommandOfMenuText(QMainWindow* frame, const QString& text) {
  for (QAction* action : frame->findChildren<QAction*>())
    if (action->text().startsWith(text) && action->data().toUInt() != 0) return action->data().toUInt();
  return 0;
}

class CCloseDuringBoxSteps : public CWindowSteps {
 public:
  using CWindowSteps::CWindowSteps;

  void Run(int32_t kind) {
    QMainWindow* opened = OpenFromHost(kind);
    ASSERT_NE(opened, nullptr);
    QPointer<QMainWindow> frame = opened;
    const UINT other = CommandOfMenuText(frame, QStringLiteral("他のﾃﾞｰﾀﾍﾞｰｽを開く"));
    ASSERT_NE(other, 0u) << "no 'another database' in the window's menus";

    EXPECT_TRUE(userway::WaitedForTheBox(
        userway::CloseDuringBox(frame, other, [this] { m_run.Host().QueryCloseAll(); })));
  }
};

struct CBoxWindow {
  const char* name;
  int32_t kind;
};

void PrintTo(const CBoxWindow& w, std::ostream* out) { *out << w.name; }

class CloseDuringBox : public testing::TestWithParam<CBoxWindow> {};

TEST_P(CloseDuringBox, TheWindowWaitsForItsBoxThenCloses) {
  CSuiteRun run(CPIMTime(2030, 6, 3, 8, 0, 0));
  ASSERT_TRUE(run.Start());
  CCloseDuringBoxSteps(run).Run(GetParam().kind);
  run.Close();
}

INSTANTIATE_TEST_SUITE_P(
    Windows, CloseDuringBox,
    testing::Values(CBoxWindow{"ScheduleList", WindowKind_ScheduleList}, CBoxWindow{"ActionList", WindowKind_ActionList},
                    CBoxWindow{"MemoList", WindowKind_MemoList}, CBoxWindow{"AddressList", WindowKind_AddressList},
                    CBoxWindow{"OneDay", WindowKind_OneDay}, CBoxWindow{"Planning", WindowKind_Planning},
                    CBoxWindow{"Calendar", WindowKind_Calendar}, CBoxWindow{"Documents", WindowKind_DocumentList},
                    CBoxWindow{"Search", WindowKind_Search}, CBoxWindow{"Cabinet", WindowKind_Cabinet},
                    CBoxWindow{"Board", WindowKind_Board}),
    [](const testing::TestParamInfo<CBoxWindow>& info) { return std::string(info.param.name); });

// ---- the program's box, shown for a record window

struct CSendWindow : CRecordWindow {
  const char* send;  // the send item's text in the window's menu
};

void PrintTo(const CSendWindow& w, std::ostream* out) { *out << w.name; }

class CCloseDuringSendSteps : public CWindowSteps {
 public:
  using CWindowSteps::CWindowSteps;

  void Run(const CSendWindow& w) {
    const int32_t id = PutRecord(w.folder, w.tipFlag, [&w](CULDAObj& obj) {
      obj.SetMemo(Utf8ToCp932("見積書を送る"));
      FillListedKind(obj, w.tipFlag);
    });
    QMainWindow* list = OpenFromHost(w.listKind);
    ASSERT_NE(list, nullptr);
    QPointer<QMainWindow> frame = OpenRecordFromList(list, w, id);
    ASSERT_NE(frame, nullptr);
    const UINT send = CommandOfMenuText(frame, QString::fromUtf8(w.send));
    ASSERT_NE(send, 0u) << "no " << w.send << " in the window's menus";

    EXPECT_TRUE(userway::WaitedForTheBox(
        userway::CloseDuringBox(frame, send, userway::DeleteElsewhere(m_run.Db(), w.folder, id))));
    EXPECT_NE(m_run.Outside().GetTip(m_run.Db(), 0, id), 0) << "the record is still in the database";
  }
};

class CloseDuringProgramsBox : public testing::TestWithParam<CSendWindow> {};

TEST_P(CloseDuringProgramsBox, TheWindowWaitsForTheBoxShownForItThenCloses) {
  CSuiteRun run(CPIMTime(2030, 6, 3, 8, 0, 0));
  ASSERT_TRUE(run.Start());
  // A serial line to the organizer, and no engine to drive it (none listens
  // where the link looks): the program says so in its own box.
  GetPartsApp()->WriteProfileInt("CommProp", "LineType", 1);
  setenv("KORVASTEL_SYNDREL_SOCKET", (korvtest::TestDir() + "/no-engine.sock").c_str(), 1);
  run.Host().SetErrorReporter({});
  CCloseDuringSendSteps(run).Run(GetParam());
  run.Close();
  unsetenv("KORVASTEL_SYNDREL_SOCKET");
}

INSTANTIATE_TEST_SUITE_P(
    Windows, CloseDuringProgramsBox,
    testing::Values(
        CSendWindow{{"Memo", WindowKind_MemoList, WindowKind_Memo, FUKURO_MEMO, TIPFLAG_MEMO, "memoList"}, "ﾃｷｽﾄ1ﾃﾞｰﾀ"},
        CSendWindow{{"ScheduleEntry", WindowKind_ScheduleList, WindowKind_ScheduleEntry, FUKURO_DAYSCHEDULE,
                     TIPFLAG_DAYSCHEDULE, ""},
                    "1ﾃﾞｰﾀ送信"},
        CSendWindow{{"ActionItem", WindowKind_ActionList, WindowKind_ActionItem, FUKURO_ACTION, TIPFLAG_ACTION, ""},
                    "1ﾃﾞｰﾀ送信"}),
    [](const testing::TestParamInfo<CSendWindow>& info) { return std::string(info.param.name); });

}  // namespace
