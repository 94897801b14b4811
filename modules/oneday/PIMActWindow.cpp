/*
 * Lists one day's action items below a painted title strip. Load reads the entries for m_day into
 * m_items, Fill turns them into rows, and LayoutColumns then fits the name column; a change of
 * day, database, secret mode or records comes back to one of these. Messages from the list arrive
 * in event, which ticks an item or opens the selected ones, while eventFilter watches the list's
 * view for focus changes and double clicks on empty space. Create has to run first because it
 * builds m_list; without it Load leaves m_items empty and Fill does nothing.
 */
#include "PIMActWindow.h"

#include "CodePage.h"
#include "ColorRef.h"
#include "EngineStatus.h"
#include "Fukuro.h"
#include "FukuroNotice.h"
#include "KitStatus.h"
#include "ListColumnWidth.h"
#include "MsgId.h"
#include "Ostra.h"
#include "PIMDC.h"
#include "PIMFont.h"
#include "QuenbyApp.h"
#include "RecordsToOpen.h"
#include "SelectTips.h"
#include "TolvenPaneBox.h"
#include "TolvenPaneDay.h"
#include "TolvenPaneOwner.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"
#include "WindowMessages.h"
#include "WindowStyles.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

using namespace tolven;

namespace {

// ListRect starts the list at this height and paintEvent draws the title within it, so both have
// to use the same value.
constexpr int kActTitleHeight = 18;

}  // namespace

// Paints the second text of the row, the mark Fill put there, in place of a picture.
// kDefaultTextColor is a marker rather than a colour to convert, so it is turned into black here.
// The pen is changed between save and restore because the painter belongs to the caller's dc.
void CPIMActPaneList::DrawIcon(int, CPIMListCtrlDataType* data, const QRect& rect, CPIMDC* dc) {
  if (!data || !dc->GetPainter() || data->m_texts.size() < 2) return;
  QPainter* p = dc->GetPainter();
  p->save();
  p->setPen(data->m_textColor == kDefaultTextColor ? QColor(Qt::black) : ToQColor(data->m_textColor));
  p->drawText(rect, Qt::AlignCenter, FromCp932(data->m_texts[1]));
  p->restore();
}

// Reads no records yet; the first Load comes at the end of Create. Without an ostra the secret
// mode starts at 0, which hides nothing.
CPIMActWindow::CPIMActWindow(int32_t db, CULDAObj* obj, COstra* ostra, ITolvenPaneOwner* owner)
    : m_db(db), m_obj(obj), m_ostra(ostra), m_owner(owner), m_day(StartDay()) {
  setObjectName(QStringLiteral("CPIMActWindow"));
  m_secretMode = ostra ? ostra->GetSecretMode(db) : 0;
}

CPIMActWindow::~CPIMActWindow() = default;

// A pane 10 high gives max(0, 10 - 18) = 0, so the list's height does not go negative.
QRect CPIMActWindow::ListRect() const { return QRect(0, kActTitleHeight, width(), std::max(0, height() - kActTitleHeight)); }

bool CPIMActWindow::Create(const QRect& rect, QWidget* parent, int id) {
  setParent(parent);
  setProperty("controlId", id);
  setGeometry(rect);
  m_list = new CPIMActPaneList();
  if (!m_list->Create(ListRect(), this, 118, WS_VISIBLE | LVS_REPORT, 512, 9, -1, 0)) return false;
  m_list->InsertColumn(0, "", 18, 2);
  m_list->InsertColumn(1, Utf8ToCp932("重要度"), 18, 2);
  // The importance column reads its head whole, not the first letter of it.
  m_markWidth = std::max(18, ColumnWidthFor(*m_list, 1, {ImportanceMark(1), ImportanceMark(2), ImportanceMark(3),
                                                        ImportanceMark(4)}));
  m_list->SetColumnWidth(1, m_markWidth);
  // NameWidth subtracts m_markWidth, so the importance column has to be measured before this.
  m_list->InsertColumn(2, Utf8ToCp932("名前"), NameWidth(ListRect().width()), 2);
  // Mouse events go to the viewport and focus events to the view itself, so the filter is needed
  // on both.
  m_list->GetView()->viewport()->installEventFilter(this);
  m_list->GetView()->installEventFilter(this);
  m_list->show();
  show();
  Load();
  return true;
}

// Loads even when the day is unchanged, since the database may be another one.
void CPIMActWindow::Refresh(int32_t db, const CPIMTime& day) {
  m_db = db;
  m_day = DateOnly(day);
  Load();
  if (m_list) m_list->SetCurPos(0, 0);
}

