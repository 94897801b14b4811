#include "PIMListCtrl.h"

#include "CodePage.h"
#include "ColorRef.h"
#include "MsgId.h"
#include "PIMDC.h"
#include "PIMListModel.h"
#include "SelectTips.h"
#include "WindowMessages.h"
#include "WindowStyles.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <algorithm>

// Paints the check column and the image column through the list's hooks,
// so that derived lists decide what those cells show.
class CPIMListDelegate : public QStyledItemDelegate {
 public:
  CPIMListDelegate(CPIMListCtrl* list, bool icons) : QStyledItemDelegate(list), m_list(list), m_icons(icons) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    CPIMListCtrl::CPIMListCtrlDataType* row = m_list->m_model->At(index.row());
    if (m_icons) {
      QStyledItemDelegate::paint(painter, option, index);
      const QSize size = m_list->m_imageSize;
      const QRect image(option.rect.x() + (option.rect.width() - size.width()) / 2, option.rect.y() + 2,
                        size.width(), size.height());
      CPIMDC dc(painter);
      m_list->DrawIcon(index.row(), row, image, &dc);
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

CPIMListCtrl::CPIMListCtrl(int bitmapId, QWidget* parent)
    : QWidget(parent), m_model(std::make_unique<CPIMListModel>(this)), m_bitmapId(bitmapId) {
  m_report = new QTreeView(this);
  m_report->setRootIsDecorated(false);
  m_report->setItemsExpandable(false);
  m_report->setUniformRowHeights(true);
  m_report->setAllColumnsShowFocus(true);
  m_report->setModel(m_model.get());
  m_report->setItemDelegate(new CPIMListDelegate(this, false));
  m_report->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_report->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_report->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_report->header()->setStretchLastSection(false);
  m_report->header()->setSectionsMovable(false);
  m_report->header()->setSectionsClickable(true);
  m_report->header()->setMinimumSectionSize(1);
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
  connect(m_report->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { OnSelectionChanged(); });
  connect(m_report->header(), &QHeaderView::sectionClicked, this, [this](int column) { OnHeaderClicked(column); });
  connect(m_model.get(), &QAbstractItemModel::columnsInserted, this,
          [this] { m_icons->setModelColumn(std::max(0, m_model->LabelColumn())); });
  setFocusProxy(m_report);
  m_nFlag = 1;
}

CPIMListCtrl::~CPIMListCtrl() {
  // A view being destroyed still sends events; this filter must not look
  // into a view that is half gone, so it stops watching them first.
  for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(m_report), static_cast<QAbstractItemView*>(m_icons)}) {
    view->removeEventFilter(this);
    view->viewport()->removeEventFilter(this);
  }
  // The views go before the model they show.
  delete m_report;
  delete m_icons;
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
  QHeaderView* header = m_report->header();
  return header->isVisible() ? header->height() : header->sizeHint().height();
}

