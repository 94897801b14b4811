#pragma once
// CPIMPictureList: one month of the picture pane's page. In the day and
// week scales it shows one column per day, the day's documents in rows
// (thumbnails with their names, or icons beside a list of names), and a
// mark where a day holds more than fit; in the month scales a small
// calendar with one count per day. A click picks the document under the
// cursor for dragging, a release on the day pressed makes that day current,
// a double click opens the document, or, on the mark, the day's dialog.
// Presses, releases and moves go on to the page, which runs the drag.
#include "PIMListPage.h"
#include "PictureRules.h"

#include <QImage>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CPIMDocMonth;

class CPIMPictureList : public CPIMListPage {
 public:
  CPIMPictureList(int iconMode, CPIMDocMonth* page);

  void SetGesture(bool on);
  bool Gesture() const { return m_gesture; }
  void SetDisplayMode(int mode) { m_mode = mode; }
  int DisplayMode() const { return m_mode; }
  // The month and its first shown day, in the pane's date scale.
  void SetPictureMonth(int dateScale, int width, const CPIMTime& firstShown);
  const CPIMTime& FirstShown() const { return m_firstShown; }
  int ColumnWidth() const { return m_width; }
  bool DayScales() const { return (m_scale & 0x10000) != 0; }

  void ClearDays();
  // Forgets the borrowed thumbnails (they show as outlines) before the
  // cache lets them go; the next refill hands new ones.
  void DropCells();
  // One document day: titles (CP932, each ending in a line break), ids,
  // icons and thumbnails (borrowed from the cache; null where none).
  void AddDay(int day, const std::vector<std::string>& titles, const std::vector<uint32_t>& ids,
              const std::vector<QImage>& icons, const std::vector<const QImage*>& cells);

  // The pick of the last press.
  int32_t SelectedId() const { return m_selectedId; }
  const std::string& SelectedText() const { return m_selectedText; }
  const CPIMTime& SelectedDate() const { return m_selectedDate; }
  int SelectedColumnLeft() const { return m_clickX; }

  // A day's rows as the panel lays them out at its present size.
  CPictureRowFit FitOf(const CPIMDayItems& items) const;
  int ColumnLeft(int day) const;
  int RowHeight() const;
  // The days with a mark after the last layout (for the tests, and the painter).
  const CPIMDayItems* DayItems(int day) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void PaintDays(QPainter& painter);
  void PaintDay(QPainter& painter, const CPIMDayItems& items);
  // The day under a point (day scales: its column; month scales: the grid); invalid date for none.
  bool DayUnder(const QPoint& at, CPIMTime* day);
  void OpenDay(const CPIMTime& day);

  CPIMDocMonth* m_page;
  bool m_gesture = false;
  int m_mode = 3;
  int m_scale = 0x10001;
  int m_width = 0;
  CPIMTime m_firstShown;
  std::map<int, std::vector<QImage>> m_icons;
  std::map<int, std::vector<const QImage*>> m_cells;
  int32_t m_selectedId = 0;
  // The last press found its document unreadable (and said so): the double
  // click that completes its gesture does nothing.
  bool m_pressRefused = false;
  std::string m_selectedText;
  CPIMTime m_selectedDate;
  int m_clickX = 0;
  bool m_hasHover = false;
  CPIMTime m_hover;
};
