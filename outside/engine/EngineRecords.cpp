// Records: reading by position or id, writing, copying, removing (methods 45-52).
#include "EngineImpl.h"

#include "DateKey.h"
#include "EngineAssert.h"
#include "LocalClock.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

std::vector<int32_t> IdList(const int32_t* ids) {
  std::vector<int32_t> out;
  for (size_t i = 0; ids && ids[i] != 0; ++i) out.push_back(ids[i]);
  return out;
}

std::string NextStamp(std::optional<std::string_view> previous) {
  std::string text = CLocalClock::StampNow();
  // Later than the stored stamp even within its second, or when the wall
  // clock went back (the hour daylight saving repeats): fourteen digits
  // compare as text, and the kit's last-change check sees a new value.
  if (previous)
    if (const std::string_view before = TextPart(*previous); before.size() == 14 && text <= before)
      if (auto after = CLocalClock::StampAfter(before)) text = std::move(*after);
  text.push_back('\0');
  return text;
}

void CULDAEngine::Impl::Gather(int32_t kind, int32_t db, int32_t folder, int32_t rec) {
  Gathering(db).Add(kind, CChkItem(db, folder, rec));
}

CPreferenceNotes CULDAEngine::Impl::PreferenceNotesOf(std::string_view body) {
  const auto kind = EncodedValue(body, "TAFL");
  if (!kind || kind->size() < 2) return {};
  const unsigned flag = static_cast<unsigned char>((*kind)[0]) | (static_cast<unsigned char>((*kind)[1]) << 8);
  if ((flag & 0xF00) != 0x900) return {};
  const auto name = EncodedValue(body, "PFAT");
  if (!name) return {};
  const std::string_view text = TextPart(*name);
  return {text == "Category", text == "Free"};
}

void CULDAEngine::Impl::NotePreference(int32_t db, std::string_view body) {
  const CPreferenceNotes notes = PreferenceNotesOf(body);
  if (notes.category || notes.free) Gathering(db).NotePreferences(notes);
}

int32_t CULDAEngine::Impl::HandOut(std::string_view body, TIPRECORD* out) {
  if (spareHanded.empty()) {
    auto handedRecord = CHandedRecord::FromBody(body);
    if (!handedRecord) return ENGERR_CORRUPT;
    *out = handedRecord->Record();
    // A record's memory is the caller's from here to its ReleaseTip: never
    // handed out twice at once.
    ENGINE_ASSERT(handed.count(*out) == 0);
    handed.emplace(*out, std::move(*handedRecord));
    return ENG_OK;
  }
  auto& node = spareHanded.back();
  if (!node.mapped().LayOut(body)) return ENGERR_CORRUPT;  // the node stays spare
  *out = node.mapped().Record();
  node.key() = *out;
  ENGINE_ASSERT(handed.count(*out) == 0);
  handed.insert(std::move(node));
  spareHanded.pop_back();
  return ENG_OK;
}

int32_t CULDAEngine::Impl::HandOut(std::string_view body, CSharedTip* out) {
  std::shared_ptr<CHandedRecord> record;
  auto free = std::find_if(sharedPool.begin(), sharedPool.end(),
                           [](const std::shared_ptr<CHandedRecord>& r) { return r.use_count() == 1; });
  if (free != sharedPool.end()) {
    record = *free;
  } else {
    record = std::make_shared<CHandedRecord>();
    if (sharedPool.size() < kSharedPool) sharedPool.push_back(record);
  }
  if (!record->LayOut(body)) return ENGERR_CORRUPT;
  // An unusually big record is not kept for the next ones.
  if (record->Capacity() > kLargestSpare) std::erase(sharedPool, record);
  *out = CSharedTip(record, record->Record());
  return ENG_OK;
}

std::optional<std::string> CULDAEngine::Impl::CRecordSource::Encode(
    std::optional<std::string_view> previousStamp) const {
  const bool stamped = fields ? FieldsHave(fields, "LMTM") : EncodedValue(body, "LMTM").has_value();
  if (!stamped) return fields ? EncodeFields(fields) : std::optional<std::string>(std::string(body));
  const std::string stamp = NextStamp(previousStamp);
  return fields ? EncodeFields(fields, "LMTM", &stamp) : ReplaceEncodedValue(body, "LMTM", stamp);
}

