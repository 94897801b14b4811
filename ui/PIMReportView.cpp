#include "PIMReportView.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <algorithm>

namespace {
// The least height of a row, as the list's delegate gives it.
constexpr int kLeastRowHeight = 18;
}  // namespace

CPIMReportView::CPIMReportView(QWidget* parent) : QTableView(parent) {
  setShowGrid(false);
  setWordWrap(false);
  setTabKeyNavigation(false);
  setCornerButtonEnabled(false);
  setHorizontalScrollMode(ScrollPerPixel);
  QHeaderView* rows = verticalHeader();
  rows->hide();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setMinimumSectionSize(1);
  QHeaderView* columns = horizontalHeader();
  columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  columns->setHighlightSections(false);
  columns->setStretchLastSection(false);
  columns->setSectionsMovable(false);
  columns->setSectionsClickable(true);
  columns->setMinimumSectionSize(1);
  FitRowHeight();
}

void CPIMReportView::setSelectionModel(QItemSelectionModel* selection) {
  QTableView::setSelectionModel(selection);
  // A heading's paint asks whether the columns beside it are selected,
  // which the selection answers row by row: with a million rows selected,
  // each paint of the headings after a change of the selection took a
  // quarter of a second. The headings show no selection (their sections
  // are not highlighted), so they get one of their own that stays empty.
  if (!m_headingSelection || m_headingSelection->model() != selection->model()) {
    delete m_headingSelection;
    m_headingSelection = new QItemSelectionModel(selection->model(), this);
  }
  horizontalHeader()->setSelectionModel(m_headingSelection);
}

QModelIndex CPIMReportView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const QModelIndex current = currentIndex();
  switch (action) {
    case MoveHome:
    case MoveEnd: {
      const int rows = model() ? model()->rowCount(rootIndex()) : 0;
      if (rows == 0) return {};
      int column = current.isValid() ? current.column() : 0;
      while (!current.isValid() && column < model()->columnCount(rootIndex()) - 1 && isColumnHidden(column)) ++column;
      return model()->index(action == MoveHome ? 0 : rows - 1, column, rootIndex());
    }
    case MoveLeft:
    case MoveRight:
      horizontalScrollBar()->triggerAction(action == MoveLeft ? QAbstractSlider::SliderSingleStepSub
                                                              : QAbstractSlider::SliderSingleStepAdd);
      return current;
    default:
      return QTableView::moveCursor(action, modifiers);
  }
}

void CPIMReportView::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) FitRowHeight();
}

void CPIMReportView::FitRowHeight() {
  QStyleOptionViewItem option;
  option.initFrom(this);
  option.font = font();
  option.fontMetrics = fontMetrics();
  option.features = QStyleOptionViewItem::HasDisplay;
  option.text = QStringLiteral("あA");
  const int text = style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height();
  verticalHeader()->setDefaultSectionSize(std::max(kLeastRowHeight, text));
}
