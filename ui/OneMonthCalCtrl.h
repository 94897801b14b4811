#pragma once
// COneMonthCalCtrl: the base of a one-month calendar box. It keeps the
// shown month, the bound database (whose holidays, weekly holidays and
// anniversaries colour the days), the first weekday and the day layout
// (MonthGrid.h); it draws the weekday names into the header rectangle and
// the day numbers into the day rectangle, hit-tests days, and inverts runs
// of days for a dragged selection. A derived box sets the rectangles and
// fonts and paints the rest.
//
// A left press tells the parent: MsgId[0], wParam the control, lParam a
// QPoint* (the press point in the control's client coordinates).
//
// The highlight state holds one bit per day (bit d-1 for day d) that is
// shown inverted; InvertDayToDay flips the bits of a run, so inverting a
// run twice restores it, and setting the state to 0 clears every day.
#include "WinTypes.h"

#include "MonthGrid.h"
#include "PIMTime.h"

#include <QWidget>

#include <cstdint>

class CFont;
class CPIMDColor;
class CPIMDC;
class CULDAObj;

class COneMonthCalCtrl : public QWidget {
  Q_OBJECT
 public:
  explicit COneMonthCalCtrl(QWidget* parent = nullptr);
  ~COneMonthCalCtrl() override;

  void SetCurrentMonth(const CPIMTime& month);
  CPIMTime GetCurrentMonth() const { return m_tmShow; }
  void InitCalendar(long db, CULDAObj* obj);
  // 0 Sunday .. 6 Saturday.
  void SetStartDayOfWeek(int startDay);

  // Fits font to size: a two-digit number fills it as far as it can.
  static void CreateFitFont(CPIMDC* dc, const QSize& size, CFont* font);
  // The weekday names in the header rectangle, the weekly holidays in the
  // holiday colour.
  void DrawDayOfWeek(CPIMDC* dc);
  // The days of month in the day rectangle, holidays and weekly holidays in
  // the holiday colour, anniversaries in theirs; highlighted days inverted.
  void DrawAllDays(CPIMDC* dc, const CPIMTime& month);
  // 1 when point lies on a day of the shown month: its cell and date.
  int GetPosOfRect(const QPoint& point, int* cell, CPIMTime* day) const;
  // Inverts the days from..to (either order, clipped to the shown month).
  void InvertDayToDay(const CPIMTime& from, const CPIMTime& to);

  CMonthGrid Grid() const { return CurrentGrid(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

  CPIMTime m_today;      // year and month mark the month of today
  QRect m_rcCaption;     // caption strip (the derived box's)
  QRect m_rcHeader;      // weekday names
  QRect m_rcDay;         // the week rows
  COLORREF m_crMonth = 0;
  CFont* m_pCaptionFont = nullptr;  // the derived box's own
  CFont* m_pDayFont = nullptr;      // the base's, refitted by the derived box
  int m_nWeekRows = 6;
  CPIMTime m_tmShow;     // day 1 of the shown month
  uint32_t m_dwHighlight = 0;

 private:
  COLORREF DayColor(CPIMDColor& colours, int day, int weekday) const;
  CMonthGrid CurrentGrid() const;

  long m_db = 0;
  CULDAObj* m_obj = nullptr;
  int m_startDay = 0;
  CFont* m_ownDayFont = nullptr;
};
