#pragma once
// CPIMTimeBarWindow: the time bar of one day beside a schedule form or the
// one-day view (layout and picking in TimeBarLayout.h). It shows the day's
// timed one-day entries read from a day list, and the window's own entry
// (the current tip) in that window's colour.
//
// A pick goes to the parent as MsgId[2]: wParam points to a TIMEBARPICK
// (start; end or null), lParam the code:
//   0       a range dragged over the bar: start and end
//   0x3005  a click: the start alone (end null)
// Times are on the bar's date. The pointers live for the message only.
// The day list of the record caches feeds the bar (InitData) where the
// caches are part of the build; SetEntries feeds it in any build.
#include "WinTypes.h"

#include "PIMTime.h"
#include "TimeBarLayout.h"

#include <QWidget>

#include <vector>

class CPIMDayScheduleData;
class CULDAObj;

struct TIMEBARPICK {
  CPIMTime* start = nullptr;
  CPIMTime* end = nullptr;
};

class CPIMTimeBarWindow : public QWidget {
  Q_OBJECT
 public:
  static constexpr LPARAM kPickRange = 0;
  static constexpr LPARAM kPickStart = 0x3005;

  // firstHour and lastHour: the hours shown before any scrolling.
  CPIMTimeBarWindow(long db, CULDAObj* obj, int secretMode, int firstHour, int lastHour);
  ~CPIMTimeBarWindow() override;

  // Places the bar in parent; the window name is "CPITimeBarWindow".
  bool Create(QWidget* parent, const QRect& rect, int id, DWORD style);
  int GetDlgCtrlID() const { return m_id; }

#if KORV_QUENBY_HAS_RECORDS
  // The one-day entries (kind 0x201) that data holds for date.
  void InitData(const CPIMTime& date, CPIMDayScheduleData* data);
  // Secret mode 1 hides secret entries; the bar is read again from data.
  void ChangeMode(int secretMode, CPIMDayScheduleData* data);
#endif
  // The entries to show for date, as a day list gives them.
  void SetEntries(const CPIMTime& date, std::vector<CTimeBarEntry> entries);
  void SetTimeRange(int firstHour, int lastHour);
  // The current tip's times; a missing one is CPIMTime(0). Bit 0 of the
  // result: a start is set; bit 1: an end is set.
  int GetCurrentTip(CPIMTime* start, CPIMTime* end) const;
  // The window's own entry: its record id (0 when new), its start and end
  // (null or CPIMTime(0) for none) and its colour.
  void SetCurrentTip(int32_t tipID, const CPIMTime* start, const CPIMTime* end, COLORREF color);
  // Secret mode 1 hides secret entries.
  void SetSecretMode(int secretMode);
  void SetULDADBID(long db, const CPIMTime& date);
  // The mouse wheel: one hour per notch (120).
  void wheelScroll(int delta);

  CPIMTime GetDate() const { return m_date; }
  const CTimeBarLayout& Layout() const { return m_layout; }
  std::vector<CTimeBarBlock> Blocks() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  CPIMTime TimeOf(int minute) const;
  void Pick(int fromSlot, int toSlot);

  long m_db;
  CULDAObj* m_obj;
  int m_secretMode;
  int m_id = 0;
  CTimeBarLayout m_layout;
  CPIMTime m_date;
  std::vector<CTimeBarEntry> m_entries;
  CTimeBarEntry m_current;
  bool m_hasCurrent = false;
  int m_pressSlot = -1;
  int m_dragSlot = -1;
};
