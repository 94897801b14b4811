#pragma once
// What every module's steps of the end-to-end run do alike, the way a
// person does it: a window opened from the program's window (its row
// clicked, then 開く), commands through the window's menus (opened with the
// pointer) and its keys, rows of a record list clicked, a print answered
// with a PDF file, "another database" asked with the one database a new
// user has, and the window closed. Every failure names the step.
#include <QKeySequence>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "WinTypes.h"

class CPIMListCtrl;
class CSelectTips;
class CSuiteRun;
class CULDAObj;
class QMainWindow;
class QWidget;

// A record's window and the list it is opened from, as a test names them.
struct CRecordWindow {
  const char* name;
  int32_t listKind;
  int32_t recordKind;
  int32_t folder;
  uint16_t tipFlag;
  const char* listName;  // the list's object name ("": the window's only list)
};

class CWindowSteps {
 public:
  explicit CWindowSteps(CSuiteRun& run) : m_run(run) {}

 public:
  static int RowOfRecord(CPIMListCtrl* list, int32_t id);

 protected:
  // The window of kind, opened from the program's window's list with the
  // pointer; null (with a failure) when none opened.
  QMainWindow* OpenFromHost(int32_t kind);
  // The same clicks in the program's window, without waiting for a window
  // (the duplicate check opens with a modal dialog); false with a failure.
  bool ClickOpenInHost(int32_t kind);
  // The open window of kind opened last; null when none.
  QMainWindow* Window(int32_t kind) const;
  // Waits for a window of kind to open, and gives it.
  QMainWindow* AwaitWindow(int32_t kind);

  // A command through the window's menus; a failure names the command.
  bool Menu(QMainWindow* frame, UINT id, const char* what);
  // What a person sees of a menu item (false: no such item).
  bool MenuEnabled(QMainWindow* frame, UINT id);
  bool Keys(QWidget* window, const QKeySequence& keys, const char* what);
  bool Type(QWidget* window, const QString& text);

  // The row of a record in a list; -1 when it is not shown (after waiting
  // for the list to read its rows).
  static int RowOf(CPIMListCtrl* list, int32_t id) { return RowOfRecord(list, id); }
  // Where a person points at a record's row, in the list's viewport: the
  // middle of its widest cell (the narrow first cells hold the check box and
  // the icon). False when the row is not shown.
  static bool RowPoint(CPIMListCtrl* list, int32_t id, QPoint* at);
  // Clicks the record's row with the pointer (modifiers: Ctrl adds it to the selection).
  bool ClickRow(CPIMListCtrl* list, int32_t id, Qt::KeyboardModifiers modifiers = {});
  bool DoubleClickRow(CPIMListCtrl* list, int32_t id);
  // The window of w on record id, opened by a double click on its row in
  // list (brought to the front first: a record window opened before may
  // cover it); null (with a failure) when no new window opened.
  QMainWindow* OpenRecordFromList(QMainWindow* list, const CRecordWindow& w, int32_t id);

  // Runs print (a print command) with the print dialog answered by a PDF
  // file; the pages printed (0: none; -1: no file).
  int PrintedPages(const std::function<void()>& print, const std::string& name);

  // action run with the suite's box on the screen: the box's words, once it
  // was answered with its OK button, by Enter ("" when none came). The
  // boxes after it are the run's to note.
  static std::string SaidWhile(const std::function<void()>& action);

  // "Another database" in a new user's suite, which has one database: the
  // window says there is none other in one box, and opens nothing.
  void NoOtherDatabase(QMainWindow* frame, UINT id);

  // Two windows moved side by side from the screen's left edge, as a person
  // arranges them to drag from one into the other.
  static void SideBySide(QWidget* left, QWidget* right);

  // The program's loop run, with first done from it once it runs, until the
  // program ends; false when it did not end by itself within guardMs (the
  // guard ends it then, so that a test never waits forever).
  static bool RunProgramUntilItEnds(const std::function<void()>& first, int guardMs);

  // Waits until window is closed (deleted or hidden).
  static bool Closed(const QPointer<QWidget>& window);

  // The records of a folder, read from outside the windows.
  int32_t Count(int32_t folder);
  // The memo field of a record (UTF-8), read from outside; "<none>" when it cannot be read.
  std::string MemoOf(int32_t id);
  // The id of the record of folder whose memo is memo; 0 when none.
  int32_t FindByMemo(int32_t folder, const std::string& memo);
  // A record written from outside the windows (as another program or an
  // earlier session left it): kind, then fill sets its fields. Its id.
  int32_t PutRecord(int32_t folder, uint16_t kind, const std::function<void(CULDAObj&)>& fill);
  // count records written from outside in one go, as an import of another
  // program leaves them: record i laid out by set(obj, i), which sets its
  // kind first and answers false when a field was refused; then their
  // notice. A fatal failure when the writing failed; ids: theirs.
  void PutRecords(int32_t folder, int count, const std::function<bool(CULDAObj&, int)>& set,
                  std::vector<int32_t>* ids = nullptr);
  // Another program removes the records ids of folder in one go, and asks
  // for its notice to be delivered.
  void RemoveElsewhere(int32_t folder, const CSelectTips& ids);
  // What a record of kind holds besides its text to stand in its list: an
  // action item's priority and check, a one-day schedule's hours (4 June
  // 2030, 10:00 to 11:00).
  static void FillListedKind(CULDAObj& obj, uint16_t kind);
  // The record list of window: the one named name, or its only one when name
  // is empty.
  static CPIMListCtrl* RowsIn(QMainWindow* window, const char* name);

  CSuiteRun& m_run;
};
