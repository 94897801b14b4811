#pragma once
// CPIMDayList: one month's panel of the day-schedule page. In the day and
// week scales it shows each day's one-day schedules as lines under the
// day's place on the axis; in the month scales a small month grid with
// item bars. A press picks up an entry (an unreadable one says so and picks
// nothing), a release on the pressed day picks the day, a double click
// opens the entry or asks for a new one-day schedule on the day.
#include "PIMListPage.h"

#include <QString>

#include <cstdint>

class COstra;
class CPIMDayList;

// What a panel tells its page.
class IDayListOwner {
 public:
  virtual ~IDayListOwner() = default;
  virtual void PanelPressed(CPIMDayList* panel, const QPoint& pagePoint) = 0;
  // Every left press on a panel says whether it found its entry unreadable
  // (and said so in a box). The panels are made anew when an entry leaves,
  // so the owner keeps it: the double click that completes a refused
  // press's gesture opens nothing and asks for nothing, on whichever panel
  // its second click lands.
  virtual void PanelPressRefused(bool refused) = 0;
  virtual void PanelReleased(CPIMDayList* panel, const QPoint& pagePoint) = 0;
  virtual void PanelDayPicked(const CPIMTime& day) = 0;
  virtual void PanelOpen(int32_t id) = 0;
  virtual void PanelNew(const CPIMTime& day) = 0;
  virtual void PanelWheel(QWheelEvent* event) = 0;
  // The page's strips for the grid style.
  virtual const QPixmap* WeekdayStrip() const = 0;
  virtual const QPixmap* DayNumberStrip() const = 0;
  virtual const QPixmap* BarStrip() const = 0;
};

class CPIMDayList : public CPIMListPage {
 public:
  CPIMDayList(COstra* host, int secretMode, IDayListOwner* owner, QWidget* parent);

  void SetMonth(int style, int width, const CPIMTime& date);
  void SetToday(const CPIMTime& today);
  void SetSecretMode(int mode) {
    m_secret = mode;
    CPIMListPage::SetSecretMode(mode);
  }
  void SetPlanDrawMode(int mode) {
    m_drawMode = mode;
    CPIMListPage::SetPlanDrawMode(mode);
  }
  void SetDatabase(int32_t db, CULDAObj* obj) {
    m_db = db;
    m_obj = obj;
    CPIMListPage::SetDatabase(db, obj);
  }

  // The entry under a point (list style): index into the day's entries and
  // the day's items, or -1.
  int EntryAt(const QPoint& point, const CPIMDayItems** day, CPIMTime* date) const;
  // The date of the column under x (list style).
  CPIMTime ColumnDate(int x) const;
  // The whole text the panel shows for a day (list style), for tests and printing.
  QString DayText(const CPIMDayItems& day) const;
  int LineHeight() const { return m_lineHeight; }

  // The selection of the last press.
  int32_t SelectedId() const { return m_selectedId; }
  const QString& SelectedText() const { return m_selectedText; }
  const CPIMTime& SelectedDate() const { return m_selectedDate; }
  const QPoint& ClickPosition() const { return m_click; }
  const CPIMTime& MonthFirst() const { return m_first; }
  int ColumnWidth() const { return m_width; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  const CPIMDayItems* DayOf(int day) const;
  void PaintList(QPainter& p);
  bool ListStyle() const { return (Style() & kListStyle) != 0; }
  CPIMTime GridDate(const QPoint& point);

  COstra* m_host;
  IDayListOwner* m_owner;
  int m_secret = 0;
  int m_drawMode = 101;
  int32_t m_db = 0;
  CULDAObj* m_obj = nullptr;
  int m_lineHeight = 0;
  int m_width = 0;
  CPIMTime m_first;  // the first day shown (the month's 1st, or the range start)
  CPIMTime m_today;
  CPIMTime m_hover;
  int32_t m_selectedId = 0;
  QString m_selectedText;
  CPIMTime m_selectedDate;
  QPoint m_click;
};
