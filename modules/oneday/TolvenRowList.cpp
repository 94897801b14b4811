/*
 * Shows a day's records through a small set of reused row windows, while the derived class loads,
 * counts and hands out the entries. Reload reads the day, goes back to the top and calls Arrange,
 * as scrolling, resizing and a new secret mode also do. Arrange plans which entry each row shows,
 * fills or hides the rows and renews the link subscriptions. Create has to run first, since it
 * makes the scroll buttons and the drop list that the rows borrow.
 */
#include "TolvenRowList.h"

#include "PIMButton.h"
#include "PIMDropCopy.h"
#include "PIMList.h"
#include "ScheduleEntry.h"
#include "SelectTips.h"
#include "TolvenArrowButton.h"
#include "TolvenPaneDay.h"
#include "TolvenPaneOwner.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

using namespace tolven;

CTolvenRowList::CTolvenRowList(int32_t db, CULDAObj* obj, int secretMode, COstra* ostra, ITolvenPaneOwner* owner,
                               CRowKind kind)
    : m_db(db),
      m_obj(obj),
      m_secretMode(secretMode),
      m_ostra(ostra),
      m_owner(owner),
      m_kind(kind),
      m_day(StartDay()),
      m_dropCopy(std::make_unique<CPIMDropCopy>()),
      m_linkAdvise(obj) {}

CTolvenRowList::~CTolvenRowList() = default;

bool CTolvenRowList::Create(const QRect& rect, QWidget* parent, int id) {
  setParent(parent);
  setProperty("controlId", id);
  setGeometry(rect);
  m_up = MakeArrowButton(this, true, m_kind.upId);
  m_down = MakeArrowButton(this, false, m_kind.downId);
  connect(m_up, &QAbstractButton::clicked, this, [this] {
    // No bound is checked here: Arrange replaces the stepped index with the first entry of its
    // plan.
    --m_firstEntry;
    Arrange(false);
  });
  connect(m_down, &QAbstractButton::clicked, this, [this] {
    ++m_firstEntry;
    Arrange(false);
  });
  // The list object serves only its drop-copy and paste routines.
  m_dropList = new CPIMList();
  m_dropList->setParent(this);
  m_dropList->hide();
  m_dropList->SetDBID(m_db);
  // The null event only places the buttons. Arranging is left to Reload below, since no entries
  // have been loaded yet.
  resizeEvent(nullptr);
  show();
  Reload(true);
  return true;
}

void CTolvenRowList::Refresh(int32_t db, const CPIMTime& day) {
  m_db = db;
  m_day = DateOnly(day);
  Reload(true);
}

void CTolvenRowList::SetSecretMode(int mode) {
  // The entries already held are planned again under the new mode, without a call to LoadEntries.
  m_secretMode = mode;
  m_firstEntry = 0;
  Arrange(true);
  update();
}

void CTolvenRowList::Reload(bool dataInit) {
  LoadEntries(dataInit);
  m_firstEntry = 0;
  Arrange(true);
  update();
}

QRect CTolvenRowList::RowRect(int row) const {
  return QRect(0, row * m_kind.rowHeight, std::max(0, width() - 15), m_kind.rowHeight);
}

int CTolvenRowList::RowOf(const CTolvenEntryRow* rowWidget) const {
  const auto it = std::find(m_rowWidgets.begin(), m_rowWidgets.end(), rowWidget);
  return it == m_rowWidgets.end() ? -1 : static_cast<int>(it - m_rowWidgets.begin());
}

// Judged by the last fitting row alone; false when no row fits or when the rows have not been made
// yet.
bool CTolvenRowList::RowsFull() const {
  const int rows = RowsThatFit(height(), m_kind.rowHeight);
  return rows > 0 && rows <= static_cast<int>(m_rowWidgets.size()) &&
         m_rowWidgets[static_cast<size_t>(rows - 1)]->EntryIndex() >= 0;
}

