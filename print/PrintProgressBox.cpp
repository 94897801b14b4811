#include "PrintProgressBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

CPrintProgressBox::CPrintProgressBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("printProgressBox"));
  setWindowTitle(parent ? parent->window()->windowTitle() : QString());
  setWindowModality(Qt::ApplicationModal);
  m_text = new QLabel(this);
  auto* bar = new QProgressBar(this);
  // How many pages a job makes is known only as it draws them.
  bar->setRange(0, 0);
  m_stop = new QPushButton(QStringLiteral("中止"), this);
  m_stop->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_stop);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_text);
  layout->addWidget(bar);
  layout->addLayout(buttons);
  setMinimumWidth(320);
  SetPage(1);
  connect(m_stop, &QPushButton::clicked, this, [this] { Q_EMIT stopped(); });
}

void CPrintProgressBox::SetPage(int page) {
  m_text->setText(QStringLiteral("印刷しています。（%1 ページ目）").arg(page));
}

void CPrintProgressBox::reject() { Q_EMIT stopped(); }
