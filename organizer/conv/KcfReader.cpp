#include "KcfReader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iterator>

#include "CodePage.h"
#include "CsvTextBuffer.h"
#include "EngineStatus.h"
#include "Fukuro.h"
#include "KcfScanner.h"
#include "KcfTables.h"
#include "KcfValues.h"
#include "PelmarConv.h"
#include "PlanRows.h"
#include "StoredTips.h"
#include "TipFlag.h"
#include "ULDAObj.h"

namespace {

constexpr int kSummaryPart = 64;

std::vector<int32_t> ReadKindFolders(int kind) {
  switch (kind) {
    case KCFKIND_SCHEDULE: return {FUKURO_DAYSCHEDULE, FUKURO_PERIODSCHEDULE};
    case KCFKIND_ANNIVERSARY: return {FUKURO_ANNIVERSARY};
    case KCFKIND_ADDRESS: return {FUKURO_ADDRESSBOOK, FUKURO_ADDRESS};
    case KCFKIND_MEMO: return {FUKURO_MEMO};
    case KCFKIND_ACTION: return {FUKURO_ACTION};
    case KCFKIND_PLAN: return {FUKURO_PLAN};
    default: return {};
  }
}

static_assert(kKcfKindCount == 7, "CKcfReader counts record lines per kind in an array of 7");

const uint16_t kReportedType[kKcfKindCount] = {TIPFLAG_DAYSCHEDULE, TIPFLAG_ANNIVERSARY, TIPFLAG_ADDRESS, TIPFLAG_MEMO,
                                               TIPFLAG_ACTION,      TIPFLAG_PLAN,        TIPFLAG_DOCUMENT};

}  // namespace

CKcfReader::CKcfReader()
    : m_imported(kKcfKindCount), m_hasImported(kKcfKindCount, false), m_planRows(std::make_unique<CPlanRows>()) {}

CKcfReader::~CKcfReader() { End(); }

int CKcfReader::Prepare(QObject* owner, CULDAObj* database, const TRUVELPROP& settings, int32_t databaseId,
                        const CCsvTextBuffer* text, unsigned mode) {
  if (!text) return PELMAR_ERR_NOBUFFER;
  // Each text starts afresh: nothing of an earlier one (its layout, its
  // open folders, what it stored) may shape how this one is read.
  End();
  m_owner = owner;
  m_database = database;
  m_databaseId = databaseId;
  m_mode = mode;
  m_text = text;
  m_position = 0;
  m_layoutKind = -1;
  m_columns.clear();
  m_hasColumn.clear();
  m_headerSeen = false;
  std::fill(std::begin(m_kindLines), std::end(m_kindLines), 0);
  m_alarmFailures = 0;
  m_diskFull = false;
  m_failure.clear();
  m_stored = 0;
  m_lostKind = -1;
  m_lostCount = 0;
  m_untaken = Untaken();
  m_bytesWalked = 0;
  m_linkSteps = 0;
  m_planRows = std::make_unique<CPlanRows>();
  if (!m_settings) m_settings = std::make_unique<TRUVELPROP>();
  *m_settings = settings;
  m_doubleQuotes = KcfTargetDoublesQuotes(m_settings->Target) != FALSE;
  // A text cut short (a file copied only in part), with a broken box header
  // or with records before their field codes is refused here, before its
  // first record is stored: a registration that stops halfway leaves
  // records no summary lists.
  const int rc = CheckWhole();
  if (rc != PELMAR_OK) m_failure = DescribeFailure(rc);
  return rc;
}

CKcfScanner CKcfReader::TextScanner() {
  const char* data = m_text->GetData();
  // The buffer keeps where its text ends: a scanner made for each record
  // does not look through the rest of the text for it.
  CKcfScanner scan = CKcfScanner::WithoutNul(std::string_view(data ? data : "", data ? m_text->GetTextLength() : 0),
                                             m_doubleQuotes);
  m_bytesWalked += scan.GetBytesSearched();
  return scan;
}

