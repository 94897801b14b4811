/*
 * Shows the user the three kinds, ticked at first, with a period for the schedules, and turns the
 * controls into a CDupConditions. OnRun collects the choice in a local copy, has it validated, and
 * only then writes the settings, stores the copy and accepts. Until that has happened Conditions()
 * returns the default values. An empty day is kNoDay in the edit and a zero CPIMTime in the
 * conditions; DayOf translates between the two.
 */
#include "DupCheckDialog.h"

#include "CalendarStartDay.h"
#include "CodePage.h"
#include "DupCheckEngine.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The day before every real date stands for "no day".
const QDate kNoDay(1900, 12, 31);

// Qt shows the special text in place of the date when the edit stands at its minimum, so the
// minimum and kNoDay must stay the same date. The text is one blank because Qt takes an empty one
// as no special text at all.
QDateEdit* MakeDayEdit(QWidget* parent) {
  auto* edit = new QDateEdit(parent);
  FollowStartDayOfWeek(edit);  // its pop-up calendar, which this turns on
  edit->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
  edit->setMinimumDate(kNoDay);
  edit->setMaximumDate(QDate(2099, 12, 31));
  edit->setSpecialValueText(QStringLiteral(" "));
  edit->setDate(kNoDay);
  return edit;
}
}  // namespace

CDupCheckDialog::CDupCheckDialog(CULDAObj& obj, int32_t db, QWidget* parent)
    : QDialog(parent), m_obj(obj), m_db(db) {
  setWindowTitle(QStringLiteral("重複ﾁｪｯｸ"));
  auto* layout = new QVBoxLayout(this);
  m_dbName = new QLineEdit(this);
  m_dbName->setReadOnly(true);
  std::string name;
  if (m_obj.GetDBName(db, name)) m_dbName->setText(FromCp932(name));
  layout->addWidget(m_dbName);

  auto* grid = new QGridLayout;
  m_schedule = new QCheckBox(QStringLiteral("ｽｹｼﾞｭｰﾙ"), this);
  m_periodLabel = new QLabel(QStringLiteral("期間："), this);
  m_start = MakeDayEdit(this);
  m_clearStart = new QPushButton(QStringLiteral("ｸﾘｱ"), this);
  m_tilde = new QLabel(QStringLiteral("～"), this);
  m_end = MakeDayEdit(this);
  m_clearEnd = new QPushButton(QStringLiteral("ｸﾘｱ"), this);
  m_action = new QCheckBox(QStringLiteral("ｱｸｼｮﾝﾘｽﾄ"), this);
  m_address = new QCheckBox(QStringLiteral("ｱﾄﾞﾚｽ帳"), this);
  for (QCheckBox* box : {m_schedule, m_action, m_address}) box->setChecked(true);
  grid->addWidget(m_schedule, 0, 0, 1, 6);
  grid->addWidget(m_periodLabel, 1, 0);
  grid->addWidget(m_start, 1, 1);
  grid->addWidget(m_clearStart, 1, 2);
  grid->addWidget(m_tilde, 1, 3);
  grid->addWidget(m_end, 1, 4);
  grid->addWidget(m_clearEnd, 1, 5);
  grid->addWidget(m_action, 2, 0, 1, 6);
  grid->addWidget(m_address, 3, 0, 1, 6);
  layout->addLayout(grid);

  auto* buttons = new QHBoxLayout;
  m_run = new QPushButton(QStringLiteral("実行"), this);
  m_run->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  buttons->addStretch(1);
  buttons->addWidget(m_run);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);

  connect(m_schedule, &QCheckBox::toggled, this, [this] { UpdatePeriodControls(); });
  connect(m_clearStart, &QPushButton::clicked, this, [this] { m_start->setDate(kNoDay); });
  connect(m_clearEnd, &QPushButton::clicked, this, [this] { m_end->setDate(kNoDay); });
  connect(m_run, &QPushButton::clicked, this, [this] { OnRun(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The schedule box was ticked before its signal was connected, so the first state has to be set
  // by hand.
  UpdatePeriodControls();
}

// Only disables the controls; the days stay in the edits and are back in use when the box is
// ticked again.
void CDupCheckDialog::UpdatePeriodControls() {
  const bool on = m_schedule->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{m_periodLabel, m_tilde, m_start, m_end, m_clearStart, m_clearEnd})
    w->setEnabled(on);
}

// An edit showing 2024/05/10 gives that day at 00:00:00; one left at kNoDay gives the zero time
// that ValidateDupConditions reads as no bound.
CPIMTime CDupCheckDialog::DayOf(const QDateEdit* edit) const {
  const QDate d = edit->date();
  if (d <= kNoDay) return CPIMTime();
  return CPIMTime(d.year(), d.month(), d.day(), 0, 0, 0);
}

void CDupCheckDialog::OnRun() {
  CDupConditions c;
  c.schedule = m_schedule->isChecked();
  c.action = m_action->isChecked();
  c.address = m_address->isChecked();
  // With schedules off the days stay zero, so a reversed period left in the disabled edits cannot
  // refuse the run.
  if (c.schedule) {
    c.startDay = DayOf(m_start);
    c.endDay = DayOf(m_end);
  }
  const std::string refused = ValidateDupConditions(c);
  if (!refused.empty()) {
    VAVARaraze(this).TmpInfoMessageBox(refused);
    return;
  }
  // Written after the validation, so a refused or cancelled dialog leaves the settings as they
  // were.
  EnsureDupSettings(m_obj, m_db);
  m_conditions = c;
  accept();
}
