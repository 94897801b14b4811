#pragma once
// The search window (window kind 23): one or two keywords, the kinds, a
// check state, a period of entry dates and, optionally, one file box to
// search in. The form is read and checked afresh at each start
// (CheckSearchForm); the run is CSearchRun's, between whose records this
// view lets events through at most every kPumpIntervalMs of work, shows
// the progress dialog and takes its cancel.
//
// While a run goes the start button and the frame are disabled and a close
// (button, command, window manager) is ignored. When the suite itself quits
// meanwhile (the host's close), the run stops at its next record as 中止
// does, stores what it found, and the window closes as the run returns.
#include "AdviseRegistration.h"
#include "ChangeList.h"
#include "DatabaseWindowView.h"
#include "SearchLists.h"
#include "SearchProgressDlg.h"
#include "SearchRun.h"
#include "SearchSettings.h"
#include "WinTypes.h"

#include <QPointer>

#include <memory>
#include <vector>

class CCommandFrame;
class CPIMBalloon;
class CPIMPopCal;
class CPimEdit;
class QAbstractButton;
class QComboBox;
class QElapsedTimer;
class QGroupBox;

// The balloon text of a control (UTF-8), empty for a control without one.
const char* SearchBalloonText(int controlId);

// What every window over a database does alike is CDatabaseWindowView's.
class CSearchView : public CDatabaseWindowView, private CSearchRunOwner {
 public:
  // The user gets a turn at least every 20 ms: the interval leaves room for
  // the one bounded read (or one part of the results written) that may be
  // under way when it runs out.
  static constexpr int kPumpIntervalMs = 12;

  explicit CSearchView(CCommandFrame* frame);
  ~CSearchView() override;

  bool Init() override;
  void OnCommand(UINT id) override;
  bool CommandState(UINT id, bool* enabled, bool* checked) override;
  // A run in progress keeps the window, unless the suite itself is
  // quitting: then it may go (hidden only; the run finishes and closes it).
  bool FrameMayClose() const override { return m_running && m_quitting; }

  // The start button: checks the form (a refusal says why and gives the
  // focus back), then runs.
  void Start();
  bool IsRunning() const { return m_running; }
  // How much work goes between two passes of the event loop (tests give 0:
  // one pass before every record).
  void SetPumpInterval(int ms) { m_pumpInterval = ms; }
  bool SuiteQuitting() const { return m_quitting; }
  // Closes the window unless a run goes.
  void CloseSearchWindow();

  // The form's control of an id (SearchCommands.h), null for none.
  QWidget* Control(int id) const;
  CPimEdit* KeywordEdit(int which) const { return which == 1 ? m_keyword1 : m_keyword2; }
  CPIMPopCal* Calendar(bool to) const { return to ? m_to.get() : m_from.get(); }
  CSearchProgressDlg* Progress() const { return m_progress; }
  CPIMBalloon* Balloon() const { return m_balloon.get(); }
  // The entries of the two lists, as the combo boxes show them.
  const std::vector<CSearchListEntry>& Cabinets() const { return m_cabinets; }
  const std::vector<CSearchListEntry>& Boxes() const { return m_boxes; }

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void OnUIChangeState(int32_t state) override;
  void CloseView() override { CloseSearchWindow(); }
  // The host's close: a run in progress stops as on 中止, and the window
  // closes once it has returned.
  void OnQueryClose() override;
  // The cabinets or boxes changed: the lists again.
  void OnAdviseData(int32_t /*kind*/, const CTipIDList& /*list*/) override { ListsChanged(); }

 private:
  // What the run reports.
  void ShowStatusError(int32_t status, int number, long context) override;
  void ShowInfo(int number) override;
  void ShowInfoWith(int number, const std::string& line) override;
  void ShowWarning(int number) override;
  void ShowText(const std::string& text) override;
  int32_t OpenResultList() override;
  int32_t NotifyBox(int32_t code) override;

  void BuildForm();
  CSearchForm ReadForm() const;
  // Fill the combo boxes, choosing the entry of that id (or the first).
  void FillCabinets(int32_t chosen);
  void FillBoxes(int32_t chosen);
  void Register();
  void Unregister();
  void ListsChanged();
  void UpdateEnabling();
  void KeepOneKind(QAbstractButton* button, bool checked);
  void ShowBalloonFor(int id);
  // The window's one closing path (WindowClosing.h).
  void Close();
  void Run(const CSearchSettings& settings);
  bool KeepGoing(QElapsedTimer& clock);
  void Pump();
  void OpenOtherDatabase();
  bool FocusInKeyword() const;
  void BadDate();

  std::unique_ptr<CPIMBalloon> m_balloon;
  QGroupBox* m_group = nullptr;
  CPimEdit* m_keyword1 = nullptr;
  CPimEdit* m_keyword2 = nullptr;
  QAbstractButton* m_useKeyword1 = nullptr;
  QAbstractButton* m_useKeyword2 = nullptr;
  QComboBox* m_join = nullptr;
  std::vector<QAbstractButton*> m_kinds;
  QAbstractButton* m_checkButtons[3] = {};
  QAbstractButton* m_usePeriod = nullptr;
  std::unique_ptr<CPIMPopCal> m_from, m_to;
  QAbstractButton* m_useBox = nullptr;
  QComboBox* m_cabinetCombo = nullptr;
  QComboBox* m_boxCombo = nullptr;
  QAbstractButton* m_start = nullptr;
  std::vector<CSearchListEntry> m_cabinets, m_boxes;
  int m_cabinetIndex = 0;
  int m_boxIndex = 0;
  CAdviseRegistration m_registration;
  // The run: the cancel flag the progress dialog clears (1 while the run
  // may go on), the dialog itself (none: no run).
  int m_cancel = 1;
  QPointer<CSearchProgressDlg> m_progress;
  int m_pumpInterval = kPumpIntervalMs;
  bool m_running = false;
  bool m_quitting = false;
  bool m_closed = false;
};
