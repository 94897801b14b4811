/*
 * Asks how an entry is to be repeated: up to which date, and every how many days, weeks or months.
 * accept() closes the dialog only with a readable date and an interval above zero, and the caller
 * then fetches the values with GetRepeat.
 */
#include "TamrelRepeatDialog.h"

#include "Ostra.h"
#include "TamrelEntryForm.h"
#include "VAVARaraze.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

CTamrelRepeatDialog::CTamrelRepeatDialog(const CPIMTime& start, COstra* ostra, QWidget* parent)
    : QDialog(parent), m_ostra(ostra) {
  setWindowTitle(QStringLiteral("繰り返し登録"));
  auto* grid = new QGridLayout(this);
  m_last = new QLineEdit(DateText(start), this);
  m_last->setObjectName(QStringLiteral("last"));
  m_interval = new QLineEdit(QStringLiteral("1"), this);
  m_interval->setObjectName(QStringLiteral("interval"));
  // Three characters hold at most 999, so toInt cannot overflow.
  m_interval->setMaxLength(3);
  m_unit = new QComboBox(this);
  m_unit->setObjectName(QStringLiteral("unit"));
  m_unit->addItems({QStringLiteral("日"), QStringLiteral("週"), QStringLiteral("月")});
  grid->addWidget(new QLabel(QStringLiteral("繰り返し期間："), this), 0, 0);
  grid->addWidget(m_last, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("まで"), this), 0, 2);
  grid->addWidget(m_interval, 1, 0);
  grid->addWidget(m_unit, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("毎に繰り返す"), this), 1, 2);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
  grid->addWidget(buttons, 2, 0, 1, 3);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(m_interval, &QLineEdit::editingFinished, this, [this] { CleanInterval(); });
  // As it reads: the last date, then the interval and its unit; the buttons follow.
  setTabOrder(m_last, m_interval);
  setTabOrder(m_interval, m_unit);
}

// " 12 " becomes "12", while "-5" and "1a" leave the field empty. Only the ASCII digits pass;
// full-width ones do not.
void CTamrelRepeatDialog::CleanInterval() {
  // Spaces around the digits go; anything else empties the field.
  const QString text = m_interval->text().trimmed();
  for (const QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
      m_interval->clear();
      return;
    }
  m_interval->setText(text);
}

// The unit is the index in the box: 0 days, 1 weeks, 2 months. On 0 the interval and unit are left
// unwritten. An interval of "0" is refused only by accept(), so this belongs after it.
int CTamrelRepeatDialog::GetRepeat(CPIMTime* last, int* interval, int* unit) const {
  if (!ParseDateText(m_last->text(), last) || m_interval->text().trimmed().isEmpty() || m_unit->currentIndex() < 0)
    return 0;
  *interval = m_interval->text().trimmed().toInt();
  *unit = m_unit->currentIndex();
  return 1;
}

void CTamrelRepeatDialog::accept() {
  // Cleaned once more so that the tests here and GetRepeat later see the same text.
  CleanInterval();
  CPIMTime last;
  int number = 0;
  // The date is tested first, so 106 is shown when both fields are wrong. An interval of "0" gives
  // 107.
  if (!ParseDateText(m_last->text(), &last))
    number = 106;
  else if (m_interval->text().isEmpty() || m_interval->text().toInt() <= 0)
    number = 107;
  if (number != 0) {
    setEnabled(false);
    {
      // The inner block ends the bracket before the dialog is enabled again.
      CModalBracket bracket(*m_ostra, this);
      VAVARaraze(this).InfoMessageBox(number);
    }
    setEnabled(true);
    return;
  }
  QDialog::accept();
}
