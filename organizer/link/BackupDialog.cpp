#include "BackupDialog.h"

#include "QlaLinkWnd.h"

#include "LocalClock.h"
#include "WindowMessages.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

CBackupDialog::CBackupDialog(int mode, const QString& familyName, QObject* backupWindow, QWidget* parent)
    : CWorkBox(parent), m_mode(mode), m_family(familyName), m_target(backupWindow) {
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  m_title = new QLabel(this);
  m_time = new QLabel(this);
  m_result = new QLabel(this);
  m_button = new QPushButton(QStringLiteral("中止"), this);
  layout->addWidget(m_title);
  layout->addWidget(m_time);
  layout->addWidget(m_result);
  layout->addWidget(m_button, 0, Qt::AlignHCenter);
  setWindowTitle(mode == 0 ? QStringLiteral("全ﾃﾞｰﾀを保存します") : QStringLiteral("携帯情報機器に全データを戻します"));
  m_title->setText(mode == 0 ? QStringLiteral("%1からKorvastelへ").arg(familyName)
                             : QStringLiteral("Korvastelから%1へ").arg(familyName));
  m_time->hide();
  m_result->hide();
  setMinimumWidth(WidthForTexts());
  connect(m_button, &QPushButton::clicked, this, [this] { Report(); });
  SetWorkButton(m_button);
}

int CBackupDialog::WidthForTexts() const {
  // As wide as the widest text it will show, its end texts and its titles
  // included: the window manager cuts a title longer than the window, and
  // the window should not grow when the end comes. A title is drawn in the
  // window manager's font (often bold) beside its buttons: room for both.
  const QFontMetrics fm(font());
  const QString end = m_mode == 0 ? QStringLiteral("全ﾃﾞｰﾀ保存終了") : QStringLiteral("全ﾃﾞｰﾀﾘｽﾄｱ終了");
  int title = std::max(fm.horizontalAdvance(windowTitle()), fm.horizontalAdvance(end));
  int text = fm.horizontalAdvance(m_title->text());
  for (const QString& t : {FormatTime(CLocalClock::Now()), QStringLiteral("に全ﾃﾞｰﾀ保存ﾌｧｲﾙを作成しました。")})
    text = std::max(text, fm.horizontalAdvance(t));
  const QMargins margins = layout()->contentsMargins();
  return std::max(title * 5 / 4 + 4 * fm.height() + 40, text + margins.left() + margins.right() + fm.height());
}

QString CBackupDialog::FormatTime(std::time_t when) {
  const CLocalClock::CFields t = CLocalClock::FieldsAt(when);
  const bool pm = t.hour > 11;
  const int hour = pm ? t.hour - 12 : t.hour;
  char text[64];
  std::snprintf(text, sizeof text, "%d\xE5\xB9\xB4% 2d\xE6\x9C\x88% 2d\xE6\x97\xA5%s% 2d\xE6\x99\x82% 2d\xE5\x88\x86",
                t.year, t.month, t.day, pm ? "\xE5\x8D\x88\xE5\xBE\x8C" : "\xE5\x8D\x88\xE5\x89\x8D",
                hour, t.minute);
  return QString::fromUtf8(text);
}

void CBackupDialog::Finish(std::time_t when) {
  setWindowTitle(m_mode == 0 ? QStringLiteral("全ﾃﾞｰﾀ保存終了") : QStringLiteral("全ﾃﾞｰﾀﾘｽﾄｱ終了"));
  m_time->setText(FormatTime(when));
  m_result->setText(m_mode == 0 ? QStringLiteral("に全ﾃﾞｰﾀ保存ﾌｧｲﾙを作成しました。")
                                : QStringLiteral("に全ﾃﾞｰﾀを戻しました。"));
  m_time->show();
  m_result->show();
  m_button->setText(QStringLiteral("確認"));
  m_finished = true;
}

QString CBackupDialog::TimeText() const { return m_time->text(); }
QString CBackupDialog::ResultText() const { return m_result->text(); }

void CBackupDialog::Report() {
  if (m_reported) return;
  m_reported = true;
  PostMessage(m_target, CQlaLinkWnd::BackupDialogMessage(), static_cast<WPARAM>(m_mode), m_finished ? 3 : 1);
  // The run hears it at its next wait and ends; the box stays until then,
  // its button given.
  m_button->setEnabled(false);
  if (!m_finished) {
    m_result->setText(QStringLiteral("中止しています。"));
    m_result->show();
  }
}
