/*
 * Edits one colour, m_color, which grid cells, spin boxes and SetColor can all change. Each of
 * these ends in ShowColor, which writes the colour back to the spin boxes and the sample, with
 * m_showing held so that the write-back is not taken for an edit. The edits are not undone on
 * cancel, so GetColor counts only after DoModal answers IDOK.
 */
#include "PIMColorDialog.h"

#include "ColorRef.h"
#include "MessageBoxFlags.h"
#include "NestedLoopScope.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Six shades of each hue and a row of greys.
QColor Basic(int row, int column) {
  // Row 6 runs from black to white: column 0 gives 0, column 3 gives 109, column 7 gives 255.
  if (row == 6) return QColor::fromHsv(0, 0, 255 * column / 7);
  // Hues are 45 degrees apart. Row 4, column 2 gives hue 90, saturation 255 - 120 = 135 and value
  // 255 - 60 = 195.
  return QColor::fromHsv(column * 360 / 8, 255 - row * 30, 255 - (row % 3) * 60);
}
}  // namespace

CPIMColorDialog::CPIMColorDialog(COLORREF current, QWidget* parent) : QDialog(parent), m_color(current) {
  setWindowTitle(QString::fromUtf8("色の設定"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  grid->setSpacing(2);
  for (int row = 0; row < 7; ++row) {
    for (int column = 0; column < 8; ++column) {
      const QColor c = Basic(row, column);
      auto* cell = new QPushButton(this);
      cell->setFixedSize(20, 16);
      cell->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(c.name()));
      cell->setAccessibleName(c.name());
      connect(cell, &QPushButton::clicked, this, [this, c] { SetColor(ToColorRef(c)); });
      grid->addWidget(cell, row, column);
    }
  }
  layout->addLayout(grid);
  auto* form = new QFormLayout();
  const char* labels[3] = {"赤(&R):", "緑(&G):", "青(&U):"};
  for (int i = 0; i < 3; ++i) {
    m_channels[i] = new QSpinBox(this);
    m_channels[i]->setRange(0, 255);
    connect(m_channels[i], &QSpinBox::valueChanged, this, [this] {
      // Without this return, ShowColor's first setValue would rebuild m_color from the new red and
      // the old green and blue.
      if (m_showing) return;
      m_color = RGB(static_cast<BYTE>(m_channels[0]->value()), static_cast<BYTE>(m_channels[1]->value()),
                    static_cast<BYTE>(m_channels[2]->value()));
      ShowColor();
    });
    form->addRow(QString::fromUtf8(labels[i]), m_channels[i]);
  }
  m_sample = new QFrame(this);
  m_sample->setFixedHeight(24);
  m_sample->setFrameShape(QFrame::Box);
  m_sample->setAutoFillBackground(true);
  form->addRow(QString::fromUtf8("色:"), m_sample);
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QString::fromUtf8("キャンセル"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // Needs the three spin boxes and the sample made above, since it writes to them all.
  ShowColor();
}

int CPIMColorDialog::DoModal() {
  // A loop of the owner's window: a close of the window waits for it.
  CNestedLoopScope loop(this);
  return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CPIMColorDialog::SetColor(COLORREF color) {
  m_color = color;
  ShowColor();
}

void CPIMColorDialog::ShowColor() {
  m_showing = true;
  const QColor c = ToQColor(m_color);
  m_channels[0]->setValue(c.red());
  m_channels[1]->setValue(c.green());
  m_channels[2]->setValue(c.blue());
  QPalette palette = m_sample->palette();
  palette.setColor(QPalette::Window, c);
  m_sample->setPalette(palette);
  m_showing = false;
}