void CPIMActWindow::ChangeDate(const CPIMTime& day) {
  const CPIMTime date = DateOnly(day);
  // m_day is stored through DateOnly too, so like is compared with like. The same day costs no
  // read; it just drops the selection.
  if (date == m_day) {
    if (m_list) m_list->SetCurSel(-1);
    return;
  }
  m_day = date;
  Load();
  if (m_list) m_list->SetCurPos(0, 0);
  LayoutColumns();
}

// Hidden entries stay in m_items, so a new mode needs a Fill but no read of the database.
void CPIMActWindow::SetSecretMode(int mode) {
  m_secretMode = mode;
  Fill();
}

// Empties m_items before the read, so that after a failure a later Fill cannot bring old entries
// back. The new ones are gathered in a local vector and moved in on success.
void CPIMActWindow::Load() {
  m_items.clear();
  if (!m_list) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::vector<CActPaneEntry> entries;
  const int32_t s = LoadActEntries(*m_obj, m_db, m_day, Today(), entries);
  // Override cursors stack, so this must run on the failure path too, and before the status box
  // opens.
  QApplication::restoreOverrideCursor();
  if (s != KIT_OK) {
    // Never the previous day's items under this day's title.
    m_list->DeleteAllData();
    PaneStatusBox(m_ostra, this, s, 785);
    return;
  }
  m_items = std::move(entries);
  Fill();
  m_list->SetCurSel(-1);
}

// Rebuilds the rows from m_items alone. Secret entries may be skipped, so a row number is not an
// index into m_items; Toggle asks the list for the row's record id instead.
void CPIMActWindow::Fill() {
  if (!m_list) return;
  m_list->DeleteAllData();
  for (const CActPaneEntry& e : m_items) {
    if (m_secretMode == 1 && e.secret) continue;
    m_list->AddData({e.text, ImportanceMark(e.importance), e.text}, e.done, e.id, 0, UrgencyColor(e.urgency));
  }
  LayoutColumns();
}

void CPIMActWindow::LayoutColumns() {
  if (!m_list) return;
  m_list->setGeometry(ListRect());
  QAbstractItemView* view = m_list->GetView();
  int width = ListRect().width();
  const int rows = m_list->GetItemCount();
  // An empty list has no row to measure; rowHeight then stays 0, which also keeps the division
  // below from running. With a list 200 high and rows of 18, (200 - 4) / 18 = 10 rows fit, so an
  // eleventh makes the name column give up the scroll bar's width.
  const int rowHeight = view && rows > 0 ? view->sizeHintForRow(0) : 0;
  // The vertical scroll bar takes its width when the rows do not all fit.
  if (rowHeight > 0 && (ListRect().height() - 4) / rowHeight < rows)
    width -= style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  m_list->SetColumnWidth(2, NameWidth(width));
}

// A list 300 wide with an importance column of 48 leaves 300 - 22 - 48 = 230 for the name. In a
// very narrow pane the result stops at 1.
int CPIMActWindow::NameWidth(int listWidth) const {
  // The check column (18) and a margin of 4 besides the importance column.
  return std::max(1, listWidth - 22 - m_markWidth);
}

// Reads as little as the notice allows: a tipId of 0 reloads the day, kinds 1 and 2 read the named
// action records and merge them, and kind 3 drops entries without reading.
void CPIMActWindow::ApplyChanges(int kind, const CTipIDList* list) {
  if (!list) return;
  std::vector<int32_t> ids;
  bool matters = false;
  for (const CChkItem* item : *list) {
    if (item->m_folderId != 0 && item->m_folderId != FUKURO_ACTION) continue;
    matters = true;
    if (item->m_tipId == 0 && FukuroSharesRecords(item->m_folderId, FUKURO_ACTION)) {
      Load();  // the folder changed as a whole
      return;
    }
    // Items of folder 0 are single records other panes follow (links):
    // only the action folder's are read again here.
    if (item->m_folderId == FUKURO_ACTION) ids.push_back(item->m_tipId);
  }
  if (!matters) return;
  if (kind == 3) {
    // The loop above left the ids of folder 0 out, but a deleted record must go whichever way it
    // was reported, so the list is gone through again.
    for (const CChkItem* item : *list) ids.push_back(item->m_tipId);
    RemoveActEntries(m_items, ids);
    Fill();
    return;
  }
  if ((kind != 1 && kind != 2) || ids.empty()) return;
  std::vector<CActPaneEntry> gathered;
  std::vector<int32_t> seen;
  // On failure the rows stay as they were and no box is shown, unlike in Load.
  if (GatherActEntries(*m_obj, m_db, ids, m_day, Today(), gathered, seen) != KIT_OK) return;
  m_items = MergeActEntries(m_items, gathered, seen, kind == 1);
  Fill();
}

