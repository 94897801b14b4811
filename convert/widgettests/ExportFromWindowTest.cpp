// A window's export: the wizard over the window's records, counted as the
// window's box while it runs; no records open nothing.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QWidget>
#include <QTimer>

#include "ExportDialog.h"
#include "WindowConvert.h"
#include "HostIds.h"
#include "Ostra.h"
#include "SelectTips.h"
#include "WorkerTestDb.h"

using namespace csvtest;

namespace {

// Runs a window's export and inspects the wizard from inside its own modal loop, through a zero
// timer set before the export starts. RunAndLook hands the findings back as a CSeen, which the
// test compares for two scopes and then for an empty selection.
class ExportFromWindowTest : public WorkerDb {};

// The defaults mean that no wizard was seen.
struct CSeen {
  bool shown = false;
  bool boxOfTheWindow = false;
  int callerKind = 0, scope = 0;
  int32_t databaseId = 0;
  int records = 0;
};

// What the wizard was started with, seen while it is up; then cancelled.
CSeen RunAndLook(COstra& host, std::function<void()> run) {
  CSeen seen;
  // It has to be queued first: run does not return while the wizard is up, and its loop is what
  // fires the timer.
  QTimer::singleShot(0, [&] {
    auto* wizard = dynamic_cast<CExportDialog*>(QApplication::activeModalWidget());
    if (!wizard) return;
    seen.shown = true;
    seen.boxOfTheWindow = host.CloseGate().LoopOpen();
    const CExportChoices& choices = wizard->Choices();
    seen.callerKind = choices.GetCallerKind();
    seen.scope = choices.GetScope();
    seen.databaseId = choices.GetDatabaseId();
    seen.records = choices.GetSelection() ? choices.GetSelection()->GetSize() : 0;
    // Ends the wizard's loop, which lets run return.
    wizard->reject();
  });
  run();
  // With no wizard the timer is still pending here; it fires now, while the seen it refers to is
  // alive, and finds no modal widget.
  QApplication::processEvents();
  return seen;
}

TEST_F(ExportFromWindowTest, TheWizardRunsAsTheWindowsBoxOverItsRecordsAndNoneOpensNothing) {
  CSelectTips ids;
  ids.Add(static_cast<uint32_t>(PutMemo(Sj("一行目"))));
  COstra host;
  QWidget owner;
  struct Case {
    bool all;
    int scope;
  } cases[] = {{false, 1}, {true, 2}};
  for (const Case& c : cases) {
    const CSeen seen =
        RunAndLook(host, [&] { ExportFromWindow(host, m_obj, m_db, &owner, &ids, WindowKind_MemoList, c.all ? 2 : 1); });
    EXPECT_TRUE(seen.shown) << c.all;
    EXPECT_TRUE(seen.boxOfTheWindow) << c.all;
    EXPECT_EQ(seen.callerKind, WindowKind_MemoList);
    EXPECT_EQ(seen.scope, c.scope);
    EXPECT_EQ(seen.databaseId, m_db);
    EXPECT_EQ(seen.records, 1);
    // The gate counts the box only while the wizard runs, so it is closed again before the next
    // case.
    EXPECT_FALSE(host.CloseGate().LoopOpen());
  }
  const CSeen none = RunAndLook(
      host, [&] {
        const CSelectTips empty;
        ExportFromWindow(host, m_obj, m_db, &owner, &empty, WindowKind_MemoList, 2);
      });
  EXPECT_FALSE(none.shown);
}

}  // namespace
