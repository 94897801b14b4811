#pragma once
// The document list's work on the database and the document folder: the
// view settings, the rows of the list, renaming a document with its record,
// and the display dates. Files are named only through DocFileName (a plain
// base name joined to the document folder); a record whose name is not one
// is listed as missing and never touched on disk.
//
// Reading never deletes: a record whose file is gone, unreadable or
// unsafely named is listed as missing, and only the user's answer to the
// refresh question deletes such records (DeleteRecords).
//
// Kit failures go to the error sink as (message, context, status); failures
// of our own (a file that cannot be renamed) go to the text sink in words.
#include "RivmelRules.h"
#include "SelectTips.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class CDocTipTreat;
class CPIMTime;
class CULDAObj;

// One document as the list shows it.
struct CDocRow {
  int32_t id = 0;
  std::string fileName;            // CP932, as the record holds it
  std::vector<std::string> texts;  // the five texts
  bool missing = false;            // file gone or unreadable, or the name is no safe base name
  std::string localPath;           // the file (local path); empty when missing
  std::string picturePath;         // what a thumbnail is made from (a shortcut's target); empty for none
};

class CRivmelData {
 public:
  using ErrorSink = std::function<void(int message, int context, int32_t status)>;
  using TextSink = std::function<void(const std::string& utf8)>;

  CRivmelData(CULDAObj& obj, int32_t db);
  ~CRivmelData();
  void SetErrorSink(ErrorSink sink) { m_sink = std::move(sink); }
  void SetTextSink(TextSink sink) { m_textSink = std::move(sink); }

  CDocTipTreat& Treat() { return *m_treat; }
  // The document folder (local path), read again at each call.
  std::string Folder() const;

  CDocViewSettings ReadSettings();
  void WriteSettings(const CDocViewSettings& settings);

  // Every document of the folder in its stored order, secret ones left out
  // when secretMode is 1. False after a failure (rows holds what was read).
  bool ReadAll(int secretMode, std::vector<CDocRow>& rows);
  // The rows of the records ids (their kind and secret mark unchecked).
  bool ReadSome(const CSelectTips& ids, std::vector<CDocRow>& rows);
  // The row of one record; false (and a report) when it cannot be read.
  bool ReadOne(int32_t id, CDocRow& row);

  // Renames the document id to newName (CP932, as the user typed it; a
  // shortcut keeps ".LNK"). The file moves first and never over another
  // file; when its record cannot be written the file is moved back. The
  // answer: 0 done (row holds the new row), else the message number of the
  // refusal or failure (already shown).
  int Rename(int32_t id, const std::string& newName, CDocRow* row);

  // Gives each record of ids the display date; written gets the ids whose
  // record was stored. Stops at the first failure, reported as
  // (status, 758, 2113).
  bool SetDisplayDates(const CSelectTips& ids, const CPIMTime& date, CSelectTips& written);

  // The ids of ids whose file exists now; *missing (may be null) counts
  // those whose file is gone. Records that cannot be read are left out and
  // the first failure is reported once (785, 2114), not once a record.
  CSelectTips WithFiles(const CSelectTips& ids, int* missing = nullptr);

  // Deletes the records whose files are missing (not their files: there
  // are none), each looked at again inside the batch that deletes it: one
  // whose file is there now stays, one deleted already is passed over. The
  // ids deleted into *deleted when given; false on a failure (reported),
  // nothing deleted.
  bool DeleteRecords(const CSelectTips& ids, CSelectTips* deleted = nullptr);

 private:
  // folder: the document folder as Folder() gives it.
  bool BuildRow(int32_t id, const std::string& folder, CDocRow& row);
  std::string TypeName(const std::string& fileName);
  void Report(int message, int context, int32_t status) const;
  void Say(const std::string& utf8) const;

  CULDAObj& m_obj;
  int32_t m_db;
  CDocTipTreat* m_treat;
  ErrorSink m_sink;
  TextSink m_textSink;
  std::map<std::string, std::string> m_typeNames;  // by extension
};

// Moves the file from to to (local paths) unless to exists: 0 done, else
// errno (EEXIST when the name is taken).
int DocRenameNoReplace(const std::string& from, const std::string& to);
// The day a file was made where the file system keeps it, else the day it
// was last changed; false when the file cannot be read.
bool DocFileBirthDay(const std::string& path, CPIMTime& day);
