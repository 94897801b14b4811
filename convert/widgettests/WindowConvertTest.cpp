// The wizards as a module window runs them: each stands inside the window's
// modal bracket, and the export asks the host for the database's secret
// mode.
#include "HostIds.h"
#include "ModuleTestHost.h"
#include "Ostra.h"
#include "WhenModal.h"
#include "WindowConvert.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <QWizard>

#include <algorithm>

namespace {

class WindowConvertTest : public korvtest::ModuleTest {
 protected:
  // Closes the next wizard, noting its title and the states the window
  // was in meanwhile.
  void CancelNextWizard() {
    korvtest::WhenModal<QWizard>([this](QWizard* w) {
      m_title = w->windowTitle();
      m_statesDuring = m_log.uiStates;
      w->reject();
    });
  }
  QString m_title;
  std::vector<int32_t> m_statesDuring;
};

TEST_F(WindowConvertTest, EachWizardRunsInsideTheWindowsModalBracket) {
  QWidget view;
  COstra ostra;
  ASSERT_TRUE(ostra.CreateForWindow(&view, 1, WindowKind_ScheduleList, &view, 0, nullptr));

  CancelNextWizard();
  ImportFromWindow(ostra, m_obj, m_db, &view, WindowKind_ScheduleList);
  EXPECT_TRUE(m_title.startsWith(QStringLiteral("Korvastel ｲﾝﾎﾟｰﾄ"))) << m_title.toStdString();
  EXPECT_EQ(m_statesDuring, std::vector<int32_t>{0});
  EXPECT_EQ(m_log.uiStates, (std::vector<int32_t>{0, 1}));

  m_log.uiStates.clear();
  m_log.methods.clear();
  CancelNextWizard();
  const CSelectTips ids{1, 2};
  ExportFromWindow(ostra, m_obj, m_db, &view, &ids, WindowKind_ScheduleList, 1);
  EXPECT_TRUE(m_title.startsWith(QStringLiteral("Korvastel ｴｸｽﾎﾟｰﾄ"))) << m_title.toStdString();
  EXPECT_EQ(m_statesDuring, std::vector<int32_t>{0});
  EXPECT_EQ(m_log.uiStates, (std::vector<int32_t>{0, 1}));
  EXPECT_NE(std::find(m_log.methods.begin(), m_log.methods.end(), HostMethod_GetSecretMode), m_log.methods.end());
}

// A window with no selection to hand over (the cabinet, the plan) still
// gets the wizard; a selection that is empty gets none.
TEST_F(WindowConvertTest, NoSelectionOpensTheWizardAnEmptySelectionDoesNot) {
  QWidget view;
  COstra ostra;
  ASSERT_TRUE(ostra.CreateForWindow(&view, 1, WindowKind_Cabinet, &view, 0, nullptr));
  const CSelectTips none;
  for (const CSelectTips* ids : {static_cast<const CSelectTips*>(nullptr), &none}) {
    SCOPED_TRACE(ids ? "empty" : "null");
    m_title.clear();
    m_log.uiStates.clear();
    if (!ids) CancelNextWizard();
    ExportFromWindow(ostra, m_obj, m_db, &view, ids, WindowKind_Cabinet, 0);
    EXPECT_EQ(m_title.startsWith(QStringLiteral("Korvastel ｴｸｽﾎﾟｰﾄ")), ids == nullptr) << m_title.toStdString();
    EXPECT_EQ(m_log.uiStates, ids ? std::vector<int32_t>{} : (std::vector<int32_t>{0, 1}));
  }
}

}  // namespace
