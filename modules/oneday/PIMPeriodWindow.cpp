#include "PIMPeriodWindow.h"

#include "Fukuro.h"
#include "PIMPeriodScheduleData.h"
#include "PIMPeriodSpec.h"
#include "TolvenPaneDay.h"

using namespace tolven;

CPIMPeriodWindow::CPIMPeriodWindow(int32_t db, CULDAObj* obj, int secretMode, COstra* ostra, ITolvenPaneOwner* owner)
    : CTolvenRowList(db, obj, secretMode, ostra, owner, {kPeriodRowHeight, FUKURO_PERIODSCHEDULE, 106, 107}),
      m_data(std::make_unique<CPIMPeriodScheduleExData>()) {
  setObjectName(QStringLiteral("CPIMPeriodWindow"));
  m_data->CreateUlda(obj);
}

CPIMPeriodWindow::~CPIMPeriodWindow() {
  qDeleteAll(m_rowWidgets);
  m_rowWidgets.clear();
}

void CPIMPeriodWindow::LoadEntries(bool) { m_data->ExDataInit(m_db, m_day); }

int CPIMPeriodWindow::EntryCount() const { return m_data->GetSize(); }

const CScheduleEntry& CPIMPeriodWindow::EntryAt(int index) const { return *(*m_data)[index]; }

CTolvenEntryRow* CPIMPeriodWindow::MakeRow() { return new CPIMPeriodSpec(this, this); }

CPIMPeriodSpec* CPIMPeriodWindow::RowWidget(int row) const {
  return row >= 0 && row < static_cast<int>(m_rowWidgets.size())
             ? static_cast<CPIMPeriodSpec*>(m_rowWidgets[static_cast<size_t>(row)])
             : nullptr;
}

void CPIMPeriodWindow::ChangeDate(const CPIMTime& day) {
  m_day = DateOnly(day);
  Reload(true);
}

void CPIMPeriodWindow::ApplyChanges(int, const CTipIDList* list) {
  if (!list) return;
  for (const CChkItem* item : *list) {
    const int32_t f = item->m_folderId;
    if (f == 0 || (f >= FUKURO_PLAN && f <= FUKURO_DAYSCHEDULE) || (f >= FUKURO_ANNIVERSARY && f <= FUKURO_DOCUMENT)) {
      Reload(true);
      return;
    }
  }
}
