#pragma once
// CKcfReader: stores the records of a suite CSV text (kcf/KcfLineWriter.h
// describes the text) in a database, one record line per call.
//
// States: prepared (position at the start of the text) -> a field-code line
// sets the layout and lock-opens the folders of its kind -> each record line
// goes to the importer of that kind, which stores one record (or, for memos,
// plans and documents, a few) -> the end mark closes the folders (and, for a
// file registration, writes summary memos that link what was stored) ->
// links between the stored records may be restored (SaveLinks) -> End or
// Stop releases the lists. At most one kind's folders are open at a time.
//
// The engine holds what a kind's lines store until that kind's folders
// close (at the next field-code line, the end mark, a stop or End): the
// close is the commit. A close that does not land has stored none of that
// kind's records since its field-code line; they leave the reader's lists,
// the call fails with -3 and words that name how many of which kind were
// lost, and GetStoredCount counts only what landed.
//
// Prepare starts each text with no layout and walks it whole first: a text
// without the end mark, with a short box header or with a record line before
// any field-code line is refused before anything is stored. Every pass
// leaves a record line by the same field step (CKcfScanner::SkipRecord), so
// that a line refused halfway ends where the check saw it end.
//
// Result codes: -1 not prepared / no memory, -2 a box header too short, -3 a
// folder or a write failed, -6 no text, -7 the text ends without the end
// mark, -11 a folder is locked by another writer (the same call can be
// repeated), -12 no link to write, -14 the importer stored nothing for a
// line (the reader goes on with the next line), -15 a record line before
// any field-code line.
//
// A refused line is taken back: what it stored on its way (a plan's folder
// and children, a memo's handwriting, a document's file) is removed, and
// -14 says that nothing of it stayed. A take-back the database refuses
// answers -3 instead, with the refusal's words and what stayed; a record
// that could not be removed keeps the folder and the file it stands on.
//
// A record line is read column by column; surplus fields after the last
// column are skipped to the end of their line, and a line that the text or
// its end mark ends inside stores nothing.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "PIMTime.h"
#include "SelectTips.h"
#include "TruvelProp.h"

class CCsvTextBuffer;
class CKcfScanner;
class CPlanRows;
class CULDAObj;
class QObject;

class CKcfReader {
 public:
  CKcfReader();
  ~CKcfReader();
  CKcfReader(const CKcfReader&) = delete;
  CKcfReader& operator=(const CKcfReader&) = delete;

  // text: the conversion object's buffer, read from its start.
  int Prepare(QObject* owner, CULDAObj* database, const TRUVELPROP& settings, int32_t databaseId,
              const CCsvTextBuffer* text, unsigned mode);
  // end and bytesUsed are required; the others may be null.
  int ReadLine(int* end, int32_t* bytesUsed, int* linksPending, int32_t* summaryId, int32_t* recordId,
               uint16_t* recordType);
  int SaveLinks();
  // putReceived 1: the stored records go into the receive-result box. -3
  // when the open kind's close or that box's entry did not land.
  int Stop(int putReceived);
  // The registration ends before the end mark (the user stopped it) and
  // keeps what it stored: the folders close and, for a file registration,
  // summary memos list what was stored so far (summaryId: the first; 0 when
  // nothing was stored, and then none is written); linksPending says whether
  // SaveLinks has links among the stored records to restore.
  int StopKeeping(int* linksPending, int32_t* summaryId);
  // Releases the lists; -3 when the open kind's close did not land.
  int End();
  // The records of the text whose writes have landed since Prepare (one a
  // record line; a kind whose folders are still open is not counted yet).
  // Kept after Stop and End, until the next Prepare.
  int GetStoredCount() const { return m_stored; }
  // A whole text in one go on a context of its own: stops at the first
  // error (-14 included), restores links after the end mark; 0 or the code.
  static int ReadAll(QObject* owner, CULDAObj* database, const TRUVELPROP& settings, int32_t databaseId,
                     const CCsvTextBuffer* text, unsigned mode);

  // Value readers the importers share.
  // A "%Y%m%d%H%M%S" value; false unless the date exists in the calendar
  // (1901-2099) and the time of day on a clock (a part of blanks read as 0). form: 1
  // when the ninth character is a blank (no time of day), else 2. The parts
  // are given even for an invalid date.
  static bool ReadDate(std::string_view value, CPIMTime* when, int* form = nullptr, int parts[6] = nullptr);
  // An empty value leaves when as it is; any other must be a date, and sets
  // *has (may be null).
  static bool ReadOptionalDate(std::string_view value, CPIMTime& when, bool* has);
  // False when a number is past 32 bits.
  static bool ReadNumberList(std::string_view value, CSelectTips& out);
  // One item "key:value" 0x1E of a sub-record at pos: 1 read, 0 the
  // sub-record ends here (0x0C or the end of the value), -1 malformed.
  static int ReadItem(std::string_view text, size_t& pos, std::string& key, std::string& value);

