/*
 * Scales work counts of 64 bits onto the bar's fixed int range; no work button is ever set here,
 * so the base class refuses each close until EndBox.
 */
#include "WorkProgressBox.h"

#include "BoxTextWidth.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

CWorkProgressBox::CWorkProgressBox(QWidget* parent) : CWorkBox(parent) {
  setWindowTitle(parent ? parent->window()->windowTitle() : QString());
  setWindowModality(Qt::ApplicationModal);
  setWindowFlag(Qt::WindowCloseButtonHint, false);
  m_text = new QLabel(this);
  m_bar = new QProgressBar(this);
  m_bar->setRange(0, kSteps);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_text);
  layout->addWidget(m_bar);
  setMinimumWidth(320);
}

void CWorkProgressBox::SetText(const QString& text) {
  m_text->setText(text);
  WidenToShowText(this);
}

QString CWorkProgressBox::Text() const { return m_text->text(); }

void CWorkProgressBox::SetProgress(int64_t done, int64_t total) {
  if (total <= 0) return;
  // QProgressBar ignores values outside its range, so an overshoot would leave the bar short of
  // full.
  done = std::clamp<int64_t>(done, 0, total);
  // Multiplied first, since done / total truncates to 0 until the end: 250 of 2000 gives 125.
  m_bar->setValue(static_cast<int>(done * kSteps / total));
}
