#pragma once
// Document records and their files. A document record (kind 0xF00, in
// folder 0x300D) names one file of the database's document folder by its
// base name (CP932, FNAM), with the file's update time (FMTM) and, for a
// picture, its display date (DPDY).
//
// Files are only ever joined to the document folder as a plain base name;
// a record or a drop that names anything else is refused. Files dropped in
// from elsewhere are copied (written beside their final name, synced, then
// renamed), never moved or deleted. Names and paths:
// - record names and DocTipOpen's path are CP932, as records hold them;
// - dropped paths, the temporary folder and the names GetTipsFromCopyFile
//   places there are local path bytes, as the file system and the file
//   list of a drag hold them.
//
// Statuses are the kit's (0 done) or DOCERR_FILE when a file could not be
// read, written or named safely.
#include "SelectTips.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class CULDAObj;
class QWidget;

inline constexpr int32_t DOCERR_FILE = 3201;

// A dropped file that was not made a document, and why.
struct CDocDropRefusal {
  enum Reason { kNotAFile, kBadName, kNotCopied, kNotRecorded };
  std::string path;  // as dropped (local path)
  Reason reason = kNotCopied;
  int32_t status = DOCERR_FILE;  // the database's status for kNotRecorded
};

// The words that tell the user which dropped files were not taken and why
// (UTF-8): one line a file, at most the first twenty, then how many more.
std::string DocDropRefusalText(const std::vector<CDocDropRefusal>& refused);

class CDocTipTreat {
 public:
  CDocTipTreat(CULDAObj* obj, int32_t db, QWidget* owner);

  // The full path of the record's file (empty when the record is no
  // document or names no safe file).
  std::string DocTipOpen(int32_t id);
  int32_t DocTipOpen(std::string& path, int32_t id);

  // Every record of ids is a document (false for an empty selection).
  bool IsDocOnly(const CSelectTips& ids);

  // Copies the documents' files into folder (local path) and hands back the
  // base names placed there, one per copied file; a name taken in folder
  // gets a number. 0, or the first failure (what was copied stays listed).
  int32_t GetTipsFromCopyFile(const CSelectTips& ids, const std::string& folder, std::vector<std::string>& names);

  // Makes the document folder and the records agree: a file without a
  // record gets one (its id into created); a record whose file is gone is
  // kept and its id handed back in missing. Either list may be null. The
  // records are made from a look at the folder and the records taken inside
  // the batch that writes them, all of them or none. A document folder that
  // cannot be listed changes nothing and answers DOCERR_FILE; a record that
  // cannot be read changes nothing and answers the read's status (it is no
  // record without a file). Partial files of copies that a crash cut short (the
  // copy's own ".korv-part-XXXXXX" names, made before this program
  // started) are removed on the way; nothing else of the folder is.
  int32_t InitalDocTips(CSelectTips* created, CSelectTips* missing);

  // Deletes the document records and their files, in one batch of the
  // document folder: the records still stored of ids go together (one
  // another window or program deleted already is counted in *goneAlready),
  // and a file goes only when no record left names it, read in that batch;
  // the files go once the batch has landed. 1 done; 0 failed, nothing
  // deleted (the status in *failure; DOCERR_FILE when the records went but
  // a file could not be removed).
  int DeleteDocTips(const CSelectTips& ids, int32_t* failure = nullptr, int* goneAlready = nullptr);

  // Makes a document record for each dropped file (local paths), copying
  // the file into the document folder. Folders are left out. Every file
  // that can be taken is taken; one that cannot (not a regular file, a name
  // no document can have, a file that cannot be read or copied, a record
  // that cannot be written) is passed over and goes to refused (may be
  // null) with the reason. New ids are appended to created (may be null).
  // 0 when every file was taken, else the status of the first refusal.
  int32_t DropCreateTips(const std::vector<std::string>& paths, CSelectTips* created, int mode,
                         std::vector<CDocDropRefusal>* refused = nullptr);

  // Copies documents of srcDb, record and file, into this database and
  // appends the new ids to created, and the copies' file paths (UTF-8) to
  // copiedFiles when given: a caller whose batch throws the records away
  // removes those files. Records of other kinds, and those no longer
  // stored, are left out; a read that fails is a failure.
  int32_t DropCopyTips(int32_t srcDb, const CSelectTips& ids, CSelectTips* created, int mode,
                       std::vector<std::string>* copiedFiles = nullptr);

  // Dropped documents of another database are copied (never linked).
  bool IsDocTipDropCopy() const { return true; }

  // The target of the ".lnk" shortcut at linkPath (CP932 paths, as
  // DocTipOpen gives them): 1 with the target in target, 0 (target
  // untouched) when the shortcut cannot be read.
  int GetLinkFileAhead(const std::string& linkPath, std::string& target) const;

  // The type name of a file extension (".txt" or "txt"), CP932.
  std::string GetRegName(const std::string& extension) const;

  // Nonzero when the file (local path) can be registered: a readable
  // regular file with a safe name.
  int FileInfoCheck(const std::string& path) const;

  // Makes records for files already in the document folder (CP932 base
  // names), in one batch, all of them or none; their ids are appended to
  // ids (a file a record names already gets no second: that record's id
  // is appended). Safe from a worker thread with that thread's database
  // object.
  int32_t AddNewTips(const std::vector<std::string>& names, CSelectTips& ids, int mode, int flags);

  // The document folder as a local path (empty when the database has none).
  std::string DocumentFolder() const;

 private:
  // Writes a new record for the file name (CP932) of the document folder.
  int32_t PutDocRecord(const std::string& name, int32_t* newId);
  // Fills the buffer for the CP932 file name and writes the record; the
  // kit's status, the new id in *id.
  using RecordWriter = std::function<int32_t(const std::string& name, int32_t* id)>;
  // Copies src (local path) into the document folder under a free name
  // made from its own, and writes its record with writeRecord: the file
  // takes its name inside the batch that writes the record, and goes again
  // when the record does not land. *copied: the copy was made (a failure
  // after it is its record's).
  int32_t CopyIntoFolder(const std::string& src, const RecordWriter& writeRecord, int32_t* newId, bool* copied);
  // Every document record's id and file name (CP932), read now; the first
  // failed read's status.
  int32_t ReadDocNames(std::vector<std::pair<int32_t, std::string>>* out);
  // The document folder's files no record names (CP932, unnamed) and the
  // records whose file is not there (gone), from one look at both.
  int32_t Reconcile(const std::string& docs, std::vector<std::string>* unnamed, CSelectTips* gone);
  // Reads a document record's file name; false when it is no document or the name is unsafe.
  bool ReadDocName(int32_t db, int32_t id, std::string& name);

  CULDAObj* m_pObj;
  int32_t m_lDBID;
  QWidget* m_pOwner;
};
