#pragma once
// CPIMCalendarPage: the base of the month pages a pane shows as a whole
// page. It keeps the current date, its style and the strips its panels
// share. Middle and right buttons go on to the parent; a move only in
// style 0x10000 with both the left and right buttons held.
#include "PIMDatePage.h"

#include <QPixmap>
#include <QString>

class CPIMCalendarPage : public CPIMDatePage {
 public:
  explicit CPIMCalendarPage(QWidget* parent = nullptr);

  void SetDate(const CPIMTime& date) { m_date = date; }
  const CPIMTime& Date() const { return m_date; }
  void SetPageStyle(int style) { m_style = style; }
  void SetHeaderHeight(int height) { m_header = height; }
  void SetGridWidth(int width) { m_gridWidth = width; }
  // The strips for the page's present size.
  void RecalcLayout();
  const QPixmap& WeekdayStrip() const { return m_weekday; }
  const QPixmap& DayNumberStrip() const { return m_dayNumber; }
  QPixmap& BarStrip() { return m_bar; }

  // A record picked up for dragging by the derived page, and its text.
  void SetPicked(bool picked, const QString& text) {
    m_picked = picked;
    m_pickedText = text;
  }
  bool Picked() const { return m_picked; }
  const QString& PickedText() const { return m_pickedText; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  CPIMTime m_date;
  int m_style = 0;
  int m_header = 0;
  int m_gridWidth = 0;
  QPixmap m_weekday;
  QPixmap m_dayNumber;
  QPixmap m_bar;
  bool m_picked = false;
  QString m_pickedText;
};