int CKcfReader::CheckWhole() {
  CKcfScanner scan = TextScanner();
  std::vector<int> columns;
  bool headerSeen = false;
  m_checkedEnd = 0;
  m_checkedRecordLines = 0;
  // The lines are walked as ReadLine and ReadColumns walk them.
  for (;;) {
    char kind = 0;
    const CKcfScanner::Next next = scan.NextLine(&kind);
    if (next != CKcfScanner::Next::kLine) {
      m_bytesWalked += scan.GetPosition();
      m_checkedEnd = scan.GetPosition();
      return next == CKcfScanner::Next::kEnd ? PELMAR_ERR_NOENDMARK : PELMAR_OK;
    }
    if (kind == 'I' || kind == 'i') {
      scan.ReadFieldCodes(columns);
      headerSeen = true;
      continue;
    }
    if (kind == 'M' && !scan.ReadBoxHeader(nullptr, nullptr)) return PELMAR_ERR_SELECT;
    if (kind == 'D') {
      // Without its field codes a record could only be read with a layout
      // it does not have.
      if (!headerSeen) {
        m_bytesWalked += scan.GetPosition();
        return PELMAR_ERR_NOHEADING;
      }
      ++m_checkedRecordLines;
      scan.SkipRecord(columns.size());
      continue;
    }
    scan.SkipLine();
  }
}

int CKcfReader::OpenKind(int kind) {
  CloseKind();
  for (int32_t folder : ReadKindFolders(kind)) {
    const int32_t rc = m_database->FukuroLockOpen(m_databaseId, folder);
    if (rc != 0) {
      m_database->FukuroClose(m_databaseId, folder);
      CloseKind();
      return rc == ENGERR_BUSY ? PELMAR_ERR_LOCKED : PELMAR_ERR_DATABASE;
    }
    m_openFolders.push_back(folder);
  }
  m_openKind = kind;
  return PELMAR_OK;
}

bool CKcfReader::CloseKind() {
  bool landed = true;
  if (m_database)
    for (auto it = m_openFolders.rbegin(); it != m_openFolders.rend(); ++it)
      if (m_database->FukuroClose(m_databaseId, *it) != 0) landed = false;
  m_openFolders.clear();
  m_openKind = -1;
  return landed;
}

int CKcfReader::BeginSection(int kind) {
  const int rc = OpenKind(kind);
  if (rc != PELMAR_OK) return rc;
  m_sectionOpen = true;
  m_sectionFrom = m_imported[static_cast<size_t>(kind)].GetSize();
  m_sectionLinksFrom = m_linkList.size();
  m_sectionNumbers.clear();
  m_sectionFiles.clear();
  return PELMAR_OK;
}

bool CKcfReader::EndSection() {
  if (!m_sectionOpen) return CloseKind();
  m_sectionOpen = false;
  const int kind = m_openKind;
  CSelectTips& list = m_imported[static_cast<size_t>(kind)];
  if (CloseKind()) {
    m_stored += list.GetSize() - m_sectionFrom;
    m_sectionNumbers.clear();
    m_sectionFiles.clear();
    return true;
  }
  // The engine rolled the whole kind back: its records, and whatever their
  // lines stored beside them (quick memos, alarms, plans' children); the
  // files of its picture documents are nobody's now.
  for (const std::string& file : m_sectionFiles) std::remove(file.c_str());
  m_sectionFiles.clear();
  m_lostKind = kind;
  m_lostCount = list.GetSize() - m_sectionFrom;
  while (list.GetSize() > m_sectionFrom) list.RemoveAt(list.GetSize() - 1);
  m_hasImported[static_cast<size_t>(kind)] = !list.IsEmpty();
  for (uint32_t number : m_sectionNumbers) m_idMap.erase(number);
  m_sectionNumbers.clear();
  m_linkList.resize(m_sectionLinksFrom);
  m_hasLinkList = !m_linkList.empty();
  return false;
}

bool CKcfReader::HasColumn(const char* code) const {
  const int field = KcfFindField(code);
  return field >= 0 && static_cast<size_t>(field) < m_hasColumn.size() && m_hasColumn[static_cast<size_t>(field)];
}

