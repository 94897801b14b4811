#pragma once
// The planning window's fixture: a database with a plan, its milestone, a
// period and a one-day schedule around 6 May 2026, the window opened on it
// at 900 x 700, and the print dialogs answered with a PDF file.
#include "CodePage.h"
#include "FukuroScope.h"
#include "HostIds.h"
#include "ModuleWindows.h"
#include "Ostra.h"
#include "PIMDayList.h"
#include "PIMDayScheduleMonth.h"
#include "PIMPlanner.h"
#include "PlanMDIFrame.h"
#include "PlanPrintSelectDialog.h"
#include "PlanerMainFrame.h"
#include "PlanningTestDb.h"
#include "PIMListWaitBox.h"
#include "ULDAEngine.h"
#include "UserWay.h"
#include "WorkSteps.h"
#include "PrintServices.h"
#include "QuenbyApp.h"
#include "TipFlag.h"
#include "ViewMDIFrame.h"
#include "WaitFor.h"
#include "PostedDrain.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPageLayout>
#include <QPointer>
#include <QPrinter>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <string>
#include <vector>

namespace planningtest {

using korvtest::WaitFor;

// The user's answers in the print dialogs: a PDF file named by the test.
class CPdfChoice : public CPrintServices {
 public:
  explicit CPdfChoice(std::string path) : m_path(std::move(path)) { InstallPrintServices(this); }
  ~CPdfChoice() override { InstallPrintServices(nullptr); }
  bool ChoosePrinter(QPrinter& printer, QWidget*) override {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(m_path));
    return true;
  }
  // The paper is A4; the orientation stays as the set-up offered it, and is noted.
  bool RunPageSetup(QPrinter& printer, QWidget*) override {
    offered.push_back(printer.pageLayout().orientation());
    printer.setPageSize(QPageSize(QPageSize::A4));
    return true;
  }
  void ShowWarning(const std::string& text, unsigned) override { warnings.push_back(Cp932ToUtf8(text)); }
  std::vector<std::string> warnings;
  std::vector<QPageLayout::Orientation> offered;

 private:
  std::string m_path;
};

// Answers the plan selection when it comes up: the first plan listed.
inline void ChooseFirstPlanSoon() {
  QTimer::singleShot(0, [] {
    auto* dialog = dynamic_cast<CPlanPrintSelectDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<CPlanPrintSelectDialog*>(w); d && d->isVisible()) dialog = d;
    }
    if (!dialog) return;
    dialog->List()->setCurrentRow(0);
    dialog->accept();
  });
}

// Presses 中止 (Esc) of the wait box, through the window system, at the box's first turn after at least
// looked records of the engine were looked at from now: *stoppedAt gets how many had been by then and
// *shown the box's text. The caller clears the hook (SetWorkStepHook(nullptr)) when its command is over.
inline void StopWaitBoxAfterLooked(uint64_t looked, uint64_t* stoppedAt, QString* shown) {
  const uint64_t before = CULDAEngine::MembersLooked();
  SetWorkStepHook([=](CPIMListWaitBox* box) {
    const uint64_t now = CULDAEngine::MembersLooked() - before;
    if (*stoppedAt != 0 || now < looked) return;
    *stoppedAt = now;
    *shown = box->Text()->text();
    QString why;
    EXPECT_TRUE(userway::PressKeys(box, QKeySequence(Qt::Key_Escape), &why)) << why.toStdString();
  });
}

// A picture document on a May 2026 day, in the database's document folder.
inline int32_t PutPicture(CULDAObj& obj, int32_t dbId, const char* name, int day) {
  std::string folder;
  EXPECT_TRUE(obj.GetDBLocation(dbId, 2, folder));
  std::filesystem::create_directories(folder);
  QImage red(40, 20, QImage::Format_RGB32);
  red.fill(Qt::red);
  EXPECT_TRUE(red.save(QString::fromStdString(folder + "/" + name)));
  EXPECT_TRUE(obj.SetTipFlag(TIPFLAG_DOCUMENT));
  EXPECT_TRUE(obj.SetFilename(name));
  EXPECT_TRUE(obj.SetDisplayDate(D(2026, 5, day, 9)));
  int32_t id = 0;
  CFukuroScope lock(obj, dbId, FUKURO_DOCUMENT, CFukuroScope::kLock);
  EXPECT_EQ(obj.PutTip(dbId, FUKURO_DOCUMENT, &id), KIT_OK);
  return id;
}

