#pragma once
// One row of the one-day view's entry list: a one-day schedule's time, its
// text and its link icons, 33 pixels high. A row whose whole text does not
// fit can be enlarged over its neighbours by dragging down with the right
// button (Esc gives back the height it had).
#include "PIMTime.h"
#include "TolvenEntryRow.h"
#include "WinTypes.h"

#include <string>

struct CScheduleEntry;
class CPIMDailyWindow;

class CPIMDailySpec : public CTolvenEntryRow {
  Q_OBJECT
 public:
  CPIMDailySpec(CPIMDailyWindow* list, ITolvenRowHost* host);

  // Shows entry index of the day's list.
  void Setup(int index, const CScheduleEntry& entry) override;
  void Clear() override;

  const std::string& Text() const { return m_text; }
  const std::string& TimeText() const { return m_timeText; }
  int LineCount() const { return m_lineCount; }
  int FullHeight() const { return m_fullHeight; }
  bool IsResizing() const { return m_resizing; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int IconShift() const;
  void EndResize();

  CPIMDailyWindow* m_list;
  std::string m_text;  // CP932, lines joined by "\n"
  int m_lineCount = 0;
  std::string m_timeText;
  int m_fullHeight = 0;
  int m_pending = 0;
  COLORREF m_colour = 0;
  bool m_resizing = false;
  int m_dragStartY = 0;
  int m_dragStartHeight = 0;
};
