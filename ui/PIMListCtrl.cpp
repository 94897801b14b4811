#include "PIMListCtrl.h"

#include "CodePage.h"
#include "ColorRef.h"
#include "MsgId.h"
#include "PIMDC.h"
#include "PIMListModel.h"
#include "PIMListReader.h"
#include "PIMListRowSource.h"
#include "PIMListWaitBox.h"
#include "PIMReportView.h"
#include "RecordIdSet.h"
#include "SelectTips.h"
#include "WindowMessages.h"
#include "WindowStyles.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <unordered_map>
#include <utility>

// Paints the check column and the image column through the list's hooks,
// so that derived lists decide what those cells show.
class CPIMListDelegate : public QStyledItemDelegate {
 public:
  CPIMListDelegate(CPIMListCtrl* list, bool icons) : QStyledItemDelegate(list), m_list(list), m_icons(icons) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    CPIMListCtrl::CPIMListCtrlDataType* row = m_list->m_model->At(index.row());
    if (m_icons) {
      PaintIconCell(painter, option, index, row);
      return;
    }
    if (index.column() == 0 || index.column() == 1) {
      if (option.state & QStyle::State_Selected) painter->fillRect(option.rect, option.palette.highlight());
      CPIMDC dc(painter);
      if (index.column() == 0)
        m_list->DrawCheckBox(index.row(), row, option.rect, &dc);
      else
        m_list->DrawIcon(index.row(), row, option.rect, &dc);
      return;
    }
    QStyledItemDelegate::paint(painter, option, index);
  }

  // An icon cell: the picture at the top, centred, and under it the row's
  // label (its first text column) on one line, cut with an ellipsis when it
  // is wider than the cell.
  void PaintIconCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                     CPIMListCtrl::CPIMListCtrlDataType* row) const {
    QStyleOptionViewItem panel = option;
    initStyleOption(&panel, index);
    const QString label = panel.text;
    panel.text.clear();
    panel.features.setFlag(QStyleOptionViewItem::HasDisplay, false);
    const QStyle* style = panel.widget ? panel.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, panel.widget);
    const QSize size = m_list->m_imageSize;
    const QRect image(option.rect.x() + (option.rect.width() - size.width()) / 2, option.rect.y() + 2, size.width(),
                      size.height());
    CPIMDC dc(painter);
    m_list->DrawIcon(index.row(), row, image, &dc);
    if (label.isEmpty()) return;
    const QRect line(option.rect.x() + 2, image.bottom() + 3, option.rect.width() - 4, option.fontMetrics.height() + 2);
    const QString shown = option.fontMetrics.elidedText(label, Qt::ElideRight, line.width());
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const QVariant colour = index.data(Qt::ForegroundRole);
    painter->save();
    painter->setFont(option.font);
    if (selected) {
      // A selected item's label stands on the selection's colour.
      const int width = std::min(line.width(), option.fontMetrics.horizontalAdvance(shown) + 4);
      painter->fillRect(QRect(line.x() + (line.width() - width) / 2, line.y(), width, line.height()),
                        option.palette.color(QPalette::Highlight));
    }
    painter->setPen(selected ? option.palette.color(QPalette::HighlightedText)
                             : colour.canConvert<QColor>() ? colour.value<QColor>()
                                                           : option.palette.color(QPalette::Text));
    painter->drawText(line, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, shown);
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    if (m_icons) {
      const QSize image = m_list->m_imageSize;
      s = QSize(std::max(image.width() + 16, 72), image.height() + option.fontMetrics.height() + 8);
    } else {
      s.setHeight(std::max(s.height(), 18));
    }
    return s;
  }

 private:
  CPIMListCtrl* m_list;
  bool m_icons;
};

namespace {

// A slice read between events stops after this long, so that input waits
// no longer than this while rows arrive.
constexpr int kSliceMs = 15;
// The first screen may take longer when the source's filter passes over
// many records before it has a screenful.
constexpr int kFirstScreenMs = 150;
// Rows read go into the views at most this often: each insertion moves the
// selection's and the views' bookkeeping (the hidden icon view's, the
// scroll ranges), which is cheap a few times a second and not at every
// slice.
constexpr std::chrono::milliseconds kShowEvery{250};

}  // namespace

CPIMListCtrl::CPIMListCtrl(int bitmapId, QWidget* parent)
    : QWidget(parent), m_model(std::make_unique<CPIMListModel>(this)), m_bitmapId(bitmapId) {
  m_report = new CPIMReportView(this);
  m_report->setModel(m_model.get());
  m_report->setItemDelegate(new CPIMListDelegate(this, false));
  m_report->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_report->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_report->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_report->setContextMenuPolicy(Qt::DefaultContextMenu);

  m_icons = new QListView(this);
  m_icons->setViewMode(QListView::IconMode);
  m_icons->setResizeMode(QListView::Adjust);
  m_icons->setMovement(QListView::Static);
  m_icons->setModel(m_model.get());
  m_icons->setModelColumn(std::max(0, m_model->LabelColumn()));
  m_icons->setSelectionModel(m_report->selectionModel());
  m_icons->setItemDelegate(new CPIMListDelegate(this, true));
  m_icons->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_icons->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_icons->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_icons->hide();

  for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(m_report), static_cast<QAbstractItemView*>(m_icons)}) {
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
  }
  // Kept so that the filter can tell where an event went without calling
  // into a view (a view being destroyed still sends events to its filters).
  m_reportViewport = m_report->viewport();
  m_iconsViewport = m_icons->viewport();
  connect(m_report->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection&, const QItemSelection& deselected) { OnSelectionChanged(deselected); });
  for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(m_report), static_cast<QAbstractItemView*>(m_icons)})
    connect(view->verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] {
      if (m_reader) m_userActed = true;
    });
  m_readTimer = new QTimer(this);
  m_readTimer->setSingleShot(true);
  m_readTimer->setInterval(0);
  connect(m_readTimer, &QTimer::timeout, this, [this] {
    // Rows due to go into the views go in a turn of their own: the views'
    // layout of every row, which grows with the list, does not come on top
    // of a slice's reading.
    if (!m_pending.empty() && std::chrono::steady_clock::now() - m_shown >= kShowEvery) {
      ShowPending();
      if (m_reader) m_readTimer->start();
      return;
    }
    ReadSlice(SIZE_MAX, kSliceMs, true);
  });
  connect(m_report->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) { OnHeaderClicked(column); });
  connect(m_model.get(), &QAbstractItemModel::columnsInserted, this,
          [this] { m_icons->setModelColumn(std::max(0, m_model->LabelColumn())); });
  setFocusProxy(m_report);
  m_nFlag = 1;
}

