/*
 * Builds one of four progress boxes from its kind: the constructor sets caption, text, bar and
 * button, and the owner then drives the bar through SetRange and SetPosition. A press of the
 * button posts the kind's registered message to the target, then either closes the box or leaves
 * it open in its stopping look. Nothing here stops the exchange itself; that is left to whoever
 * handles the message.
 */
#include "TruvelProgressDialog.h"

#include "WindowMessages.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

UINT CTruvelProgressDialog::CancelMessageOf(Kind kind) {
  // Registered once, on the first call. Kinds 105 and 107 have no case of their own and share this
  // message, so its receiver cannot tell them apart by number.
  static const UINT conv = RegisterWindowMessage("TRUVEL_CONVDLG_CANCEL");
  static const UINT send = RegisterWindowMessage("TRUVEL_SENDDLG_CANCEL");
  static const UINT receive = RegisterWindowMessage("TRUVEL_RECEIVEDLG_CANCEL");
  switch (kind) {
    case kSending: return send;
    case kReceiving: return receive;
    default: return conv;
  }
}

CTruvelProgressDialog::CTruvelProgressDialog(Kind kind, QObject* target, QWidget* parent)
    : CWorkBox(parent), m_kind(kind), m_target(target) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  setModal(false);
  // Wide enough for its caption beside the title bar's buttons: the box's
  // own words are short, and a box sized to them cuts its caption off.
  setMinimumWidth(280);
  auto* layout = new QVBoxLayout(this);
  m_text = new QLabel(this);
  m_progress = new QProgressBar(this);
  m_cancel = new QPushButton(this);
  layout->addWidget(m_text);
  layout->addWidget(m_progress);
  layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
  switch (kind) {
    case kSendPrep:
      setWindowTitle(QStringLiteral("送信準備"));
      m_text->setText(QStringLiteral("送信データを調べています。"));
      m_progress->hide();
      m_cancel->setText(QStringLiteral("中止"));
      // Stays greyed until ShowWritingLook enables it, so no stop can be asked for while the data
      // is still being examined.
      m_cancel->setEnabled(false);
      break;
    case kSending:
      setWindowTitle(QStringLiteral("データ通信"));
      m_text->setText(QStringLiteral("データ送信中"));
      m_progress->hide();
      m_cancel->setText(QStringLiteral("中断"));
      break;
    case kReceiveRegister:
      setWindowTitle(QStringLiteral("受信登録"));
      m_text->setText(QStringLiteral("受信データを登録しています"));
      m_cancel->setText(QStringLiteral("中止"));
      break;
    case kReceiving:
      setWindowTitle(QStringLiteral("データ受信"));
      m_text->setText(QStringLiteral("データ受信中"));
      m_progress->hide();
      m_cancel->setText(QStringLiteral("中断"));
      break;
  }
  connect(m_cancel, &QPushButton::clicked, this, [this] {
    // Posted, not sent: the look changes or the box ends before the target handles the message.
    PostMessage(m_target, CancelMessageOf(m_kind), 0, 0);
    if (m_kind == kSending || m_kind == kReceiving) ShowStoppingLook();
    else EndBox();
  });
  SetWorkButton(m_cancel);
}

// Set the range before the position: QProgressBar ignores a value outside its range, so 150 leaves
// a 0 to 100 bar unchanged.
void CTruvelProgressDialog::SetRange(int low, int high) { m_progress->setRange(low, high); }
void CTruvelProgressDialog::SetPosition(int position) { m_progress->setValue(position); }
int CTruvelProgressDialog::Position() const { return m_progress->value(); }

void CTruvelProgressDialog::ShowWritingLook() {
  m_text->setText(QStringLiteral("送信データを作成しています。"));
  m_cancel->setEnabled(true);
  m_progress->show();
}

void CTruvelProgressDialog::ShowStoppingLook() {
  m_text->setText(m_kind == kSending ? QStringLiteral("送信を中断しています。") : QStringLiteral("受信を中断しています。"));
  // Greyed so that a second press cannot post the cancel message again.
  m_cancel->setEnabled(false);
  // Shown now: the stop's wait runs in the handler of the press's message,
  // where the box's own deferred repaint did not come before the wait ended.
  repaint();
}

QString CTruvelProgressDialog::Text() const { return m_text->text(); }