int CKcfReader::ReadLine(int* end, int32_t* bytesUsed, int* linksPending, int32_t* summaryId, int32_t* recordId,
                         uint16_t* recordType) {
  if (!m_settings || !m_text) return PELMAR_ERR_MEMORY;
  *end = 0;
  *bytesUsed = 0;
  if (linksPending) *linksPending = 0;
  CKcfScanner scan = TextScanner();
  scan.SetPosition(m_position);
  m_scan = &scan;
  const size_t began = m_position;
  m_failure.clear();
  m_lostKind = -1;
  m_lostCount = 0;
  m_untaken = Untaken();
  auto finish = [&](int rc) {
    if (rc != PELMAR_OK) m_failure = DescribeFailure(rc);
    m_bytesWalked += scan.GetPosition() - began;
    m_position = scan.GetPosition();
    m_doubleQuotes = scan.GetDoubleQuotes();
    *bytesUsed = static_cast<int32_t>(m_position - began);
    m_scan = nullptr;
    return rc;
  };
  for (;;) {
    char kind = 0;
    const CKcfScanner::Next next = scan.NextLine(&kind);
    if (next == CKcfScanner::Next::kEnd) {
      EndSection();
      return finish(PELMAR_ERR_NOENDMARK);
    }
    if (next == CKcfScanner::Next::kEndMark) {
      // The last kind's records land here, or not at all.
      if (!EndSection()) return finish(PELMAR_ERR_DATABASE);
      *end = 1;
      if (linksPending) *linksPending = m_hasLinkList ? 1 : 0;
      m_bytesWalked += scan.GetPosition() - began;
      m_position = scan.GetPosition();
      m_doubleQuotes = scan.GetDoubleQuotes();
      *bytesUsed = static_cast<int32_t>(m_position + 1 - began);
      m_scan = nullptr;
      if (m_mode != 1) return PELMAR_OK;
      const int rc = WriteSummaryMemos(summaryId);
      if (rc == PELMAR_ERR_LOCKED) *end = 0;
      return rc;
    }
    if (kind == 'I' || kind == 'i') {
      // The kind before lands before the next one begins.
      if (!EndSection()) return finish(PELMAR_ERR_DATABASE);
      m_layoutKind = scan.ReadFieldCodes(m_columns);
      // Looked up for every record: found at once, however long the line.
      m_hasColumn.assign(kKcfFieldCount, false);
      for (int field : m_columns)
        if (field >= 0 && field < kKcfFieldCount) m_hasColumn[static_cast<size_t>(field)] = true;
      if (m_layoutKind != KCFKIND_DOCUMENT) {
        const int rc = BeginSection(m_layoutKind);
        if (rc == PELMAR_ERR_LOCKED) {
          m_bytesWalked += scan.GetPosition() - began;  // walked again by the call repeated
          scan.SetPosition(began);
          return finish(rc);
        }
        if (rc != 0) return finish(rc);
      }
      m_headerSeen = true;
      continue;
    }
    if (kind == 'M') {
      if (!scan.ReadBoxHeader(nullptr, nullptr)) {
        EndSection();
        return finish(PELMAR_ERR_SELECT);
      }
      // The rest of the header line is no concern of the reader.
      scan.SkipLine();
      continue;
    }
    if (kind == 'D') {
      if (!m_headerSeen) {
        EndSection();
        return finish(PELMAR_ERR_NOHEADING);
      }
      Imported rec;
      const size_t lineStart = scan.GetPosition();
      m_lineDone = false;
      if (m_layoutKind >= 0 && m_layoutKind < kKcfKindCount) ++m_kindLines[m_layoutKind];
      m_refusal = Refusal::kNotStored;
      m_refusedField = -1;
      m_longestField = -1;
      m_longestSize = 0;
      const int rc = ImportRecord(rec);
      if (rc != 0) {
        // Wherever the importer stopped, the line is left as the check
        // walked it: quoted CR LF and end marks are the refused record's
        // own, never the start of a line or the end of the text.
        if (!m_lineDone) {
          m_bytesWalked += scan.GetPosition() - lineStart;  // walked again
          scan.SetPosition(lineStart);
          scan.SkipRecord(m_columns.size());
        }
        return finish(rc);
      }
      if (recordId) *recordId = rec.id;
      if (recordType) *recordType = kReportedType[m_layoutKind];
      return finish(PELMAR_OK);
    }
    scan.SkipLine();
  }
}

int CKcfReader::ImportRecord(Imported& rec) {
  m_lineStored = CSelectTips();
  m_lineFolders.clear();
  m_lineFiles.clear();
  switch (m_layoutKind) {
    case KCFKIND_SCHEDULE: rec = ImportSchedule(); break;
    case KCFKIND_ANNIVERSARY: rec = ImportAnniversary(); break;
    case KCFKIND_ADDRESS: rec = ImportAddress(); break;
    case KCFKIND_MEMO: rec = ImportMemo(); break;
    case KCFKIND_ACTION: rec = ImportAction(); break;
    case KCFKIND_PLAN: rec = ImportPlan(); break;
    case KCFKIND_DOCUMENT: rec = ImportDocument(); break;
    default: rec = Imported(); break;
  }
  if (rec.id == 0) return TakeBackLine() ? PELMAR_ERR_IMPORT : PELMAR_ERR_DATABASE;
  // A record without a number cannot be linked to, but the links it names
  // itself are still its own.
  if (rec.number != 0 && m_idMap.emplace(rec.number, rec.id).second && m_sectionOpen)
    m_sectionNumbers.push_back(rec.number);
  if (!rec.linked.IsEmpty()) {
    m_linkList.push_back({rec.number, m_layoutKind, rec.type, rec.linked, rec.number == 0 ? rec.id : 0});
    m_hasLinkList = true;
  }
  m_imported[static_cast<size_t>(m_layoutKind)].Add(static_cast<uint32_t>(rec.id));
  m_hasImported[static_cast<size_t>(m_layoutKind)] = true;
  if (m_sectionOpen) m_sectionFiles.insert(m_sectionFiles.end(), m_lineFiles.begin(), m_lineFiles.end());
  // A document's own close has landed it already; the other kinds land
  // with their folders' close.
  if (!m_sectionOpen) ++m_stored;
  return PELMAR_OK;
}