CPIMListCtrl::~CPIMListCtrl() {
  // The filters go first: the views send events while they are destroyed,
  // when they are no longer views to look into. The views go before the
  // model they show.
  for (QWidget* watched : {static_cast<QWidget*>(m_report), static_cast<QWidget*>(m_icons), m_reportViewport,
                           m_iconsViewport})
    watched->removeEventFilter(this);
  CPIMReportView* report = std::exchange(m_report, nullptr);
  QListView* icons = std::exchange(m_icons, nullptr);
  delete report;
  delete icons;
}

bool CPIMListCtrl::Create(const QRect& rect, QWidget* parent, int id, DWORD style, DWORD, int a, int b, int c) {
  if (!parent) return false;
  setParent(parent);
  setGeometry(rect);
  m_id = id;
  m_style = style;
  m_createArgs[0] = a;
  m_createArgs[1] = b;
  m_createArgs[2] = c;
  const auto mode = (style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection;
  m_report->setSelectionMode(mode);
  m_icons->setSelectionMode(mode);
  m_model->SetEditable(style & LVS_EDITLABELS);
  ChangeViewStyle((style & LVS_TYPEMASK) == LVS_ICON ? 0 : 1);
  setVisible(style & WS_VISIBLE);
  return true;
}

void CPIMListCtrl::GetCreateArgs(int* a, int* b, int* c) const {
  if (a) *a = m_createArgs[0];
  if (b) *b = m_createArgs[1];
  if (c) *c = m_createArgs[2];
}

// ---- columns

int CPIMListCtrl::InsertColumn(int index, const std::string& heading, int width, int) {
  const int at = m_model->InsertColumn(index, heading);
  m_report->setColumnWidth(at, std::max(width, 1));
  return at;
}

int CPIMListCtrl::GetColumnCount() const { return m_model->columnCount(); }

void CPIMListCtrl::SetTitle(int column, const std::string& heading) { m_model->SetHeading(column, heading); }

std::string CPIMListCtrl::GetTitle(int column) const { return m_model->GetHeading(column); }

void CPIMListCtrl::SetSelWidth(const std::vector<uint16_t>& widths) {
  for (size_t i = 0; i < widths.size() && static_cast<int>(i) < GetColumnCount(); ++i)
    m_report->setColumnWidth(static_cast<int>(i), widths[i]);
}

std::vector<uint16_t> CPIMListCtrl::GetSelWidth() const {
  std::vector<uint16_t> widths;
  for (int i = 0; i < GetColumnCount(); ++i) widths.push_back(static_cast<uint16_t>(m_report->columnWidth(i)));
  return widths;
}

bool CPIMListCtrl::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= GetColumnCount()) return false;
  m_report->setColumnWidth(column, width);
  return true;
}

int CPIMListCtrl::GetHeaderHeight() const {
  QHeaderView* header = m_report->horizontalHeader();
  return header->isVisible() ? header->height() : header->sizeHint().height();
}

int CPIMListCtrl::GetStringWidth(const std::string& text) const {
  return m_report->fontMetrics().horizontalAdvance(FromCp932(text));
}

int CPIMListCtrl::GetTextColumnWidth(const std::vector<std::string>& texts) const {
  // Measured as the views' delegate sizes a text cell: the style's item
  // size around the text, margins and all.
  QStyleOptionViewItem option;
  option.initFrom(m_report);
  option.font = m_report->font();
  option.fontMetrics = m_report->fontMetrics();
  option.features = QStyleOptionViewItem::HasDisplay;
  option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  int width = 0;
  for (const std::string& text : texts) {
    option.text = FromCp932(text);
    width = std::max(width, m_report->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), m_report).width());
  }
  return width;
}

// ---- rows

int CPIMListCtrl::AddData(CPIMListCtrlDataType* data) {
  if (!data) return 0;
  m_model->Append(data->Clone());
  return 0;
}

int CPIMListCtrl::AddData(const std::vector<std::string>& texts, int check, int32_t tipID, int32_t value) {
  CPIMListCtrlDataType row(texts, check, tipID, value);
  return AddData(&row);
}

int CPIMListCtrl::AddData(const std::vector<std::string>& texts, int check, int32_t tipID, int32_t value,
                          COLORREF textColor) {
  CPIMListCtrlDataType row(texts, check, tipID, value);
  row.m_textColor = textColor;
  return AddData(&row);
}

CPIMListCtrl::CPIMListCtrlDataType* CPIMListCtrl::GetData(int row) { return m_model->At(row); }

int32_t CPIMListCtrl::GetTipID(int row) { return m_model->IdAt(row); }

bool CPIMListCtrl::GetData(int row, CPIMListCtrlDataType* out) {
  const CPIMListCtrlDataType* data = GetData(row);
  if (!data || !out) return false;
  out->m_texts = data->CopyTexts();
  out->m_packed = CPIMPackedTexts();
  out->m_check = data->m_check;
  out->m_tipID = data->m_tipID;
  out->m_data = data->m_data;
  return true;
}

bool CPIMListCtrl::SetData(int row, CPIMListCtrlDataType* data) {
  if (!data || !m_model->At(row)) return false;
  m_model->Replace(row, data->Clone());
  return true;
}

void CPIMListCtrl::SetChecks(const std::vector<int>& rows, int check) {
  m_model->SetChecks(rows, check);
  // Told as a change of data, a million rows were each weighed again by
  // the selection (a quarter of a second); only the shown rows need
  // painting, and every row reads its mark when it is painted.
  m_report->viewport()->update();
  m_icons->viewport()->update();
}

