/*
 * Asks for the name of a shelf or file box and closes with OK only once the name can be stored.
 * The mode picks the caption, the label and the empty-name message from one table, and is kept
 * because accept() needs that message later. The constructor fills the edit and sets this dialog
 * as event filter on the editor inside it, so the input method follows the focus. accept() reads
 * the edit into m_name, tests it and either stays open or hands over to QDialog.
 */
#include "CabNameDlg.h"

#include "CodePage.h"
#include "PIMIme.h"
#include "PimEdit.h"
#include "VAVARaraze.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct ModeTexts {
  const char* caption;
  const char* label;
  const char* empty;
};

const ModeTexts& TextsOf(int mode) {
  static const ModeTexts texts[] = {
      {"棚の新規作成", "棚名（最大全角１５文字）", "棚名がありません。\n棚の作成には名前が必要です。"},
      {"棚名の変更", "棚名（最大全角１５文字）", "棚名がありません。\n棚名の変更には名前が必要です。"},
      {"ﾌｧｲﾙﾎﾞｯｸｽの新規作成", "ﾌｧｲﾙﾎﾞｯｸｽ名（最大全角１５文字）",
       "ﾌｧｲﾙﾎﾞｯｸｽ名がありません。\nﾌｧｲﾙﾎﾞｯｸｽの作成には名前が必要です。"},
      {"ﾌｧｲﾙﾎﾞｯｸｽの名前変更", "ﾌｧｲﾙﾎﾞｯｸｽ名（最大全角１５文字）",
       "ﾌｧｲﾙﾎﾞｯｸｽ名がありません。\nﾌｧｲﾙﾎﾞｯｸｽ名の変更には名前が必要です。"},
  };
  // The table is in mode order, so mode 3 reads texts[2]. A mode outside 1 to 4 falls back to the
  // first entry instead of reading past the table.
  return texts[mode >= 1 && mode <= 4 ? mode - 1 : 0];
}

constexpr unsigned kNameBytes = 30;

}  // namespace

const char* CCabNameDlg::CaptionOf(int mode) { return TextsOf(mode).caption; }
const char* CCabNameDlg::LabelOf(int mode) { return TextsOf(mode).label; }
const char* CCabNameDlg::EmptyMessageOf(int mode) { return TextsOf(mode).empty; }

CCabNameDlg::CCabNameDlg(int mode, const std::string& name, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_name(name), m_edit(new CPimEdit(this)) {
  setWindowTitle(QString::fromUtf8(CaptionOf(mode)));
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(QString::fromUtf8(LabelOf(mode)), this);
  layout->addWidget(label);
  m_edit->setObjectName(QStringLiteral("name"));
  m_edit->SetLimitText(kNameBytes);
  m_edit->SetWindowText(name);
  // The whole old name is selected, so typing replaces it.
  m_edit->SetSel(0, -1);
  layout->addWidget(m_edit);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // The filter sits on the inner editor, which is what takes the keyboard focus, and goes in
  // before setFocus() so that no focus change is missed.
  if (QWidget* editor = m_edit->GetEditor()) editor->installEventFilter(this);
  m_edit->setFocus();
}

// The input method is on for Japanese while the name is typed, off after.
bool CCabNameDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_edit->GetEditor()) {
    if (event->type() == QEvent::FocusIn) CPIMImeEx(m_edit->GetEditor()).SetHiraganaKanji();
    if (event->type() == QEvent::FocusOut) CPIMIme(m_edit->GetEditor()).SetOpenStatus(0);
  }
  // Passed on rather than swallowed, so the editor still gets its focus events.
  return QDialog::eventFilter(watched, event);
}

void CCabNameDlg::accept() {
  m_name = m_edit->GetWindowText();
  if (m_name.empty()) {
    // The texts are kept in UTF-8 while the message box takes CP932.
    VAVARaraze(this).TmpInfoMessageBox(Utf8ToCp932(EmptyMessageOf(m_mode)));
    m_edit->setFocus();
    return;
  }
  // A character with no CP932 form would be stored as '?': the name is
  // refused as typed and the dialog stays, the old name in force.
  if (!m_edit->HoldsOnlyCp932()) {
    VAVARaraze(this).TmpInfoMessageBox(Utf8ToCp932("名前に登録できない文字が含まれています。\n別の文字にしてください。"));
    m_edit->setFocus();
    return;
  }
  QDialog::accept();
}
