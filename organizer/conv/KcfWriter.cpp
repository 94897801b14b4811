/*
 * Turns record ids into text in two phases. Prepare looks up each id's flag, sorts the ids into
 * boxes by kind and output form and, in form 3, adds the records they link to; WriteStep then
 * writes one placed record per call, finding it by running m_nextLine through the boxes in kind,
 * box and position order. Both phases share m_boxes and the list of open folders, which must stay
 * open from a box's first record to its last. Prepare therefore has to succeed before the first
 * WriteStep.
 */
#include "KcfWriter.h"

#include <sys/stat.h>

#include <algorithm>
#include <iterator>
#include <unordered_set>

#include "CodePage.h"
#include "CsvTextBuffer.h"
#include "Fukuro.h"
#include "InputFile.h"
#include "KcfDocumentFiles.h"
#include "KcfLineWriter.h"
#include "KcfTables.h"
#include "KcfValues.h"
#include "Kcf3To4.h"
#include "PelmarConv.h"
#include "TipFlag.h"
#include "ULDAObj.h"

namespace {

// How many records Prepare reads between two questions to the cancel check:
// often enough that a stop is taken at once, seldom enough that the asking
// (a send pumps the window's events) costs nothing beside the reading.
constexpr unsigned kCancelEvery = 64;

// The folders a kind's records are read from; plans hold their children in
// two more.
std::vector<int32_t> WrittenKindFolders(int kind) {
  // The plan folder must stay first: CollectLinks and WriteRecord read the record itself from
  // m_openFolders.front().
  if (kind == KCFKIND_PLAN) return {FUKURO_PLAN, FUKURO_MILESTONE, FUKURO_DETAILPLAN};
  return {static_cast<int32_t>(KcfKindFolder(kind))};
}

}  // namespace

// Stop still calls the database when Prepare has been given one, so the database must outlive the
// writer.
CKcfWriter::~CKcfWriter() { Stop(); }

int CKcfWriter::Prepare(CULDAObj* database, int32_t databaseId, const TRUVELPROP& settings, CCsvTextBuffer* output,
                        const CSelectTips& selection, int hideSecret, int withPictures) {
  // Folders left open belong to the previous database, so they are closed before m_database and
  // m_databaseId change. On a first call the list is empty and the null pointer is not used.
  CloseKind();
  m_database = database;
  m_databaseId = databaseId;
  m_output = output;
  m_hideSecret = hideSecret;
  m_withPictures = withPictures;
  if (!m_settings) m_settings = std::make_unique<TRUVELPROP>();
  *m_settings = settings;
  m_selection = selection;
  for (auto& kind : m_boxes)
    for (Box& b : kind) b = Box();
  m_boxesWritten = 0;
  m_recordsInBoxes = 0;
  m_nextLine = 0;
  m_lineCount = 0;
  // Starting from 0 makes the first Cancelled call ask at once.
  m_cancelCalls = 0;
  m_linkSteps = 0;
  for (uint32_t id : m_selection) {
    if (Cancelled()) return PELMAR_ERR_CANCELLED;
    if (int rc = Place(id); rc != 0) return rc;
  }
  // Links are collected only once the whole selection is in its boxes, because the collection
  // walks those boxes.
  if (m_settings->Target == 3) {
    if (int rc = CollectLinks(); rc != 0) return rc;
  }
  // The steps are the records placed, not the ids given: in form 3, four memos and a milestone
  // make four steps, plus one for each linked record that gets placed.
  for (int kind = 0; kind < kKcfKindCount; ++kind)
    for (int box = 0; box < KcfBoxCount(kind); ++box) m_lineCount += m_boxes[kind][box].ids.GetSize();
  return m_lineCount;
}