bool CPIMListCtrl::DeleteData(int row) {
  if (!m_model->At(row)) return false;
  ++m_ownSelecting;
  m_model->Remove(row);
  --m_ownSelecting;
  return true;
}

void CPIMListCtrl::DeleteAllData() {
  EndReading();
  m_model->Clear();
}

void CPIMListCtrl::DeleteItems(const CSelectTips& ids) {
  if (ids.IsEmpty()) return;
  const CRecordIdSet gone(ids);
  const CPIMListModel::CRowsOf going = m_model->RowsOf(gone);
  // The selected rows that stay, for a removal that resets the model.
  CSelectTips staying;
  if (going.runs > 0)
    for (const QItemSelectionRange& range : m_report->selectionModel()->selection())
      for (int row = range.top(); row <= range.bottom(); ++row)
        if (!going.listed[static_cast<size_t>(row)]) staying.Add(static_cast<uint32_t>(m_model->IdAt(row)));
  const CPIMListCtrlDataType* current = m_model->At(m_report->selectionModel()->currentIndex().row());
  const int32_t currentId = current ? current->m_tipID : 0;
  std::erase_if(m_pending, [&](const std::unique_ptr<CPIMListCtrlDataType>& row) { return gone.Has(row->m_tipID); });
  if (m_rereading) {
    // The rows gathered so far, those gone left out, gathered again: their places move.
    std::vector<std::unique_ptr<CPIMListCtrlDataType>> gathered = std::move(m_rereading->rows);
    std::erase_if(gathered, [&](const std::unique_ptr<CPIMListCtrlDataType>& row) { return gone.Has(row->m_tipID); });
    m_rereading->rows.clear();
    m_rereading->ids.clear();
    m_rereading->seenAt = SIZE_MAX;
    for (auto& [id, place] : m_rereading->placeOf) place = SIZE_MAX;
    GatherRereading(std::move(gathered));
  }
  if (going.count == 0) return;
  // The top row stays on its record, or on the first after it that stays:
  // rows going above it would otherwise pull other records up under the
  // user's pointer.
  std::vector<int32_t> topIds;
  for (int row = GetTopIndex(); row < GetItemCount() && topIds.size() < ScreenRows(); ++row)
    if (!going.listed[static_cast<size_t>(row)]) topIds.push_back(m_model->IdAt(row));
  ++m_ownSelecting;
  bool reset = false;
  m_model->RemoveRows(going, &reset);
  if (reset) {
    std::vector<int> rows;
    const CRecordIdSet kept(staying);
    for (int row = 0; row < GetItemCount(); ++row) {
      const int32_t id = m_model->IdAt(row);
      if (kept.Has(id)) rows.push_back(row);
      if (id == currentId && currentId != 0) SetCurrentInPlace(row);
    }
    SelectRows(rows, true);
  }
  --m_ownSelecting;
  const int top = FirstListedRow(topIds);
  if (top >= 0 && top != GetTopIndex()) GetView()->scrollTo(ShownIndex(top), QAbstractItemView::PositionAtTop);
}

void CPIMListCtrl::DeleteSelectData() {
  std::vector<int> rows = GetSelectedRows();
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) DeleteData(*it);
}

int CPIMListCtrl::GetItemCount() const { return m_model->rowCount(); }

bool CPIMListCtrl::SortItems(
    const std::function<bool(const CPIMListCtrlDataType&, const CPIMListCtrlDataType&)>& less) {
  if (m_reader && !WaitForRows([this] { return !m_reader; })) return false;
  m_model->Sort(less);
  return true;
}

// ---- selection and position

std::vector<std::pair<int, int>> CPIMListCtrl::LoadedSelectedRuns() const {
  // Range by range: a selection of a million rows is one range, not a
  // million indexes. The ranges in order, a row they share given once.
  std::vector<std::pair<int, int>> ranges;
  for (const QItemSelectionRange& range : m_report->selectionModel()->selection())
    ranges.emplace_back(range.top(), range.bottom());
  std::sort(ranges.begin(), ranges.end());
  std::vector<std::pair<int, int>> runs;
  for (const auto& [top, bottom] : ranges) {
    if (!runs.empty() && top <= runs.back().second + 1)
      runs.back().second = std::max(runs.back().second, bottom);
    else
      runs.emplace_back(top, bottom);
  }
  return runs;
}

std::vector<int> CPIMListCtrl::LoadedSelectedRows() const {
  const std::vector<std::pair<int, int>> runs = LoadedSelectedRuns();
  size_t count = 0;
  for (const auto& [first, last] : runs) count += static_cast<size_t>(last - first + 1);
  std::vector<int> rows;
  rows.reserve(count);
  for (const auto& [first, last] : runs)
    for (int row = first; row <= last; ++row) rows.push_back(row);
  return rows;
}

bool CPIMListCtrl::SelectionAwaitsRows() const {
  if (!m_reader) return false;
  if (m_selectArriving || !m_selectWanted.IsEmpty()) return true;
  return SelectedAcrossGap();
}

bool CPIMListCtrl::SelectedAcrossGap() const {
  // A selection on both sides of the gap (a run of rows to the end, Shift+End)
  // takes in the rows that arrive in it.
  const int gap = m_model->Gap();
  if (gap <= 0 || gap >= GetItemCount()) return false;
  const QItemSelectionModel* selection = m_report->selectionModel();
  return selection->isRowSelected(gap - 1, QModelIndex()) && selection->isRowSelected(gap, QModelIndex());
}

std::vector<int> CPIMListCtrl::GetSelectedRows() {
  if (SelectionAwaitsRows() && !WaitForRows([this] { return !SelectionAwaitsRows(); })) return {};
  return LoadedSelectedRows();
}

int CPIMListCtrl::GetSelectedCount() {
  if (SelectionAwaitsRows() && !WaitForRows([this] { return !SelectionAwaitsRows(); })) return 0;
  int count = 0;
  for (const auto& [first, last] : LoadedSelectedRuns()) count += last - first + 1;
  return count;
}

