#include "HostMainWindow.h"

#include "CodePage.h"
#include "ElidedLabel.h"
#include "Host.h"
#include "HostBackup.h"
#include "HostDatabases.h"
#include "HostIds.h"
#include "HostMessages.h"
#include "HostSettings.h"
#include "NumberedBox.h"
#include "QuenbyApp.h"
#include "RegistryStallNotice.h"
#include "SettingNotStored.h"
#include "ULDAEngine.h"
#include "WindowTitles.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace {
constexpr int32_t kDbSelectCancelled = 3006;
const char16_t* const kDayNames[] = {u"日曜日", u"月曜日", u"火曜日", u"水曜日",
                                     u"木曜日", u"金曜日", u"土曜日"};

QString DayName(int index) { return QString::fromUtf16(kDayNames[index]); }

// The remembered place moved and cut so that the whole window is on the
// screen it was on (or the primary one, when that screen is gone).
QRect OnScreen(const CPlacement& p, const QSize& minimum) {
  QRect rect(p.left, p.top, p.width, p.height);
  rect.setSize(rect.size().expandedTo(minimum));
  QScreen* screen = QGuiApplication::screenAt(rect.center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return rect;
  const QRect area = screen->availableGeometry();
  rect.setSize(rect.size().boundedTo(area.size()));
  rect.moveLeft(std::clamp(rect.left(), area.left(), area.right() - rect.width() + 1));
  rect.moveTop(std::clamp(rect.top(), area.top(), area.bottom() - rect.height() + 1));
  return rect;
}
}  // namespace

CHostMainWindow::CHostMainWindow(CHost& host, IHostDatabases* databases, int32_t databaseId)
    : m_host(host), m_databases(databases), m_stallNotice(std::make_unique<CRegistryStallNotice>(this)) {
  setWindowTitle(QStringLiteral("Korvastel"));
  // Every window of the program lives on this thread: from here on a write
  // of theirs waits a moment at most for another suite's batch, then is
  // refused in words, instead of freezing the windows for the busy time-out.
  CULDAEngine::SetWindowThread();
  m_host.SetCurrentDatabase(databaseId);

  auto* layout = new QVBoxLayout(this);
  auto* dbRow = new QHBoxLayout;
  dbRow->addWidget(new QLabel(QStringLiteral("データベース:"), this));
  m_dbLabel = new CElidedLabel(this);
  m_dbButton = new QPushButton(QStringLiteral("データベースの切り替え..."), this);
  dbRow->addWidget(m_dbLabel, 1);
  dbRow->addWidget(m_dbButton);
  layout->addLayout(dbRow);

  auto* form = new QFormLayout;
  m_secret = new QCheckBox(QStringLiteral("シークレットのデータを表示しない"), this);
  form->addRow(QStringLiteral("シークレットモード:"), m_secret);
  m_timeMode = new QComboBox(this);
  m_timeMode->addItem(QStringLiteral("24時間制"), 1);
  m_timeMode->addItem(QStringLiteral("12時間制"), 2);
  form->addRow(QStringLiteral("時刻の表示:"), m_timeMode);
  m_startDay = new QComboBox(this);
  for (int d = 0; d < 7; ++d) m_startDay->addItem(DayName(d), d + 1);
  form->addRow(QStringLiteral("週の始まり:"), m_startDay);
  layout->addLayout(form);

  layout->addWidget(new QLabel(QStringLiteral("ウィンドウ:"), this));
  m_windows = new QListWidget(this);
  std::set<int32_t> seen;
  for (const auto& entry : m_host.Table()) {
    if (!IsListedKind(entry.windowKind) || !seen.insert(entry.windowKind).second) continue;
    if (!m_host.CanOpen(entry.windowKind)) continue;
    auto* item = new QListWidgetItem(WindowKindTitle(entry.windowKind), m_windows);
    item->setData(Qt::UserRole, entry.windowKind);
  }
  layout->addWidget(m_windows, 1);
  if (m_windows->count() == 0) {
    m_windows->hide();
    layout->addWidget(new QLabel(QStringLiteral("開けるウィンドウはまだインストールされていません。"), this));
  } else {
    m_windows->setCurrentRow(0);
  }
  m_open = new QPushButton(QStringLiteral("開く"), this);
  m_open->setEnabled(m_windows->count() > 0);
  layout->addWidget(m_open);

  auto* organizerRow = new QHBoxLayout;
  organizerRow->addWidget(new QLabel(QStringLiteral("携帯情報機器の全データ:"), this));
  m_backup = new QPushButton(QStringLiteral("バックアップ..."), this);
  m_restore = new QPushButton(QStringLiteral("リストア..."), this);
  organizerRow->addWidget(m_backup);
  organizerRow->addWidget(m_restore);
  organizerRow->addStretch(1);
  layout->addLayout(organizerRow);

  connect(m_dbButton, &QPushButton::clicked, this, [this] { ChangeDatabase(); });
  connect(m_secret, &QCheckBox::toggled, this, [this](bool on) { ChangeSecretMode(on); });
  connect(m_timeMode, &QComboBox::currentIndexChanged, this, [this] { ChangeTimeMode(); });
  connect(m_startDay, &QComboBox::currentIndexChanged, this, [this] { ChangeStartDay(); });
  auto openCurrent = [this] {
    if (auto* item = m_windows->currentItem()) OpenListed(item->data(Qt::UserRole).toInt());
  };
  connect(m_open, &QPushButton::clicked, this, openCurrent);
  connect(m_windows, &QListWidget::itemActivated, this, openCurrent);
  connect(m_backup, &QPushButton::clicked, this, [this] { HostBackup::BackUpOrganizer(this); });
  connect(m_restore, &QPushButton::clicked, this, [this] { HostBackup::RestoreOrganizer(this); });

  m_host.SetModalStateListener([this](bool enabled) { setEnabled(enabled); });
  m_host.SetCalendarSettingsHandler([this](int32_t which, QWidget* over) { return ShowCalendarSettings(which, over); });
  ShowDatabase();
  if (const auto placement = HostSettings::ReadMainPlacement()) setGeometry(OnScreen(*placement, minimumSizeHint()));
}

