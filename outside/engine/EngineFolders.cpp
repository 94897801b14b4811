// Folders: opens, names, sort conditions, membership, seeking and searching
// (methods 26-44).
#include "EngineImpl.h"

#include "Filter.h"

#include <cstring>

// Answers the folder calls of one engine instance. A database id is turned into this instance's
// own connection, locked for the call, and a status code says how it went. Calls that change
// several rows do so in one write scope, and membership changes gather their notices only once the
// write has landed. Seeking and searching work on the cursor of a folder this instance has open,
// so an open must come before them. A failed read is kept apart from something not found, so that
// callers do not act on a false absence.
int32_t CULDAEngine::GetAllFukuroID(int32_t db, const int32_t** ids) {
  if (!ids) return ENGERR_BADARG;
  int32_t status = ENG_OK;
  auto call = d->Db(db, &status);
  if (!call) return status;
  // The caller gets a pointer into this array, which the instance keeps per database: the next
  // call for the same database replaces what it points at.
  std::vector<int32_t>& array = d->folderIdArrays[db];
  bool read = false;
  array = call->FolderIds(&read);
  // A list read in part is no answer.
  if (!read) {
    array.clear();
    return call->Sql().FailureStatus();
  }
  // The zero ends the list, as no count is returned: folders 3 and 7 give 3, 7, 0, and a database
  // without folders gives a single 0.
  array.push_back(0);
  *ids = array.data();
  return ENG_OK;
}

bool CULDAEngine::IsSyncFukuro(int32_t) { return false; }  // no folder is synchronised here

bool CULDAEngine::CancelAllSync(int32_t db) {
  int32_t status = ENG_OK;
  // The answer only tells whether the database could be reached; the reason for a false is not
  // passed on.
  return static_cast<bool>(d->Db(db, &status));  // nothing is synchronised: nothing to cancel
}

int32_t CULDAEngine::FukuroOpen(int32_t db, int32_t folder) { return d->OpenFolderFor(db, folder, false); }

int32_t CULDAEngine::FukuroLockOpen(int32_t db, int32_t folder) { return d->OpenFolderFor(db, folder, true); }

int32_t CULDAEngine::FukuroTryLockOpen(int32_t db, int32_t folder) { return d->OpenFolderFor(db, folder, true, false); }

// Answers 0 when no serial is noted for the database, and looks it up with find so that asking
// adds no entry.
uint64_t CULDAEngine::BatchSerial(int32_t db) const {
  const auto it = d->batchSerial.find(db);
  return it == d->batchSerial.end() ? 0 : it->second;
}

int32_t CULDAEngine::FukuroClose(int32_t db, int32_t folder) { return d->CloseFolder(db, folder); }

int32_t CULDAEngine::AbandonBatch(int32_t db) {
  int32_t status = ENG_OK;
  auto call = d->Db(db, &status);
  if (!call) return status;
  if (!d->InBatch(db)) return ENGERR_BADARG;
  // Both sets of notices go before the connection is told, so the batch's writes are not announced
  // even when that step fails and the call answers ENGERR_IO. The batch depth is not touched here:
  // InBatch still answers true afterwards.
  d->held.erase(db);
  d->batchNotices.erase(db);
  return call->AbandonBatch() ? ENG_OK : ENGERR_IO;
}

int32_t CULDAEngine::FukuroCreate(int32_t db, int32_t* newFolder, const char* name, int32_t /*mode*/) {
  if (!newFolder || !name) return ENGERR_BADARG;
  *newFolder = 0;
  int32_t status = ENG_OK;
  auto call = d->Db(db, &status);
  if (!call) return status;
  int32_t id = 0;
  // The id lands in a local first. Should the write fail after CreateFolder has set it, the caller
  // still sees 0 and not the id of a folder that was rolled back.
  if (!call->WriteAtomically([&] { return call->CreateFolder(name, &id); })) return call->Sql().FailureStatus();
  *newFolder = id;
  return ENG_OK;
}

int32_t CULDAEngine::PutKFl(int32_t db, int32_t* newFolder, const char* name) {
  return FukuroCreate(db, newFolder, name, 0);
}

