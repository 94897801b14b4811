/*
 * Tests the functions through which a host drives a module: registering and opening windows,
 * offering messages, idle time, shutdown and version lookup. A test registers a creator under an
 * entry, opens that entry, and then looks at the windows the creator noted in the fixture's list.
 * Windows and application count the calls that reach them, so a test can tell a call that was
 * withheld from one that was made. What a test leaves open is closed through the application in
 * TearDown.
 */
#include "HostMessage.h"
#include "ModuleApp.h"
#include "ModuleEntry.h"
#include "HostControlFactory.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <memory>

namespace {

// Counts initialisations and notes the idle counts it is given, so tests can see how often and
// with what values the module code called it.
class CApp : public CModuleApp {
 public:
  int initCalls = 0;
  std::vector<long> idleCounts;
  long idleRounds = 0;
  BOOL InitInstance() override {
    ++initCalls;
    return TRUE;
  }
  // Asks for more while count is below idleRounds, so the call that answers FALSE is noted too: 3
  // rounds give four calls, 0 to 3.
  BOOL OnIdle(long count) override {
    idleCounts.push_back(count);
    return count < idleRounds;
  }
};

// Claims whatever message it is offered. The kind tells which creator made the window, and the
// child edit serves as a message target below the top-level window.
class CKindWindow : public QWidget, public CPreTranslate {
 public:
  explicit CKindWindow(int kind) : kind(kind) { edit = new QLineEdit(this); }
  int kind;
  QLineEdit* edit;
  int translated = 0;
  BOOL PreTranslateMessage(HOSTMSG*) override {
    ++translated;
    return TRUE;
  }
};

class ModuleEntryTest : public ::testing::Test {
 protected:
  CApp app;
  CTemplateEntry entry, list;
  // Plain pointers in order of creation; they don't own the windows and dangle once the
  // application has closed them.
  std::vector<CKindWindow*> made;
  // The creator captures the fixture, so it may run only while the fixture lives.
  CDocTemplate::Creator Maker(int kind) {
    return [this, kind]() -> QWidget* {
      made.push_back(new CKindWindow(kind));
      return made.back();
    };
  }
  void TearDown() override { app.CloseAllDocuments(); }
};

TEST_F(ModuleEntryTest, InitRegistersOnceAndOpenOpensItsOwnKind) {
  EXPECT_EQ(TemplateOpen(app, entry), FALSE);  // before Init: nothing
  EXPECT_TRUE(made.empty());

  // The list registered first: it takes position 1, the entry template 2.
  TemplateInit(app, list, 115, Maker(8));
  TemplateInit(app, entry, 114, Maker(7));
  // A repeated registration must change nothing: the count stays 2, and the window opened below
  // has kind 7, not 99.
  TemplateInit(app, entry, 114, Maker(99));
  EXPECT_EQ(list.position, 1);
  EXPECT_EQ(entry.position, 2);
  EXPECT_EQ(app.GetDocTemplateCount(), 2);
  EXPECT_EQ(app.GetDocTemplateAt(2)->GetResourceId(), 114u);

  // Opened in the reverse of the registration order, so kinds 7 then 8 show that the entry's own
  // position picks the template.
  EXPECT_EQ(TemplateOpen(app, entry), TRUE);
  EXPECT_EQ(TemplateOpen(app, list), TRUE);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0]->kind, 7);
  EXPECT_EQ(made[1]->kind, 8);
  EXPECT_TRUE(made[0]->isVisible());
  EXPECT_TRUE(app.OwnsWindow(made[0]));
}

TEST_F(ModuleEntryTest, OpenAnswersZeroWhenTheWindowCannotBeMade) {
  TemplateInit(app, entry, 114, [] { return static_cast<QWidget*>(nullptr); });
  EXPECT_EQ(TemplateOpen(app, entry), FALSE);
}

TEST_F(ModuleEntryTest, FrameFormInitialisesOnceAndKeepsTheLastFrame) {
  CFrameEntry frame;
  FrameInit(app, frame);
  FrameInit(app, frame);
  EXPECT_EQ(frame.initialised, 1);
  EXPECT_EQ(FrameOpen(app, frame, Maker(2)), TRUE);
  EXPECT_EQ(FrameOpen(app, frame, Maker(2)), TRUE);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(frame.lastFrame.data(), made[1]);
  EXPECT_TRUE(made[1]->isVisible());
  // A failed open must leave lastFrame on the window of the last successful one.
  EXPECT_EQ(FrameOpen(app, frame, [] { return static_cast<QWidget*>(nullptr); }), FALSE);
  EXPECT_EQ(frame.lastFrame.data(), made[1]);
}

