#include "PIMDailyWindow.h"

#include "Fukuro.h"
#include "FukuroNotice.h"
#include "PIMDailySpec.h"
#include "PIMDayScheduleData.h"
#include "TolvenPaneBox.h"
#include "TolvenPaneDay.h"

#include <QMouseEvent>

#include <functional>
#include <utility>

using namespace tolven;

namespace {

// Whether a change list touches what the list shows: its entries and the
// kinds of record they link to (not holidays and anniversaries).
bool EntryListMatters(const CTipIDList* list) {
  if (!list) return false;
  for (const CChkItem* item : *list) {
    const int32_t f = item->m_folderId;
    if (f == 0 || (f >= FUKURO_PLAN && f <= FUKURO_DAYSCHEDULE) || (f >= FUKURO_ADDRESSBOOK && f <= FUKURO_DOCUMENT))
      return true;
  }
  return false;
}

}  // namespace

CPIMDailyWindow::CPIMDailyWindow(int32_t db, CULDAObj* obj, int secretMode, COstra* ostra, ITolvenPaneOwner* owner)
    : CTolvenRowList(db, obj, secretMode, ostra, owner, {kDailyRowHeight, FUKURO_DAYSCHEDULE, 114, 115}),
      m_dayData(std::make_unique<CPIMDayScheduleData>()) {
  setObjectName(QStringLiteral("CPIMDailyWindow"));
  m_dayData->Create(obj);
}

CPIMDailyWindow::~CPIMDailyWindow() {
  // The rows go before the records they show.
  qDeleteAll(m_rowWidgets);
  m_rowWidgets.clear();
}

namespace {
std::function<void()>& ReadHook() {
  static std::function<void()> hook;
  return hook;
}
}  // namespace

void CPIMDailyWindow::SetReadHook(std::function<void()> hook) { ReadHook() = std::move(hook); }

void CPIMDailyWindow::LoadEntries(bool dataInit) {
  if (ReadHook()) ReadHook()();
  if (dataInit) m_dayData->DataInit(m_db, m_day);
  // A read of the day that fails leaves the day not held (the next ask reads it again): the rows show what it
  // read, and the user hears why.
  if (m_dayData->SearchCondition(m_db, m_day) == 0) PaneErrorBox(m_ostra, this, 785);
}

int CPIMDailyWindow::EntryCount() const { return m_dayData->GetSize(); }

const CScheduleEntry& CPIMDailyWindow::EntryAt(int index) const { return *(*m_dayData)[index]; }

CTolvenEntryRow* CPIMDailyWindow::MakeRow() { return new CPIMDailySpec(this, this); }

CPIMDailySpec* CPIMDailyWindow::RowWidget(int row) const {
  return row >= 0 && row < static_cast<int>(m_rowWidgets.size()) ? static_cast<CPIMDailySpec*>(m_rowWidgets[static_cast<size_t>(row)])
                                                             : nullptr;
}

void CPIMDailyWindow::ChangeDate(const CPIMTime& day) {
  m_day = DateOnly(day);
  Reload(false);
}

void CPIMDailyWindow::ApplyChanges(int kind, const CTipIDList* list) {
  if (!EntryListMatters(list)) return;
  // A batch too large to list names a folder as a whole: the view hears
  // the one it registered (all schedules), which holds the day's entries.
  // A day a change's read failed to keep whole is read whole again by the next notice too.
  if (NamesWholeFukuro(list, m_db, FUKURO_DAYSCHEDULE) || !m_dayData->HoldsDay()) {
    Reload(true);
    return;
  }
  if (kind == 1)
    m_dayData->UpDate(list);
  else if (kind == 2)
    m_dayData->Insert(list);
  else if (kind == 3)
    m_dayData->Delete(list);
  m_firstEntry = 0;
  Arrange(true);
  update();
  // A changed schedule that could not be read stays as it was shown, and the day is read whole at the next
  // move, F5 or notice: the user hears why.
  if (m_dayData->TakeReadFailure()) PaneErrorBox(m_ostra, this, 785);
}

void CPIMDailyWindow::Rearrange() {
  m_firstEntry = 0;
  Arrange(true);
  update();
}

void CPIMDailyWindow::SelectRowWidget(CPIMDailySpec* rowWidget) {
  const int row = RowOf(rowWidget);
  if (row < 0 || row == m_selectedRow) return;
  if (CPIMDailySpec* previous = RowWidget(m_selectedRow)) previous->setGeometry(RowRect(m_selectedRow));
  m_selectedRow = row;
  rowWidget->raise();
  update();
}

void CPIMDailyWindow::ResizeRowWidget(CPIMDailySpec* rowWidget, int h) {
  const int row = RowOf(rowWidget);
  if (row < 0) return;
  if (row != m_selectedRow) {
    SelectRowWidget(rowWidget);
    return;
  }
  const QRect rowRect = RowRect(row);
  const CSpan span = EnlargedSpan(rowRect.top(), h, 0, height());
  rowWidget->setGeometry(rowRect.left(), span.top, rowRect.width(), span.height);
  update();
}

void CPIMDailyWindow::mousePressEvent(QMouseEvent* event) {
  // A click beside the rows puts an enlarged entry back in its row.
  if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) Arrange(false);
}
