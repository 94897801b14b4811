/*
 * Shows an alarm flag and lead time for editing and hands back the result. The constructor turns
 * the offset into an amount and a unit and remembers both as shown; accept() converts them back
 * only if the alarm is on and one of them was changed. The caller reads GetAlarmSetting() after
 * the dialog closes: m_alarm and m_offset change only on an accepted OK, so after a cancel it
 * returns the values passed in.
 */
#include "TamrelAlarmDialog.h"

#include "TamrelEntryRules.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

CTamrelAlarmDialog::CTamrelAlarmDialog(int alarm, const CPIMTimeSpan& offset, bool timed, QWidget* parent)
    : QDialog(parent), m_alarm(alarm), m_offset(offset), m_units(AlarmUnits(timed)) {
  setWindowTitle(QStringLiteral("ｱﾗｰﾑ設定"));
  auto* grid = new QGridLayout(this);
  m_on = new QRadioButton(QStringLiteral("ｱﾗｰﾑ設定："), this);
  m_on->setObjectName(QStringLiteral("on"));
  m_off = new QRadioButton(QStringLiteral("ｱﾗｰﾑ解除"), this);
  m_off->setObjectName(QStringLiteral("off"));
  m_amount = new QLineEdit(this);
  m_amount->setObjectName(QStringLiteral("amount"));
  // Three places, so that a lead time in minutes that is not whole hours
  // (150 minutes) shows as it is.
  m_amount->setMaxLength(3);
  m_unit = new QComboBox(this);
  m_unit->setObjectName(QStringLiteral("unit"));
  // Combo entries follow m_units one for one, so the current index also picks the unit.
  for (const int unit : m_units) {
    const std::string text = AlarmUnitText(unit);
    m_unit->addItem(unit == kUnitOnTime ? (timed ? QStringLiteral("定刻") : QStringLiteral("当日"))
                                        : QString::fromStdString(text));
  }
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
  grid->addWidget(m_on, 0, 0);
  grid->addWidget(m_amount, 0, 1);
  grid->addWidget(m_unit, 0, 2);
  grid->addWidget(m_off, 1, 0);
  grid->addWidget(buttons, 2, 0, 1, 3);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // As it reads: the first line (on, amount, unit), then off; the buttons follow.
  setTabOrder(m_on, m_amount);
  setTabOrder(m_amount, m_unit);
  setTabOrder(m_unit, m_off);

  (alarm == 1 ? m_on : m_off)->setChecked(true);
  const CAlarmShown shown = ShowAlarmOffset(offset, timed);
  m_amount->setText(QString::fromStdString(shown.amount));
  for (size_t i = 0; i < m_units.size(); ++i)
    if (m_units[i] == shown.unit) m_unit->setCurrentIndex(static_cast<int>(i));
  // Read back from the widgets, not from shown: the three-place limit can cut the text, and
  // accept() must compare with what was really displayed.
  m_shownAmount = m_amount->text();
  m_shownUnit = m_unit->currentIndex();
  // The two radio buttons exclude each other, so watching m_on also covers clicks on m_off.
  connect(m_on, &QRadioButton::toggled, this, [this] { UpdateEnabling(); });
  connect(m_unit, &QComboBox::currentIndexChanged, this, [this] { UpdateEnabling(); });
  UpdateEnabling();
}

void CTamrelAlarmDialog::UpdateEnabling() {
  const bool on = m_on->isChecked();
  m_unit->setEnabled(on);
  // The last unit takes no amount; this relies on the order in which AlarmUnits() lists them.
  m_amount->setEnabled(on && m_unit->currentIndex() != m_unit->count() - 1);
}

void CTamrelAlarmDialog::accept() {
  const int alarm = m_on->isChecked() ? 1 : 0;
  if (alarm == 1 && (m_amount->text() != m_shownAmount || m_unit->currentIndex() != m_shownUnit)) {
    // A copy, so that a failed read leaves m_offset alone; the dialog then stays open with the
    // amount focused.
    CPIMTimeSpan offset = m_offset;
    if (!ReadAlarmOffset(m_amount->text().toStdString(), m_units[static_cast<size_t>(m_unit->currentIndex())],
                         &offset)) {
      m_amount->setFocus();
      return;
    }
    m_offset = offset;
  }
  m_alarm = alarm;
  QDialog::accept();
}

void CTamrelAlarmDialog::GetAlarmSetting(int* alarm, CPIMTimeSpan* offset) const {
  *alarm = m_alarm;
  *offset = m_offset;
}