CHostMainWindow::~CHostMainWindow() {
  m_host.SetModalStateListener({});
  m_host.SetCalendarSettingsHandler({});
}

QList<int32_t> CHostMainWindow::ListedKinds() const {
  QList<int32_t> kinds;
  for (int i = 0; i < m_windows->count(); ++i)
    kinds << m_windows->item(i)->data(Qt::UserRole).toInt();
  return kinds;
}

int32_t CHostMainWindow::OpenListed(int32_t kind) {
  CWindowParams params;
  params.databaseId = m_host.CurrentDatabase();
  if (kind == WindowKind_Search) params.props[HostProp_SearchKinds] = 63;
  ModuleOpenStatus status = ModuleOpenStatus::Opened;
  const int32_t result = m_host.OpenKind(kind, std::move(params), &status);
  // A missing module was reported by the host; a module that opened nothing
  // gets the box a module window shows in the same case.
  if (status == ModuleOpenStatus::NotOpened) ShowNumberedBox(this, kBoxWindowNotOpened);
  return result;
}

void CHostMainWindow::ShowDatabase() {
  const int32_t db = m_host.CurrentDatabase();
  if (!m_databases) {
    m_dbLabel->SetFullText(QStringLiteral("なし（データベースを使えません）"));
    m_dbButton->setEnabled(false);
  } else {
    m_dbLabel->SetFullText(FromCp932(m_databases->Name(db)));
  }
  ShowSettingsInForce();
}

void CHostMainWindow::ChangeSecretMode(bool on) {
  if (m_host.SetSecretMode(m_host.CurrentDatabase(), on ? 1 : 0)) return;
  TellNotChanged(QStringLiteral("シークレットモード"));
}

void CHostMainWindow::ChangeTimeMode() {
  if (m_host.SetTimeMode(m_timeMode->currentData().toInt())) return;
  TellNotChanged(QStringLiteral("時刻の表示"));
}