void CTolvenRowList::Arrange(bool newData) {
  const int rows = RowsThatFit(height(), m_kind.rowHeight);
  const int entries = EntryCount();
  std::vector<bool> secret(static_cast<size_t>(std::max(0, entries)));
  for (int i = 0; i < entries; ++i) secret[static_cast<size_t>(i)] = EntryAt(i).secret != 0;
  const CRowPlan plan = ArrangeRows(rows, m_firstEntry, secret, m_secretMode);
  m_firstEntry = plan.firstEntry;
  // Row numbers may stand for other entries after this, so a selection kept by row number is
  // dropped.
  m_selectedRow = -1;
  while (static_cast<int>(m_rowWidgets.size()) < rows) m_rowWidgets.push_back(MakeRow());

  // Windows whose entry stays visible keep it, so a scroll reads only the
  // rows that come into view.
  const int visible = std::min(rows, static_cast<int>(m_rowWidgets.size()));
  if (!newData && visible > 0) {
    // With 5 visible rows, a shift of 2 sends the first two windows to the end and a shift of -2
    // brings the last two to the front. A shift of 5 or more would leave no window to keep, so
    // nothing is turned.
    const int s = RotationShift(m_rowWidgets[0]->EntryIndex(), m_firstEntry);
    if (s > 0 && s < visible)
      std::rotate(m_rowWidgets.begin(), m_rowWidgets.begin() + s, m_rowWidgets.begin() + visible);
    else if (s < 0 && -s < visible)
      std::rotate(m_rowWidgets.begin(), m_rowWidgets.begin() + (visible + s), m_rowWidgets.begin() + visible);
  }

  // The old subscriptions go before the loop gathers the links of the rows now shown; Register
  // follows once, after the last row.
  m_linkAdvise.Release();
  for (int r = 0; r < static_cast<int>(m_rowWidgets.size()); ++r) {
    CTolvenEntryRow* rowWidget = m_rowWidgets[static_cast<size_t>(r)];
    // Rows beyond those that fit, left over from a taller list, are hidden and cleared but stay in
    // the vector for reuse.
    const int g = r < rows ? plan.rowEntry[static_cast<size_t>(r)] : -1;
    if (g < 0) {
      rowWidget->hide();
      rowWidget->Clear();
      continue;
    }
    const CScheduleEntry& entry = EntryAt(g);
    for (uint32_t link : entry.linkTips)
      if (link != 0) m_linkAdvise.Add(m_db, 0, static_cast<int32_t>(link));
    if (newData || rowWidget->EntryIndex() != g) rowWidget->Setup(g, entry);
    rowWidget->setGeometry(RowRect(r));
    rowWidget->show();
  }
  if (m_up) m_up->setEnabled(plan.upEnabled);
  if (m_down) m_down->setEnabled(plan.downEnabled);
  m_linkAdvise.Register();
}

void CTolvenRowList::RowOpen(uint16_t kind, int32_t id) {
  if (m_owner) m_owner->PaneOpenRecords({kind}, CSelectTips{static_cast<uint32_t>(id)});
}

void CTolvenRowList::RowLinked(int32_t id) {
  if (m_owner) m_owner->PaneRecordsChanged(m_kind.folder, CSelectTips{static_cast<uint32_t>(id)});
}

void CTolvenRowList::resizeEvent(QResizeEvent* event) {
  if (event) QWidget::resizeEvent(event);
  // A resize can arrive before Create has made the buttons.
  if (!m_up) return;
  m_up->setGeometry(width() - 15, height() - 30, 15, 15);
  m_down->setGeometry(width() - 15, height() - 15, 15, 15);
  if (event) Arrange(false);
}

void CTolvenRowList::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Base));
}

void CTolvenRowList::mouseDoubleClickEvent(QMouseEvent* event) {
  // The rightmost 15 pixels belong to the scroll buttons and the strip above them.
  if (event->button() != Qt::LeftButton || event->position().x() >= width() - 15) return;
  if (m_owner) m_owner->PaneNewRecord(m_kind.folder, m_day, nullptr);
}

bool CTolvenRowList::event(QEvent* e) {
  CPIMTime day;
  if (DateChangeOf(e, &day)) {
    m_day = day;
    // The database stays the same here, so held data need not be forgotten; Refresh, which may
    // bring another database id, passes true.
    Reload(false);
    return true;
  }
  return QWidget::event(e);
}
