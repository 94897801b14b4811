#pragma once
// A record window with words a person typed and has not stored: a record
// another program wrote, opened from its row in its list, and words typed
// into one of its fields with the pointer and the keys. What the field
// shows and what the database holds of the record are read back, the
// latter from outside the windows.
#include "WindowSteps.h"

#include <QString>

#include <ostream>
#include <string>

// A record window as a test edits it.
struct CEditedWindow : CRecordWindow {
  const char* field;  // the field typed into
  bool textIsName;    // the field holds the record's name (else its memo)
  UINT save;          // the window's command that stores the record (登録)
};

inline void PrintTo(const CEditedWindow& w, std::ostream* out) { *out << w.name; }

extern const CEditedWindow kEditedMemo;
extern const CEditedWindow kEditedActionItem;
extern const CEditedWindow kEditedScheduleEntry;
extern const CEditedWindow kEditedAddressCard;

// What a field shows, as text.
QString ShownInField(QWidget* field);

class CEditedRecordSteps : public CWindowSteps {
 public:
  CEditedRecordSteps(CSuiteRun& run, const CEditedWindow& w) : CWindowSteps(run), m_w(w) {}

  // A record another program wrote, opened from its row in its list: the
  // record window.
  QMainWindow* Open();
  // The record opened, and words typed into its field: the record window,
  // and what its field shows.
  QMainWindow* OpenAndType(const QString& typed, QString* shown);
  // The window's field typed into.
  QWidget* Field(QMainWindow* record) const;

  // The record's text as the database holds it (UTF-8), "<none>" when it
  // cannot be read.
  std::string Stored();
  std::string Original() const { return m_w.textIsName ? "青木" : "買い物"; }
  QMainWindow* List() const { return m_list; }
  int32_t Id() const { return m_id; }
  const CEditedWindow& Kind() const { return m_w; }

 private:
  CEditedWindow m_w;
  int32_t m_id = 0;
  QMainWindow* m_list = nullptr;
};