int CPIMListCtrl::GetStringWidth(const std::string& text) const {
  return m_report->fontMetrics().horizontalAdvance(FromCp932(text));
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

CPIMListCtrl::CPIMListCtrlDataType* CPIMListCtrl::GetData(int row) { return m_model->At(row); }

int32_t CPIMListCtrl::GetTipID(int row) {
  const CPIMListCtrlDataType* data = GetData(row);
  return data ? data->m_tipID : 0;
}

bool CPIMListCtrl::GetData(int row, CPIMListCtrlDataType* out) {
  const CPIMListCtrlDataType* data = GetData(row);
  if (!data || !out) return false;
  out->m_texts = data->m_texts;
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

bool CPIMListCtrl::DeleteData(int row) {
  if (!m_model->At(row)) return false;
  m_model->Remove(row);
  return true;
}

void CPIMListCtrl::DeleteAllData() { m_model->Clear(); }

void CPIMListCtrl::DeleteSelectData() {
  std::vector<int> rows = GetSelectedRows();
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) DeleteData(*it);
}

int CPIMListCtrl::GetItemCount() const { return m_model->rowCount(); }

void CPIMListCtrl::SortItems(
    const std::function<bool(const CPIMListCtrlDataType&, const CPIMListCtrlDataType&)>& less) {
  m_model->Sort(less);
}

// ---- selection and position

std::vector<int> CPIMListCtrl::GetSelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : m_report->selectionModel()->selectedIndexes()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

void CPIMListCtrl::GetSelectItems(CSelectTips* out) const {
  if (!out) return;
  out->RemoveAll();
  for (int row : GetSelectedRows()) out->Add(static_cast<uint32_t>(m_model->At(row)->m_tipID));
}

void CPIMListCtrl::SetSelectItems(const CSelectTips* ids) {
  QItemSelection selection;
  if (ids) {
    for (int row = 0; row < GetItemCount(); ++row) {
      const uint32_t id = static_cast<uint32_t>(m_model->At(row)->m_tipID);
      if (std::find(ids->begin(), ids->end(), id) != ids->end())
        selection.select(m_model->index(row, 0), m_model->index(row, std::max(0, GetColumnCount() - 1)));
    }
  }
  m_report->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CPIMListCtrl::AllSelectItem() {
  if (m_report->selectionMode() == QAbstractItemView::SingleSelection) return;
  m_report->selectAll();
}

bool CPIMListCtrl::SetCurPos(int row, int flag) {
  if (!m_model->At(row)) return false;
  const QModelIndex index = m_model->index(row, 0);
  QItemSelectionModel::SelectionFlags command = QItemSelectionModel::NoUpdate;
  if (flag) command = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
  m_report->selectionModel()->setCurrentIndex(index, command);
  GetView()->scrollTo(index);
  return true;
}

bool CPIMListCtrl::SetCurSel(int row) {
  if (row < 0) {
    m_report->selectionModel()->clearSelection();
    return true;
  }
  return SetCurPos(row, 1);
}

int CPIMListCtrl::GetCurSel() const {
  const QModelIndex current = m_report->selectionModel()->currentIndex();
  const std::vector<int> rows = GetSelectedRows();
  if (current.isValid() && std::binary_search(rows.begin(), rows.end(), current.row())) return current.row();
  return rows.empty() ? -1 : rows.front();
}

bool CPIMListCtrl::SetTopIndex(int row) {
  if (!m_model->At(row)) return false;
  GetView()->scrollTo(m_model->index(row, 0), QAbstractItemView::PositionAtTop);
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
    emit m_model->dataChanged(cell, cell);
  }
}

void CPIMListCtrl::OnSelectionChanged() { Notify(44, reinterpret_cast<WPARAM>(this), 0); }

void CPIMListCtrl::OnHeaderClicked(int column) {
  int x = QCursor::pos().x();
  Notify(40, reinterpret_cast<WPARAM>(&x), static_cast<LPARAM>(column));
}

void CPIMListCtrl::OnKeyDown(UINT key) {
  if (key == VK_DELETE) Notify(42, reinterpret_cast<WPARAM>(this), 0);
  if (key == VK_RETURN && !GetSelectedRows().empty()) Notify(45, reinterpret_cast<WPARAM>(this), 0);
}

void CPIMListCtrl::OnKeyUp(UINT) {}

bool CPIMListCtrl::eventFilter(QObject* watched, QEvent* event) {
  QAbstractItemView* view = GetView();
  const bool onViewport = watched == view->viewport();
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      if (watched != view) break;
      auto* key = static_cast<QKeyEvent*>(event);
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
      const std::vector<int> selected = GetSelectedRows();
      m_dragArmed = mouse->button() == Qt::LeftButton && index.isValid() &&
                    std::binary_search(selected.begin(), selected.end(), index.row());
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
        if (m_pressRow >= 0) emit beginRightDrag(m_pressRow);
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