int32_t CULDAEngine::Impl::WriteRecord(CDatabaseFile& db, int32_t dbId, int32_t folder, int32_t* id,
                                       const CRecordSource& source) {
  bool read = true;
  if (folder != 0 && !db.FolderExists(folder, &read)) return read ? ENGERR_NOFOLDER : db.Sql().FailureStatus();
  if (*id == 0) {
    if (folder == 0) return ENGERR_BADARG;  // a new record needs its storage folder
    const auto body = source.Encode(std::nullopt);
    if (!body) return ENGERR_BADARG;
    const int32_t derived = DerivedBox(folder);
    // One write scope: the record and its places in the folders' orders.
    int32_t newId = 0;
    if (!db.InsertRecord(folder, *body, &newId)) return db.Sql().FailureStatus();
    *id = newId;
    Gather(ADVISE_ADDED, dbId, folder, newId);
    if (derived) Gather(ADVISE_ADDED, dbId, derived, newId);
    NotePreference(dbId, *body);
    return ENG_OK;
  }
  // The stored record is read in the transaction that writes it (the open
  // batch's, else one of the write's own): what the write is decided on,
  // and the keys it moves from, are what it replaces, whatever another
  // connection or program commits meanwhile.
  std::optional<CDatabaseFile::CWriteScope> scope;
  if (!db.InBatch()) {
    scope.emplace(db);
    if (!scope->Ok()) return db.Sql().FailureStatus();
  }
  int32_t home = 0;
  const auto oldBody = db.Body(*id, &home);
  if (!oldBody) return db.BodyReadFailed() ? db.Sql().FailureStatus() : ENGERR_NOTIP;
  if (folder != 0) {
    const std::optional<bool> member = db.IsMember(folder, *id, home);
    if (!member) return db.Sql().FailureStatus();
    if (!*member) return ENGERR_NOTIP;
  }
  if (source.unchanged && *source.unchanged) {
    const auto stored = CHandedRecord::FromBody(*oldBody);
    if (!stored) return ENGERR_CORRUPT;
    if (!(*source.unchanged)(stored->Record())) return ENGERR_CHANGED;
  }
  const auto body = source.Encode(EncodedValue(*oldBody, "LMTM"));
  if (!body) return ENGERR_BADARG;
  // Read before the write: once it has landed, the call has nothing left
  // that could fail but its commit.
  const std::vector<int32_t> folders = db.FoldersOf(*id);
  if (db.Sql().LastError() != 0) return db.Sql().FailureStatus();
  if (!db.UpdateRecord(*id, *oldBody, *body, folders) || (scope && !scope->Commit()))
    return db.Sql().FailureStatus();
  for (int32_t f : folders) Gather(ADVISE_CHANGED, dbId, f, *id);
  NotePreference(dbId, *body);
  NotePreference(dbId, *oldBody);
  return ENG_OK;
}

int32_t CULDAEngine::Impl::RemoveRecords(CDatabaseFile& db, int32_t dbId, int32_t folder,
                                         const std::vector<int32_t>& ids,
                                         const std::function<void(int64_t, int64_t)>& progress) {
  // How often the caller hears how far the removal has come: often enough
  // for a bar, rarely enough to cost nothing.
  constexpr size_t kProgressEvery = 1024;
  // A record named twice goes once; one that is not there at all, or that
  // folder does not hold (a record the caller did not mean), refuses the
  // whole call.
  std::vector<int32_t> sorted(ids);
  std::sort(sorted.begin(), sorted.end());
  const bool repeats = std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
  sorted = {};
  std::unordered_set<int32_t> done;
  // What goes is announced only once the removal is written, so its notices
  // gather apart from the instance's others. They are bounded per folder
  // (Notices.h), and nothing of a record is kept past its own step: a
  // million removed hold no more memory than a hundred.
  CPendingNotices gone;
  CPreferenceNotes preferences;
  CDatabaseFile::CWriteScope scope(db);
  if (!scope.Ok()) return db.Sql().FailureStatus();
  std::string body;
  std::vector<int32_t> folders;
  for (size_t i = 0; i < ids.size(); ++i) {
    const int32_t id = ids[i];
    bool found = false;
    if (!db.TrashRecord(id, &found, &body, &folders)) return db.Sql().FailureStatus();  // scope rolls back
    if (!found) {
      if (repeats && done.count(id)) continue;
      return ENGERR_NOTIP;
    }
    // The folders it was in are those that held it (home, derived box,
    // references), as a read by id through folder decides.
    if (folder != 0 && std::find(folders.begin(), folders.end(), folder) == folders.end()) return ENGERR_NOTIP;
    if (repeats) done.insert(id);
    for (int32_t f : folders) gone.Add(ADVISE_REMOVED, CChkItem(dbId, f, id));
    const CPreferenceNotes notes = PreferenceNotesOf(body);
    preferences.category = preferences.category || notes.category;
    preferences.free = preferences.free || notes.free;
    if (progress && (i + 1) % kProgressEvery == 0)
      progress(static_cast<int64_t>(i + 1), static_cast<int64_t>(ids.size()));
  }
  if (!scope.Commit()) return db.Sql().FailureStatus();
  CPendingNotices& gathering = Gathering(dbId);
  for (const CNoticeItem& n : gone.Items()) gathering.Add(n.kind, n.item);
  if (preferences.category || preferences.free) gathering.NotePreferences(preferences);
  if (progress) progress(static_cast<int64_t>(ids.size()), static_cast<int64_t>(ids.size()));
  return ENG_OK;
}