// Deletes in passes within one write scope: note the members whose home is this folder, drop the
// folder's references, clear the home of those noted, then trash the ones no folder holds any
// more. Say records 5 and 6 have their home here, 5 is also referred to by another folder, and 7
// lives elsewhere: 5 stays with home 0, 6 goes to the trash, and 7 loses only its reference. A
// return before Commit rolls all of it back.
int32_t CULDAEngine::FukuroDelete(int32_t db, int32_t folder) {
  int32_t status = ENG_OK;
  auto call = d->Call(db, folder, Impl::kFolderExists | Impl::kWrites, &status);
  if (!call) return status;
  CDatabaseFile& file = *call.db;
  if (folder >= kFirstSystemFolder && folder <= kLastSystemFolder) return ENGERR_BADARG;  // system folders stay
  // Asked here and not through kFolderUnlocked in the call above, so a system folder answers
  // ENGERR_BADARG whether or not it is locked.
  if (d->LockedByOther(db, folder)) return ENGERR_BUSY;
  // Members keep their other folders; a record stored here and held nowhere
  // else goes with the folder.
  std::vector<int32_t> orphans;
  CDatabaseFile::CWriteScope scope(file);
  if (!scope.Ok()) return file.Sql().FailureStatus();
  std::vector<int32_t> stored;
  bool read = false;
  const std::vector<int32_t> members = file.MembersOf(folder, &read);
  if (!read) return file.Sql().FailureStatus();
  for (int32_t rec : members) {
    int32_t home = 0;
    const bool found = file.Body(rec, &home).has_value();
    // A member without a body is passed over, but a failed read ends the call: taken for absent,
    // the record would keep a home that is about to vanish.
    if (file.Sql().LastError() != 0) return file.Sql().FailureStatus();
    if (found && home == folder) stored.push_back(rec);
  }
  if (!file.RemoveFolderReferences(folder)) return file.Sql().FailureStatus();
  for (int32_t rec : stored) {
    // The home is cleared before FoldersOf is asked, so the answer cannot rest on the folder being
    // deleted.
    if (!file.SetHome(rec, 0)) return file.Sql().FailureStatus();
    const bool held = !file.FoldersOf(rec).empty();
    if (file.Sql().LastError() != 0) return file.Sql().FailureStatus();
    if (!held) orphans.push_back(rec);
  }
  for (int32_t rec : orphans) {
    const auto body = file.Body(rec);  // through the trash: its id stays taken
    // The trash gets home 0 and no folders, which is the record's state after the steps above. The
    // row is deleted only once the trash has taken the body.
    if (!body || !file.PutInTrash(rec, 0, *body, {}) || !file.DeleteRecordRow(rec, 0, *body))
      return file.Sql().FailureStatus();
  }
  if (!file.DeleteFolderRow(folder) || !scope.Commit()) return file.Sql().FailureStatus();
  return ENG_OK;
}

int32_t CULDAEngine::SetFukuroName(int32_t db, int32_t folder, const char* name) {
  if (!name) return ENGERR_BADARG;
  int32_t status = ENG_OK;
  auto call = d->Call(db, folder, Impl::kFolderExists | Impl::kWrites, &status);
  if (!call) return status;
  if (!call->WriteAtomically([&] { return call->SetFolderName(folder, name); })) return call->Sql().FailureStatus();
  return ENG_OK;
}

int32_t CULDAEngine::GetFukuroName(int32_t db, int32_t folder, std::string& out) {
  // Emptied before anything can fail, so an error never leaves an earlier name in the caller's
  // string.
  out.clear();
  int32_t status = ENG_OK;
  auto call = d->Db(db, &status);
  if (!call) return status;
  // A step that failed is said as it is: only a folder with no row is "no such folder".
  call->Sql().NoteSuccess();
  auto name = call->FolderName(folder);
  if (call->Sql().LastError() != 0) return call->Sql().FailureStatus();
  if (!name) return ENGERR_NOFOLDER;
  out = std::move(*name);
  return ENG_OK;
}

int32_t CULDAEngine::FukuroSort(int32_t db, int32_t folder, const uint8_t* sortCnd29) {
  if (!sortCnd29) return ENGERR_BADARG;
  // Built with an explicit length because the condition is binary and may hold zero bytes; the
  // caller must supply kSortCndSize readable bytes.
  const std::string cnd(reinterpret_cast<const char*>(sortCnd29), kSortCndSize);
  if (!ParseSortCnd(cnd)) return ENGERR_BADARG;
  int32_t status = ENG_OK;
  auto call = d->Call(db, folder, Impl::kFolderExists | Impl::kWrites, &status);
  if (!call) return status;
  // The condition already stored is no write: the order kept for the folder
  // stays valid (the caches apply their condition before every search).
  call->Sql().NoteSuccess();
  const std::optional<std::string> stored = call->SortCnd(folder);
  if (call->Sql().LastError() != 0) return call->Sql().FailureStatus();
  // A folder with no stored condition compares unequal to any, so its first one is written.
  if (stored == cnd) return ENG_OK;
  if (!call->WriteAtomically([&] { return call->SetSortCnd(folder, cnd); })) return call->Sql().FailureStatus();
  return ENG_OK;
}

