#pragma once
// CPIMListPage: the base of the panels placed on a month page, one per
// month shown: per day the records to show, painted as a month grid with
// item bars (grid style) or as the derived panel's own list (list style).
// Middle and right buttons and every move go on to the parent, which
// handles selection and dragging in one place.
#include "PIMDatePage.h"
#include "PIMDayItems.h"

#include <cstdint>
#include <vector>

class CPIMListPage : public CPIMDatePage {
 public:
  static constexpr int kListStyle = 0x10000;
  static constexpr int kGridStyle = 0x20000;

  explicit CPIMListPage(QWidget* parent = nullptr);

  void SetMonth(int style, int width, const CPIMTime& date);
  void UpdateCellSize();
  void SetToday(const CPIMTime& today) { m_today = today; }
  void SetPlanDrawMode(int mode) { m_planDrawMode = mode; }
  void SetSecretMode(int mode) { m_secretMode = mode; }
  void SetHeaderHeight(int height) { m_header = height; }
  int Style() const { return m_style; }
  int CellWidth() const { return m_cellWidth; }
  int CellHeight() const { return m_cellHeight; }
  int XOffset() const { return m_xOffset; }

  void ClearDayItems() { m_days.clear(); }
  int AddDocumentDay(int day, int count, const std::vector<std::string>& texts, const std::vector<uint32_t>& ids,
                     const std::vector<uint32_t>& values);
  int AddScheduleDay(int day, int countA, int countB, const std::vector<std::string>& texts,
                     const std::vector<uint32_t>& values, const std::vector<uint32_t>& ids,
                     const std::vector<uint32_t>& secrets);
  // 1 when the day has a record (its pictures replaced), 0 otherwise.
  int SetDayObjects(int day, const std::vector<const QPixmap*>& objects);
  const std::vector<CPIMDayItems>& Days() const { return m_days; }

  // List style: the day under x, one day per width pixels from the first day.
  CPIMTime DateAtX(int x) const;
  // Grid style: the day under a click, 0 for none.
  int DayAt(int x, int y);
  // The counts painted: secret records are left out only in secret mode.
  std::vector<CPIMDayCount> DayCounts(int variant) const;
  void PaintMonth(QPainter& painter, bool noDecoration, const QPixmap* weekday, const QPixmap* dayNumber,
                  const QPixmap* bar, int variant);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void PrepareGrid();

  int m_style = 0;
  int m_width = 0;
  int m_header = 0;
  int m_cellWidth = 0;
  int m_cellHeight = 0;
  int m_xOffset = 0;
  int m_firstDay = 1;
  int m_planDrawMode = 0;
  int m_secretMode = 0;
  CPIMTime m_monthStart;
  CPIMTime m_today;
  std::vector<CPIMDayItems> m_days;
};