int CKcfWriter::Place(uint32_t id) {
  CULDAObj& db = *m_database;
  const int target = m_settings->Target;
  uint16_t flag = 0;
  // The kind is not known yet, so the flag is looked up through folder 0 and decides which folder
  // matters later.
  if (db.GetTip(m_databaseId, 0, static_cast<int32_t>(id)) != 0 || !db.GetTipFlag(&flag)) return PELMAR_ERR_SELECT;
  int kind = -1, box = 0;
  if (flag == TIPFLAG_DAYSCHEDULE || flag == TIPFLAG_PERIODSCHEDULE || flag == TIPFLAG_HOLIDAY) {
    kind = KCFKIND_SCHEDULE;
    box = flag - TIPFLAG_DAYSCHEDULE;
  } else if (flag == TIPFLAG_ANNIVERSARY) {
    // Which box an anniversary takes depends on its day-of-week rule, which is read from its own
    // folder. A folder that does not open fails the preparation, while a single unreadable
    // anniversary is just not placed.
    if (db.FukuroOpen(m_databaseId, FUKURO_ANNIVERSARY) != 0) {
      db.FukuroClose(m_databaseId, FUKURO_ANNIVERSARY);
      return PELMAR_ERR_SELECT;
    }
    std::string rule;
    const bool read = db.GetTip(m_databaseId, FUKURO_ANNIVERSARY, static_cast<int32_t>(id)) == 0;
    if (read) db.GetDayofWeek(rule);
    db.FukuroClose(m_databaseId, FUKURO_ANNIVERSARY);
    if (!read) return 0;
    kind = KCFKIND_ANNIVERSARY;
    box = rule.empty() ? 0 : 1;
  } else if (flag >= TIPFLAG_ADDRESS && flag <= TIPFLAG_ADDRESS_LAST) {
    kind = KCFKIND_ADDRESS;
  } else if (flag >= TIPFLAG_MEMO && flag <= TIPFLAG_MEMO_LAST) {
    kind = KCFKIND_MEMO;
    // Form 3 puts all memos in box 0. In the other forms the flag's offset is the box, so
    // TIPFLAG_MEMO + 2 goes to box 2, except that 0x505 shares box 0 with plain memos.
    if (target == 3 || flag == TIPFLAG_MEMO || flag == 0x505)
      box = 0;
    else
      box = flag - TIPFLAG_MEMO;
  } else if (flag == TIPFLAG_ACTION) {
    kind = KCFKIND_ACTION;
  } else if ((flag & TIPFLAG_GROUPMASK) == 0x100) {
    // Outside form 3 one record of this group fails the whole preparation rather than being
    // skipped.
    if (target != 3) return PELMAR_ERR_SELECT;
    if (flag != TIPFLAG_PLAN) return 0;  // milestones and detail plans go inside their plan
    kind = KCFKIND_PLAN;
  } else if (flag == TIPFLAG_DOCUMENT) {
    if (target != 1 && target != 3) return PELMAR_ERR_SELECT;
    int rc = PlaceDocument(id, &box);
    if (rc != 0 || box < 0) return rc;
    kind = KCFKIND_DOCUMENT;
  } else {
    return PELMAR_ERR_SELECT;
  }
  // The box number must be below KcfBoxCount(kind), or the loops that count and write records
  // never reach it. The layout is set with the first record, so an unused box keeps -1.
  Box& b = m_boxes[kind][box];
  if (b.ids.IsEmpty()) b.layout = KcfBoxLayout(kind, box, target, m_settings->AddressMode);
  b.ids.Add(id);
  // One list per id, even if it stays empty, keeps links[i] matched to ids[i]; CollectLinks and
  // LinksOf index by that.
  b.links.emplace_back();
  return 0;
}