bool CKcfReader::TakeBackLine() {
  // A refused line leaves nothing of itself: its records go with their
  // references, a plan's folder after its records, a document's file after
  // its record. A record that could not be removed keeps what it stands on:
  // a plan never loses its folder, nor a document its file, to a take-back
  // that failed half-way.
  m_untaken = Untaken();
  bool recordsGone = true;
  if (!m_lineStored.IsEmpty()) {
    // Only what is stored: a write that did not land left nothing to
    // remove, and the removal is all or none.
    CSelectTips stored;
    if (StoredTipsOf(*m_database, m_databaseId, m_lineStored, &stored) != 0) {
      m_untaken.records = -1;
      recordsGone = false;
    } else if (!stored.IsEmpty()) {
      if (m_database->RemoveTip(m_databaseId, 0, stored) != 0) {
        m_untaken.records = stored.GetSize();
        recordsGone = false;
      }
    }
  }
  if (recordsGone) {
    for (int32_t folder : m_lineFolders)
      if (m_database->FukuroDelete(m_databaseId, folder) != 0) ++m_untaken.folders;
    for (const std::string& file : m_lineFiles)
      if (std::remove(file.c_str()) != 0 && errno != ENOENT) ++m_untaken.files;
  }
  m_lineStored = CSelectTips();
  m_lineFolders.clear();
  m_lineFiles.clear();
  return !m_untaken.Any();
}

int CKcfReader::WriteSummaryMemos(int32_t* summaryId) {
  // A text whose every record was refused (or that held none) stored
  // nothing to list: no summary, and no failure of the database's either.
  if (std::none_of(m_hasImported.begin(), m_hasImported.end(), [](bool b) { return b; })) return PELMAR_OK;
  CULDAObj& db = *m_database;
  const int32_t open = db.FukuroLockOpen(m_databaseId, FUKURO_MEMO);
  if (open != 0) {
    db.FukuroClose(m_databaseId, FUKURO_MEMO);
    return open == ENGERR_BUSY ? PELMAR_ERR_LOCKED : PELMAR_ERR_DATABASE;
  }
  const CPIMTime now = CPIMTime::GetTickCount();
  int rc = PELMAR_OK;
  static const char* const kNames[kKcfKindCount] = {"スケジュール", "記念日",   "アドレス帳", "メモ",
                                                   "アクションリスト", "プラン", "書類"};
  std::string kinds;
  for (int k = 0; k < kKcfKindCount; ++k) {
    if (!m_hasImported[static_cast<size_t>(k)]) continue;
    if (!kinds.empty()) kinds += " ";
    kinds += Utf8ToCp932(kNames[k]) + ":" + std::to_string(m_imported[static_cast<size_t>(k)].GetSize()) +
             Utf8ToCp932("件");
  }
  std::vector<CSelectTips> parts(1);
  for (int k = 0; k < kKcfKindCount; ++k) {
    if (k == KCFKIND_ANNIVERSARY) continue;
    for (uint32_t id : m_imported[static_cast<size_t>(k)]) {
      parts.back().Add(id);
      if (parts.back().GetSize() == kSummaryPart) parts.emplace_back();
    }
  }
  const std::string title = Utf8ToCp932("登録(ファイル)");
  for (size_t i = 0; i < parts.size() && rc == PELMAR_OK; ++i) {
    std::string text = now.Format("#%H:%M");
    if (parts.size() >= 2) text += " (" + std::to_string(i + 1) + ")";
    text += " " + kinds;
    int32_t id = 0;
    const bool ok = db.SetTipID(0) && db.SetTipFlag(TIPFLAG_MEMO) && db.SetFilename(title) && db.SetMemo(text) &&
                    (parts[i].IsEmpty() || db.SetLinkData(parts[i])) &&
                    db.PutNewTip(m_databaseId, FUKURO_MEMO, &id) == 0;
    if (!ok) rc = PELMAR_ERR_DATABASE;
    if (ok && i == 0 && summaryId) *summaryId = id;
  }
  if (db.FukuroClose(m_databaseId, FUKURO_MEMO) != 0 && rc == PELMAR_OK) rc = PELMAR_ERR_DATABASE;
  return rc;
}

