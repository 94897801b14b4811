/*
 * Shows a small window while a batch runs and passes the user's wish to stop back through a shared
 * int, which the batch sees at its next PumpMessages.
 */
#include "ZipBatchDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CZipBatchDialog::CZipBatchDialog(int* continueFlag, QWidget* parent) : CWorkBox(parent), m_continue(continueFlag) {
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
  SetWorkButton(m_stop);
  resize(260, 150);
  show();
}

void CZipBatchDialog::OnStop() {
  // Only the flag and the text change; the box stays up until the caller ends the run.
  if (m_continue) *m_continue = 0;
  m_text->setText(QStringLiteral("変換を中止します。お待ちください"));
}

int CZipBatchDialog::PumpMessages() {
  QApplication::processEvents(QEventLoop::AllEvents);
  // A null flag, or any value but 1, reads as stopped.
  return m_continue && *m_continue == 1 ? 1 : 0;
}