  // Why the last Prepare or ReadLine failed, in words (CP932): for a record
  // line that stored nothing (-14) which record of its kind it was and what
  // in it was refused; empty after a call that succeeded.
  const std::string& GetFailureText() const { return m_failure; }

  const std::vector<CSelectTips>& GetImported() const { return m_imported; }
  int GetOpenKind() const { return m_openKind; }
  // Schedules stored whose entry into the alarm folder failed (their alarm
  // will not ring until they are saved again).
  int GetAlarmFailures() const { return m_alarmFailures; }
  // A document file could not be written because the disk is full. The
  // reader runs on a worker thread and shows nothing itself; its caller
  // tells the user ("書き込みエラー：ディスクが一杯でないか確認してください").
  bool GetDiskFull() const { return m_diskFull; }
  // Where documents are written (the database's document folder) can be
  // set apart for tests; empty: ask the database.
  void SetDocumentFolder(const std::string& folder) { m_documentFolder = folder; }

  // The work done since Prepare, for tests that hold it linear in the text:
  // bytes walked (the check's pass, the reading's, what a refused line is
  // walked again, and any looking for the text's end), and link numbers
  // looked up (each record number compared or hashed counts one).
  uint64_t GetBytesWalked() const { return m_bytesWalked; }
  uint64_t GetLinkSteps() const { return m_linkSteps; }
  // What Prepare's whole-text check saw of a text it passed: the offset of
  // the end mark it stopped at and the record lines it met before it. A
  // reading that leaves every line as the check left it stops there too,
  // having met as many.
  size_t GetCheckedEnd() const { return m_checkedEnd; }
  uint64_t GetCheckedRecordLines() const { return m_checkedRecordLines; }

 private:
  // A record's own links: found again by its number, or, for a record the
  // text gave no number (no tPID, or an empty one), by the id it was
  // stored under.
  struct LinkEntry {
    uint32_t number = 0;
    int kind = 0;
    uint16_t type = 0;
    CSelectTips linked;
    int32_t id = 0;
  };
  // What an importer gives back besides the id.
  struct Imported {
    int32_t id = 0;
    uint32_t number = 0;
    CSelectTips linked;
    uint16_t type = 0;
  };

  // Walks the whole text storing nothing: PELMAR_ERR_NOENDMARK when it
  // stops without the end mark, PELMAR_ERR_SELECT at a short box header,
  // PELMAR_ERR_NOHEADING at a record line before any field-code line.
  int CheckWhole();
  // A scanner over the text up to its first NUL, at its start.
  CKcfScanner TextScanner();

  // What made the current record line store nothing.
  enum class Refusal { kNotStored, kCut, kBadValue, kMissing };
  // The record lacks the value of the field of code (the first of codes
  // the layout has, else the first): m_refusedField names it.
  void RefuseMissing(std::initializer_list<const char*> codes);
  // The value of the field of code is not one the record can take.
  void RefuseValue(const char* code);
  std::string DescribeFailure(int rc) const;
  // The words of a refused record line, and of what its take-back left (UTF-8).
  std::string DescribeRefusal() const;
  std::string DescribeUntaken() const;
  // Keeps the field whose value would be stored longest on this line: a
  // record the database refuses names it when it is more than a value holds.
  void NoteStoredSize(int field, size_t rawSize);

  int OpenKind(int kind);
  // Closes the open kind's folders; false when a close did not land (its
  // writes did not reach the file).
  bool CloseKind();
  // The folders of the kind whose record lines follow: opened, and what
  // stands in the lists before them noted.
  int BeginSection(int kind);
  // Closes them (CloseKind when none are open for record lines). Landed:
  // their records are counted as stored. Not landed: none of them was
  // stored, so they leave the lists (no summary lists them, no link is
  // restored to them) and the loss is kept for the words; false.
  bool EndSection();
  int WriteSummaryMemos(int32_t* summaryId);
  int ImportRecord(Imported& out);
  // Removes what the line being read stored on its way before it was
  // refused (m_lineStored, m_lineFolders, m_lineFiles); false, with what
  // stayed in m_untaken, when the database refused part of it.
  bool TakeBackLine();
  // Reads the fields of the record line column by column; handle returns
  // false for a value that fails. False when the line fails.
  template <class F>
  bool ReadColumns(F&& handle);
  bool HasColumn(const char* code) const;

