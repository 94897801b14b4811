// The owner window and change notices (methods 67-75).
#include "EngineImpl.h"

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
  std::vector<CNoticeItem> items;
  items.swap(d->pending);
  // What an open batch wrote waits for its commit (Impl::EndBatch).
  std::erase_if(items, [this](const CNoticeItem& n) {
    const auto depth = d->batchDepth.find(n.item.m_dbId);
    if (depth == d->batchDepth.end() || depth->second == 0) return false;
    d->held[n.item.m_dbId].push_back(n);
    return true;
  });
  const bool category = d->pendingCategory;
  const bool free = d->pendingFree;
  d->pendingCategory = d->pendingFree = false;
  d->store->Notices().Deliver(items, category, free);
  return ENG_OK;
}

void CULDAEngine::FreeAdviseData(int32_t kind) {
  if (d->store) d->store->Notices().Free(d.get(), kind);
}
