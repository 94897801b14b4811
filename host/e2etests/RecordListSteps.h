#pragma once
// The steps the record-list windows share (memo, action, address): the list
// opened from the program's window; "another database" with one database;
// two records written in new record windows (new by key, text typed, stored
// by key); one opened again from its row with Enter and closed by its menu;
// checked by the list's menu; the list printed to a PDF file; one record's
// row dragged into the other record's links and stored; one deleted; the
// list closed by its key. Each module names its windows, fields and
// commands, and how a record's text is read back.
#include "WindowSteps.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string>

class CPIMListCtrl;
class CULDAObj;
class QMainWindow;

struct CRecordListWindows {
  int32_t listKind = 0;
  int32_t recordKind = 0;
  int32_t folder = 0;            // where the records are listed, read from outside
  const char* listName = "";     // the record list's object name ("": the window's only list)
  const char* textField = "";    // the record window's field the text is typed into
  const char* readingField = ""; // and the field its reading is typed into ("": none)
  UINT otherDatabase = 0;
  UINT checkOn = 0;
  UINT printList = 0;
  UINT deleteSelection = 0;      // 0: deleted with the Delete key
  UINT recordClose = 0;
  // The record's text as the database holds it (UTF-8).
  std::function<std::string(CULDAObj& outside, int32_t db, int32_t id)> textOf;
};

class CRecordListSteps : public CWindowSteps {
 public:
  CRecordListSteps(CSuiteRun& run, CRecordListWindows windows) : CWindowSteps(run), m_w(std::move(windows)) {}
  // Two records by their texts (and readings, where the window has them).
  void Run(const QString& first, const QString& second, const QString& firstReading = {},
           const QString& secondReading = {});

 private:
  int32_t Write(QMainWindow* list, const QString& text, const QString& reading);
  void OpenWithEnter(QMainWindow* list, int32_t id, const QString& text);
  void Check(QMainWindow* list, int32_t id);
  void LinkByDrag(QMainWindow* list, int32_t dragged, int32_t target);
  void Delete(QMainWindow* list, int32_t id);
  int32_t FindByText(const std::string& text);

  CRecordListWindows m_w;
  CPIMListCtrl* m_rows = nullptr;
};