template <class Out>
int32_t CULDAEngine::Impl::ReadAt(int32_t db, int32_t folder, int32_t step, const CReadBudget* budget, int32_t* id,
                                  Out* record) {
  if (!id || !record) return ENGERR_BADARG;
  *id = 0;
  *record = {};
  int32_t status = ENG_OK;
  // The step asks what other programs committed when it reads (FolderCursor.h).
  auto call = FreshDb(db, &status);
  if (!call) return status;
  COpenFolder* open = OpenFolder(db, folder);
  if (!open) return ENGERR_NOTOPEN;
  std::string_view body;
  status = open->cursor->Step(*call.db, step, budget, id, &body);
  if (status != ENG_OK || *id == 0) return status;
  status = HandOut(body, record);
  if (status != ENG_OK) *id = 0;
  return status;
}

int32_t CULDAEngine::ReadTip(int32_t db, int32_t folder, int32_t step, int32_t* id, TIPRECORD* record) {
  return d->ReadAt(db, folder, step, nullptr, id, record);
}

int32_t CULDAEngine::ReadTipShared(int32_t db, int32_t folder, int32_t step, int32_t* id, CSharedTip* record) {
  return d->ReadAt(db, folder, step, nullptr, id, record);
}

int32_t CULDAEngine::ReadTipWithin(int32_t db, int32_t folder, int32_t step, const CReadBudget& budget, int32_t* id,
                                   CSharedTip* record) {
  return d->ReadAt(db, folder, step, &budget, id, record);
}

uint64_t CULDAEngine::MembersLooked() { return CFolderCursor::LookedCount(); }

int32_t CULDAEngine::BeginRead(int32_t db) {
  int32_t status = ENG_OK;
  auto call = d->FreshDb(db, &status);
  if (!call) return status;
  call->BeginRead();
  return ENG_OK;
}

int32_t CULDAEngine::EndRead(int32_t db) {
  // Not through Db: ending a scope must not begin its transaction again.
  const auto it = d->files.find(db);
  if (it == d->files.end()) return ENG_OK;
  std::lock_guard lock(it->second->Mutex());
  it->second->EndRead();
  return ENG_OK;
}

int32_t CULDAEngine::LeaveSnapshot(int32_t db) {
  const auto it = d->files.find(db);
  if (it == d->files.end()) return ENG_OK;
  std::lock_guard lock(it->second->Mutex());
  it->second->LeaveSnapshot();
  return ENG_OK;
}

int32_t CULDAEngine::ReleaseTip(int32_t /*db*/, TIPRECORD record) {
  if (!record) return ENGERR_BADARG;
  auto node = d->handed.extract(record);
  if (!node) return ENGERR_BADARG;
  if (d->spareHanded.size() < Impl::kSpareHanded && node.mapped().Capacity() <= Impl::kLargestSpare)
    d->spareHanded.push_back(std::move(node));
  return ENG_OK;
}

template <class Out>
int32_t CULDAEngine::Impl::ReadById(int32_t db, int32_t folder, int32_t id, Out* record) {
  if (!record) return ENGERR_BADARG;
  *record = {};
  int32_t status = ENG_OK;
  auto call = Call(db, folder, kFolderExists | kZeroFolderPasses | kFresh, &status);
  if (!call) return status;
  int32_t home = 0;
  const auto body = call->Body(id, &home);
  // A read that failed is not a record that is gone: callers drop what
  // refers to a missing record, never what they merely could not read.
  if (!body && call->BodyReadFailed()) return call->Sql().FailureStatus();
  if (!body) return ENGERR_NOTIP;
  if (folder != 0) {
    const std::optional<bool> member = call->IsMember(folder, id, home);
    if (!member) return call->Sql().FailureStatus();
    if (!*member) return ENGERR_NOTIP;
  }
  return HandOut(*body, record);
}

