#pragma once
// One row of the one-day view's period strip: the first line of a period
// schedule, holiday or anniversary covering the day, with its link icons,
// 20 pixels high. Only period schedules open.
#include "TolvenEntryRow.h"
#include "WinTypes.h"

#include <string>

struct CScheduleEntry;

class CPIMPeriodSpec : public CTolvenEntryRow {
  Q_OBJECT
 public:
  CPIMPeriodSpec(QWidget* parent, ITolvenRowHost* host);

  void Setup(int index, const CScheduleEntry& entry) override;
  void Clear() override;

  const std::string& Text() const { return m_text; }
  // The line drawn: the text, after "(P)" when pending.
  std::string LineText() const;
  uint16_t Kind() const { return m_kind; }
  COLORREF TextColor() const { return m_textColor; }

  // Only a period schedule takes links: a holiday or an anniversary row
  // refuses a drop (it is no record of the period folder).
  int32_t OnDragOver(CPIMDropData* data, uint32_t keys, QPoint point, uint32_t effect) override;
  int32_t OnDropOperation(CPIMDropData& data) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  tolven::CPeriodIconShift Shift() const;

  std::string m_text;
  int m_pending = 0;
  uint16_t m_kind = 0;
  COLORREF m_textColor = 0;
};
