#pragma once
// What printing asks of the application around it: the first day of the
// week, the holiday colour, the colours of a database's dates, and a warning
// box. The UI library answers these for the whole process once it installs
// its CPrintServices; until then the defaults below hold (the week starts on
// Sunday, Sunday is the weekly holiday, no date has a colour of its own, and
// a warning goes to a message box, or to the error stream without a screen).
#include "WinTypes.h"

#include <cstdint>
#include <string>

class CPIMTime;
class CULDAObj;

class CPrintServices {
 public:
  virtual ~CPrintServices() = default;

  // 1 Sunday .. 7 Saturday.
  virtual int GetStartDayOfWeek() const;
  virtual COLORREF GetHolidayColor() const;
  // The colour of a date of the database, 0 for an ordinary day.
  virtual COLORREF GetDateColor(int32_t db, CULDAObj* obj, const CPIMTime& date);
  // 1 when weekday (0 Sunday .. 6 Saturday) is a weekly holiday of the database.
  virtual int GetWeeklyHolidayStatus(int32_t db, CULDAObj* obj, int weekday);
  // A warning box with a CP932 text; style as the message-box flags.
  virtual void ShowWarning(const std::string& cp932Text, unsigned style);
};

// The process's services: the installed ones, or the defaults. Install
// hands over no ownership; null goes back to the defaults.
CPrintServices& GetPrintServices();
void InstallPrintServices(CPrintServices* services);
