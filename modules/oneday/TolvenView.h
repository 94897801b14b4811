#pragma once
// The one-day window's view (window kind 1): one day of one database. The
// left column holds the period strip, the time bar and the day's entry
// list; the right column the remarks pane and the action pane, both or one
// of them; four picture buttons stand above the right column. The view owns
// the host control and the database object, keeps the shown day, relays the
// day, change notices, secret mode and refresh to its panes, and turns the
// panes' requests (new record, open records, records changed) into host
// calls. What it decides is TolvenRules'; the sends are TolvenSendData's.
#include "AdviseRegistration.h"
#include "ChangeList.h"
#include "DatabaseWindowView.h"
#include "PIMTime.h"
#include "TolvenPaneOwner.h"
#include "TolvenRules.h"
#include "WinTypes.h"

#include <memory>
#include <string>
#include <vector>

class CPIMActWindow;
class CPIMBalloon;
class CPIMBikouWindow;
class CPIMButton;
class CPIMDailyWindow;
class CPIMPeriodWindow;
class CPIMTimeBarWindow;
class CSelectTips;

class CTolvenView : public CDatabaseWindowView, public ITolvenPaneOwner {
 public:
  explicit CTolvenView(CCommandFrame* frame);
  ~CTolvenView() override;

  // Database object, host control, notices, settings and the shown day,
  // then the buttons, panes and time bar. False when the window cannot
  // start.
  bool Init() override;

  void OnCommand(UINT id) override;
  bool CommandState(UINT id, bool* enabled, bool* checked) override;

  // Day moves (TolvenMove_*): a new day is shown and becomes the
  // application's current date; the day already shown only tells the host.
  void MoveDay(int move);
  void SetViewMode(int mode);
  void SetDisplayMode(int mode);
  // Reloads every pane and rebinds the time bar. The person's refresh
  // (tellHost) also has the host refresh the other windows on the database;
  // one that the host asked for does not, or two windows would ask each
  // other without end.
  void Refresh(bool tellHost = true);
  // Stores the settings, ends the notices, tells the host, closes the frame.
  void CloseWindow();
  using CDatabaseWindowView::PaintTitleBar;

  // The panes' requests.
  // A new record in the window of folder's kind (0x3005, 0x3004, 0 a time
  // range, 0x300C an action item); start and end may be null.
  void AskNewRecord(int32_t folder, const CPIMTime* start, const CPIMTime* end);
  // Opens each record in the window of its kind, one after the other.
  void OpenRecords(const std::vector<uint16_t>& kinds, const CSelectTips& ids);
  // A pane changed these records of folder: the panes that show them follow.
  void RecordsChanged(int32_t folder, const CSelectTips& ids);

  // ITolvenPaneOwner
  void PaneNewRecord(int32_t folder, const CPIMTime& start, const CPIMTime* end) override;
  void PaneOpenRecords(const std::vector<uint16_t>& kinds, const CSelectTips& ids) override;
  void PaneRecordsChanged(int32_t folder, const CSelectTips& ids) override;

  CULDAObj* Database() const { return m_obj.get(); }
  int32_t DatabaseId() const { return m_db; }
  int SecretMode() const { return m_secretMode; }
  CPIMTime ShownDate() const { return m_shown; }
  int ViewMode() const { return m_viewMode; }
  int DisplayMode() const { return m_displayMode; }
  const STolvenLayout& Layout() const { return m_layout; }
  CPIMTimeBarWindow* TimeBar() const { return m_timeBar; }
  CPIMPeriodWindow* PeriodStrip() const { return m_period; }
  CPIMDailyWindow* EntryList() const { return m_entries; }
  CPIMBikouWindow* RemarksPane() const { return m_remarks; }
  CPIMActWindow* ActionPane() const { return m_actions; }
  CPIMButton* Button(int id) const;
  CPIMBalloon* Balloon() const { return m_balloon.get(); }

 protected:
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void OnTimeModeChange() override;
  void OnDateChange(int32_t year, int32_t month, int32_t day, int32_t mode) override;
  void OnAdviseData(int32_t kind, const CTipIDList& list) override;
  void CloseView() override { CloseWindow(); }
  void OnSecretModeChange() override;
  void OnRefresh() override;

 private:
  // False when a child could not be made: the layout then never goes live.
  bool CreateChildren();
  bool RemarksSelected() const;
  void ApplyLayout();
  // The window's title names the shown day too; the database's name is
  // read again only when its notice comes.
  void SetTitle() override;
  void ShowTitle();
  void ShowDate(const CPIMTime& day, bool tellHost);
  void RebindTimeBar();
  void ShowBalloonFor(int buttonId);
  void RebuildButtonRegions();
  void ShowDbError(int message, int location, int32_t status);
  // The command itself (OnCommand brackets the ones that read records).
  void RunCommand(UINT id);
  void Print(int which);
  void PrintScreen();
  void Send(int sendCode);
  void Import();
  void Export();
  void OpenOtherDatabase();
  void Search();
  int32_t ScheduleAndActionCount();

  std::string m_dbName;  // CP932
  CPIMTime m_shown;
  int m_viewMode = 1;
  int m_displayMode = 0;
  bool m_layoutReady = false;
  bool m_closed = false;
  // While a print, a send, an import or an export walks the folders of the
  // window's database object (its box lets the events through), the panes
  // read nothing through it: a change notice, a new day from the host or a
  // refresh that comes meanwhile is kept, and the panes read the shown day
  // again once the command is over. A pane's read would set its search on a
  // folder the walk holds open, and move the walk's place in it (the
  // engine's opens of one object share their read position).
  bool m_panesHeld = false;
  bool m_panesDue = false;
  // True (and the panes' read kept for the hold's end) while they are held.
  bool PanesHeld();
  void ReleasePanes();
  STolvenLayout m_layout;

  CAdviseRegistration m_advise;

  CPIMButton* m_buttons[4] = {};  // switch, today, previous, next
  std::unique_ptr<CPIMBalloon> m_balloon;
  std::vector<std::pair<QRect, int>> m_buttonRegions;
  CPIMPeriodWindow* m_period = nullptr;
  CPIMTimeBarWindow* m_timeBar = nullptr;
  CPIMDailyWindow* m_entries = nullptr;
  CPIMBikouWindow* m_remarks = nullptr;
  CPIMActWindow* m_actions = nullptr;
};
