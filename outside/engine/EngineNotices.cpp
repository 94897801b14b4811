// The owner window and change notices (methods 67-75).
#include "EngineImpl.h"

// Ties one engine instance to its store's notices: its owner, what it registers for, and when
// gathered changes go out. The instance is known there by its d pointer. Calls that return a
// status get the store first, acquiring it if need be, and use it only on ENG_OK. Writes merely
// gather notices; BeginAdviseData hands them on.
int32_t CULDAEngine::Init(QObject* owner) {
  int32_t status = ENG_OK;
  if (CEngineStore* store = d->Store(&status)) store->Notices().SetOwner(d.get(), owner);
  return status;
}

int32_t CULDAEngine::SetAdviseData(const CTipIDList* registration) {
  if (!registration) return ENGERR_BADARG;
  if (const int32_t s = d->StoreStatus(); s != ENG_OK) return s;
  d->store->Notices().Register(d.get(), registration);
  return ENG_OK;
}

int32_t CULDAEngine::DelAdviseData(const CTipIDList* registration) {
  if (!registration) return ENGERR_BADARG;
  if (const int32_t s = d->StoreStatus(); s != ENG_OK) return s;
  d->store->Notices().Unregister(d.get(), registration);
  return ENG_OK;
}

int32_t CULDAEngine::SetAdviseCategory() {
  if (const int32_t s = d->StoreStatus(); s != ENG_OK) return s;
  d->store->Notices().SetCategory(d.get(), true);
  return ENG_OK;
}

int32_t CULDAEngine::DelAdviseCategory() {
  if (const int32_t s = d->StoreStatus(); s != ENG_OK) return s;
  d->store->Notices().SetCategory(d.get(), false);
  return ENG_OK;
}

int32_t CULDAEngine::SetAdviseFree() {
  if (const int32_t s = d->StoreStatus(); s != ENG_OK) return s;
  d->store->Notices().SetFree(d.get(), true);
  return ENG_OK;
}

int32_t CULDAEngine::DelAdviseFree() {
  if (const int32_t s = d->StoreStatus(); s != ENG_OK) return s;
  d->store->Notices().SetFree(d.get(), false);
  return ENG_OK;
}

int32_t CULDAEngine::BeginAdviseData() {
  if (const int32_t s = d->StoreStatus(); s != ENG_OK) return s;
  // Take empties the pending set, so a second call without new writes has no old notices to
  // repeat.
  const std::vector<CNoticeItem> items = d->pending.Take();
  const CPreferenceNotes preferences = d->pending.TakePreferences();
  // What an open batch wrote waits for its commit (Impl::EndBatch).
  for (auto& [db, gathered] : d->batchNotices) {
    // Notices held from an earlier call during the same batch stay, and these join them.
    CPendingNotices& held = d->held[db];
    for (const CNoticeItem& n : gathered.Take()) held.Add(n.kind, n.item);
    held.NotePreferences(gathered.TakePreferences());
  }
  d->store->Notices().Deliver(items, preferences.category, preferences.free);
  return ENG_OK;
}

void CULDAEngine::FreeAdviseData(int32_t kind) {
  // The store is not acquired just for this, and without one the call does nothing.
  if (d->store) d->store->Notices().Free(d.get(), kind);
}
