#pragma once
// The duplicate-check module's window. Its frame never shows: the view
// carries the host control and the database object and runs the check: the
// condition dialog, the search with a progress dialog (which can stop it),
// then up to three modeless result dialogs, one per kind. The module closes
// when no result dialog is left.
//
// States: idle (waiting for the user in the result dialogs) -> running
// (condition dialog, search and the showing of its results) -> idle, or
// closed. The host's close is honoured when idle, and during the search,
// which it stops as the progress dialog's 中止 does (nothing is shown then,
// and the module goes once the search has returned). One run at a time: the
// host's restart while a run goes on brings that run's window forward.
#include "DupConditions.h"
#include "HostEventSink.h"
#include "SelectTips.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class CDupProgressDialog;
class CDupResultDialog;
class COstra;
class CULDAObj;

class CAstrelView : public QWidget, public CHostEventSink {
 public:
  explicit CAstrelView(QWidget* frame);
  ~CAstrelView() override;

  // Database object, host control (kind 33, mask 0xAD40), then the run is
  // queued; false when the database object cannot start.
  bool Init();

  // One run (the queued start, or the host's restart).
  void Run();
  // A result dialog closed: it goes, and the module with the last one.
  void PostResultClosed(int32_t folder);
  void CloseModule();

  CDupResultDialog* Result(int index) const { return m_results[static_cast<size_t>(index)]; }
  bool IsIdle() const { return m_idle; }
  // How many runs have ended (tests wait for it).
  int RunsEnded() const { return m_runsEnded; }
  COstra* Ostra() const { return m_ostra; }
  int32_t Database() const { return m_db; }

 protected:
  bool event(QEvent* e) override;
  void OnQueryClose() override;
  void OnSecretModeChange() override;
  void OnRestart() override;
  void OnUIChangeState(int32_t state) override;
  void OnRefresh() override;

 private:
  void ResultClosed(int32_t folder);
  // The result lists of the kinds searched (of a stopped search, those it
  // reached), with the notice of what was not found, or of the stop.
  void ShowResults(const CDupConditions& c, const std::array<bool, 3>& searched, bool stopped,
                   const std::array<CSelectTips, 3>& starts, const std::array<CSelectTips, 3>& members);

  std::unique_ptr<CULDAObj> m_obj;
  COstra* m_ostra = nullptr;
  int32_t m_db = 0;
  bool m_idle = true;
  bool m_running = false;
  bool m_closed = false;
  int m_runsEnded = 0;
  std::array<CDupResultDialog*, 3> m_results{};
  QPointer<CDupProgressDialog> m_progress;  // while the search runs
  QPointer<QWidget> m_runWindow;            // the running run's dialog
};

// The module's frame: made hidden and kept hidden.
class CAstrelFrame : public QWidget {
 public:
  CAstrelFrame();
  void setVisible(bool) override { QWidget::setVisible(false); }
  CAstrelView* View() const { return m_view; }

 private:
  CAstrelView* m_view;
};
