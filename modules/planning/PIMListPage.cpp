/*
 * Collects one record per added day and turns the records into counts for painting a month grid,
 * or maps an x position to a date for the list style. SetMonth fixes the month, the first day and
 * the width; in grid style the cell sizes come from these and the header height. Painting and hit
 * testing both pass the current values to the shared grid first, so they agree on the geometry.
 */
#include "PIMListPage.h"

#include "PageMouse.h"

#include <QMouseEvent>

// Tracking makes moves arrive with no button held, so the parent gets those too.
CPIMListPage::CPIMListPage(QWidget* parent) : CPIMDatePage(parent) { setMouseTracking(true); }

// The header height and the widget's height must be set before this call in grid style, or
// UpdateCellSize called again afterwards, since setting the header alone recomputes nothing.
void CPIMListPage::SetMonth(int style, int width, const CPIMTime& date) {
  m_style = style;
  m_width = width;
  m_monthStart = CPIMTime(date.GetYear(), date.GetMonth(), 1, 0, 0, 0);
  m_firstDay = date.GetDay();
  if (m_style & kGridStyle) UpdateCellSize();
}

void CPIMListPage::UpdateCellSize() {
  if (!(m_style & kGridStyle)) return;
  CPIMDateGrid::CellSizeFor(m_width, height(), m_header, &m_cellWidth, &m_cellHeight, &m_xOffset);
}

// The ids decide how many entries the day gets; shorter texts or values are padded with empty
// strings or 0. A day added twice gets two records.
int CPIMListPage::AddDocumentDay(int day, int count, const std::vector<std::string>& texts,
                                 const std::vector<uint32_t>& ids, const std::vector<uint32_t>& values) {
  CPIMDayItems items;
  items.day = day;
  items.countA = count;
  for (size_t i = 0; i < ids.size(); ++i) {
    items.ids.push_back(ids[i]);
    items.texts.push_back(i < texts.size() ? texts[i] : std::string());
    items.numbers.push_back(i < values.size() ? values[i] : 0);
    items.objects.push_back(nullptr);
  }
  m_days.push_back(std::move(items));
  return 0;
}

int CPIMListPage::AddScheduleDay(int day, int countA, int countB, const std::vector<std::string>& texts,
                                 const std::vector<uint32_t>& values, const std::vector<uint32_t>& ids,
                                 const std::vector<uint32_t>& secrets) {
  CPIMDayItems items;
  items.day = day;
  items.countA = countA;
  items.countB = countB;
  for (size_t i = 0; i < ids.size(); ++i) {
    items.ids.push_back(ids[i]);
    items.secrets.push_back(i < secrets.size() ? secrets[i] : 0);
    items.texts.push_back(i < texts.size() ? texts[i] : std::string());
    items.values.push_back(i < values.size() ? values[i] : 0);
  }
  m_days.push_back(std::move(items));
  return 0;
}

// Only the first record of the day is changed. The pointers are copied, not the pixmaps, so these
// must outlive their use here.
int CPIMListPage::SetDayObjects(int day, const std::vector<const QPixmap*>& objects) {
  for (CPIMDayItems& items : m_days) {
    if (items.day == day) {
      items.objects = objects;
      return 1;
    }
  }
  return 0;
}

CPIMTime CPIMListPage::DateAtX(int x) const { return CPIMDateGrid::ListDateAtX(m_monthStart, m_firstDay, m_width, x); }

void CPIMListPage::PrepareGrid() {
  Grid().SetGeometry(m_header, m_width, rect());
  Grid().SetMonthData(m_cellWidth, m_cellHeight, m_monthStart, m_today, m_xOffset,
                      CPIMTime::GetDaysInMonth(m_monthStart.GetYear(), m_monthStart.GetMonth()), m_style);
}

int CPIMListPage::DayAt(int x, int y) {
  PrepareGrid();
  return Grid().DayAt(x, y);
}

std::vector<CPIMDayCount> CPIMListPage::DayCounts(int variant) const {
  std::vector<CPIMDayCount> counts;
  const bool secret = m_secretMode == 1;
  for (const CPIMDayItems& items : m_days) {
    if (variant == 1) {
      counts.push_back({items.day, ShownCount(items.countA, secret), ShownCount(items.countB, secret)});
    } else {
      // With countA 5 and secrets 0, 1, 1, secret mode gives 3. Document days store no secrets, so
      // their count stays whole.
      int hidden = 0;
      if (secret) {
        for (uint32_t flag : items.secrets) hidden += flag != 0;
      }
      counts.push_back({items.day, items.countA - hidden, 0});
    }
  }
  return counts;
}

void CPIMListPage::PaintMonth(QPainter& painter, bool noDecoration, const QPixmap* weekday, const QPixmap* dayNumber,
                              const QPixmap* bar, int variant) {
  PrepareGrid();
  SetBitmaps(weekday, dayNumber, bar);
  PaintGrid(painter, noDecoration, DayCounts(variant), variant);
}

void CPIMListPage::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton || event->button() == Qt::RightButton) ForwardMouseToParent(this, *event);
}

void CPIMListPage::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton || event->button() == Qt::RightButton) ForwardMouseToParent(this, *event);
}

void CPIMListPage::mouseMoveEvent(QMouseEvent* event) { ForwardMouseToParent(this, *event); }
