#pragma once
// The user shelves as a stack of rows, one CBoxShelfWnd each, with a
// vertical scroll bar. It is the cabinet model's sink: every notice goes to
// the row that shows the shelf concerned. While something is dragged over
// it, the squares at the ends of the scroll bar scroll the shelves.
#include "CabinetNotify.h"
#include "PIMNotifyClass.h"
#include "SarnetRules.h"

#include <QWidget>

#include <memory>
#include <vector>

class CBoxShelfWnd;
class CPIMDropTarget;
class CSarnetView;
class QScrollBar;

class CShelfListWnd : public QWidget, public ICabinetSink, public CPIMNotifyClass {
 public:
  CShelfListWnd(CSarnetView* view, QWidget* parent);
  ~CShelfListWnd() override;

  void CabinetNotify(int message, intptr_t wParam, intptr_t lParam) override;
  int32_t OnDragOver(CPIMDropData* data, uint32_t keys, QPoint point, uint32_t effect) override;

  const std::vector<CBoxShelfWnd*>& Rows() const { return m_panes; }
  // The row showing shelf, or null.
  CBoxShelfWnd* RowOf(int shelf) const;
  int RowCount() const { return static_cast<int>(m_panes.size()); }
  QScrollBar* ScrollBar() const { return m_scroll; }
  int RowHeight() const { return m_rowHeight; }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void LayOut();
  void AssignRows();
  void SetScrollBar();
  void OnScroll(int position);

  CSarnetView* m_view;
  int m_cy = 12;
  int m_rowHeight = 124;
  std::vector<CCabRect> m_rows;
  std::vector<CBoxShelfWnd*> m_panes;
  QScrollBar* m_scroll;
  std::unique_ptr<CPIMDropTarget> m_drop;
  CAutoScroll m_autoScroll;
  bool m_settingScroll = false;
};