  Imported ImportSchedule();
  Imported ImportAnniversary();
  Imported ImportAddress();
  Imported ImportAction();
  Imported ImportMemo();
  Imported ImportPlan();
  Imported ImportDocument();
  // The link columns: tPID (the record's number in the text), SKIX (the
  // numbers it links to) and, when quick is given, QMEM (quick memos stored
  // at once, their ids into quick). A column of any other code is left.
  // False for a number past 32 bits and for a quick memo without a picture.
  bool ReadLinkColumn(const std::string& code, const std::string& value, CSelectTips* quick, Imported& out);
  // The quick memos of a QMEM value, stored at once; their ids appended.
  // False when one holds no picture (the record is refused for it); a quick
  // memo that cannot be stored ends the series, the record kept.
  bool ImportQuickMemos(std::string_view value, CSelectTips& ids);
  // The quick memo of the sub-record at pos: its id, 0 when it cannot be
  // stored, -1 when it holds no picture.
  int32_t ImportQuickMemo(std::string_view value, size_t& pos);
  int32_t StoreAttachedMemo(int code, const std::string& name, const std::string& bytes);
  int32_t ImportDetailPlan(std::string_view text, size_t& pos, int32_t planFolder, const CPIMTime& start,
                           const CPIMTime& end);
  int32_t ImportMilestone(std::string_view text, size_t& pos, int32_t planFolder, const CPIMTime& start,
                          const CPIMTime& end);
  int32_t StoreDocumentFile(const std::string& name, const std::string& bytes);

  QObject* m_owner = nullptr;
  CULDAObj* m_database = nullptr;
  int32_t m_databaseId = 0;
  std::unique_ptr<TRUVELPROP> m_settings;
  const CCsvTextBuffer* m_text = nullptr;
  int m_openKind = -1;
  std::vector<int32_t> m_openFolders;
  bool m_doubleQuotes = false;
  size_t m_position = 0;
  int m_layoutKind = 3;
  std::vector<int> m_columns;
  std::vector<bool> m_hasColumn;  // by field number: in m_columns
  bool m_headerSeen = false;
  // Organizer record number -> the id stored for it (the first one wins).
  std::unordered_map<uint32_t, int32_t> m_idMap;
  std::vector<LinkEntry> m_linkList;
  bool m_hasLinkList = false;
  std::vector<CSelectTips> m_imported;  // 7 kinds
  std::vector<bool> m_hasImported;
  unsigned m_mode = 0;
  CKcfScanner* m_scan = nullptr;  // during a call
  std::string m_documentFolder;
  int m_alarmFailures = 0;
  bool m_diskFull = false;
  bool m_lineDone = false;  // the importer has read its line to the end (or to the end mark)
  std::array<int, 7> m_kindLines{};  // record lines of each kind met since Prepare
  Refusal m_refusal = Refusal::kNotStored;
  int m_refusedField = -1;
  int m_longestField = -1;
  size_t m_longestSize = 0;
  std::string m_failure;
  // What the line being read has stored so far besides its own record: a
  // plan and its children before a later child is refused, a memo's
  // handwriting or picture, an address's quick memos, a document's file.
  CSelectTips m_lineStored;
  std::vector<int32_t> m_lineFolders;
  std::vector<std::string> m_lineFiles;
  std::unique_ptr<CPlanRows> m_planRows;  // the rows the text's plans may take, read at its first plan
  // What the last take-back could not remove: records (-1: it could not
  // look which were stored, so it removed none), and, of a line whose
  // records went, folders and files. Kept for the words until the next call.
  struct Untaken {
    int records = 0;
    int folders = 0;
    int files = 0;
    bool Any() const { return records != 0 || folders != 0 || files != 0; }
  };
  Untaken m_untaken;
  // The kind whose folders are open for record lines, and where its
  // records start in the lists.
  bool m_sectionOpen = false;
  int m_sectionFrom = 0;          // in m_imported of its kind
  size_t m_sectionLinksFrom = 0;  // in m_linkList
  std::vector<uint32_t> m_sectionNumbers;  // put into m_idMap by its lines
  // Document files its lines wrote (pictures of memos): their records land
  // with the close, and a close that does not land leaves them no record.
  std::vector<std::string> m_sectionFiles;
  int m_stored = 0;
  // The last close that did not land: its kind and the records lost (-1:
  // none since the call began).
  int m_lostKind = -1;
  int m_lostCount = 0;
  uint64_t m_bytesWalked = 0;
  uint64_t m_linkSteps = 0;
  size_t m_checkedEnd = 0;
  uint64_t m_checkedRecordLines = 0;
};