int CKcfReader::SaveLinks() {
  if (m_linkList.empty()) return PELMAR_ERR_NOLINKS;
  std::vector<LinkEntry> entries;
  for (int k = 0; k < kKcfKindCount; ++k)
    for (const LinkEntry& e : m_linkList)
      if (e.kind == k) entries.push_back(e);
  auto lookUp = [&](uint32_t number, int32_t* id) {
    ++m_linkSteps;
    const auto it = m_idMap.find(number);
    if (it == m_idMap.end()) return false;
    *id = it->second;
    return true;
  };
  struct Resolved {
    int kind;
    uint16_t type;
    int32_t id;
    CSelectTips links;
  };
  std::vector<Resolved> resolved;
  for (const LinkEntry& e : entries) {
    Resolved r{e.kind, e.type, 0, {}};
    if (e.number == 0)
      r.id = e.id;
    else if (!lookUp(e.number, &r.id))
      continue;
    for (uint32_t n : e.linked) {
      int32_t id = 0;
      if (lookUp(n, &id)) r.links.Add(static_cast<uint32_t>(id));
    }
    if (!r.links.IsEmpty()) resolved.push_back(std::move(r));
  }
  if (resolved.empty()) return PELMAR_ERR_NOLINKS;
  CULDAObj& db = *m_database;
  int rc = PELMAR_OK;
  for (const Resolved& r : resolved) {
    // The links of the kind before land as its folders close.
    if (r.kind != m_openKind && (!CloseKind() || OpenKind(r.kind) != 0)) {
      rc = PELMAR_ERR_DATABASE;
      break;
    }
    int32_t folder = ReadKindFolders(r.kind).empty() ? FUKURO_DOCUMENT : ReadKindFolders(r.kind).front();
    if (r.kind == KCFKIND_SCHEDULE && r.type != TIPFLAG_DAYSCHEDULE) folder = FUKURO_PERIODSCHEDULE;
    if (r.kind == KCFKIND_ADDRESS) folder = FUKURO_ADDRESS;
    int32_t id = r.id;
    if (db.GetTip(m_databaseId, folder, id) != 0 || !db.SetLinkData(r.links) ||
        db.PutTipNoEntryDay(m_databaseId, folder, &id) != 0) {
      rc = PELMAR_ERR_DATABASE;
      break;
    }
  }
  // The links are written when the folders close: a close that did not
  // land saved none of them.
  if (!CloseKind() && rc == PELMAR_OK) rc = PELMAR_ERR_DATABASE;
  return rc;
}

int CKcfReader::Stop(int putReceived) {
  m_failure.clear();
  m_lostKind = -1;
  m_lostCount = 0;
  m_untaken = Untaken();
  // The open kind lands first: only what landed goes into the box.
  int rc = EndSection() ? PELMAR_OK : PELMAR_ERR_DATABASE;
  if (putReceived == 1 && m_database) {
    CSelectTips all;
    for (int k = 0; k < kKcfKindCount; ++k)
      if (k != KCFKIND_ANNIVERSARY)
        for (uint32_t id : m_imported[static_cast<size_t>(k)]) all.Add(id);
    if (!all.IsEmpty()) {
      const bool put = m_database->FukuroLockOpen(m_databaseId, FUKURO_RECEIVE) == 0 &&
                       m_database->PutTipToFukuro(m_databaseId, FUKURO_RECEIVE, all) == 0;
      if (m_database->FukuroClose(m_databaseId, FUKURO_RECEIVE) != 0 || !put) rc = PELMAR_ERR_DATABASE;
    }
  }
  if (rc != PELMAR_OK) m_failure = DescribeFailure(rc);
  End();
  return rc;
}