TEST_F(ModuleEntryTest, StateGuardRunsInitInstanceOnceAndRestoresTheCaller) {
  CApp other;
  EXPECT_EQ(CModuleApp::Current(), nullptr);
  {
    // The first guard for an application runs its InitInstance; leaving a guard's scope brings
    // back whichever application was current before it.
    CModuleState outer(app);
    {
      CModuleState inner(other);
      EXPECT_EQ(CModuleApp::Current(), &other);
    }
    EXPECT_EQ(CModuleApp::Current(), &app);
    // A second guard on the same application, nested in the first, must not initialise it again:
    // initCalls is still 1 at the end.
    CModuleState again(app);
  }
  EXPECT_EQ(CModuleApp::Current(), nullptr);
  EXPECT_EQ(app.initCalls, 1);
  EXPECT_EQ(other.initCalls, 1);
}

TEST_F(ModuleEntryTest, MessageRuleHandsOnlyOwnActiveWindowsMessages) {
  TemplateInit(app, entry, 114, Maker(7));
  ASSERT_TRUE(TemplateOpen(app, entry));
  CKindWindow* own = made[0];
  CKindWindow foreign(0);  // a window this module did not open
  foreign.show();
  QKeyEvent key(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);

  // The outcome depends on which window is active, so the test stops here if activation did not
  // take effect.
  QApplication::setActiveWindow(own);
  ASSERT_EQ(QApplication::activeWindow(), own);
  struct Case {
    QObject* hwnd;
    BOOL result;
  };
  // A message for a child counts as its window's own. The foreign targets are refused even though
  // this module's window is the active one.
  const Case active[] = {{own, TRUE}, {own->edit, TRUE}, {&foreign, FALSE}, {foreign.edit, FALSE},
                         {nullptr, FALSE}};
  for (const auto& c : active) {
    HOSTMSG msg{c.hwnd, &key};
    EXPECT_EQ(ModuleTranslateMessage(app, &msg), c.result);
  }
  // Only the two accepted cases reached the window, once each.
  EXPECT_EQ(own->translated, 2);

  // The active window belongs to another module: nothing for this one.
  QApplication::setActiveWindow(&foreign);
  HOSTMSG toForeign{foreign.edit, &key};
  EXPECT_EQ(ModuleTranslateMessage(app, &toForeign), FALSE);
  EXPECT_EQ(foreign.translated, 0);
  EXPECT_EQ(ModuleTranslateMessage(app, nullptr), FALSE);
}

TEST_F(ModuleEntryTest, IdleLoopRunsWhileTheHandlerAsksForMore) {
  app.idleRounds = 3;
  ModuleIdle(app);
  EXPECT_EQ(app.idleCounts, (std::vector<long>{0, 1, 2, 3}));
  app.idleCounts.clear();
  app.idleRounds = 0;
  ModuleIdle(app);
  EXPECT_EQ(app.idleCounts, (std::vector<long>{0}));
}

TEST_F(ModuleEntryTest, ExitInstanceClosesTheModulesWindows) {
  TemplateInit(app, entry, 114, Maker(7));
  ASSERT_TRUE(TemplateOpen(app, entry));
  // QPointer turns null when its object is destroyed. No events are processed before the check, so
  // ExitInstance itself must delete the window, not merely hide it or schedule the deletion.
  QPointer<QWidget> window = made[0];
  app.ExitInstance();
  EXPECT_TRUE(window.isNull());
}

TEST(ModuleVersionInfo, FilledFromTheFilesRecordOrOneWhenThereIsNone) {
  // The frame library carries a version record; this test program does not.
  _VERSIONINF record{};
  // The address only says which loaded file to look in: a function of the frame library here, a
  // static variable of the test program further down.
  EXPECT_EQ(ModuleGetVersionInfo(reinterpret_cast<const void*>(&SetHostControlFactory), &record), 0);
  EXPECT_EQ(record.kind, 2);
  EXPECT_EQ(record.major, 1);
  EXPECT_EQ(record.minor, 0);

  // Filled with sevens so that a lookup that finds no record can be seen to leave the caller's
  // structure alone.
  _VERSIONINF untouched{7, 7, 7, 7, 7};
  static const int local = 0;
  EXPECT_EQ(ModuleGetVersionInfo(&local, &untouched), 1);
  EXPECT_EQ(untouched.kind, 7);
  EXPECT_EQ(untouched.buildLow, 7);
  EXPECT_EQ(ModuleGetVersionInfo(&local, nullptr), 1);
}

}  // namespace
