/*
 * Reads and changes the records of one file box, turning them into rows for the list and carrying
 * out its commands. BeginRowWalk opens a walker on the box, and ReadRowsOn then takes records from
 * it in portions, asking SecretOf and BuildRow about the record the walker stands on. The writing
 * methods work through m_obj in batches, so that a command's marks or references land together. An
 * engine object holds one current record: the getters and setters after a read belong to that
 * read, and another read on the same object changes what they answer. Failures reach the owner as
 * a message, a context and a status through Report, while the answer tells the caller whether to
 * go on.
 */
#include "HarnelListData.h"

#include "CodePage.h"
#include "DocFileName.h"
#include "DocTipTreat.h"
#include "DocumentPath.h"
#include "EngineStatus.h"
#include "BoardPins.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "HarnelRules.h"
#include "StepsBatch.h"
#include "KitStatus.h"
#include "PIMList.h"
#include "PIMTime.h"
#include "PictureName.h"
#include "ULDAObj.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>

namespace {

// Demands a regular file as well as read access, because access alone would also pass a folder.
// stat follows symbolic links, so a link to a readable file passes and a dangling one does not.
bool FileReadable(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

}  // namespace

CHarnelListData::CHarnelListData(CULDAObj& obj, int32_t db, int32_t box) : m_obj(obj), m_db(db), m_box(box) {}

// Without a sink the failure is dropped silently, so callers must still go by the answer they get.
void CHarnelListData::Report(int message, int context, int32_t status) {
  if (m_sink) m_sink(message, context, status);
}

// Answers -1 on failure, which keeps an empty box (0) apart from one that could not be counted.
// With message 0 the failure is not reported.
int32_t CHarnelListData::Count(int message, int context) {
  int32_t n = 0;
  const int32_t status = m_obj.GetFukuroSize(m_db, m_box, &n);
  if (status != KIT_OK) {
    if (message) Report(message, context, status);
    return -1;
  }
  return n;
}

// Asks for the size just to learn whether the box still exists. Any other failure answers false,
// so a box that merely cannot be read is not taken for a deleted one.
bool CHarnelListData::Gone() {
  int32_t n = 0;
  return m_obj.GetFukuroSize(m_db, m_box, &n) == ENGERR_NOFOLDER;
}

bool CHarnelListData::Name(std::string& name) {
  CFukuroScope open(m_obj, m_db, m_box);
  if (!open.IsOpen()) return false;
  if (m_obj.GetFukuroName(m_db, m_box, name) != KIT_OK) return false;
  // A box stored without a name gets the text for its box number, converted to code page 932 like
  // the names the engine gives.
  if (name.empty()) name = Utf8ToCp932(SystemBoxName(m_box));
  return true;
}

// Touches the receive box alone, and writes the sort condition back only when the stored one needs
// it, so an ordinary opening costs a read and no sort.
void CHarnelListData::KeepReceiveOrder() {
  if (m_box != FUKURO_RECEIVE) return;
  SortCnd stored;
  if (m_obj.GetFukuroSortCnd(m_db, m_box, &stored) != KIT_OK || !ReceiveSortNeedsRewrite(stored)) return;
  const SortCnd newest = ReceiveBoxSort();
  m_obj.FukuroSort(m_db, m_box, &newest);
}

// Prepares walker for ReadRowsOn: its own start, the box opened, the place set to the beginning.
// The caller must keep both walker and open alive for the whole walk, since open refers to walker.
// On failure open is left null.
bool CHarnelListData::BeginRowWalk(CULDAObj& walker, std::unique_ptr<CFukuroScope>& open) {
  open.reset();
  if (!walker.Init(nullptr)) {
    Report(785, 1300, KITERR_MEMORY);
    return false;
  }
  open = std::make_unique<CFukuroScope>(walker, m_db, m_box);
  if (!open->IsOpen()) {
    // A box deleted meanwhile is no error to show: the walk just answers false, and the caller can
    // ask Gone itself.
    if (!Gone()) Report(785, 1300, open->Status());
    open.reset();
    return false;
  }
  int32_t at = 0;
  const int32_t status = walker.FukuroSeek(m_db, m_box, 0, 0, &at);
  if (status != KIT_OK) {
    if (!Gone()) Report(785, 1300, status);
    open.reset();
    return false;
  }
  return true;
}

// Tells whether the record the reader stands on counts as secret. A plan member shown outside its
// plan's folder takes the flag of its plan, which has to be looked up there; other records, and
// members listed in the plan's own folder, use their own flag.
int CHarnelListData::SecretOf(CULDAObj& reader, CHarnelSecretCache& secrets) {
  uint16_t kind = 0;
  reader.GetTipFlag(&kind);
  int secret = 0;
  int32_t planFolder = 0;
  if (!IsPlanMemberKind(kind) || !reader.GetParentPlanFukuro(&planFolder) || planFolder == m_box) {
    reader.GetSecret(&secret);
    return secret;
  }
  // One look per plan folder serves its other members too: 50 milestones of one plan in this box
  // open the folder once and find the answer here 49 times.
  const auto cached = secrets.planSecret.find(planFolder);
  if (cached != secrets.planSecret.end()) return cached->second;
  // Read with an object of our own, so the reader's place in the box stays.
  CULDAObj planReader;
  planReader.Init(nullptr);
  ++secrets.folderOpens;
  {
    CFukuroScope open(planReader, m_db, planFolder);
    if (!open.IsOpen()) {
      Report(785, 1301, open.Status());
    } else {
      while (planReader.ReadTip(m_db, planFolder, 1) == KIT_OK) {
        int32_t id = 0;
        planReader.GetTipID(&id);
        // Id 0 marks the end of the folder. The read itself still answers KIT_OK there, so without
        // this test the loop would not end.
        if (id == 0) break;
        uint16_t planKind = 0;
        planReader.GetTipFlag(&planKind);
        if (IsPlanKind(planKind)) {
          planReader.GetSecret(&secret);
          break;
        }
      }
    }
  }
  secrets.planSecret.emplace(planFolder, secret);
  return secret;
}

// Fills row from the record the reader stands on, so it must run before the reader moves. Records
// other than documents are finished after the texts; documents go on to find their file and, where
// there is one, the picture for a thumbnail.
bool CHarnelListData::BuildRow(CULDAObj& reader, int32_t id, uint16_t kind, CHarnelRow& row) {
  row = CHarnelRow();
  row.id = id;
  row.kind = kind;
  int check = 0;
  reader.GetCheck(&check);
  // Stored values other than 1 show as unchecked.
  row.check = check == 1 ? 1 : 0;
  std::string display;
  reader.GetDisplayString(display);
  row.content = RowContentText(display);
  CPIMTime entry;
  if (reader.GetEntryDay(entry)) row.dateText = RowDateText(entry);
  if (!IsDocumentKind(kind)) return true;
  std::string name;
  reader.GetFilename(name);
  const std::string folder = CDocTipTreat(&reader, m_db, nullptr).DocumentFolder();
  // The name comes from the record, so it must be a plain base name before it is joined to the
  // folder; otherwise it could point outside that folder. The check works on the code page 932
  // bytes, the path on UTF-8.
  if (!folder.empty() && DocFileName::IsSafeCp932BaseName(name)) {
    const std::string path = DocFileName::Join(folder, Cp932ToUtf8(name));
    if (FileReadable(path)) {
      row.filePath = path;
      row.shortcut = IsShortcutPath(name);
      std::string picture = path;
      if (row.shortcut) {
        std::string target;
        // Cleared first, so a shortcut whose target cannot be found yields no picture instead of
        // offering the shortcut file itself as one.
        picture.clear();
        if (CDocTipTreat(&reader, m_db, nullptr).GetLinkFileAhead(Utf8ToCp932(path), target))
          picture = Cp932ToUtf8(target);
      }
      // The target's extension decides for a shortcut; case is ignored.
      if (!picture.empty() && IsPictureName(Utf8ToCp932(picture))) row.picturePath = picture;
    }
  }
  // A row counts as missing when there is no folder, the name was refused or the file is not
  // readable; filePath stays empty in each of these cases.
  row.missing = row.filePath.empty();
  return true;
}

// Reads the next portion from a walker made ready by BeginRowWalk and appends to rows. True with
// atEnd false means the portion is used up and the next call goes on from the same place; true
// with atEnd set means the box is finished.
bool CHarnelListData::ReadRowsOn(CULDAObj& walker, CHarnelSecretCache& secrets, size_t records, int filterValue,
                                 int secretMode, std::vector<CHarnelRow>& rows, bool* atEnd) {
  *atEnd = false;
  // Counts records read, not rows added: with records at 100 and 30 filtered out, 70 rows are
  // appended. This bounds the work of one call even when the filter passes almost nothing.
  for (size_t n = 0; n < records; ++n) {
    const int32_t status = walker.ReadTip(m_db, m_box, 1);
    if (status != KIT_OK) {
      Report(785, 1300, status);
      return false;
    }
    int32_t id = 0;
    walker.GetTipID(&id);
    if (id == 0) {
      *atEnd = true;
      return true;
    }
    uint16_t kind = 0;
    if (!walker.GetTipFlag(&kind) || !KindPasses(filterValue, kind)) continue;
    // Asked after the kind filter, because finding the flag of a plan member may open another
    // folder.
    if (secretMode == 1 && SecretOf(walker, secrets) == 1) continue;
    CHarnelRow row;
    BuildRow(walker, id, kind, row);
    rows.push_back(std::move(row));
  }
  return true;
}

// Answers 1 when the mark now stands as asked, 0 after a failure that was reported, 2 for a kind
// that has no check folder, 3 when the record is no longer in the box, and -1 when the stored
// value is neither 0 nor 1. The three contexts tell the failing step: opening, reading again,
// writing.
int CHarnelListData::WriteCheck(int32_t id, int value, const int contexts[3]) {
  int32_t status = m_obj.GetTip(m_db, m_box, id);
  if (status == ENGERR_NOTIP) return 3;
  if (status != KIT_OK) {
    Report(785, 1304, status);
    return 0;
  }
  uint16_t kind = 0;
  m_obj.GetTipFlag(&kind);
  const int32_t folder = CheckFolderOfKind(kind);
  if (folder == 0) return 2;
  int stored = 0;
  m_obj.GetCheck(&stored);
  if (stored != 0 && stored != 1) return -1;
  // A mark already as wanted is left alone, so its check date stays and nothing is locked.
  if (stored == value) return 1;
  CFukuroScope lock(m_obj, m_db, folder, CFukuroScope::kLock);
  if (!lock.IsOpen()) {
    Report(758, contexts[0], lock.Status());
    return 0;
  }
  // Read again through the locked folder, so that the setters below work on the record as it
  // stands under the lock.
  status = m_obj.GetTip(m_db, folder, id);
  if (status != KIT_OK) {
    Report(785, contexts[1], status);
    return 0;
  }
  if (value == 1) m_obj.SetCheckDate(CPIMTime::GetTickCount());
  m_obj.SetCheck(value);
  int32_t written = id;
  status = m_obj.PutTip(m_db, folder, &written);
  // The write counts only once the scope has closed well, so its status is taken as the result
  // too.
  if (status == KIT_OK) status = lock.Close();
  if (status != KIT_OK) {
    Report(value == 1 ? 758 : 785, contexts[2], status);
    return 0;
  }
  return 1;
}

// On success results has one entry per id, in the same order. Only a 0 from WriteCheck ends the
// run; 2, 3 and -1 are kept for the caller to tell apart. On failure or a stop results is empty.
bool CHarnelListData::WriteChecks(const CSelectTips& ids, int value, const int contexts[3], std::vector<int>& results,
                                  const RecordSteps& steps) {
  results.clear();
  // One batch for the command: a stop throws it away, whatever folders the
  // marks went to.
  CStepsBatch batch(m_obj, m_db, m_box, steps, ids.GetSize());
  if (!batch.IsOpen()) {
    Report(758, contexts[0], batch.Status());
    return false;
  }
  for (int i = 0; i < ids.GetSize(); ++i) {
    if (!batch.Next(i)) {
      results.clear();
      return false;
    }
    const int result = WriteCheck(static_cast<int32_t>(ids.GetAt(i)), value, contexts);
    if (result == 0) {
      // The marks of one command land together or none does.
      batch.Abandon();
      results.clear();
      return false;
    }
    results.push_back(result);
  }
  if (const int32_t closed = batch.Close(); closed != KIT_OK) {
    Report(value == 1 ? 758 : 785, contexts[2], closed);
    results.clear();
    return false;
  }
  return true;
}

namespace {

// References put into or taken out of a box in one write of a long run:
// some milliseconds of the engine's work between two of the window's
// looks at its box (one write of 200,000 took 3.4 s).
constexpr int kReferencesASlice = 512;

}  // namespace

// Puts ids into the box or takes them out under one lock, in slices of 512. For 1,200 ids the
// slices hold 512, 512 and 176, and steps is asked at done + 0, done + 512 and done + 1,024. A
// stop or a failed slice abandons the batch, so the earlier slices go as well.
int32_t CHarnelListData::WriteReferences(const CSelectTips& ids, bool put, int64_t done, int64_t total,
                                         const RecordSteps& steps) {
  CFukuroScope batch(m_obj, m_db, m_box, CFukuroScope::kLock);
  if (!batch.IsOpen()) return batch.Status();
  const int count = ids.GetSize();
  for (int first = 0; first < count; first += kReferencesASlice) {
    if (!GoOnAt(steps, done + first, total)) {
      batch.Abandon();
      return KITERR_CANCELLED;
    }
    CSelectTips slice;
    for (int i = first; i < std::min(count, first + kReferencesASlice); ++i) slice.Add(ids[i]);
    const int32_t status =
        put ? m_obj.PutTipToFukuro(m_db, m_box, slice) : m_obj.RemoveTipFromFukuro(m_db, m_box, slice);
    if (status != KIT_OK) {
      batch.Abandon();
      return status;
    }
  }
  return batch.Close();
}

// A stop answers false without a report, because the user asked for it; other failures are
// reported.
bool CHarnelListData::RemoveReferences(const CSelectTips& ids, int context, const RecordSteps& steps) {
  if (ids.IsEmpty()) return true;
  const int32_t status = WriteReferences(ids, false, 0, ids.GetSize(), steps);
  if (status == KITERR_CANCELLED) return false;
  if (status != KIT_OK) {
    Report(785, context, status);
    return false;
  }
  return true;
}

// Without hideSecret the engine gives the list in one call. With it the box is walked record by
// record, since the secret flag of a plan member may lie in its plan's folder. After false, ids
// may hold part of the box and must not be used.
bool CHarnelListData::BoxIds(bool hideSecret, CSelectTips& ids, int context, const RecordSteps& steps) {
  ids.RemoveAll();
  if (!hideSecret) {
    const int32_t status = m_obj.GetTipList(m_db, m_box, ids);
    if (status != KIT_OK) Report(785, context, status);
    return status == KIT_OK;
  }
  CULDAObj walker;
  std::unique_ptr<CFukuroScope> open;
  if (!BeginRowWalk(walker, open)) return false;
  CHarnelSecretCache secrets;
  // Count answers -1 on failure; the total serves the progress alone, so 0 stands in for it.
  const int32_t total = std::max(0, Count());
  for (int64_t read = 0;; ++read) {
    if (!GoOnAt(steps, read, total)) return false;
    const int32_t status = walker.ReadTip(m_db, m_box, 1);
    if (status != KIT_OK) {
      Report(785, context, status);
      return false;
    }
    int32_t id = 0;
    walker.GetTipID(&id);
    if (id == 0) return true;
    if (SecretOf(walker, secrets) != 1) ids.Add(static_cast<uint32_t>(id));
  }
}

// kinds runs parallel to ids. The first record that cannot be read ends it with false, because a
// gap would shift the kinds after it onto the wrong ids.
bool CHarnelListData::KindsOf(const CSelectTips& ids, std::vector<uint16_t>& kinds, const RecordSteps& steps) {
  kinds.clear();
  for (int i = 0; i < ids.GetSize(); ++i) {
    if (!GoOnAt(steps, i, ids.GetSize())) return false;
    const uint32_t id = ids.GetAt(i);
    if (m_obj.GetTip(m_db, m_box, static_cast<int32_t>(id)) != KIT_OK) return false;
    uint16_t kind = 0;
    m_obj.GetTipFlag(&kind);
    kinds.push_back(kind);
  }
  return true;
}

bool CHarnelListData::WithoutPlanMembers(const CSelectTips& ids, CSelectTips& out, const RecordSteps& steps) {
  out.RemoveAll();
  std::vector<uint16_t> kinds;
  if (!KindsOf(ids, kinds, steps)) return false;
  for (int i = 0; i < ids.GetSize(); ++i)
    if (!IsPlanMemberKind(kinds[static_cast<size_t>(i)])) out.Add(ids[i]);
  return true;
}

int CHarnelListData::PutOnBoard(const CSelectTips& ids, const RecordSteps& steps) {
  // The first refusal ends it: the board refuses every pin after its
  // ninetieth, and each was once a box of its own.
  const CBoardPins pins = PinRecordsToBoard(m_obj, m_db, ids, steps);
  if (pins.status != KIT_OK) Report(758, 1300, pins.status);
  return pins.pinned;
}

// Answers 1 when the records were taken and 0 when not; added then holds the ids new to this box,
// or none. The source's database decides between adding references and making copies.
int CHarnelListData::TakeDrop(int32_t srcDb, const CSelectTips& pending, CSelectTips& added, const RecordSteps& steps) {
  added.RemoveAll();
  // Its answer is not heard.
  const RecordSteps tell = [&steps](int64_t done, int64_t total) {
    if (steps) steps(done, total);
    return true;
  };
  return srcDb == m_db ? TakeSameDatabase(pending, added, tell) : TakeOtherDatabase(srcDb, pending, added, tell);
}

// Works in two passes: the first reads what each dropped record brings along, the second writes
// the references. A record that cannot be read therefore ends the drop before anything was
// written.
int CHarnelListData::TakeSameDatabase(const CSelectTips& pending, CSelectTips& added, const RecordSteps& steps) {
  CSelectTips held;
  int32_t status = m_obj.GetTipList(m_db, m_box, held);
  if (status != KIT_OK) {
    Report(785, 1319, status);
    return 0;
  }
  std::vector<CDropCandidate> candidates;
  const int count = pending.GetSize();
  for (int i = 0; i < count; ++i) {
    steps(i, count);
    const auto id = static_cast<int32_t>(pending[i]);
    status = m_obj.GetTip(m_db, 0, id);
    if (status != KIT_OK) {
      Report(785, 1319, status);
      return 0;
    }
    uint16_t kind = 0;
    m_obj.GetTipFlag(&kind);
    CDropCandidate candidate;
    int32_t planFolder = 0;
    if (IsPlanGroupKind(kind) && m_obj.GetParentPlanFukuro(&planFolder) && planFolder != 0) {
      // A plan goes in with its milestones and detail plans.
      CSelectTips members;
      status = m_obj.GetTipList(m_db, planFolder, members);
      if (status != KIT_OK) {
        Report(785, 1319, status);
        return 0;
      }
      for (const uint32_t m : members) candidate.ids.push_back(static_cast<int32_t>(m));
    } else {
      candidate.ids.push_back(id);
    }
    candidates.push_back(std::move(candidate));
  }
  for (const int32_t id : NewIdsOfDrop(candidates, held)) added.Add(static_cast<uint32_t>(id));
  // Nothing new to add still counts as taken.
  if (added.IsEmpty()) return 1;
  // Progress goes on from the first pass: 3 dropped records that bring 10 new ids tell 0, 1, 2 of
  // 3, then 3 of 13.
  status = WriteReferences(added, true, count, count + added.GetSize(), steps);
  if (status != KIT_OK) {
    Report(758, 1311, status);
    added.RemoveAll();
    return 0;
  }
  return 1;
}

int CHarnelListData::TakeOtherDatabase(int32_t srcDb, const CSelectTips& pending, CSelectTips& added,
                                       const RecordSteps& steps) {
  // One batch of this database, as the cabinet's copy of the same records:
  // the copies and the box's references to them land together or none of
  // them does, so that a failure leaves no copy in no box, and the source,
  // told "not taken", loses nothing by a second try. A document's copy
  // brings its file, written outside the batch: the files this take made go
  // again when its records do not land.
  CFukuroScope batch(m_obj, m_db, m_box, CFukuroScope::kLock);
  if (!batch.IsOpen()) {
    Report(758, 1313, batch.Status());
    return 0;
  }
  std::vector<std::string> copiedFiles;
  // The one way out after a failure: gives up the batch, deletes the copied files, empties added
  // and answers 0. The batch may already be closed when its own closing failed, hence the question
  // first.
  const auto fail = [&](int message, int context, int32_t status) {
    if (batch.IsOpen()) batch.Abandon();
    for (const std::string& file : copiedFiles) ::unlink(file.c_str());
    added.RemoveAll();
    Report(message, context, status);
    return 0;
  };
  std::set<int32_t> copiedPlans;  // source plan folders already copied
  const int count = pending.GetSize();
  for (int i = 0; i < count; ++i) {
    steps(i, count);
    const uint32_t h = pending[i];
    const auto id = static_cast<int32_t>(h);
    int32_t status = m_obj.GetTip(srcDb, 0, id);
    if (status != KIT_OK) return fail(785, 1318, status);
    uint16_t kind = 0;
    m_obj.GetTipFlag(&kind);
    if (IsPlanGroupKind(kind)) {
      int32_t srcFolder = 0;
      m_obj.GetParentPlanFukuro(&srcFolder);
      // insert answers false for a folder seen before. A plan dropped with two of its milestones
      // is copied at the first of the three, and the other two are skipped, as the copy already
      // holds them.
      if (srcFolder != 0 && !copiedPlans.insert(srcFolder).second) continue;
      int32_t planId = id;
      if (!IsPlanKind(kind)) {
        // A member dropped alone brings its plan along. A folder or member
        // that cannot be read is said as what it is; only a folder read
        // whole without a plan is a member whose plan is gone.
        CSelectTips members;
        status = m_obj.GetTipList(srcDb, srcFolder, members);
        planId = 0;
        for (const uint32_t m : members) {
          if (status != KIT_OK) break;
          status = m_obj.GetTip(srcDb, 0, static_cast<int32_t>(m));
          uint16_t memberKind = 0;
          if (status == KIT_OK && m_obj.GetTipFlag(&memberKind) && IsPlanKind(memberKind)) {
            planId = static_cast<int32_t>(m);
            break;
          }
        }
        if (status == KIT_OK && planId == 0) status = ENGERR_NOTIP;
      }
      int32_t newPlan = 0;
      if (status == KIT_OK) status = CPIMList::CopyPlan(&m_obj, m_db, &newPlan, srcDb, planId, 1);
      if (status != KIT_OK) return fail(785, 1319, status);
      int32_t newFolder = 0;
      CSelectTips members;
      // The copy's members have new ids, so they are read from the new plan's own folder in this
      // database; these are what the box must refer to.
      status = m_obj.GetTip(m_db, 0, newPlan);
      if (status == KIT_OK && m_obj.GetParentPlanFukuro(&newFolder)) status = m_obj.GetTipList(m_db, newFolder, members);
      if (status != KIT_OK) return fail(785, 1319, status);
      for (const uint32_t m : members) added.Add(m);
    } else if (IsDocumentKind(kind)) {
      CSelectTips one{h}, created;
      // Notes the files it writes in copiedFiles, which is how fail can remove them later,
      // including those of documents copied earlier in the same drop.
      status = CDocTipTreat(&m_obj, m_db, nullptr).DropCopyTips(srcDb, one, &created, 0, &copiedFiles);
      // A document that could not be copied is a failure like any other.
      if (status != KIT_OK || created.IsEmpty()) return fail(761, 1312, status != KIT_OK ? status : DOCERR_FILE);
      added.Add(created[0]);
    } else {
      int32_t newId = 0;
      status = m_obj.CopyTip(m_db, &newId, srcDb, id);
      if (status != KIT_OK) return fail(761, 1312, status);
      added.Add(static_cast<uint32_t>(newId));
    }
  }
  if (!added.IsEmpty()) {
    const int32_t status = WriteReferences(added, true, count, count + added.GetSize(), steps);
    if (status != KIT_OK) return fail(758, 1313, status);
  }
  // Until this succeeds the copies are not settled, so a failed closing takes the files away as
  // well.
  if (const int32_t closed = batch.Close(); closed != KIT_OK) return fail(758, 1313, closed);
  return 1;
}
