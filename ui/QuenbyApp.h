#pragma once
// CQuenbyApp: the one application object of the process, shared by every
// module: the current date, the calendar and time settings, fonts, palette
// and colours, the send settings, the application profile, per-database
// application information and the message window of the organizer link.
//
// Where each setting lives:
// - current date: in memory, for the life of the process (0 = unset);
// - time mode, first weekday, line info, line modes, send type: the profile
//   section "Quenby" (TimeMode 1 = 24-hour / 2 = 12-hour; StartDayOfWeek 1
//   Sunday .. 7 Saturday; LineInfo, LineMode1, LineMode2, SendType, each 1
//   when unset);
// - target, send mode, send protocol, address mode and the line type: the
//   communication settings of the organizer link (section "CommProp");
// - month and address colours: the shared colour table, section "Main";
// - application information: preference records of each database.
// The profile is the suite's registry key Software\Velto\KORVSTL: a section
// is a subkey, the empty section the key itself.
//
// Text is CP932 bytes in std::string. Callers keep the pointer that
// GetPartsApp gives and never free it.
#include "WinTypes.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class CFont;
class CPalette;
class CPIMTime;
class CULDAObj;
class CMessageWindow;

class CQuenbyApp : public QObject {
  Q_OBJECT
 public:
  CQuenbyApp();
  ~CQuenbyApp() override;

  // ---- dates and calendar settings
  // Nonzero and the date when one is set; 0 (date untouched) otherwise.
  int GetCurrentDate(CPIMTime* date) const;
  void SetCurrentDate(const CPIMTime& date);
  int GetStartDayOfWeek() const;  // 1 Sunday .. 7 Saturday
  // The host's setting; a value outside 1 to 7 is refused (false).
  bool SetStartDayOfWeek(int day);
  int GetTimeMode() const;  // 2 the 12-hour display, 1 the 24-hour display
  // The host's setting: 2 for 12-hour, 1 for 24-hour; others are refused.
  bool SetTimeMode(int mode);

  // ---- fonts, palette, colours
  // 1 normal text, 4 the vertical label column (bold), 5 row numbers
  // (small); any other number gives font 1.
  CFont* GetAppFont(int n);
  CPalette* GetAppPalette();
  COLORREF GetHolidayColor() const;
  COLORREF GetMonthColor(int month) const;  // 1 to 12; 0 outside
  COLORREF GetAppColor(int n) const;        // 1: holiday and anniversary texts
  // 1 personal, 2 office, 3 other data; 0 for any other kind.
  COLORREF GetAddressBaseColor(int kind) const;

  // ---- send settings (numbers the modules' enabling tables combine)
  int GetLineInfo() const;
  int GetTarget() const;
  int GetLineType() const;  // 1 cable, 2 IrDA, 3 ASK infrared, 4 modem
  int GetSendMode() const;
  int GetLineMode(int n) const;  // n 1 or 2; 0 for another n
  int GetSendType() const;
  // True when protocol is the one in force now (stored, or stored already);
  // false when the settings file did not take it.
  bool SetSendProtocol(int protocol);
  int GetAddressMode() const;  // 0 phone book, 1 name cards
  // False when the settings file did not take it (the old mode in force).
  bool SetAddressMode(int mode);

  // ---- application information of a database ("Category", "Free")
  // Fills buffer with at most *size bytes of the named block and sets *size
  // to the bytes given; 0 when the database holds no such block or it
  // cannot be read. *failed, when given, tells the two apart: true when the
  // block could not be read, false when it is simply not there (or was read).
  // The buffer is the caller's.
  int GetApplicationInfo(long db, CULDAObj* obj, const char* name, char* buffer, unsigned short* size,
                         bool* failed = nullptr);
  // Stores the block (replacing one of the same name); nonzero on success.
  // The caller then has the notices delivered (BeginAdviseData). *status,
  // when given, receives the database status of a failure (KITERR_BADARG
  // for arguments or a field the buffer refused), so that the caller can
  // say why.
  int SetApplicationInfo(long db, CULDAObj* obj, const char* name, const char* buffer, unsigned short size,
                         int32_t* status = nullptr);

  // Opens a web or mail address with the user's programs. Only http:,
  // https: and mailto: addresses are opened: the words come from record
  // text. A refused or failed address is shown to the user; false then.
  bool SetUrlAddress(const std::string& address);

  // ---- the application profile
  int GetProfileInt(const char* section, const char* key, int defaultValue) const;
  // "ROOTDIR" of the empty section is the suite's data folder ending in a
  // path separator, also when the registry holds none.
  std::string GetProfileString(const char* section, const char* key, const char* defaultValue) const;
  bool WriteProfileInt(const char* section, const char* key, int value);
  bool WriteProfileString(const char* section, const char* key, const std::string& value);

  // The window that receives the organizer link's bracket messages
  // ("RID_PROXYIN", "RID_PROXYOUT", "RID_SETDBPROTECT") and MsgId[48];
  // made at the first call on the application's thread, null in a process
  // without windows. It goes when the application quits.
  CMessageWindow* GetMessageWnd();

 Q_SIGNALS:
  void currentDateChanged();
  void timeModeChanged(int mode);
  void startDayOfWeekChanged(int day);

 private:
  mutable std::mutex m_mutex;
  int64_t m_currentDate = 0;  // 0 = unset
  std::unique_ptr<CFont> m_fonts[3];
  std::unique_ptr<CPalette> m_palette;
  CMessageWindow* m_messageWindow = nullptr;
};

// The one application object of the process, made at the first call.
CQuenbyApp* GetPartsApp();
