#include "AlarmDialog.h"

#include "AlarmNoticeOwner.h"
#include "AlarmTexts.h"
#include "CodePage.h"
#include "PIMDC.h"
#include "WindowPlacement.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CAlarmDialog::CAlarmDialog(QWidget* parent, IAlarmNoticeOwner* owner) : QDialog(parent, Qt::Dialog), m_owner(owner) {
  setWindowTitle(QStringLiteral("アラーム"));
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  m_statusLabel = new QLabel(QStringLiteral("定刻になりました"), this);
  layout->addWidget(m_statusLabel);
  auto* box = new QFrame(this);
  box->setFrameShape(QFrame::Box);
  box->setFrameShadow(QFrame::Sunken);
  auto* boxLayout = new QVBoxLayout(box);
  m_memoLabel = new QLabel(box);
  m_timeLabel = new QLabel(box);
  // The memo is the record's text as typed (or imported, or received): shown
  // as it stands, never laid out as markup, whose pictures the toolkit would
  // read from any path the text names.
  for (QLabel* label : {m_statusLabel, m_memoLabel, m_timeLabel}) label->setTextFormat(Qt::PlainText);
  boxLayout->addWidget(m_memoLabel);
  boxLayout->addWidget(m_timeLabel);
  layout->addWidget(box);
  auto* group = new QButtonGroup(this);
  const QString texts[3] = {QStringLiteral("定刻になったら表示する"), QStringLiteral("５分後にも表示する"),
                            QStringLiteral("もう表示しない")};
  for (int i = 0; i < 3; ++i) {
    m_radios[i] = new QRadioButton(texts[i], this);
    group->addButton(m_radios[i], i);
    layout->addWidget(m_radios[i]);
  }
  m_ok = new QPushButton(QStringLiteral("OK"), this);
  m_ok->setDefault(true);
  layout->addWidget(m_ok, 0, Qt::AlignHCenter);
  connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
  // The sound belongs to the notice's first showing only.
  m_wave.Play();
}

CAlarmDialog::~CAlarmDialog() = default;

void CAlarmDialog::Refresh() {
  setWindowTitle(QStringLiteral("アラーム - ") + FromCp932(m_databaseName));
  // The window manager cuts a title longer than the notice is wide.
  setMinimumWidth(TitleFitWidth(windowTitle()));
  m_statusLabel->setText(FromCp932(m_status));
  m_memoLabel->setText(FromCp932(m_memo));
  m_timeLabel->setText(FromCp932(m_timeText));
  m_radios[0]->setText(m_startMode == 1 ? QStringLiteral("当日になったら表示する")
                                        : QStringLiteral("定刻になったら表示する"));
  m_radios[1]->setText(FromCp932(SecondChoiceText(m_secondIndex)));
  m_radios[0]->setEnabled(m_firstEnabled);
  m_radios[1]->setEnabled(m_secondEnabled);
  (m_secondEnabled ? m_radios[1] : m_radios[2])->setChecked(true);
  // The database's colour marks the notice (the window manager draws the title bar).
  CPIMDC::DrawTitlebarDb(this, m_colour);
}

void CAlarmDialog::OnOK() {
  m_choice = 2;
  for (int i = 0; i < 3; ++i)
    if (m_radios[i]->isChecked()) m_choice = i;
  m_owner->OnOKFromDialog(m_databaseId, m_recordId);
}

void CAlarmDialog::reject() { hide(); }
