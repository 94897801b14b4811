/*
 * Lets the user pick one day from a pop-up calendar attached to a combo box and keeps the answer
 * in m_date. The day starts as today, follows the calendar's selChanged signal, and is read from
 * the calendar once more when OK is pressed. A window message with the number MsgId[26] shows a
 * box and then puts the last m_date back into the calendar.
 */
#include "DisplayDateDlg.h"

#include "MsgId.h"
#include "Ostra.h"
#include "PIMPopCal.h"
#include "QuenbyApp.h"
#include "VAVARaraze.h"
#include "WindowMessages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The suite's current date when the host set one, else the clock's day.
CPIMTime Today() {
  CPIMTime today;
  if (!GetPartsApp()->GetCurrentDate(&today)) today = CPIMTime::GetTickCount();
  // Keeps the day and drops the time: 14:35 on a day becomes 0:00:00 of that day.
  return CPIMTime(today.GetYear(), today.GetMonth(), today.GetDay(), 0, 0, 0);
}

}  // namespace

CDisplayDateDlg::CDisplayDateDlg(COstra* ostra, int32_t db, CULDAObj* obj, QWidget* parent)
    : QDialog(parent), m_calendar(new CPIMPopCal), m_db(db), m_obj(obj), m_ostra(ostra) {
  setWindowTitle(QStringLiteral("表示日の変更"));
  m_combo = new QComboBox(this);
  m_combo->setObjectName(QStringLiteral("date"));
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_combo);
  layout->addWidget(buttons);

  m_date = Today();
  m_calendar->Attach(m_combo);
  m_calendar->InitCalendar(m_db, m_obj, 1);
  m_calendar->SetDate(m_date);
  // Connected after the first SetDate, so filling in the starting day does not run OnSelChange.
  connect(m_calendar, &CPIMPopCal::selChanged, this, [this] { OnSelChange(); });
}

// The calendar was made without a parent, so it is deleted here, while the combo box it is
// attached to still exists.
CDisplayDateDlg::~CDisplayDateDlg() { delete m_calendar; }

void CDisplayDateDlg::OnSelChange() {
  CPIMTime picked;
  if (m_calendar->GetDate(picked)) {
    m_date = picked;
    m_calendar->SetDate(m_date);
  } else {
    m_date = CPIMTime(static_cast<int64_t>(0));
  }
}

bool CDisplayDateDlg::event(QEvent* e) {
  if (e->type() == CWinMessageEvent::eventType()) {
    auto* m = static_cast<CWinMessageEvent*>(e);
    if (static_cast<int>(m->message()) == MsgId[26]) {
      {
        CModalBracket bracket(*m_ostra, this);
        VAVARaraze(this).InfoMessageBox(847);
      }
      // The inner braces have ended the bracket by now, before the focus returns.
      setFocus();
      m_calendar->SetDate(m_date);
      m->setResult(1);
      return true;
    }
  }
  return QDialog::event(e);
}

void CDisplayDateDlg::accept() {
  // A cleared calendar gives today.
  CPIMTime picked;
  m_date = m_calendar->GetDate(picked) ? picked : Today();
  QDialog::accept();
}
