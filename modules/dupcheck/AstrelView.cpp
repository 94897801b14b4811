#include "AstrelView.h"

#include "CodePage.h"
#include "DupCheckDialog.h"
#include "DupCheckEngine.h"
#include "DupProgressDialog.h"
#include "DupResultDialog.h"
#include "Fukuro.h"
#include "HostIds.h"
#include "KitStatus.h"
#include "NestedLoopScope.h"
#include "Ostra.h"
#include "QuenbyApp.h"
#include "SelectTips.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"
#include "WindowClosing.h"
#include "WindowMessages.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace {

constexpr int32_t kNotifyMask = 0xAD40;
constexpr int32_t kFolders[3] = {FUKURO_SCHEDULE, FUKURO_ACTION, FUKURO_ADDRESSBOOK};
constexpr DupKind kKinds[3] = {DupKind::Schedule, DupKind::Action, DupKind::Address};

int IndexOfFolder(int32_t folder) {
  for (int i = 0; i < 3; ++i)
    if (kFolders[i] == folder) return i;
  return -1;
}

void CentreOnScreen(QWidget* w) {
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect r = w->frameGeometry();
    r.moveCenter(screen->availableGeometry().center());
    w->move(r.topLeft());
  }
}

}  // namespace

CAstrelFrame::CAstrelFrame() {
  setWindowTitle(QStringLiteral("重複チェック"));
  m_view = new CAstrelView(this);
}

CAstrelView::CAstrelView(QWidget* frame) : QWidget(frame), m_obj(std::make_unique<CULDAObj>()) {}

CAstrelView::~CAstrelView() {
  for (auto*& d : m_results) {
    delete d;
    d = nullptr;
  }
}

bool CAstrelView::Init() {
  if (!m_obj->Init(this)) return false;
  m_ostra = new COstra;
  m_ostra->CreateForWindow(this, 1001, WindowKind_DupCheck, parentWidget(), kNotifyMask, &m_db);
  if (m_db == 0) m_obj->GetDefaultDBID(&m_db);
  QTimer::singleShot(0, this, [this] { Run(); });
  return true;
}

void CAstrelView::Run() {
  // One run at a time: the host's restart (開く while the module is open)
  // that comes while the conditions are asked or the search goes on, in
  // the turns the search gives, brings the run forward instead of starting
  // a second one inside it.
  if (m_closed || m_running) return;
  m_idle = false;
  m_running = true;
  struct Ended {
    CAstrelView& view;
    ~Ended() {
      view.m_running = false;
      ++view.m_runsEnded;
    }
  } ended{*this};
  CDupConditions c;
  int answer = QDialog::Rejected;
  {
    CModalBracket bracket(*m_ostra);
    CDupCheckDialog dialog(*m_obj, m_db, nullptr);
    m_runWindow = &dialog;
    answer = dialog.exec();
    c = dialog.Conditions();
  }
  if (answer != QDialog::Accepted) {
    m_idle = true;
    if (std::none_of(m_results.begin(), m_results.end(), [](auto* d) { return d != nullptr; })) CloseModule();
    return;
  }

  std::array<CSelectTips, 3> starts, members;
  const bool selected[3] = {c.schedule, c.action, c.address};
  std::array<bool, 3> searched = {false, false, false};
  int failed = 0;
  bool stopped = false;
  {
    // The run pumps events: nothing of the window goes until it has returned.
    CNestedLoopScope loop(this);
    CDupProgressDialog progress(nullptr);
    m_progress = &progress;
    m_runWindow = &progress;
    progress.show();
    CentreOnScreen(&progress);
    QApplication::processEvents();
    const DupKeepGoing keepGoing = [&progress] {
      QApplication::processEvents();
      return !progress.Stopped();
    };
    for (int k = 0; k < 3 && !stopped; ++k) {
      if (!selected[k]) continue;
      const CPIMTime from = k == 0 ? c.startDay : CPIMTime(), to = k == 0 ? c.endDay : CPIMTime();
      searched[k] = true;
      const int r = FindDuplicates(*m_obj, m_db, kFolders[k], from, to, starts[k], members[k], keepGoing);
      if (r == 2) stopped = true;
      else failed += r;
    }
  }
  // The suite's close came during the run and stopped it as 中止 does: the
  // module has gone as the run's loop returned, and says nothing more.
  if (m_closed) return;
  if (failed > 0) {
    CloseModule();
    return;
  }
  // Stopped by the user: what was found by then is said and shown, with
  // the stop; a kind not reached keeps what it showed before.
  ShowResults(c, searched, stopped, starts, members);
}