CPIMListCtrl::CKeptSelection CPIMListCtrl::KeepSelection() const {
  CKeptSelection kept;
  kept.all = m_reader && m_selectArriving;
  // Run by run from the rows' ids, which lie together: a million in a moment.
  const std::vector<int32_t>& ids = m_model->Ids();
  for (const auto& [first, last] : LoadedSelectedRuns())
    kept.ids.Append(reinterpret_cast<const uint32_t*>(ids.data() + first), static_cast<size_t>(last - first + 1));
  if (m_reader) m_selectWanted.AppendTo(kept.ids);
  return kept;
}

void CPIMListCtrl::RestoreSelection(const CKeptSelection& kept) {
  if (kept.all)
    SelectAllRows();
  else
    SetSelectItems(&kept.ids);
}

bool CPIMListCtrl::HasSelection() const { return m_report->selectionModel()->hasSelection(); }

void CPIMListCtrl::GetSelectItems(CSelectTips* out) {
  if (!out) return;
  out->RemoveAll();
  if (SelectionAwaitsRows() && !WaitForRows([this] { return !SelectionAwaitsRows(); })) return;
  // Run by run from the rows' ids, which lie together: a million in a moment.
  const std::vector<int32_t>& ids = m_model->Ids();
  for (const auto& [first, last] : LoadedSelectedRuns())
    out->Append(reinterpret_cast<const uint32_t*>(ids.data() + first), static_cast<size_t>(last - first + 1));
}