int CKcfReader::StopKeeping(int* linksPending, int32_t* summaryId) {
  if (summaryId) *summaryId = 0;
  m_failure.clear();
  m_lostKind = -1;
  m_lostCount = 0;
  m_untaken = Untaken();
  // As at a failure on the way, a kind that did not land gets no summary.
  const bool landed = EndSection();
  if (linksPending) *linksPending = landed && m_hasLinkList ? 1 : 0;
  if (!landed) {
    m_failure = DescribeFailure(PELMAR_ERR_DATABASE);
    return PELMAR_ERR_DATABASE;
  }
  if (!m_database || m_mode != 1) return PELMAR_OK;
  if (std::none_of(m_hasImported.begin(), m_hasImported.end(), [](bool b) { return b; })) return PELMAR_OK;
  return WriteSummaryMemos(summaryId);
}

int CKcfReader::End() {
  // Closed before the lists go: a kind that does not land leaves them.
  const bool landed = EndSection();
  m_idMap.clear();
  m_linkList.clear();
  m_hasLinkList = false;
  for (CSelectTips& list : m_imported) list.RemoveAll();
  std::fill(m_hasImported.begin(), m_hasImported.end(), false);
  return landed ? PELMAR_OK : PELMAR_ERR_DATABASE;
}

int CKcfReader::ReadAll(QObject* owner, CULDAObj* database, const TRUVELPROP& settings, int32_t databaseId,
                        const CCsvTextBuffer* text, unsigned mode) {
  CKcfReader reader;
  if (int rc = reader.Prepare(owner, database, settings, databaseId, text, mode); rc != 0) return rc;
  int end = 0, links = 0;
  int32_t used = 0;
  while (!end) {
    if (int rc = reader.ReadLine(&end, &used, &links, nullptr, nullptr, nullptr); rc != 0) {
      // What the lines before stored lands now; when it does not, that is
      // the failure to tell.
      const int ended = reader.End();
      return ended != PELMAR_OK ? ended : rc;
    }
  }
  const int rc = links ? reader.SaveLinks() : PELMAR_OK;
  return rc == PELMAR_ERR_NOLINKS ? PELMAR_OK : rc;
}

bool CKcfReader::ReadOptionalDate(std::string_view value, CPIMTime& when, bool* has) {
  if (value.empty()) return true;
  if (!ReadDate(value, &when)) return false;
  if (has) *has = true;
  return true;
}

bool CKcfReader::ReadDate(std::string_view value, CPIMTime* when, int* form, int parts[6]) {
  int p[6] = {0, 0, 0, 0, 0, 0};
  static const size_t kWidth[6] = {4, 2, 2, 2, 2, 2};
  size_t at = 0;
  for (int i = 0; i < 6; ++i) {
    // A part that is no plain number ("1F", "1 ") is none: it would be read
    // as another.
    if (at < value.size() && !KcfReadDatePart(value.substr(at, kWidth[i]), &p[i])) p[i] = -1;
    at += kWidth[i];
  }
  if (parts) std::copy(p, p + 6, parts);
  if (form) *form = value.size() > 8 && value[8] == ' ' ? 1 : 2;
  // Only dates and times that exist: a 31 April or a 25 o'clock is refused,
  // not rolled over into the next month or day.
  if (p[0] < 1901 || p[0] > 2099 || !CPIMTime::CheckDate(p[0], p[1], p[2]) || !CPIMTime::CheckTime(p[3], p[4], p[5]))
    return false;
  if (when) *when = CPIMTime(p[0], p[1], p[2], p[3], p[4], p[5]);
  return true;
}

bool CKcfReader::ReadNumberList(std::string_view value, CSelectTips& out) {
  std::vector<uint32_t> numbers;
  if (!KcfReadNumberList(value, numbers)) return false;
  for (uint32_t n : numbers) out.Add(n);
  return true;
}

int CKcfReader::ReadItem(std::string_view text, size_t& pos, std::string& key, std::string& value) {
  key.clear();
  value.clear();
  if (pos >= text.size() || text[pos] == 0x0C) return 0;
  if (text[pos] == 0x1E) ++pos;
  if (pos >= text.size() || text[pos] == 0x0C) return 0;
  size_t p = pos;
  while (p < text.size() && text[p] != ':' && text[p] != 0x0C) ++p;
  if (p >= text.size() || text[p] != ':') return -1;
  key.assign(text.substr(pos, p - pos));
  ++p;
  const size_t start = p;
  while (p < text.size() && text[p] != 0x1E && text[p] != 0x0C) ++p;
  if (p >= text.size() || text[p] != 0x1E) return -1;
  value.assign(text.substr(start, p - start));
  pos = p;
  return 1;
}
