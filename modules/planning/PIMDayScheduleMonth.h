#pragma once
// CPIMDayScheduleMonth: the one-day schedules of the plan pane, one month
// panel (CPIMDayList) per month the range touches, side by side on the
// axis. Panels of months that stay are kept with their contents; panels of
// months that leave are handed to the months that come, and the rest kept
// as spares. The records come from the fifteen-month cache, which follows
// the range. A pressed entry shows a balloon with its day and text while it
// is dragged, and a release on another day re-dates the schedule. In window
// mode 2 (the plan pane hidden) nothing is read. A read of the records that
// fails says so (box 785), once for the read, and the panels show what it
// read; the next move of the range reads the cache's window again.
#include "PIMCalendarPage.h"
#include "PIMBalloon.h"
#include "PIMDayList.h"
#include "PIMMoveNotice.h"
#include "PIMTime.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class COstra;
class CPIMDayScheduleMonthData;
class CTipIDList;
class CULDAObj;
class IPlanPaneLink;

class CPIMDayScheduleMonth : public CPIMCalendarPage, public IDayListOwner {
 public:
  CPIMDayScheduleMonth(COstra* host, int32_t db, CULDAObj* obj, IPlanPaneLink* link, QWidget* parent);
  ~CPIMDayScheduleMonth() override;

  // Creates the balloon and the cache; false when either fails.
  bool Create();
  void SetMoveNotice(CPIMMoveNotice notice) { m_notice = std::move(notice); }
  int Reload(int secretMode, const CPIMTime& currentDate, int32_t db);
  // Tests are called just before each read of the records (a reload, a move of the range), to set a fault
  // at it.
  static void SetReadHook(std::function<void()> hook);
  int SetDateRange(int dateScale, int baseWidth, int startOffset, const CPIMTime& start, const CPIMTime& end);
  // Places the panels along the axis (x from the start offset).
  void DrawMonths();
  void OnRedated(int32_t folder, const CSelectTips* ids);
  void OnRecordsChanged(int kind, const CTipIDList* list);
  void SetSecretMode(int mode);
  void SetDrawMode(int mode);
  void SetWindowMode(int mode) { m_windowMode = mode; }
  void SetCurrentDate(const CPIMTime& date) { SetDate(date); }

  const std::vector<CPIMDayList*>& Panels() const { return m_panels; }
  const std::vector<int>& Months() const { return m_months; }
  int32_t PressedId() const { return m_pressedId; }
  CPIMBalloon& Balloon() { return m_balloon; }

  // IDayListOwner
  void PanelPressed(CPIMDayList* panel, const QPoint& pagePoint) override;
  void PanelPressRefused(bool refused) override { m_pressRefused = refused; }
  void PanelReleased(CPIMDayList* panel, const QPoint& pagePoint) override;
  void PanelDayPicked(const CPIMTime& day) override;
  void PanelOpen(int32_t id) override;
  void PanelNew(const CPIMTime& day) override;
  void PanelWheel(QWheelEvent* event) override;
  const QPixmap* WeekdayStrip() const override { return &CPIMCalendarPage::WeekdayStrip(); }
  const QPixmap* DayNumberStrip() const override { return &CPIMCalendarPage::DayNumberStrip(); }
  const QPixmap* BarStrip() const override { return &m_bar; }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Ctrl's release ends the pane's key zoom.
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  int Rebuild();
  void Fill(CPIMDayList* panel, int month);
  void Refill();
  void DestroyPanels();
  CPIMDayList* PanelAt(int x) const;
  CPIMTime Centre() const;
  void ShowPressBalloon(const QPoint& at);
  void EndPress();
  void ReleaseAt(const QPoint& at);
  bool DayCells() const { return (m_scale & 0x10000) != 0; }

  COstra* m_host;
  int32_t m_db;
  CULDAObj* m_obj;
  IPlanPaneLink* m_link;
  CPIMMoveNotice m_notice;
  std::unique_ptr<CPIMDayScheduleMonthData> m_cache;
  std::vector<CPIMDayList*> m_panels;
  std::vector<CPIMDayList*> m_spares;
  std::vector<int> m_months;
  CPIMBalloon m_balloon;
  QPixmap m_bar;
  int m_windowMode = 3;
  int m_secret = 0;
  int m_drawMode = 101;
  int m_scale = 0x10001;
  int m_base = 0;
  int m_offset = 0;
  CPIMTime m_start, m_end;
  bool m_loaded = false;
  // the press
  int32_t m_pressedId = 0;
  CPIMTime m_pressedDate;
  QString m_pressedText;
  bool m_picked = false;
  bool m_clickPending = false;
  QPoint m_balloonOffset;
  bool m_pressRefused = false;  // the last press found its entry unreadable
};