// box := -1 when the document is not placed.
int CKcfWriter::PlaceDocument(uint32_t id, int* box) {
  CULDAObj& db = *m_database;
  *box = -1;
  std::string name, folder;
  bool read = false;
  if (db.FukuroOpen(m_databaseId, FUKURO_DOCUMENT) == 0) {
    read = db.GetTip(m_databaseId, FUKURO_DOCUMENT, static_cast<int32_t>(id)) == 0 && db.GetFilename(name) &&
           db.GetDBLocation(m_databaseId, kKcfDocumentLocation, folder);
  }
  db.FukuroClose(m_databaseId, FUKURO_DOCUMENT);
  if (!read) return 0;
  std::string path = folder + "/" + name;
  // A readable regular file, looked at without waiting (a FIFO would block).
  if (CInputFile().Open(path) != InputFileStatus::Read) return 0;
  // Form 3 takes a document of any size or type and leaves a shortcut unresolved. Place lets only
  // forms 1 and 3 come here, so everything below is for form 1.
  if (m_settings->Target == 3) {
    *box = 0;
    return 0;
  }
  // From here path is the shortcut's target, so size and ending are judged on that: a .lnk to a
  // small .xls goes to box 1. A shortcut that does not resolve fails the preparation; an
  // unreadable target is only left out.
  if (KcfEndsWithNoCase(path, ".LNK")) {
    if (!CPelmarConv::ResolveLink(path, path)) return PELMAR_ERR_SELECT;
    if (CInputFile().Open(path) != InputFileStatus::Read) return 0;
  }
  struct stat st {};
  // The limit is inclusive: 131072 bytes pass, 131073 do not.
  if (::stat(path.c_str(), &st) != 0 || st.st_size > 131072) return 0;
  // A file with none of these endings keeps box -1 and is not placed.
  if (KcfEndsWithNoCase(path, ".XLS"))
    *box = 1;
  else if (KcfEndsWithNoCase(path, ".DOC") || KcfEndsWithNoCase(path, ".RTF"))
    *box = 2;
  return 0;
}

bool CKcfWriter::Cancelled() {
  // Calls 0, 64, 128 and so on ask the check. The counter runs on from placing into link
  // collection, so the spacing holds across both.
  if (!m_cancelled || m_cancelCalls++ % kCancelEvery != 0) return false;
  return m_cancelled();
}

int CKcfWriter::CollectLinks() {
  CULDAObj& db = *m_database;
  CSelectTips found;
  // Every id placed or found so far, looked up at once: a selection of
  // records that all link to each other is read in time linear in it.
  std::unordered_set<uint32_t> placed(m_selection.begin(), m_selection.end());
  // True only the first time an id is met. The set starts with the selection, so a selected record
  // that is also linked to is not placed twice.
  auto firstMet = [&](uint32_t id) {
    ++m_linkSteps;
    return placed.insert(id).second;
  };
  for (int kind = 0; kind < kKcfKindCount; ++kind) {
    if (kind == KCFKIND_ANNIVERSARY || kind == KCFKIND_DOCUMENT) continue;
    for (int box = 0; box < KcfBoxCount(kind); ++box) {
      Box& b = m_boxes[kind][box];
      if (b.ids.IsEmpty()) continue;
      if (OpenKind(kind) != 0) return PELMAR_ERR_DATABASE;
      const int32_t folder = m_openFolders.front();
      for (int i = 0; i < b.ids.GetSize(); ++i) {
        if (Cancelled()) {
          CloseKind();
          return PELMAR_ERR_CANCELLED;
        }
        CSelectTips links;
        // An unreadable selected record ends the collection with an error, whereas an unreadable
        // link target below is merely dropped from the list.
        if (db.GetTip(m_databaseId, folder, static_cast<int32_t>(b.ids[i])) != 0 || !db.GetLinkData(links)) {
          CloseKind();
          return PELMAR_ERR_DATABASE;
        }
        std::vector<uint32_t> kept;
        for (uint32_t link : links) {
          uint16_t flag = 0;
          if (db.GetTip(m_databaseId, 0, static_cast<int32_t>(link)) != 0 || !db.GetTipFlag(&flag)) continue;
          if (flag == TIPFLAG_DOCUMENT) {
            bool exists = false;
            if (db.FukuroOpen(m_databaseId, FUKURO_DOCUMENT) == 0)
              exists = db.GetTip(m_databaseId, FUKURO_DOCUMENT, static_cast<int32_t>(link)) == 0 &&
                       db.IsFileExist(m_databaseId);
            db.FukuroClose(m_databaseId, FUKURO_DOCUMENT);
            if (!exists) continue;
          }
          // The link is kept even when its target is already placed: if records 5 and 6 both link
          // to 9, both lists name 9 but found gets it once.
          kept.push_back(link);
          if (firstMet(link)) found.Add(link);
        }
        b.links[static_cast<size_t>(i)] = std::move(kept);
      }
      CloseKind();
    }
  }
  // Placing waits until the walk is over; done inside it, new ids would join the boxes being
  // walked and have their own links followed too.
  for (uint32_t id : found) {
    if (Cancelled()) return PELMAR_ERR_CANCELLED;
    if (int rc = Place(id); rc != 0) return rc;
  }
  return 0;
}