void CPIMActWindow::OpenSelected() {
  if (!m_list || m_list->GetItemCount() == 0) return;
  CSelectTips selected;
  m_list->GetSelectItems(&selected);
  if (selected.IsEmpty()) return;
  std::vector<uint16_t> kinds;
  int32_t firstFailure = KIT_OK;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  for (uint32_t id : selected) {
    const int32_t s = m_obj->GetTip(m_db, FUKURO_ACTION, static_cast<int32_t>(id));
    if (s != KIT_OK) {
      if (firstFailure == KIT_OK) firstFailure = s;
      // One another program removed leaves the pane as on a delete made here.
      AnnounceIfGone(*m_obj, m_db, FUKURO_ACTION, static_cast<int32_t>(id), s);
    }
    // kinds has to match selected in length and order, so an unreadable record gets 0 instead of
    // being left out: for ids 5, 8, 9 with 8 failing, the owner receives 0x300, 0, 0x300.
    kinds.push_back(s == KIT_OK ? 0x300 : 0);
  }
  QApplication::restoreOverrideCursor();
  // Told once, however many could not be read.
  if (firstFailure != KIT_OK) PaneStatusBox(m_ostra, this, firstFailure, 785);
  if (m_owner) m_owner->PaneOpenRecords(kinds, selected);
}

// Writes the tick for the record at row and leaves the row itself alone; event passes the outcome
// back as the message's result.
bool CPIMActWindow::Toggle(int row) {
  const int32_t id = m_list ? m_list->GetTipID(row) : 0;
  if (id <= 0) {
    PaneStatusBox(m_ostra, this, 0, 785);
    return false;
  }
  int state = 0;
  if (const int32_t s = SetActDone(*m_obj, m_db, id, kToggleDone, CPIMTime::GetTickCount(), &state); s != KIT_OK) {
    // Kept out by another writer, the tick is a write refused; else the
    // item could not be read.
    PaneStatusBox(m_ostra, this, s, s == ENGERR_BUSY ? kBoxWriteFailed : 785);
    return false;
  }
  // Reached after a successful write, so a refused tick is not announced as a change.
  m_obj->BeginAdviseData();
  if (m_owner) m_owner->PaneRecordsChanged(FUKURO_ACTION, CSelectTips{static_cast<uint32_t>(id)});
  return true;
}

bool CPIMActWindow::event(QEvent* e) {
  CPIMTime day;
  if (DateChangeOf(e, &day)) {
    ChangeDate(day);
    return true;
  }
  // The type has to be checked before the cast below, which does no check of its own.
  if (e->type() != CWinMessageEvent::eventType()) return QWidget::event(e);
  auto* m = static_cast<CWinMessageEvent*>(e);
  const int message = static_cast<int>(m->message());
  if (message == MsgId[41]) {
    m->setResult(Toggle(static_cast<int>(m->lParam())) ? 1 : 0);
  } else if (message == MsgId[45] || message == MsgId[3]) {
    OpenSelected();
  } else {
    return QWidget::event(e);
  }
  return true;
}

// Returns true just for the double click it uses up; focus events still reach the view. The
// selection survives a loss of focus while a popup, such as a menu, is open.
bool CPIMActWindow::eventFilter(QObject* watched, QEvent* e) {
  if (!m_list) return false;
  QAbstractItemView* view = m_list->GetView();
  if (e->type() == QEvent::MouseButtonDblClick && view && watched == view->viewport()) {
    auto* mouse = static_cast<QMouseEvent*>(e);
    if (mouse->button() == Qt::LeftButton && !view->indexAt(mouse->position().toPoint()).isValid() &&
        !m_list->HasSelection()) {
      if (m_owner) m_owner->PaneNewRecord(FUKURO_ACTION, m_day, nullptr);
      return true;
    }
  } else if (e->type() == QEvent::FocusOut && watched == view) {
    // Losing the focus clears the selection; gaining it marks the first
    // selected row current.
    if (QApplication::activePopupWidget() == nullptr) m_list->SetCurSel(-1);
  } else if (e->type() == QEvent::FocusIn && watched == view) {
    const std::vector<int> rows = m_list->GetSelectedRows();
    if (!rows.empty()) m_list->SetCurPos(rows.front(), 0);
  }
  return false;
}

// No layout holds the list, so its place and the name column are set by hand here. LayoutColumns
// returns early if the list is not made yet.
void CPIMActWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutColumns();
}

void CPIMActWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(GetPartsApp()->GetAppFont(1)->Font());
  CPIMDC dc(&p);
  dc.DrawTitleRect(QRect(0, 0, width(), kActTitleHeight), Utf8ToCp932("  アクションリスト"), 4, 1);
}