int32_t CULDAEngine::GetFukuroSortCnd(int32_t db, int32_t folder, uint8_t* sortCnd29) {
  if (!sortCnd29) return ENGERR_BADARG;
  int32_t status = ENG_OK;
  auto call = d->Call(db, folder, Impl::kFolderExists, &status);
  if (!call) return status;
  // A read that failed is no empty condition: a caller would store it back over the folder's own.
  call->Sql().NoteSuccess();
  const std::optional<std::string> stored = call->SortCnd(folder);
  if (call->Sql().LastError() != 0) return call->Sql().FailureStatus();
  // A folder that has no condition yet answers with kSortCndSize zero bytes and ENG_OK.
  const std::string cnd = stored.value_or(std::string(kSortCndSize, '\0'));
  std::memcpy(sortCnd29, cnd.data(), std::min(cnd.size(), kSortCndSize));
  return ENG_OK;
}

int32_t CULDAEngine::GetFukuroSize(int32_t db, int32_t folder, int32_t* count) {
  if (!count) return ENGERR_BADARG;
  int32_t status = ENG_OK;
  auto call = d->Call(db, folder, Impl::kFolderExists, &status);
  if (!call) return status;
  // The file's tallies of the folder's order know its size (the caches ask
  // before every search).
  call->Sql().NoteSuccess();
  const std::optional<int64_t> n = CFolderCursor::Count(*call.db, folder);
  // No count and no SQLite error still has to be a failure, or the caller would read ENG_OK with
  // its count never set.
  if (!n) return call->Sql().LastError() != 0 ? call->Sql().FailureStatus() : ENGERR_IO;
  *count = static_cast<int32_t>(*n);
  return ENG_OK;
}

// Meant to be called twice: with null ids it only tells the size, then the caller passes a buffer
// and its room. With five members and a room of 3, the first three ids are copied in the folder's
// order, ids[3] becomes 0 and the count says 3. A folder that grew between the two calls is
// therefore cut short, not written past the buffer.
int32_t CULDAEngine::GetTipList(int32_t db, int32_t folder, int32_t* ids, int32_t* count) {
  if (!count) return ENGERR_BADARG;
  int32_t status = ENG_OK;
  auto call = d->Call(db, folder, Impl::kFolderExists, &status);
  if (!call) return status;
  std::vector<int32_t> list;
  if (!CFolderCursor::OrderedIds(*call.db, folder, &list)) return call->Sql().FailureStatus();
  if (!ids) {
    *count = static_cast<int32_t>(list.size());
    return ENG_OK;
  }
  // *count is the room the caller made (it allocated *count + 1 entries).
  const size_t n = std::min(list.size(), static_cast<size_t>(std::max(*count, 0)));
  std::copy_n(list.begin(), n, ids);
  ids[n] = 0;
  *count = static_cast<int32_t>(n);
  return ENG_OK;
}

int32_t CULDAEngine::PutTipToFukuro(int32_t db, int32_t folder, const int32_t* ids) {
  if (!ids) return ENGERR_BADARG;
  int32_t status = ENG_OK;
  auto call = d->Call(db, folder, Impl::kFolderExists | Impl::kFolderUnlocked, &status);
  if (!call) return status;
  CDatabaseFile& file = *call.db;
  const std::vector<int32_t> list = IdList(ids);
  // Every id is looked up before the first write, so one unknown record refuses the whole list.
  for (int32_t id : list)
    if (!file.Body(id)) return file.BodyReadFailed() ? file.Sql().FailureStatus() : ENGERR_NOTIP;
  std::vector<int32_t> added;
  CDatabaseFile::CWriteScope scope(file);
  if (!scope.Ok()) return file.Sql().FailureStatus();
  for (int32_t id : list) {
    bool isNew = false;
    if (!file.AddReference(folder, id, &isNew)) return file.Sql().FailureStatus();
    // Only references that are really new are announced; a record the folder already refers to is
    // no error and gives no notice.
    if (isNew) added.push_back(id);
  }
  if (!scope.Commit()) return file.Sql().FailureStatus();
  for (int32_t id : added) d->Gather(ADVISE_ADDED, db, folder, id);
  return ENG_OK;
}

