/*
 * Lays out a line of text, a progress bar and a stop button: callers push counts or a new line in,
 * and a click on the button comes out as stopped().
 */
#include "PIMListWaitBox.h"

#include "BoxTextWidth.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

CPIMListWaitBox::CPIMListWaitBox(QWidget* parent, const QString& what) : CWorkBox(parent), m_what(what) {
  setObjectName(QStringLiteral("listWaitBox"));
  setWindowTitle(parent ? parent->window()->windowTitle() : QString());
  setWindowModality(Qt::ApplicationModal);
  m_text = new QLabel(m_what, this);
  m_bar = new QProgressBar(this);
  // Equal ends make Qt show a busy bar instead of a share done.
  m_bar->setRange(0, 0);
  m_bar->setTextVisible(true);
  m_stop = new QPushButton(QStringLiteral("中止"), this);
  m_stop->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_stop);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_text);
  layout->addWidget(m_bar);
  layout->addLayout(buttons);
  setMinimumWidth(320);
  connect(m_stop, &QPushButton::clicked, this, [this] { Q_EMIT stopped(); });
  SetWorkButton(m_stop);
}

void CPIMListWaitBox::SetProgress(int64_t read, int64_t total) {
  // Returns before the text is touched, so an earlier count stays in the line.
  if (total <= 0) {
    m_bar->setRange(0, 0);
    return;
  }
  // In thousandths: a bar's range is an int.
  m_bar->setRange(0, 1000);
  // 3 of 7 gives 3000 / 7 = 428; a read past total is held at 1000.
  m_bar->setValue(static_cast<int>(std::min<int64_t>(1000, read * 1000 / total)));
  m_text->setText(m_what + QStringLiteral("（%1 / %2 件）").arg(read).arg(total));
  WidenToShowText(this);
}

void CPIMListWaitBox::SetWhat(const QString& what) {
  m_what = what;
  m_text->setText(what);
  WidenToShowText(this);
}