class PlanerWindow : public korvtest::ModuleWindows<PlanningDb> {
 protected:
  void SetUp() override {
    ModuleWindows::SetUp();
    GetPartsApp()->SetCurrentDate(D(2026, 5, 6));
    GetPartsApp()->SetStartDayOfWeek(1);
    m_log.props[HostProp_WindowWidth] = 900;
    m_log.props[HostProp_WindowHeight] = 700;
    m_plan = PutPlan(D(2026, 5, 3), D(2026, 5, 10), 0, &m_folder);
    m_milestone = PutMilestone(m_folder, D(2026, 5, 5));
    const CPIMTime end = D(2026, 5, 8);
    m_period = PutSchedule(D(2026, 5, 4), &end);
    m_day = PutSchedule(D(2026, 5, 7, 10, 0), nullptr);
  }
  void TearDown() override {
    if (m_frame) m_frame->CloseFrame();
    QApplication::processEvents();
    ModuleWindows::TearDown();
  }
  CMainFrame* Open() {
    auto* frame = dynamic_cast<CMainFrame*>(NewPlanerFrame());
    if (!frame) return nullptr;
    m_frame = frame;
    frame->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(frame));
    // What the showing posted has run (the loads it starts are under way),
    // then the loads end however long they take.
    EXPECT_TRUE(korvtest::DrainPosted());
    // The plan pane's pages and milestones, and the documents in view, come on the loop's next turns: tens of
    // thousands of plans under ThreadSanitizer on a loaded machine take far longer than the usual wait.
    EXPECT_TRUE(
        WaitFor([frame] { return !frame->PlanPane()->Loading() && !frame->PicturePane()->DocumentsDue(); }, 120000));
    return frame;
  }
  CPlanMDIFrame* Pane() { return m_frame->PlanPane(); }
  // A command chosen through the menu, until the pane's reads are in: what the engine looked at meanwhile.
  uint64_t ChooseAndWait(UINT command) {
    const uint64_t before = CULDAEngine::MembersLooked();
    QString why;
    EXPECT_TRUE(userway::ChooseMenuCommand(m_frame, command, &why)) << why.toStdString();
    EXPECT_TRUE(WaitFor([&] { return !Pane()->Loading(); }, 60000)) << "the pane's reads never ended";
    return CULDAEngine::MembersLooked() - before;
  }
  // The window closed and opened again: it opens where it was.
  void OpenAgainWhereItWas() {
    const long start = L(Pane()->Axis().RangeStart());
    m_frame->CloseFrame();
    QApplication::processEvents();
    EXPECT_NE(Open(), nullptr);
    EXPECT_EQ(L(Pane()->Axis().RangeStart()), start);
  }
  CPIMDayList* MayPanel() {
    for (CPIMDayList* p : Pane()->DayPage()->Panels())
      if (p->MonthFirst().GetMonth() == 5) return p;
    return nullptr;
  }
  // The middle of a day's column in a month panel.
  static QPoint DayPoint(CPIMDayList* panel, int day, int y) {
    return QPoint((day - panel->MonthFirst().GetDay()) * panel->ColumnWidth() + panel->ColumnWidth() / 2, y);
  }
  int32_t Setting(const char* section, const char* key) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    int32_t value = -99;
    other.EstFileReadLong(m_db, section, key, -99, &value);
    return value;
  }
  static bool HasItem(CPIMPlanner* row, int kind, int32_t id) {
    for (size_t i = 0; i < row->Row().ItemCount(); ++i)
      if (row->Row().Item(i).kind == kind && row->Row().Item(i).id == id) return true;
    return false;
  }

  QPointer<CMainFrame> m_frame;
  int32_t m_folder = 0, m_plan = 0, m_milestone = 0, m_period = 0, m_day = 0;
};

}  // namespace planningtest
