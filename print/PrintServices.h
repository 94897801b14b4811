#pragma once
// What printing asks of the application around it: the first day of the
// week, the holiday colour, the colours of a database's dates, a warning
// box, and the user's choices of where a job goes and on what paper. The
// answers come from the UI library, which keeps each of them: the first
// weekday and the holiday colour from its application object, the date
// colours and weekly holidays from its date-colour object. A warning goes to
// a message box, or to the error stream without a screen. The choices are
// Qt's print dialog (a printer, or a PDF file, which it always offers, also
// on a machine with no printer) and its page set-up. Tests install services
// of their own in place of these.
#include "WinTypes.h"

#include <cstdint>
#include <memory>
#include <string>

class CPIMTime;
class CULDAObj;
class QPrinter;
class QWidget;

class CPIMDColor;

class CPrintServices {
 public:
  CPrintServices();
  virtual ~CPrintServices();

  // A print job begins: date colours are read afresh, so that the job sees
  // holidays stored since the last one.
  virtual void BeginJob();

  // 1 Sunday .. 7 Saturday.
  virtual int GetStartDayOfWeek() const;
  virtual COLORREF GetHolidayColor() const;
  // The colour of a date of the database, 0 for an ordinary day.
  virtual COLORREF GetDateColor(int32_t db, CULDAObj* obj, const CPIMTime& date);
  // 1 when weekday (0 Sunday .. 6 Saturday) is a weekly holiday of the database.
  virtual int GetWeeklyHolidayStatus(int32_t db, CULDAObj* obj, int weekday);
  // A warning box with a CP932 text; style as the message-box flags.
  virtual void ShowWarning(const std::string& cp932Text, unsigned style);
  // The print dialog over owner: the user picks a printer or a PDF file,
  // which printer then stands for. False when the user cancels.
  virtual bool ChoosePrinter(QPrinter& printer, QWidget* owner);
  // The page set-up of printer (paper, orientation, margins) over owner,
  // starting from what printer holds. False when the user cancels.
  virtual bool RunPageSetup(QPrinter& printer, QWidget* owner);

 private:
  // Reads a month of the database once and answers its days from then on.
  std::unique_ptr<CPIMDColor> m_dateColors;
};

// The process's services: the installed ones, or the defaults. Install
// hands over no ownership; null goes back to the defaults.
CPrintServices& GetPrintServices();
void InstallPrintServices(CPrintServices* services);