void CAstrelView::ShowResults(const CDupConditions& c, const std::array<bool, 3>& selected, bool stopped,
                              const std::array<CSelectTips, 3>& starts, const std::array<CSelectTips, 3>& members) {
  bool empty[3];
  int groups[3];
  for (int k = 0; k < 3; ++k) {
    empty[k] = selected[k] && members[k].IsEmpty();
    groups[k] = selected[k] ? starts[k].GetSize() : 0;
  }
  const std::string notice = stopped ? DupStoppedNotice(groups) : NoDuplicatesNotice(empty[0], empty[1], empty[2]);
  if (!notice.empty()) {
    CModalBracket bracket(*m_ostra);
    VAVARaraze(nullptr).TmpInfoMessageBox(notice);
  }
  bool isNew[3] = {false, false, false};
  for (int k = 0; k < 3; ++k) {
    if (!selected[k]) continue;
    if (members[k].IsEmpty()) {
      delete m_results[k];
      m_results[k] = nullptr;
      continue;
    }
    if (m_results[k]) {
      m_results[k]->SetNewLists(starts[k], members[k]);
      continue;
    }
    DupPeriod period;
    if (k == 0) period = DupPeriod{DupDayOf(c.startDay), DupDayOf(c.endDay)};
    m_results[k] = new CDupResultDialog(this, *m_obj, *m_ostra, m_db, kFolders[k], kKinds[k], period, starts[k],
                                        members[k]);
    CentreOnScreen(m_results[k]);
    isNew[k] = true;
  }
  // New dialogs cascade from the new one before them.
  const int step = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight) +
                   QApplication::style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
  CDupResultDialog* previous = nullptr;
  for (int k = 0; k < 3; ++k) {
    if (!isNew[k]) continue;
    if (previous) m_results[k]->move(previous->pos() + QPoint(step, step));
    m_results[k]->show();
    previous = m_results[k];
  }
  if (std::none_of(m_results.begin(), m_results.end(), [](auto* d) { return d != nullptr; })) {
    CloseModule();
    return;
  }
  m_idle = true;
}

void CAstrelView::PostResultClosed(int32_t folder) {
  QTimer::singleShot(0, this, [this, folder] { ResultClosed(folder); });
}

void CAstrelView::ResultClosed(int32_t folder) {
  const int k = IndexOfFolder(folder);
  if (k < 0 || !m_results[k]) return;
  m_results[k]->deleteLater();
  m_results[k] = nullptr;
  if (std::none_of(m_results.begin(), m_results.end(), [](auto* d) { return d != nullptr; })) CloseModule();
}

void CAstrelView::CloseModule() {
  // The result dialogs are the module's windows; they go with it.
  CloseModuleWindow(m_closed, {.frame = parentWidget(),
                               .host = m_ostra,
                               .tellHost = [this] { if (m_ostra) m_ostra->WindowClosed(0); },
                               .release =
                                   [this] {
                                     for (auto*& d : m_results) {
                                       if (d) d->deleteLater();
                                       d = nullptr;
                                     }
                                   }});
}

bool CAstrelView::event(QEvent* e) {
  if (e->type() != CWinMessageEvent::eventType()) return QWidget::event(e);
  auto* m = static_cast<CWinMessageEvent*>(e);
  const int message = static_cast<int>(m->message());
  if (message == WM_ON_ADVISEDATA) {
    const auto kind = static_cast<int32_t>(m->wParam());
    for (auto* d : m_results)
      if (d) d->OnAdviseData(kind, reinterpret_cast<const CTipIDList*>(m->lParam()));
    m_obj->FreeAdviseData(kind);
    return true;
  }
  if (message == WM_ON_ADVISEDBNAME || message == WM_ON_ADVISEDBCOLOR) {
    for (auto* d : m_results)
      if (d) message == WM_ON_ADVISEDBNAME ? d->OnDbNameChanged() : d->OnDbColorChanged();
    return true;
  }
  return QWidget::event(e);
}

void CAstrelView::OnQueryClose() {
  // During the search the suite's close stops it as 中止 does; the module's
  // close waits for the run's loop (and the host for the module), so the
  // run returns first, and neither a notice nor a result list comes.
  if (m_progress)
    m_progress->Stop();
  else if (!m_idle)
    return;
  CloseModule();
}

void CAstrelView::OnSecretModeChange() {
  for (auto* d : m_results)
    if (d) d->OnSecretModeChange();
}

void CAstrelView::OnRestart() {
  if (!m_running) {
    Run();
    return;
  }
  // The run's own window (the conditions, or the search's progress) comes
  // to the front, where the user looks for the module.
  if (m_runWindow && m_runWindow->isVisible()) {
    m_runWindow->raise();
    m_runWindow->activateWindow();
  }
}

void CAstrelView::OnUIChangeState(int32_t state) {
  if (state != 0 && state != 1) return;
  for (auto* d : m_results)
    if (d) d->setEnabled(state == 1);
}

void CAstrelView::OnRefresh() {
  for (auto* d : m_results)
    if (d) d->RefreshFromDatabase();
}