// Takes away references and leaves the records stored. An id the folder does not refer to is
// passed over without an error or a notice, and the ids are not looked up first as PutTipToFukuro
// does.
int32_t CULDAEngine::RemoveTipFromFukuro(int32_t db, int32_t folder, const int32_t* ids) {
  if (!ids) return ENGERR_BADARG;
  int32_t status = ENG_OK;
  auto call = d->Call(db, folder, Impl::kFolderExists | Impl::kFolderUnlocked, &status);
  if (!call) return status;
  CDatabaseFile& file = *call.db;
  std::vector<int32_t> removed;
  CDatabaseFile::CWriteScope scope(file);
  if (!scope.Ok()) return file.Sql().FailureStatus();
  for (int32_t id : IdList(ids)) {
    bool gone = false;
    if (!file.RemoveReference(folder, id, &gone)) return file.Sql().FailureStatus();
    if (gone) removed.push_back(id);
  }
  if (!scope.Commit()) return file.Sql().FailureStatus();
  for (int32_t id : removed) d->Gather(ADVISE_REMOVED, db, folder, id);
  return ENG_OK;
}

int32_t CULDAEngine::EmptyFukuro(int32_t db, int32_t folder) {
  int32_t status = ENG_OK;
  auto call = d->Call(db, folder, Impl::kFolderExists | Impl::kFolderUnlocked, &status);
  if (!call) return status;
  CDatabaseFile& file = *call.db;
  std::vector<int32_t> removed;
  if (!file.EmptyReferences(folder, &removed)) return file.Sql().FailureStatus();
  // The ids come from the removal itself, so the notices name what it reports as gone and not a
  // list read beforehand.
  for (int32_t id : removed) d->Gather(ADVISE_REMOVED, db, folder, id);
  return ENG_OK;
}

int32_t CULDAEngine::HoldFolder(int32_t db, int32_t folder) {
  int32_t status = ENG_OK;
  {
    // The inner block lets go of the database's lock before Take; the call only had to show that
    // the database can be reached.
    auto call = d->FreshDb(db, &status);
    if (!call) return status;
  }
  return d->holds.Take(db, folder, d->store->HoldPath(db));
}

int32_t CULDAEngine::ReleaseFolder(int32_t db, int32_t folder) { return d->holds.Release(db, folder); }

int32_t CULDAEngine::FukuroSeek(int32_t db, int32_t folder, int32_t position, int32_t origin, int32_t* result) {
  int32_t status = ENG_OK;
  auto call = d->Db(db, &status);
  if (!call) return status;
  // The position belongs to this instance's open folder, so another instance having the folder
  // open does not help here.
  Impl::COpenFolder* open = d->OpenFolder(db, folder);
  if (!open) return ENGERR_NOTOPEN;
  return open->cursor->Seek(*call.db, position, origin, result);
}

int32_t CULDAEngine::TipSearch(int32_t db, int32_t folder, const char* filter, int32_t /*mode*/) {
  return d->Search(db, folder, filter, false);
}

int32_t CULDAEngine::TipSearchFromIndex(int32_t db, int32_t folder, const char* filter) {
  return d->Search(db, folder, filter, true);
}

// Only sets the filter on the open folder's cursor; no record is read here. The text is parsed
// before the cursor is touched, so a filter that does not parse leaves the earlier one in force.
int32_t CULDAEngine::Impl::Search(int32_t db, int32_t folder, const char* filter, bool fromIndex) {
  if (!filter) return ENGERR_BADARG;
  Impl::COpenFolder* open = OpenFolder(db, folder);
  if (!open) return ENGERR_NOTOPEN;
  int32_t status = ENG_OK;
  std::shared_ptr<const CFilter> parsed = CFilter::Parse(filter, &status);
  // A parse that fails without giving a reason must not pass its ENG_OK on, as the caller would
  // take the search for set.
  if (!parsed) return status == ENG_OK ? ENGERR_BADFILTER : status;
  open->cursor->SetFilter(std::move(parsed), fromIndex);
  return ENG_OK;
}
