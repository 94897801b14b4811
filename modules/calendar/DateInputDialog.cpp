/*
 * Builds the date prompt and guards it twice. Keystrokes into the editor are filtered in
 * eventFilter before the editor sees them, and OK runs accept, which checks the text's shape, has
 * it parsed, and only then stores the completed text and closes. DateText stays empty until that
 * has succeeded.
 */
#include "DateInputDialog.h"

#include "DateEntryRules.h"
#include "PIMTime.h"
#include "QuenbyApp.h"
#include "VAVARaraze.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CDateEdit::CDateEdit(QWidget* parent) : CPimEdit(parent) {}
CDateEdit::~CDateEdit() = default;

bool CDateEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == GetEditor() && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QString typed = key->text();
    // Keys without text, such as the arrows, and Ctrl or Alt combinations bypass the character
    // rule and go to the base class.
    if (!typed.isEmpty() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      const char32_t ch = typed.toUcs4().value(0);
      auto* line = qobject_cast<QLineEdit*>(GetEditor());
      const int outside = line ? line->text().size() - line->selectedText().size() : 0;
      if (!DateEntryRules::KeyPasses(ch, outside)) {
        QApplication::beep();
        return true;
      }
    }
  }
  return CPimEdit::eventFilter(watched, event);
}

CDateInputDialog::CDateInputDialog(QWidget* parent) : QDialog(parent), m_edit(new CDateEdit(this)) {
  setWindowTitle(QStringLiteral("日付指定"));
  m_edit->setObjectName(QStringLiteral("date"));
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  // QDialog::accept is virtual, so this pointer still calls the override below and OK cannot skip
  // its checks.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_edit);
  layout->addWidget(buttons);

  CPIMTime today = CPIMTime::GetTickCount();
  GetPartsApp()->GetCurrentDate(&today);
  char text[16];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d", today.GetYear() % 10000, today.GetMonth() % 100,
                today.GetDay() % 100);
  m_edit->SetWindowText(text);
  const int end = static_cast<int>(std::string(text).size());
  // The caret sits at the end with nothing selected. The prefilled text, such as 1998/04/01, is
  // already ten characters, so a digit beeps until something is selected or deleted.
  m_edit->SetSel(end, end);
  m_edit->setFocus();
}

CDateInputDialog::~CDateInputDialog() = default;

void CDateInputDialog::accept() {
  const DateEntryRules::COk ok = DateEntryRules::CheckOk(m_edit->GetWindowText());
  if (ok.beep) {
    QApplication::beep();
    return;
  }
  CPIMTime day = CPIMTime::GetTickCount();
  if (!CPIMTime::SetDataString(ok.text.c_str(), &day)) {
    VAVARaraze boxes(this);
    boxes.KeepClearOf(m_edit);
    boxes.InfoMessageBox(788);
    m_edit->setFocus();
    return;
  }
  m_text = ok.text;
  QDialog::accept();
}