void CHostMainWindow::ChangeStartDay() {
  if (m_host.SetStartDay(m_startDay->currentData().toInt())) return;
  TellNotChanged(QStringLiteral("週の始まり"));
}

void CHostMainWindow::ShowSettingsInForce() {
  const QSignalBlocker blockSecret(m_secret);
  const QSignalBlocker blockTime(m_timeMode);
  const QSignalBlocker blockDay(m_startDay);
  m_secret->setChecked(m_host.SecretMode(m_host.CurrentDatabase()) == 1);
  m_timeMode->setCurrentIndex(GetPartsApp()->GetTimeMode() == 2 ? 1 : 0);
  m_startDay->setCurrentIndex(GetPartsApp()->GetStartDayOfWeek() - 1);
}

void CHostMainWindow::TellNotChanged(const QString& setting) {
  // The control first, so that the box is read over what is in force.
  ShowSettingsInForce();
  TellSettingNotStored(this, setting);
}

void CHostMainWindow::ChangeDatabase() {
  if (!m_databases) return;
  int32_t chosen = 0;
  const int32_t status = m_databases->Select({}, &chosen, this);
  if (status == kDbSelectCancelled) return;
  if (status != 0) {
    ShowHostBox(this, HostMessages::DatabasesNotListed(status), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  m_host.SetCurrentDatabase(chosen);
  ShowDatabase();
  if (const auto placement = HostSettings::ReadMainPlacement()) setGeometry(OnScreen(*placement, minimumSizeHint()));
}

int32_t CHostMainWindow::ShowCalendarSettings(int32_t which, QWidget* over) {
  QWidget* owner = over && over->isVisible() ? over->window() : this;
  if (which != 0) {
    ShowHostBox(owner, QStringLiteral("休日、休日曜日、記念日を編集するウィンドウはありません。\n"
                                      "新しいデータベースには、作った時点の祝日と、休日曜日として日曜日が入っています。"));
    return 0;
  }
  QStringList days;
  for (int d = 0; d < 7; ++d) days << DayName(d);
  bool ok = false;
  const QString day = QInputDialog::getItem(owner, windowTitle(), QStringLiteral("週の始まり:"),
                                            days, m_startDay->currentIndex(), false, &ok);
  if (!ok) return 0;
  const int chosen = static_cast<int>(days.indexOf(day));
  m_startDay->setCurrentIndex(chosen);  // announces the change, or tells why it was not made
  return m_startDay->currentIndex() == chosen ? 1 : 0;
}

void CHostMainWindow::closeEvent(QCloseEvent* event) {
  // A second close while the windows ask about their changes (their boxes
  // run inside this one) is the same quit.
  if (m_quitting) {
    event->ignore();
    return;
  }
  m_quitting = true;
  // A menu up in any window goes first, as a click outside it would take it:
  // a window's close waits for its menus.
  for (int i = 0; i < 16 && QApplication::activePopupWidget(); ++i) QApplication::activePopupWidget()->close();
  const bool closing = m_host.QueryCloseAll();
  m_quitting = false;
  if (!closing) {
    // A window with unsaved changes was kept: the suite goes on as it was.
    event->ignore();
    return;
  }
  const QRect place = geometry();
  HostSettings::WriteMainPlacement({place.left(), place.top(), place.width(), place.height()});
  // The windows' places were written as they closed: a stall they met is
  // told now, before the suite ends (once, as at any other time).
  m_stallNotice->TellIfNew();
  event->accept();
  // The suite ends once every window has closed through its own path (one
  // whose menu or send was still returning goes as it returns).
  // exit, not quit: quit asks each top-level window once more and gives up
  // when one refuses, and the module windows refuse a close from outside
  // their own path, so one window still shown would keep the program
  // running with no window of its own. (Outside a running loop there is
  // nothing to end, and exit would make the next dialog's loop end at once.)
  if (QThread::currentThread()->loopLevel() > 0) m_host.WhenWindowsClosed([] { QCoreApplication::exit(0); });
}
