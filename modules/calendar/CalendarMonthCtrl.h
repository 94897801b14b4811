#pragma once
// CCalendarMonthCtrl: the calendar's month box. Over the one-month calendar
// of the UI library it lays out a caption strip (the left eighth, in the
// month's colour, with the month number) and a weekday header (the top
// seventh) over the six week rows, fits the two fonts to one cell of that
// 8 x 7 grid, and paints the backgrounds: the month that held today when the
// box was made is lighter than the others.
//
// The caption strip can be shown inverted while it is pressed, and the whole
// box while a refused move is flashed; both are states the painting honours,
// so they survive a repaint in between.
#include "OneMonthCalCtrl.h"

class CCalendarMonthCtrl : public COneMonthCalCtrl {
  Q_OBJECT
 public:
  explicit CCalendarMonthCtrl(QWidget* parent = nullptr);
  ~CCalendarMonthCtrl() override;

  // TRUE when point (client coordinates) lies in the caption strip.
  BOOL HitCaption(const QPoint& point) const;
  // Inverts the caption strip; a second call restores it.
  void InvertCaption();
  bool CaptionInverted() const { return m_captionInverted; }
  // Clears every highlighted day at the end of a drag.
  void ClearHighlight();
  uint32_t Highlight() const { return m_dwHighlight; }
  // The refusal flash: the whole box inverted or not.
  void SetFlashed(bool on);
  bool Flashed() const { return m_flashed; }
  // Whether the box shows the month of today (the lighter greys).
  bool ShowsTodaysMonth() const;
  QRect CaptionRect() const { return m_rcCaption; }
  QRect DayRect() const { return m_rcDay; }
  const QFont& CaptionFont() const;
  const QFont& DayFont() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool m_captionInverted = false;
  bool m_flashed = false;
};
