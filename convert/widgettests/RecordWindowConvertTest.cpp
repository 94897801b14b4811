// The wizards as the record, calendar and one-day windows run them: a
// record window's export on its one record (none for an unstored record),
// the calendar's on all it may offer, and the import starting on the
// window's own kind.
#include "WindowConvert.h"

#include "ExportDialog.h"
#include "FakeHostControl.h"
#include "HostControlFactory.h"
#include "HostIds.h"
#include "ImportDialog.h"
#include "Ostra.h"
#include "SelectTips.h"
#include "WorkerTestDb.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

using namespace csvtest;

namespace {

class RecordWindowConvertTest : public WorkerDb {
 protected:
  void SetUp() override {
    WorkerDb::SetUp();
    m_previous = SetHostControlFactory([this](IHostEventTarget*) { return std::make_unique<CFakeHostControl>(log); });
    int32_t db = 0;
    ASSERT_EQ(m_ostra.CreateForWindow(&m_window, 1000, WindowKind_Memo, &m_window, 0, &db), TRUE);
    log.clear();
  }
  void TearDown() override { SetHostControlFactory(m_previous); }

  // What the wizard that opens next holds, and the host's calls by then;
  // the wizard is cancelled at once.
  template <class TWizard>
  void CatchWizard(const std::function<void(TWizard&)>& look) {
    QTimer::singleShot(0, [this, look] {
      auto* wizard = dynamic_cast<TWizard*>(QApplication::activeModalWidget());
      ASSERT_NE(wizard, nullptr);
      logWhileOpen = log;
      look(*wizard);
      wizard->reject();
    });
  }

  std::vector<std::string> log;
  std::vector<std::string> logWhileOpen;
  QWidget m_window;
  COstra m_ostra;

 private:
  HostControlFactory m_previous;
};

TEST_F(RecordWindowConvertTest, TheExportOffersTheOneRecordInsideTheHostsBracket) {
  const int32_t id = PutMemo(Sj("一件だけ"));
  std::vector<uint32_t> selection;
  int kind = 0, scope = 0, secret = 0;
  CatchWizard<CExportDialog>([&](CExportDialog& wizard) {
    if (const CSelectTips* picked = wizard.Choices().GetSelection())
      for (uint32_t tip : *picked) selection.push_back(tip);
    kind = wizard.Choices().GetCallerKind();
    scope = wizard.Choices().GetScope();
    secret = wizard.Choices().GetSecretMode();
    EXPECT_EQ(wizard.Choices().GetCallerDatabaseId(), m_db);
  });
  ExportRecordFromWindow(m_ostra, m_obj, m_db, &m_window, id, WindowKind_Memo);
  EXPECT_EQ(selection, std::vector<uint32_t>{static_cast<uint32_t>(id)});
  EXPECT_EQ(kind, WindowKind_Memo);
  EXPECT_EQ(scope, 1);
  EXPECT_EQ(secret, 1);  // as the host answered
  const std::string asked = "m41(" + std::to_string(m_db) + ")";
  EXPECT_EQ(logWhileOpen, (std::vector<std::string>{asked, "m46(0)"}));
  EXPECT_EQ(log, (std::vector<std::string>{asked, "m46(0)", "m46(1)"}));
}

TEST_F(RecordWindowConvertTest, AWindowWithoutSelectionOffersAllItMay) {
  bool noSelection = false;
  int kind = 0, scope = 0;
  CatchWizard<CExportDialog>([&](CExportDialog& wizard) {
    noSelection = wizard.Choices().GetSelection() == nullptr || wizard.Choices().GetSelection()->IsEmpty();
    kind = wizard.Choices().GetCallerKind();
    scope = wizard.Choices().GetScope();
  });
  ExportFromWindow(m_ostra, m_obj, m_db, &m_window, nullptr, WindowKind_Calendar, 2);
  EXPECT_TRUE(noSelection);
  EXPECT_EQ(kind, WindowKind_Calendar);
  EXPECT_EQ(scope, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"m41(" + std::to_string(m_db) + ")", "m46(0)", "m46(1)"}));
}

TEST_F(RecordWindowConvertTest, AnUnstoredRecordExportsNothing) {
  ExportRecordFromWindow(m_ostra, m_obj, m_db, &m_window, 0, WindowKind_Memo);
  EXPECT_TRUE(log.empty());
}

TEST_F(RecordWindowConvertTest, TheImportStartsOnTheWindowsKindInsideTheHostsBracket) {
  const struct {
    int callerKind;
    int attribute;
  } cases[] = {{WindowKind_Memo, 2}, {WindowKind_AddressCard, 4}, {0, 0}};
  for (const auto& c : cases) {
    log.clear();
    int attribute = -1;
    int32_t database = 0;
    CatchWizard<CImportDialog>([&](CImportDialog& wizard) {
      attribute = wizard.Choices().GetAttribute();
      database = wizard.Choices().GetDatabaseId();
    });
    ImportFromWindow(m_ostra, m_obj, m_db, &m_window, c.callerKind);
    EXPECT_EQ(attribute, c.attribute) << c.callerKind;
    EXPECT_EQ(database, m_db) << c.callerKind;
    EXPECT_EQ(logWhileOpen, std::vector<std::string>{"m46(0)"}) << c.callerKind;
    EXPECT_EQ(log, (std::vector<std::string>{"m46(0)", "m46(1)"})) << c.callerKind;
  }
}

}  // namespace
