/*
 * Builds and shows the small modeless window of a running search, and turns its stop button into a
 * write of 0 to the caller's flag. The flag is borrowed, so it must outlive the dialog.
 */
#include "SearchProgressDlg.h"

#include "SearchCommands.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CSearchProgressDlg::CSearchProgressDlg(int* cancelFlag, QWidget* parent)
    : CWorkBox(parent), m_cancel(cancelFlag), m_text(new QLabel(QStringLiteral("検索中です"), this)),
      m_stop(new QPushButton(QStringLiteral("中止"), this)) {
  setWindowTitle(QStringLiteral("Korvastel"));
  setModal(false);
  m_text->setObjectName(QString::number(SearchCtl_ProgressText));
  m_text->setAlignment(Qt::AlignCenter);
  m_stop->setObjectName(QString::number(SearchCtl_Stop));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_text);
  layout->addWidget(m_stop, 0, Qt::AlignHCenter);
  connect(m_stop, &QPushButton::clicked, this, [this] { Cancel(); });
  SetWorkButton(m_stop);
  // About 163 x 93 dialog units.
  setMinimumSize(fontMetrics().averageCharWidth() * 163 / 4, fontMetrics().height() * 93 / 8);
  show();
}

QString CSearchProgressDlg::Text() const { return m_text->text(); }

void CSearchProgressDlg::Cancel() {
  // Only the flag changes here; the run sees it when it next asks keepGoing, so the dialog stays
  // up with its button disabled until then.
  if (m_cancel) *m_cancel = 0;
  m_text->setText(QStringLiteral("検索を中止します。お待ちください"));
  m_stop->setEnabled(false);
}
