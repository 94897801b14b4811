#pragma once
// The calendar window's view (window kind 4): six month boxes in two columns
// of three under four picture buttons that move the months by three months
// or a year. A day, a dragged range or a caption strip's month is handed to
// the host, which shows it in the other windows; the host moves the months
// with its date events. The menu's commands (another database, import,
// export, the host's calendar settings, sending anniversaries, the search
// window) are answered here too. What the view decides is CalendarRules'
// and DragPick's; what it reads is CCalendarData's.
#include "AdviseRegistration.h"
#include "ChangeList.h"
#include "HostEventSink.h"
#include "PIMTime.h"
#include "WinTypes.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>
#include <string>
#include <vector>

class CCalendarMonthCtrl;
class CCommandFrame;
class COstra;
class CPIMBalloon;
class CPIMButton;
class CULDAObj;

class CCalendarView : public QWidget, public CHostEventSink {
 public:
  explicit CCalendarView(CCommandFrame* frame);
  ~CCalendarView() override;

  // Database object, host control, the buttons and the six months on
  // today's quarter, the title, the change notices. False when the window
  // cannot start.
  bool Init();

  void OnCommand(UINT id);
  bool CommandState(UINT id, bool* enabled, bool* checked);
  void Close();

  // The months: the step actually taken, 0 when refused.
  int ShiftMonths(int n);
  void GoToDate(const CPIMTime& day);
  void ApplyStartDayOfWeek();
  void RedrawMonths();
  void UpdateTitle();
  void PaintTitleBar();

  CPIMTime FirstMonth() const { return m_first; }
  CCalendarMonthCtrl* Month(int k) const { return m_months[k]; }
  CPIMButton* Button(UINT id) const;
  COstra* Ostra() const { return m_ostra; }
  CULDAObj* Database() const { return m_obj.get(); }
  int32_t DatabaseId() const { return m_db; }
  bool Flashing() const { return m_flashing; }
  std::string TitleText() const;  // UTF-8

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

  void OnStartDayChange() override;
  void OnHolidayChange() override;
  void OnDateChange(int32_t year, int32_t month, int32_t day, int32_t mode) override;
  void OnQueryClose() override;
  void OnUIChangeState(int32_t state) override;

 private:
  void CreateNavButtons();
  void Layout();
  void SetMonths();
  void FlashRefusal();
  void RebuildBalloonTips();
  void OnBalloonRequest();
  void OnMonthPress(CCalendarMonthCtrl* box, const QPoint& at);
  void OnDragMove(const QPoint& global);
  void OnRelease();
  void UpdateDragHighlight(const CPIMTime& to);
  int BoxOfDay(const CPIMTime& day) const;
  void DateEntry();
  void OtherDatabase();
  void Import();
  void Export();
  void Send(int mode);
  void Search();
  void ShowError(int message, int location, int32_t status);

  CCommandFrame* m_frame;
  std::unique_ptr<CULDAObj> m_obj;
  COstra* m_ostra = nullptr;
  int32_t m_db = 0;
  std::array<CCalendarMonthCtrl*, 6> m_months{};
  std::vector<std::pair<UINT, CPIMButton*>> m_buttons;
  std::vector<std::pair<QRect, UINT>> m_tips;
  std::unique_ptr<CPIMBalloon> m_balloon;
  CPIMTime m_first;

  // The pick (see DragPick.h).
  bool m_hasAnchor = false;
  CPIMTime m_anchor;
  CPIMTime m_end;
  int m_caption = -1;
  bool m_dragging = false;
  int m_leftThreshold = 0;
  int m_rightThreshold = 0;

  bool m_flashing = false;
  CAdviseRegistration m_notices;
  bool m_closed = false;
};
