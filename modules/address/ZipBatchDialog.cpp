#include "ZipBatchDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CZipBatchDialog::CZipBatchDialog(int* continueFlag, QWidget* parent) : QDialog(parent), m_continue(continueFlag) {
  setObjectName(QStringLiteral("zipBatch"));
  setWindowTitle(QStringLiteral("Korvastel"));
  setModal(false);
  m_text = new QLabel(QStringLiteral("住所から郵便番号に一括変換中"), this);
  m_text->setAlignment(Qt::AlignCenter);
  m_stop = new QPushButton(QStringLiteral("中止"), this);
  m_stop->setObjectName(QStringLiteral("stop"));
  m_stop->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_text);
  layout->addWidget(m_stop, 0, Qt::AlignHCenter);
  connect(m_stop, &QPushButton::clicked, this, [this] { OnStop(); });
  // The application's quit is held while the run pumps events: the run ends
  // and the quit is asked for again once the run has let go.
  qApp->installEventFilter(this);
  resize(260, 150);
  show();
}

void CZipBatchDialog::OnStop() {
  if (m_continue) *m_continue = 0;
  m_text->setText(QStringLiteral("変換を中止します。お待ちください"));
}

bool CZipBatchDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == qApp && event->type() == QEvent::Quit && !m_quitting) {
    m_quitting = true;
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

int CZipBatchDialog::PumpMessages() {
  QApplication::processEvents(QEventLoop::AllEvents);
  if (m_quitting || QCoreApplication::closingDown()) {
    QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
    return 0;
  }
  return 1;
}

void CZipBatchDialog::reject() { OnStop(); }