void CPIMListCtrl::SelectRows(const std::vector<int>& rows, bool clearFirst) {
  QItemSelection selection;
  const int lastColumn = std::max(0, GetColumnCount() - 1);
  for (size_t i = 0; i < rows.size();) {
    size_t j = i;
    while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) ++j;
    selection.select(m_model->index(rows[i], 0), m_model->index(rows[j], lastColumn));
    i = j + 1;
  }
  if (selection.isEmpty() && !clearFirst) return;
  ++m_ownSelecting;
  const QItemSelectionModel::SelectionFlags how =
      (clearFirst ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select) | QItemSelectionModel::Rows;
  m_report->selectionModel()->select(selection, how);
  // Rows selected as they arrive add a range a slice, which the selection
  // never joins: a thousand ranges over a million rows made each paint of
  // the headings weigh every row against every range (a quarter of a
  // second). Past a few, the runs they make are selected again as one.
  constexpr qsizetype kMostRanges = 32;
  if (!clearFirst && m_report->selectionModel()->selection().size() > kMostRanges) {
    QItemSelection runs;
    for (const auto& [first, last] : LoadedSelectedRuns())
      runs.select(m_model->index(first, 0), m_model->index(last, lastColumn));
    m_report->selectionModel()->select(runs, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  --m_ownSelecting;
}

void CPIMListCtrl::SetSelectItems(const CSelectTips* ids) {
  // Looked up in a set made for many: a selection of a million is kept
  // through a reading again of the list.
  CRecordIdSet wanted = ids ? CRecordIdSet(*ids) : CRecordIdSet();
  std::vector<int> rows;
  const std::vector<int32_t>& listed = m_model->Ids();
  for (size_t row = 0; row < listed.size() && !wanted.IsEmpty(); ++row)
    if (wanted.Take(listed[row])) rows.push_back(static_cast<int>(row));
  SelectRows(rows, true);
  m_selectArriving = false;
  m_selectWanted = m_reader ? std::move(wanted) : CRecordIdSet();
}

void CPIMListCtrl::AllSelectItem() {
  if (m_report->selectionMode() == QAbstractItemView::SingleSelection) return;
  SelectAllRows();
  if (m_reader) m_userActed = true;
}

void CPIMListCtrl::SelectAllRows() {
  if (m_report->selectionMode() == QAbstractItemView::SingleSelection) return;
  ++m_ownSelecting;
  m_report->selectAll();
  --m_ownSelecting;
  m_selectWanted = CRecordIdSet();
  m_selectArriving = m_reader != nullptr;
}

bool CPIMListCtrl::SetCurPos(int row, int flag) {
  if (!m_model->At(row)) return false;
  if (flag) {
    m_selectArriving = false;
    m_selectWanted = CRecordIdSet();
  }
  const QModelIndex index = m_model->index(row, 0);
  QItemSelectionModel::SelectionFlags command = QItemSelectionModel::NoUpdate;
  if (flag) command = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
  m_report->selectionModel()->setCurrentIndex(index, command);
  GetView()->scrollTo(ShownIndex(row));
  return true;
}

bool CPIMListCtrl::SetCurSel(int row) {
  if (row < 0) {
    m_selectArriving = false;
    m_selectWanted = CRecordIdSet();
    m_report->selectionModel()->clearSelection();
    return true;
  }
  return SetCurPos(row, 1);
}

int CPIMListCtrl::GetCurSel() const {
  const QModelIndex current = m_report->selectionModel()->currentIndex();
  const std::vector<int> rows = LoadedSelectedRows();
  if (current.isValid() && std::binary_search(rows.begin(), rows.end(), current.row())) return current.row();
  return rows.empty() ? -1 : rows.front();
}

bool CPIMListCtrl::SetTopIndex(int row) {
  if (!m_model->At(row)) return false;
  GetView()->scrollTo(ShownIndex(row), QAbstractItemView::PositionAtTop);
  return true;
}

int CPIMListCtrl::GetTopIndex() const {
  const QModelIndex top = GetView()->indexAt(QPoint(2, 2));
  return top.isValid() ? top.row() : 0;
}

QRect CPIMListCtrl::GetItemRect(int row) const {
  if (!m_model->At(row)) return {};
  QAbstractItemView* view = GetView();
  QRect rect = view->visualRect(m_model->index(row, view == m_report ? 0 : m_icons->modelColumn()));
  if (view == m_report) {
    const QRect last = m_report->visualRect(m_model->index(row, GetColumnCount() - 1));
    rect = rect.united(last);
  }
  return QRect(view->viewport()->mapTo(this, rect.topLeft()), rect.size());
}

QPoint CPIMListCtrl::PressPoint() const { return GetView()->viewport()->mapTo(this, m_pressPoint); }

int CPIMListCtrl::HitTest(const QPoint& point, bool* onIcon) const {
  QAbstractItemView* view = GetView();
  const QPoint at = view->viewport()->mapFrom(this, point);
  const QModelIndex index = view->indexAt(at);
  if (onIcon) {
    *onIcon = false;
    if (index.isValid()) {
      if (view == m_report) {
        *onIcon = index.column() == 1;
      } else {
        const QRect cell = view->visualRect(index);
        const QRect image(cell.x() + (cell.width() - m_imageSize.width()) / 2, cell.y() + 2, m_imageSize.width(),
                          m_imageSize.height());
        *onIcon = image.contains(at);
      }
    }
  }
  return index.isValid() ? index.row() : -1;
}

bool CPIMListCtrl::EditLabel(int row) {
  if (!(m_style & LVS_EDITLABELS) || !m_model->At(row)) return false;
  QAbstractItemView* view = GetView();
  const QModelIndex index = m_model->index(row, m_model->LabelColumn());
  view->setCurrentIndex(index);
  view->edit(index);
  return true;
}

bool CPIMListCtrl::OnEndLabelEdit(int, const std::string&) { return true; }

// ---- view

void CPIMListCtrl::ChangeViewStyle(int style) {
  const bool report = style != 0;
  m_report->setVisible(report);
  m_icons->setVisible(!report);
  m_nFlag = (m_nFlag & 0x8) | (report ? 0x1 : 0x0);
  setFocusProxy(GetView());
}

int CPIMListCtrl::GetViewStyle() const { return (m_nFlag & 0x1) ? 1 : 0; }

QAbstractItemView* CPIMListCtrl::GetView() const {
  return (m_nFlag & 0x1) ? static_cast<QAbstractItemView*>(m_report) : static_cast<QAbstractItemView*>(m_icons);
}

void CPIMListCtrl::SetRedraw(bool on) {
  m_report->setUpdatesEnabled(on);
  m_icons->setUpdatesEnabled(on);
}

void CPIMListCtrl::SetImageListSize(int width, int height) {
  m_imageSize = QSize(width, height);
  m_icons->setIconSize(m_imageSize);
  m_icons->doItemsLayout();
}

int CPIMListCtrl::AddIconImage(const QImage& image) {
  QPixmap pixmap = QPixmap::fromImage(image.scaled(m_imageSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  m_images.push_back(pixmap);
  return static_cast<int>(m_images.size()) - 1;
}

int CPIMListCtrl::AddSmallIconImage(const QImage& image) {
  m_smallImages.push_back(QPixmap::fromImage(image.scaled(QSize(16, 16), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  return static_cast<int>(m_smallImages.size()) - 1;
}

QSize CPIMListCtrl::GetImageListSize() const { return m_imageSize; }

void CPIMListCtrl::Arrange() { m_icons->doItemsLayout(); }

void CPIMListCtrl::resizeEvent(QResizeEvent*) {
  m_report->setGeometry(rect());
  m_icons->setGeometry(rect());
}

// ---- painting hooks

QRect CPIMListCtrl::CheckBoxRect(const QRect& cell) {
  const int side = std::min({13, cell.width() - 2, cell.height() - 2});
  if (side <= 0) return {};
  return QRect(cell.x() + (cell.width() - side) / 2, cell.y() + (cell.height() - side) / 2, side, side);
}

void CPIMListCtrl::DrawCheckBox(int, CPIMListCtrlDataType* data, const QRect& rect, CPIMDC* dc) {
  if (!data || !dc->GetPainter()) return;
  const QRect box = CheckBoxRect(rect);
  if (box.isEmpty()) return;
  QPainter* p = dc->GetPainter();
  p->save();
  p->fillRect(box, Qt::white);
  p->setPen(QColor(64, 64, 64));
  p->drawRect(box.adjusted(0, 0, -1, -1));
  if (data->m_check) {
    QPen pen(Qt::black, 2);
    p->setPen(pen);
    const QPoint a(box.left() + 3, box.center().y());
    const QPoint b(box.left() + box.width() / 2 - 1, box.bottom() - 3);
    const QPoint c(box.right() - 2, box.top() + 3);
    p->drawLine(a, b);
    p->drawLine(b, c);
  }
  p->restore();
}

void CPIMListCtrl::DrawIcon(int row, CPIMListCtrlDataType*, const QRect& rect, CPIMDC* dc) {
  const std::vector<QPixmap>& list = GetViewStyle() == 1 ? m_smallImages : m_images;
  if (row < 0 || row >= static_cast<int>(list.size()) || !dc->GetPainter()) return;
  const QPixmap& image = list[static_cast<size_t>(row)];
  const QRect target(rect.x() + (rect.width() - image.width()) / 2, rect.y() + (rect.height() - image.height()) / 2,
                     image.width(), image.height());
  dc->GetPainter()->drawPixmap(target, image);
}

// ---- messages to the owner

LRESULT CPIMListCtrl::Notify(int index, WPARAM wParam, LPARAM lParam) {
  QWidget* owner = parentWidget();
  if (!owner) return 0;
  return SendMessage(owner, static_cast<UINT>(MsgId[index]), wParam, lParam);
}

void CPIMListCtrl::OnCheckClick(int row) {
  CPIMListCtrlDataType* data = GetData(row);
  if (!data) return;
  const int32_t id = data->m_tipID;
  const int old = data->m_check;
  const int value = old ? 0 : 1;
  const LRESULT answer = Notify(41, static_cast<WPARAM>(value), static_cast<LPARAM>(row));
  if (answer == 0) return;  // refused: the old value stays shown
  // The owner may have refilled the list while it answered; the new value
  // goes only to the same record, and only when the owner left it as it was.
  data = GetData(row);
  if (data && data->m_tipID == id && data->m_check == old) {
    data->m_check = value;
    const QModelIndex cell = m_model->index(row, 0);
    Q_EMIT m_model->dataChanged(cell, cell);
  }
}

void CPIMListCtrl::OnSelectionChanged(const QItemSelection& deselected) {
  // A row taken out of the selection by the user ends a selection that was
  // to take in the rows still to come.
  if (!m_ownSelecting && !deselected.isEmpty()) {
    m_selectArriving = false;
    m_selectWanted = CRecordIdSet();
  }
  Notify(44, reinterpret_cast<WPARAM>(this), 0);
}

void CPIMListCtrl::OnHeaderClicked(int column) {
  int x = QCursor::pos().x();
  Notify(40, reinterpret_cast<WPARAM>(&x), static_cast<LPARAM>(column));
}

void CPIMListCtrl::OnKeyDown(UINT key) {
  if (key == VK_DELETE) Notify(42, reinterpret_cast<WPARAM>(this), 0);
  if (key == VK_RETURN && HasSelection()) Notify(45, reinterpret_cast<WPARAM>(this), 0);
}

void CPIMListCtrl::OnKeyUp(UINT) {}

bool CPIMListCtrl::eventFilter(QObject* watched, QEvent* event) {
  if (!m_report || !m_icons) return false;
  QAbstractItemView* view = GetView();
  const bool onViewport = watched == (view == m_report ? m_reportViewport : m_iconsViewport);
  if (m_reader && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress ||
                   event->type() == QEvent::Wheel))
    m_userActed = true;
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      if (watched != view) break;
      auto* key = static_cast<QKeyEvent*>(event);
      // End goes to the list's real end: its last rows come in first (read
      // ahead, or waited for), then the view moves as it would.
      if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_End && m_reader) ShowLastRows();
      UINT vk = 0;
      if (key->key() == Qt::Key_Delete) vk = VK_DELETE;
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) vk = VK_RETURN;
      if (!vk) break;
      if (event->type() == QEvent::KeyPress)
        OnKeyDown(vk);
      else
        OnKeyUp(vk);
      return true;
    }
    case QEvent::MouseButtonPress: {
      if (!onViewport) break;
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QModelIndex index = view->indexAt(mouse->position().toPoint());
      if (mouse->button() == Qt::LeftButton && view == m_report && index.isValid() && index.column() == 0 &&
          CheckBoxRect(view->visualRect(index)).contains(mouse->position().toPoint())) {
        OnCheckClick(index.row());
        return true;
      }
      // Any row can start a drag: the press selects it as it passes on to
      // the view, and the move below drags what is selected then.
      m_dragArmed = mouse->button() == Qt::LeftButton && index.isValid();
      m_rightArmed = mouse->button() == Qt::RightButton;
      m_pressRow = index.isValid() ? index.row() : -1;
      m_pressPoint = mouse->position().toPoint();
      break;
    }
    case QEvent::MouseMove: {
      if (!onViewport) break;
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (m_rightArmed && (mouse->buttons() & Qt::RightButton) &&
          (mouse->position().toPoint() - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
        m_rightArmed = false;
        if (m_pressRow >= 0) Q_EMIT beginRightDrag(m_pressRow);
        return true;
      }
      if (!m_dragArmed) break;
      if (!(mouse->buttons() & Qt::LeftButton)) {
        m_dragArmed = false;
        break;
      }
      if ((mouse->position().toPoint() - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return true;
      m_dragArmed = false;
      // A row the press took out of the selection (Ctrl) drags nothing.
      if (!m_report->selectionModel()->isRowSelected(m_pressRow, QModelIndex())) break;
      Notify(43, reinterpret_cast<WPARAM>(this), 0);
      return true;
    }
    case QEvent::MouseButtonRelease: {
      m_dragArmed = false;
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (onViewport && mouse->button() == Qt::RightButton && m_rightArmed) {
        m_rightArmed = false;
        QPoint screen = view->viewport()->mapToGlobal(mouse->position().toPoint());
        Notify(47, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(&screen));
        return true;
      }
      break;
    }
    case QEvent::MouseButtonDblClick: {
      if (!onViewport) break;
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton && view->indexAt(mouse->position().toPoint()).isValid()) {
        Notify(45, reinterpret_cast<WPARAM>(this), 0);
        return true;
      }
      break;
    }
    case QEvent::ContextMenu: {
      if (watched != view && !onViewport) break;
      auto* menu = static_cast<QContextMenuEvent*>(event);
      // A mouse menu is asked for on the right button's release (below).
      if (menu->reason() == QContextMenuEvent::Mouse) return true;
      QPoint screen = menu->globalPos();
      const int current = view->currentIndex().row();
      if (current >= 0) screen = view->viewport()->mapToGlobal(view->visualRect(view->currentIndex()).center());
      Notify(47, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(&screen));
      return true;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

// ---- rows read from a source

bool CPIMListCtrl::SetRowSource(std::shared_ptr<CPIMListRowSource> source) {
  DeleteAllData();
  m_userActed = false;
  m_shown = std::chrono::steady_clock::now();
  m_reader = std::make_shared<CPIMListReader>(std::move(source));
  return ReadSlice(ScreenRows(), kFirstScreenMs, false);
}

bool CPIMListCtrl::ReadRowsAgain(std::shared_ptr<CPIMListRowSource> source) {
  if (GetItemCount() == 0) return SetRowSource(std::move(source));
  auto rereading = std::make_unique<CRereading>();
  const int top = GetTopIndex();
  const size_t span = ScreenRows();
  for (int row = top; row < GetItemCount() && rereading->topIds.size() < span; ++row)
    rereading->topIds.push_back(m_model->IdAt(row));
  // The current record, and those after it for when it has left the list;
  // those before it (nearest first) for when every row after it has too.
  const int current = m_report->selectionModel()->currentIndex().row();
  for (int row = current; row >= 0 && row < GetItemCount() && rereading->currentIds.size() < span; ++row)
    rereading->currentIds.push_back(m_model->IdAt(row));
  for (int row = current - 1; row >= 0 && rereading->beforeIds.size() < span; --row)
    rereading->beforeIds.push_back(m_model->IdAt(row));
  for (const auto* named : {&rereading->topIds, &rereading->currentIds, &rereading->beforeIds})
    for (const int32_t id : *named) rereading->placeOf.emplace(id, SIZE_MAX);
  // The reading before ends; its rows shown stay as they are, the tail's
  // too, but the gap between them takes in nothing more.
  m_reader.reset();
  m_pending.clear();
  m_readTimer->stop();
  m_tailIds.clear();
  m_model->CloseGap();
  m_currentWanted = 0;
  m_rereading = std::move(rereading);
  m_userActed = false;
  m_shown = std::chrono::steady_clock::now();
  m_reader = std::make_shared<CPIMListReader>(std::move(source));
  return ReadSlice(ScreenRows(), kFirstScreenMs, false);
}

void CPIMListCtrl::GatherRereading(std::vector<std::unique_ptr<CPIMListCtrlDataType>> rows) {
  CRereading& r = *m_rereading;
  for (auto& row : rows) {
    const int32_t id = row->m_tipID;
    if (const auto named = r.placeOf.find(id); named != r.placeOf.end() && named->second == SIZE_MAX) {
      named->second = r.rows.size();
      if (r.seenAt == SIZE_MAX &&
          std::find(r.topIds.begin(), r.topIds.end(), id) != r.topIds.end())
        r.seenAt = r.rows.size();
    }
    r.ids.push_back(id);
    r.rows.push_back(std::move(row));
  }
}

int CPIMListCtrl::CRereading::FirstGathered(const std::vector<int32_t>& named) const {
  for (const int32_t id : named)
    if (const auto place = placeOf.find(id); place != placeOf.end() && place->second != SIZE_MAX)
      return static_cast<int>(place->second);
  return -1;
}

bool CPIMListCtrl::RereadingCaughtUp() const {
  return m_rereading->seenAt != SIZE_MAX && m_rereading->rows.size() >= m_rereading->seenAt + ScreenRows();
}

int CPIMListCtrl::FirstListedRow(const std::vector<int32_t>& ids) const {
  if (ids.empty()) return -1;
  std::unordered_map<int32_t, int> rows;
  rows.reserve(static_cast<size_t>(GetItemCount()));
  for (int row = 0; row < GetItemCount(); ++row) rows.emplace(m_model->IdAt(row), row);
  for (const int32_t id : ids)
    if (const auto found = rows.find(id); found != rows.end()) return found->second;
  return -1;
}

void CPIMListCtrl::SetCurrentInPlace(int row) {
  // A current row set by the view scrolls to it; the place is the user's.
  QAbstractItemView* view = GetView();
  const bool autoScroll = view->hasAutoScroll();
  view->setAutoScroll(false);
  ++m_ownSelecting;
  m_report->selectionModel()->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::NoUpdate);
  --m_ownSelecting;
  view->setAutoScroll(autoScroll);
}

void CPIMListCtrl::SwapInRereading(bool whole) {
  // One turn whatever the list's length: the rows change places in one
  // step, the old ones are freed between events, and what the place is
  // kept by was noted as the rows came (600,000 rows took 0.4 s).
  const std::unique_ptr<CRereading> r = std::move(m_rereading);
  const CKeptSelection kept = KeepSelection();
  ++m_ownSelecting;
  m_model->ReplaceAll(std::move(r->rows), std::move(r->ids));
  --m_ownSelecting;
  RestoreSelection(kept);
  int current = r->FirstGathered(r->currentIds);
  if (current < 0 && whole) current = r->FirstGathered(r->beforeIds);
  if (current >= 0) {
    SetCurrentInPlace(current);
    // The current record left the list with the selection that was on it:
    // the record after it takes both, as a deleted row's follower does.
    if (m_model->IdAt(current) != r->currentIds.front() && !HasSelection()) SelectRows({current}, false);
  } else if (!r->currentIds.empty())
    m_currentWanted = r->currentIds.front();
  // The first of the records that were shown from the top down, when one
  // is listed (the top's own record may have left the list).
  const int top = r->FirstGathered(r->topIds);

  if (top >= 0) GetView()->scrollTo(ShownIndex(top), QAbstractItemView::PositionAtTop);
}

QModelIndex CPIMListCtrl::ShownIndex(int row) const {
  // The report scrolls only to a column it shows (a list may hide its first).
  int column = 0;
  if (GetView() == m_report)
    while (column + 1 < GetColumnCount() && m_report->isColumnHidden(column)) ++column;
  else
    column = m_icons->modelColumn();
  return m_model->index(row, column);
}

size_t CPIMListCtrl::ScreenRows() const {
  return std::max<size_t>(100, static_cast<size_t>(m_report->viewport()->height() / 12 + 2));
}

bool CPIMListCtrl::FinishReading() {
  if (!m_reader) return true;
  if (m_inSlice) return false;
  m_readTimer->stop();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = ReadSlice(SIZE_MAX, INT_MAX, true);
  QApplication::restoreOverrideCursor();
  return ok;
}

bool CPIMListCtrl::ReadSlice(size_t minRows, int budgetMs, bool announce) {
  using State = CPIMListReader::State;
  // Held here: the source may tell the user of a failure, and whatever the
  // owner does meanwhile (a new source, an emptied list) ends this reader.
  const std::shared_ptr<CPIMListReader> reader = m_reader;
  if (!reader || m_inSlice) return false;
  std::vector<std::unique_ptr<CPIMListCtrlDataType>> rows;
  m_inSlice = true;
  State state = reader->Read(rows, minRows, budgetMs);
  m_inSlice = false;
  const bool ok = state != State::Failed;
  if (reader != m_reader) return ok;
  if (!m_tailIds.empty()) {
    // The walk from the start came to the rows read ahead at the end (its
    // count of places was off by a record another writer took away).
    const auto met = std::find_if(rows.begin(), rows.end(), [this](const std::unique_ptr<CPIMListCtrlDataType>& row) {
      return m_tailIds.count(row->m_tipID) != 0;
    });
    if (met != rows.end()) {
      rows.erase(met, rows.end());
      if (state == State::Reading) state = State::Done;
    }
  }
  if (m_rereading) {
    GatherRereading(std::move(rows));
    rows.clear();
    if (state == State::Reading && !RereadingCaughtUp()) {
      m_readTimer->start();
      return ok;
    }
    SwapInRereading(state != State::Reading);
    if (announce) Q_EMIT rowsArrived();
  }
  for (auto& row : rows) m_pending.push_back(std::move(row));
  if (state == State::Reading) {
    m_readTimer->start();
    // Announced slices leave their rows to the timer's next turn.
    if (!announce) {
      m_shown = std::chrono::steady_clock::now();
      InsertArrived(std::move(m_pending), true);
      m_pending.clear();
    }
    return ok;
  }
  InsertArrived(std::move(m_pending), true);
  EndReading();
  if (announce) {
    Q_EMIT rowsArrived();
    Q_EMIT readingFinished(ok);
  }
  return ok;
}

void CPIMListCtrl::ShowPending() {
  m_shown = std::chrono::steady_clock::now();
  InsertArrived(std::move(m_pending), true);
  m_pending.clear();
  Q_EMIT rowsArrived();
}

void CPIMListCtrl::InsertArrived(std::vector<std::unique_ptr<CPIMListCtrlDataType>> rows, bool front) {
  if (rows.empty()) return;
  const int n = static_cast<int>(rows.size());
  // A view on the tail stays on it as rows arrive in front of it: at the
  // bottom when it was there, else on the same top row.
  QAbstractItemView* view = GetView();
  const int gap = m_model->Gap();
  bool keepBottom = false;
  int keepTop = -1;
  if (front && gap >= 0) {
    const QScrollBar* bar = view->verticalScrollBar();
    keepBottom = bar->maximum() > 0 && bar->value() == bar->maximum();
    // Scrolled by rows, the bar's value is the top row, known without the
    // layout of every row that asking the view would take.
    const int top = view->verticalScrollMode() == QAbstractItemView::ScrollPerItem && view == m_report
                        ? bar->value()
                        : GetTopIndex();
    if (!keepBottom && top >= gap) keepTop = top;
  }
  // The selection model splits a run of selected rows where rows go in.
  const bool across = front && SelectedAcrossGap();
  const int first = m_model->InsertAtGap(std::move(rows), front);
  std::vector<int> taken;
  for (int row = first; row < first + n; ++row) {
    const int32_t id = m_model->At(row)->m_tipID;
    if (m_selectWanted.Take(id) || m_selectArriving || across) taken.push_back(row);
  }
  SelectRows(taken, false);
  if (m_currentWanted != 0)
    for (int row = first; row < first + n; ++row)
      if (m_model->IdAt(row) == m_currentWanted) {
        m_currentWanted = 0;
        SetCurrentInPlace(row);
        break;
      }
  if (keepBottom)
    view->scrollToBottom();
  else if (keepTop >= 0)
    view->scrollTo(ShownIndex(keepTop + n), QAbstractItemView::PositionAtTop);
}

void CPIMListCtrl::EndReading() {
  m_reader.reset();
  m_pending.clear();
  m_readTimer->stop();
  m_selectArriving = false;
  m_selectWanted = CRecordIdSet();
  m_tailIds.clear();
  m_rereading.reset();
  m_currentWanted = 0;
  m_model->CloseGap();
}

void CPIMListCtrl::ShowLastRows() {
  if (!m_reader || m_inSlice) return;
  // The rows read again so far go in first: End leaves the place anyway.
  if (m_rereading) SwapInRereading(false);
  if (!m_reader->CanReadTail()) {
    // No way to the end but through the rows between: they arrive under
    // the box; stopped, the view moves within the rows in.
    WaitForRows([this] { return !m_reader; });
    return;
  }
  const size_t screen = ScreenRows();
  const int gap = m_model->Gap();
  if (gap >= 0 && static_cast<size_t>(GetItemCount() - gap) >= screen) return;  // the tail is in
  const std::shared_ptr<CPIMListReader> reader = m_reader;
  std::vector<std::unique_ptr<CPIMListCtrlDataType>> tail;
  bool joined = false;
  m_inSlice = true;
  reader->ReadTail(tail, screen, kFirstScreenMs, &joined);
  m_inSlice = false;
  if (reader != m_reader || tail.empty()) return;
  if (m_model->Gap() < 0) m_model->OpenGap();
  for (const auto& row : tail) m_tailIds.insert(row->m_tipID);
  InsertArrived(std::move(tail), false);
}

bool CPIMListCtrl::WaitForRows(const std::function<bool()>& done) {
  if (done()) return true;
  // A short rest needs no box: one slice now.
  if (m_reader && !m_inSlice) {
    m_readTimer->stop();
    ReadSlice(SIZE_MAX, kSliceMs, true);
  }
  if (done()) return true;
  // Inside a slice (the source's own box is up) the rows cannot come.
  if (m_inSlice) return false;
  QPointer<CPIMListCtrl> self(this);
  // The owner's bracket: a close that comes meanwhile waits for the box.
  std::shared_ptr<void> bracket = m_modalBracket ? m_modalBracket() : nullptr;
  QPointer<CPIMListWaitBox> box = new CPIMListWaitBox(this);
  QEventLoop loop;
  bool stopped = false;
  const auto check = [&] {
    if (!self || done()) {
      loop.quit();
      return;
    }
    int64_t read = 0, total = 0;
    if (m_reader && m_reader->Progress(&read, &total) && box) box->SetProgress(read, total);
  };
  QObject::connect(box, &CPIMListWaitBox::stopped, &loop, [&] {
    stopped = true;
    loop.quit();
  });
  QTimer poll;
  poll.setInterval(50);
  QObject::connect(&poll, &QTimer::timeout, &loop, check);
  QObject::connect(this, &CPIMListCtrl::rowsArrived, &loop, check);
  QObject::connect(this, &CPIMListCtrl::readingFinished, &loop, check);
  check();
  QApplication::setOverrideCursor(Qt::ArrowCursor);  // the box is an answer to wait for
  box->show();
  poll.start();
  if (self && !done()) loop.exec();
  poll.stop();
  QApplication::restoreOverrideCursor();
  delete box.data();
  bracket.reset();  // a close held meanwhile runs now
  return self && !stopped && done();
}