int CKcfWriter::OpenKind(int kind) {
  CloseKind();
  for (int32_t folder : WrittenKindFolders(kind)) {
    if (m_database->FukuroOpen(m_databaseId, folder) != 0) {
      // The folder that failed is not in m_openFolders yet, so it is closed here by hand;
      // CloseKind then undoes the ones opened before it.
      m_database->FukuroClose(m_databaseId, folder);
      CloseKind();
      return PELMAR_ERR_DATABASE;
    }
    m_openFolders.push_back(folder);
  }
  m_openKind = kind;
  return 0;
}

int CKcfWriter::CloseKind() {
  int rc = 0;
  // A failed close is remembered but does not stop the loop, so the remaining folders are still
  // closed, last opened first.
  for (auto it = m_openFolders.rbegin(); it != m_openFolders.rend(); ++it)
    if (m_database->FukuroClose(m_databaseId, *it) != 0) rc = PELMAR_ERR_DATABASE;
  m_openFolders.clear();
  m_openKind = -1;
  return rc;
}

int CKcfWriter::Stop() {
  if (m_database) CloseKind();
  for (auto& kind : m_boxes)
    for (Box& b : kind) b.links.assign(b.links.size(), {});
  return 0;
}

int CKcfWriter::WriteStep(int32_t* recordId) {
  if (recordId) *recordId = 0;
  if (!m_output || !m_settings) return PELMAR_ERR_MEMORY;
  // Boxes of 3, 0 and 2 records with m_nextLine 4 leave index 4 - 3 - 0 = 1, the second record of
  // the third box.
  int kind = 0, box = 0, index = m_nextLine;
  bool found = false;
  for (kind = 0; kind < kKcfKindCount && !found; ++kind) {
    for (box = 0; box < KcfBoxCount(kind); ++box) {
      const int n = m_boxes[kind][box].ids.GetSize();
      if (index < n) {
        found = true;
        break;
      }
      index -= n;
    }
    // Leaving here keeps kind on the box found; the loop's own test would come only after ++kind.
    if (found) break;
  }
  // Reached when all steps are done, and on the first call when nothing was placed.
  if (!found) return PELMAR_ERR_SELECT;
  const Box& b = m_boxes[kind][box];
  CKcfLineWriter lines(m_settings->Target);
  std::string text;
  auto flush = [&]() {
    const int rc = m_output->Append(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    text.clear();
    return rc == 0 ? 0 : PELMAR_ERR_MEMORY;
  };
  // The folders opened here stay open across the following calls until the box's last record. If a
  // later check fails, they wait for Stop.
  if (index == 0) {
    if (OpenKind(kind) != 0) return PELMAR_ERR_DATABASE;
    if (b.layout < 0) return PELMAR_ERR_SELECT;
    lines.WriteHeadingGroup(kind, box, static_cast<unsigned>(b.ids.GetSize()),
                            CKcfLineWriter::BoxColumns(b.layout, m_withPictures != 0), text);
    ++m_boxesWritten;
    m_recordsInBoxes += static_cast<unsigned long>(b.ids.GetSize());
  }
  bool written = false;
  const int rc = WriteRecord(kind, b, index, text, &written);
  // The text goes out before rc is looked at, so a heading already built reaches the output even
  // when its record fails.
  if (int mem = flush(); mem != 0) return mem;
  if (rc != 0) return rc;
  if (written && recordId) *recordId = static_cast<int32_t>(b.ids[index]);
  if (index == b.ids.GetSize() - 1 && CloseKind() != 0) return PELMAR_ERR_DATABASE;
  if (++m_nextLine == m_lineCount) {
    // Boxes of 3 and 2 records give a trailer of 2 boxes and 5 records, counting those left out.
    if (m_settings->Target == 1 && m_boxesWritten >= 2)
      lines.WriteTrailer(m_fixedTime ? m_writeTime : CPIMTime::GetTickCount(), static_cast<unsigned>(m_boxesWritten),
                         m_recordsInBoxes, text);
    lines.WriteEndMark(text);
    if (int mem = flush(); mem != 0) return mem;
  }
  return 0;
}

int CKcfWriter::WriteRecord(int kind, const Box& box, int index, std::string& line, bool* written) {
  *written = false;
  if (kind < 0 || kind >= kKcfKindCount) return PELMAR_ERR_SELECT;
  // The same call chose the heading's columns, so the values line up with it.
  const std::vector<int> cols = CKcfLineWriter::BoxColumns(box.layout, m_withPictures != 0);
  // Addresses and documents need their secret mark; the other kinds take
  // an unreadable one as not secret.
  const bool secretRequired = kind == KCFKIND_ADDRESS || kind == KCFKIND_DOCUMENT;
  int secret = 0;
  bool shown = false;
  // A record left out returns 0 here with written false and the line unchanged, so the step still
  // counts as done.
  if (int rc = ReadRecord(m_openFolders.front(), box.ids[index], secretRequired, &secret, &shown); rc != 0 || !shown)
    return rc;
  const Record r{box, index, cols, secret};
  switch (kind) {
    case KCFKIND_SCHEDULE: return WriteSchedule(r, line, written);
    case KCFKIND_ANNIVERSARY: return WriteAnniversary(r, line, written);
    case KCFKIND_ADDRESS: return WriteAddress(r, line, written);
    case KCFKIND_MEMO: return WriteMemo(r, line, written);
    case KCFKIND_ACTION: return WriteAction(r, line, written);
    case KCFKIND_PLAN: return WritePlan(r, line, written);
    default: return WriteDocument(r, line, written);
  }
}

// 1 secret, 0 not; a flag that cannot be read is not secret unless required.
int CKcfWriter::SecretOf(bool required, int* secret) {
  *secret = 0;
  // The mark is that of the record last read, so this must follow its GetTip. Whatever a failed
  // call left is reset, and a nonzero mark becomes 1.
  if (!m_database->GetSecret(secret)) {
    *secret = 0;
    if (required) return PELMAR_ERR_DATABASE;
  }
  *secret = *secret ? 1 : 0;
  return 0;
}

std::string CKcfWriter::LinksOf(const Box& box, int index) const {
  if (m_settings->Target != 3) return {};
  return KcfFormatLinks(box.links[static_cast<size_t>(index)]);
}

// Values must come in the heading's column order, since nothing here names the columns.
void CKcfWriter::AppendLine(const std::vector<std::string>& values, std::string& line) const {
  CKcfLineWriter lines(m_settings->Target);
  lines.BeginLine(KCFLINE_RECORD, line);
  for (const std::string& v : values) lines.AppendValue(v, line);
  lines.EndLine(line);
}
