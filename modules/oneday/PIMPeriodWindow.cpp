#include "PIMPeriodWindow.h"

#include "Fukuro.h"
#include "PIMPeriodScheduleData.h"
#include "PIMPeriodSpec.h"
#include "TolvenPaneBox.h"
#include "TolvenPaneDay.h"

#include <QElapsedTimer>
#include <QTimer>

#include <utility>

using namespace tolven;

namespace {

// What one turn of the day's read may take: the window answers between turns.
constexpr int kReadSliceMs = 25;

std::function<bool()>& ReadGate() {
  static std::function<bool()> gate;
  return gate;
}

}  // namespace

void CPIMPeriodWindow::SetReadGate(std::function<bool()> gate) { ReadGate() = std::move(gate); }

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

void CPIMPeriodWindow::LoadEntries(bool) {
  ++m_generation;
  m_failureTold = false;
  if (m_held) {
    m_readDue = true;
    return;
  }
  if (!m_data->ExBeginLoad(m_db, m_day)) {
    m_data->ExDataInit(m_db, m_day);
    SayReadFailure();
    return;
  }
  ReadScreen();
  if (m_data->Loading()) NextTurn();
  else SayReadFailure();
}

void CPIMPeriodWindow::SayReadFailure() {
  // The strip shows what the read brought, which may be nothing, and the user hears why, once for the read;
  // the next move, F5 or notice reads the day again.
  if (m_failureTold || m_data->Loading() || !m_data->ReadFailed()) return;
  m_failureTold = true;
  PaneErrorBox(m_ostra, this, 785);
}

void CPIMPeriodWindow::ReadScreen() {
  // The rows that fit, and one entry more, which tells the scroll button
  // that the strip goes on; within one slice, for the day's first schedule
  // may lie behind hundreds of thousands the read passes over (those of a
  // crowded month ending before the day): the next turns go on from there.
  const int screen = m_firstEntry + RowsThatFit(height(), kPeriodRowHeight) + 1;
  QElapsedTimer clock;
  clock.start();
  while (m_data->Loading() && m_data->GetSize() < screen && m_data->ExLoadOn(0) == 1 &&
         clock.elapsed() < kReadSliceMs) {
  }
}

void CPIMPeriodWindow::resizeEvent(QResizeEvent* event) {
  // A strip grown while its day is read shows its new rows at once too.
  if (m_data->Loading()) ReadScreen();
  CTolvenRowList::resizeEvent(event);
}

bool CPIMPeriodWindow::Loading() const { return m_data->Loading(); }

void CPIMPeriodWindow::NextTurn() {
  QTimer::singleShot(0, this, [this, generation = m_generation] { ReadOn(generation); });
}

void CPIMPeriodWindow::ReadOn(int generation) {
  if (generation != m_generation) return;
  if (!m_data->Loading()) {
    // The read ended on a turn of its own (a strip grown meanwhile read the rest).
    SayReadFailure();
    return;
  }
  if (ReadGate() && !ReadGate()()) {
    NextTurn();
    return;
  }
  const bool more = m_data->ExLoadOn(kReadSliceMs) == 1;
  // While every row shows an entry what comes in changes nothing shown: the
  // rows are arranged again only while one is empty, and once the day is in.
  if (!more || !RowsFull()) {
    Arrange(false);
    update();
  }
  if (more) NextTurn();
  else SayReadFailure();
}

void CPIMPeriodWindow::HoldReads() {
  m_held = true;
  if (!m_data->Loading()) return;
  ++m_generation;  // the turns of the read set aside end
  m_data->EndLoad();
  m_readDue = true;
}

void CPIMPeriodWindow::ReleaseReads() {
  m_held = false;
  if (!std::exchange(m_readDue, false)) return;
  LoadEntries(true);
  Arrange(false);
  update();
}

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
