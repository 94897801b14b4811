#pragma once
// The schedule module's steps of the end-to-end run, each done through its
// windows as a person does (keys, clicks, menus, the wizard's pages) and
// checked from outside the windows.
#include "PIMTime.h"
#include "WindowSteps.h"

#include <cstdint>
#include <string>
#include <vector>

class CCommandFrame;
class CImportDialog;
class CPIMListCtrl;
class CSuiteRun;
class QDate;
class QString;
class QWidget;

class CScheduleSteps : public CWindowSteps {
 public:
  explicit CScheduleSteps(CSuiteRun& run) : CWindowSteps(run) {}

  // The schedule list, opened from the program's window.
  void OpenList();
  // A one-day entry made from the list's "新規": its day picked on the
  // calendar, its times typed as "09", Tab, "30", Tab, "1030", its memo
  // typed, stored with Ctrl+S. Gives its record id.
  int32_t NewEntry(const QDate& day, const std::string& memo);
  // The alarm dialog of the entry's window: on, 10 minutes ahead; stored.
  // The alarm service then rings at that time and its notice is answered.
  void SetAlarm(int32_t id, const CPIMTime& rings);
  // The repeat dialog of the entry's window: every day up to last.
  void Repeat(int32_t id, const QString& last, int copies);
  // The entry deleted from the list with the Delete key.
  void Delete(int32_t id);
  // The entries picked in the list (the first clicked, the others with
  // Ctrl) printed as a list into a PDF file.
  void PrintList(const std::vector<int32_t>& ids);
  // A plain CSV file of rows one-day entries, imported through the wizard
  // from the list's menu.
  void ImportCsv(int rows);
  // In the 12-hour mode the entry's window shows AM/PM and the hour in it.
  void ShowsTwelveHourTimes(int32_t id);
  // The entry marked secret in its window and stored; with the secret mode
  // on, the list leaves it out.
  void SecretLeavesTheList(int32_t id);

 private:
  CCommandFrame* List() const;
  CPIMListCtrl* Rows() const;
  // The entry's window, opened from its row with Enter.
  CCommandFrame* OpenEntry(int32_t id);
  // Stores the entry window with Ctrl+S and waits for it to close.
  void Store(CCommandFrame* entry);
  // The import wizard's pages: the way, the kind, the file, the columns
  // paired with the fields, the run; it ends on the result page.
  void DriveImport(CImportDialog* sheet, const std::string& path, int rows);
};