int32_t CULDAEngine::GetTip(int32_t db, int32_t folder, int32_t id, TIPRECORD* record) {
  return d->ReadById(db, folder, id, record);
}

int32_t CULDAEngine::GetTipShared(int32_t db, int32_t folder, int32_t id, CSharedTip* record) {
  return d->ReadById(db, folder, id, record);
}

int32_t CULDAEngine::PutTip(int32_t db, int32_t folder, int32_t* id, TIPFIELD* const* fields) {
  if (!id || !fields) return ENGERR_BADARG;
  int32_t status = ENG_OK;
  auto call = d->Call(db, folder, Impl::kFolderUnlocked, &status);
  if (!call) return status;
  Impl::CRecordSource source;
  source.fields = fields;
  return d->WriteRecord(*call.db, db, folder, id, source);
}

int32_t CULDAEngine::PutTipIfUnchanged(int32_t db, int32_t folder, int32_t* id, TIPFIELD* const* fields,
                                       const std::function<bool(const TIPFIELD* const*)>& unchanged) {
  if (!id || !fields || *id == 0 || !unchanged) return ENGERR_BADARG;
  int32_t status = ENG_OK;
  auto call = d->Call(db, folder, Impl::kFolderUnlocked, &status);
  if (!call) return status;
  Impl::CRecordSource source;
  source.fields = fields;
  source.unchanged = &unchanged;
  return d->WriteRecord(*call.db, db, folder, id, source);
}

int32_t CULDAEngine::ModifyTip(int32_t db, int32_t folder, int32_t id, TIPFIELD* const* fields) {
  if (id == 0) return ENGERR_NOTIP;
  return PutTip(db, folder, &id, fields);
}

int32_t CULDAEngine::RemoveTip(int32_t db, int32_t folder, const int32_t* ids) { return RemoveTip(db, folder, ids, {}); }

int32_t CULDAEngine::RemoveTip(int32_t db, int32_t folder, const int32_t* ids,
                               const std::function<void(int64_t, int64_t)>& progress) {
  if (!ids) return ENGERR_BADARG;
  int32_t status = ENG_OK;
  auto call = d->Call(db, folder, Impl::kFolderExists | Impl::kFolderUnlocked | Impl::kZeroFolderPasses, &status);
  if (!call) return status;
  return d->RemoveRecords(*call.db, db, folder, IdList(ids), progress);
}

int32_t CULDAEngine::UndoTip(int32_t db, const int32_t* ids) {
  if (!ids) return ENGERR_BADARG;
  int32_t status = ENG_OK;
  auto call = d->Db(db, &status);
  if (!call) return status;
  CDatabaseFile& file = *call.db;
  CDatabaseFile::CWriteScope scope(file);
  if (!scope.Ok()) return file.Sql().FailureStatus();
  std::vector<CNoticeItem> items;
  for (int32_t id : IdList(ids)) {
    int32_t home = 0;
    std::string body;
    std::vector<int32_t> folders;
    if (!file.TakeFromTrash(id, &home, &body, &folders)) return ENGERR_NOTIP;  // scope rolls back
    // A folder whose look failed is not taken for gone: the record would
    // come back without its home or its references.
    bool read = true;
    const int32_t storage = file.FolderExists(home, &read) ? home : 0;
    if (!read || !file.RestoreRecord(id, storage, body)) return file.Sql().FailureStatus();
    for (int32_t f : folders) {
      if (!file.FolderExists(f, &read)) {
        if (!read) return file.Sql().FailureStatus();
        continue;
      }
      const std::optional<bool> member = file.IsMember(f, id, storage);
      if (!member || (!*member && !file.AddReference(f, id, nullptr))) return file.Sql().FailureStatus();
      items.push_back({ADVISE_ADDED, CChkItem(db, f, id)});
    }
  }
  if (!scope.Commit()) return file.Sql().FailureStatus();
  for (const CNoticeItem& n : items) d->Gathering(db).Add(n.kind, n.item);
  return ENG_OK;
}

