/*
 * Answers for the whole process from one object. Settings are read from the profile at each call
 * and not cached here, while the current date, fonts, palette and message window are members
 * reached under m_mutex. The profile setters check the value, write it, and emit their signal only
 * once the write succeeded, so a listener that reads the setting back finds the new one. Fonts,
 * palette and window are made on first request and stay owned by this object.
 */
#include "QuenbyApp.h"

#include "ColorTable.h"
#include "MessageWindow.h"
#include "PIMFont.h"
#include "PIMTime.h"

#include <QApplication>
#include <QThread>

namespace {

constexpr const char* kSection = "Quenby";
constexpr int kTimeMode24 = 1;
constexpr int kTimeMode12 = 2;

// Palette entries of the colours the application object hands out.
constexpr int kMonthColorFirst = 10;  // "MonthColor01" .. entry 21 "MonthColor12"
constexpr int kAddressBusiness = 24;  // "AddressBusinessColor"
constexpr int kAddressPrivate = 25;   // "AddressPrivateColor"
constexpr int kAddressEtc = 57;       // "AddressEtcColor"

constexpr COLORREF kHolidayColor = RGB(255, 0, 0);

}  // namespace

// Defaulted here and not in the header, where CFont and CPalette are only declared: the unique_ptr
// members need the complete types to delete them.
CQuenbyApp::CQuenbyApp() = default;
CQuenbyApp::~CQuenbyApp() = default;

CQuenbyApp* GetPartsApp() {
  // Made once and never destroyed: modules keep the pointer to the end, and
  // some of them are unloaded after the application's last event.
  static CQuenbyApp* const app = new CQuenbyApp;
  return app;
}

// ---- dates and calendar settings

int CQuenbyApp::GetCurrentDate(CPIMTime* date) const {
  std::lock_guard lock(m_mutex);
  if (m_currentDate == 0) return 0;
  if (date) *date = CPIMTime(m_currentDate);
  return 1;
}

void CQuenbyApp::SetCurrentDate(const CPIMTime& date) {
  {
    std::lock_guard lock(m_mutex);
    if (m_currentDate == date.GetTime()) return;
    m_currentDate = date.GetTime();
  }
  // Emitted with the lock released: m_mutex is not recursive, so a directly connected slot calling
  // GetCurrentDate would otherwise block for good.
  Q_EMIT currentDateChanged();
}

int CQuenbyApp::GetStartDayOfWeek() const {
  const int day = GetProfileInt(kSection, "StartDayOfWeek", 1);
  // A stored value out of range, such as 9, reads as 1 (Sunday).
  return day >= 1 && day <= 7 ? day : 1;
}

bool CQuenbyApp::SetStartDayOfWeek(int day) {
  if (day < 1 || day > 7) return false;
  if (!WriteProfileInt(kSection, "StartDayOfWeek", day)) return false;
  Q_EMIT startDayOfWeekChanged(day);
  return true;
}

int CQuenbyApp::GetTimeMode() const {
  return GetProfileInt(kSection, "TimeMode", kTimeMode24) == kTimeMode12 ? kTimeMode12 : kTimeMode24;
}

bool CQuenbyApp::SetTimeMode(int mode) {
  if (mode != kTimeMode12 && mode != kTimeMode24) return false;
  if (!WriteProfileInt(kSection, "TimeMode", mode)) return false;
  Q_EMIT timeModeChanged(mode);
  return true;
}

// ---- fonts, palette, colours

CFont* CQuenbyApp::GetAppFont(int n) {
  // Made at first use: a font needs the running application.
  const int slot = n == 4 ? 1 : n == 5 ? 2 : 0;
  std::lock_guard lock(m_mutex);
  if (!m_fonts[slot]) {
    QFont font(QStringLiteral("IPAPGothic"));
    font.setStyleHint(QFont::SansSerif);
    // Font 5 is slot 2 (7 points, regular), font 4 is slot 1 (9 points, bold), and every other
    // number shares slot 0.
    font.setPointSize(slot == 2 ? 7 : 9);
    font.setBold(slot == 1);
    m_fonts[slot] = std::make_unique<CFont>(font);
  }
  return m_fonts[slot].get();
}

CPalette* CQuenbyApp::GetAppPalette() {
  std::lock_guard lock(m_mutex);
  if (!m_palette) m_palette = std::make_unique<CPalette>();
  return m_palette.get();
}

namespace {
COLORREF PaletteEntry(const CQuenbyApp& app, int entry) {
  // The entry is not range-checked, so callers must pass a valid index. The table's own colour is
  // the default when the profile has no value.
  const PALCOLORENTRY& e = palColorTable[entry];
  return static_cast<COLORREF>(app.GetProfileInt("Main", e.key, e.color));
}
}  // namespace

COLORREF CQuenbyApp::GetHolidayColor() const { return kHolidayColor; }

COLORREF CQuenbyApp::GetMonthColor(int month) const {
  if (month < 1 || month > 12) return 0;
  // Month 1 gives entry 10, month 12 entry 21.
  return PaletteEntry(*this, kMonthColorFirst + month - 1);
}

COLORREF CQuenbyApp::GetAppColor(int n) const { return n == 1 ? kHolidayColor : 0; }

COLORREF CQuenbyApp::GetAddressBaseColor(int kind) const {
  switch (kind) {
    case 1: return PaletteEntry(*this, kAddressPrivate);
    case 2: return PaletteEntry(*this, kAddressBusiness);
    case 3: return PaletteEntry(*this, kAddressEtc);
    default: return 0;
  }
}

CMessageWindow* CQuenbyApp::GetMessageWnd() {
  std::lock_guard lock(m_mutex);
  // A window already made is returned to any thread; only making one is tied to the application's
  // thread.
  if (m_messageWindow) return m_messageWindow;
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app || QThread::currentThread() != app->thread()) return nullptr;
  m_messageWindow = new CMessageWindow;
  // A widget must go before the application object does.
  connect(app, &QCoreApplication::aboutToQuit, this, [this] {
    std::lock_guard quitLock(m_mutex);
    delete m_messageWindow;
    m_messageWindow = nullptr;
  });
  return m_messageWindow;
}