int32_t CULDAEngine::AdviseRemoved(int32_t db, int32_t folder, const int32_t* ids) {
  if (!ids) return ENGERR_BADARG;
  int32_t status = ENG_OK;
  // Fresh: what was kept from earlier reads may be from before the removal.
  auto call = d->Call(db, 0, Impl::kZeroFolderPasses | Impl::kFresh, &status);
  if (!call) return status;
  CDatabaseFile& file = *call.db;
  std::vector<CNoticeItem> items;
  std::vector<int32_t> folders;
  for (int32_t id : IdList(ids)) {
    if (file.Body(id)) continue;  // still stored
    if (file.BodyReadFailed() || !file.TrashedFolders(id, &folders)) return file.Sql().FailureStatus();
    if (folder != 0 && std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    // Folder 0: wherever it lived (a link, a board reference follows it so).
    if (folders.empty()) folders.push_back(0);
    for (int32_t f : folders) items.push_back({ADVISE_REMOVED, CChkItem(db, f, id)});
  }
  for (const CNoticeItem& n : items) d->Gathering(db).Add(n.kind, n.item);
  return ENG_OK;
}

int32_t CULDAEngine::FindTips(int32_t db, const std::vector<int32_t>& ids, std::vector<int32_t>* stored) {
  if (!stored) return ENGERR_BADARG;
  stored->clear();
  int32_t status = ENG_OK;
  // Fresh, as a read by id: what was kept from earlier reads may be from before a removal.
  auto call = d->Call(db, 0, Impl::kZeroFolderPasses | Impl::kFresh, &status);
  if (!call) return status;
  CDatabaseFile& file = *call.db;
  // In id order the look-ups go through the table's pages in order, each page met once.
  std::vector<int32_t> asked(ids);
  std::sort(asked.begin(), asked.end());
  asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
  CDatabaseFile::CReadGroup group(file);
  std::vector<int32_t> chunk;
  for (size_t at = 0; at < asked.size(); at += CDatabaseFile::kBodiesAtOnce) {
    const size_t end = std::min(asked.size(), at + CDatabaseFile::kBodiesAtOnce);
    chunk.assign(asked.begin() + static_cast<std::ptrdiff_t>(at), asked.begin() + static_cast<std::ptrdiff_t>(end));
    if (!file.StoredIds(chunk, [&](int32_t id) { stored->push_back(id); })) {
      stored->clear();
      return file.Sql().FailureStatus();
    }
  }
  std::sort(stored->begin(), stored->end());
  return ENG_OK;
}

int32_t CULDAEngine::DupTip(int32_t db, int32_t folder, int32_t* newId, int32_t id) {
  if (!newId) return ENGERR_BADARG;
  *newId = 0;
  int32_t status = ENG_OK;
  auto call = d->Call(db, folder, Impl::kFolderExists | Impl::kFolderUnlocked, &status);
  if (!call) return status;
  CDatabaseFile& file = *call.db;
  int32_t home = 0;
  const auto body = file.Body(id, &home);
  if (!body) return file.BodyReadFailed() ? file.Sql().FailureStatus() : ENGERR_NOTIP;
  const std::optional<bool> member = file.IsMember(folder, id, home);
  if (!member) return file.Sql().FailureStatus();
  if (!*member) return ENGERR_NOTIP;
  // The copy is stored where the original is; duplicated through a box that
  // only refers to the original, the box refers to the copy too.
  bool read = true;
  const int32_t storage = file.FolderExists(home, &read) ? home : folder;
  if (!read) return file.Sql().FailureStatus();
  CDatabaseFile::CWriteScope scope(file);
  if (!scope.Ok()) return file.Sql().FailureStatus();
  int32_t copy = 0;
  CPendingNotices& gathering = d->Gathering(db);
  const CPendingNotices::CMark mark = gathering.Mark();
  Impl::CRecordSource source;
  source.body = *body;
  status = d->WriteRecord(file, db, storage, &copy, source);
  bool added = false;
  if (status == ENG_OK && folder != storage && folder != DerivedBox(storage)) {
    if (!file.AddReference(folder, copy, &added))
      status = file.Sql().FailureStatus();
  }
  if (status == ENG_OK && !scope.Commit()) status = file.Sql().FailureStatus();
  if (status != ENG_OK) {
    gathering.Rollback(mark);
    return status;
  }
  if (added) d->Gather(ADVISE_ADDED, db, folder, copy);
  *newId = copy;
  return ENG_OK;
}
