// The owner window and change notices (methods 67-75).
#include "EngineImpl.h"

void CULDAEngine::Init(QObject* owner) {
  if (d->store) d->store->Notices().SetOwner(d.get(), owner);
}

int32_t CULDAEngine::SetAdviseData(const CTipIDList* registration) {
  if (!registration) return ENGERR_BADARG;
  if (!d->store) return ENGERR_IO;
  d->store->Notices().Register(d.get(), registration);
  return ENG_OK;
}

int32_t CULDAEngine::DelAdviseData(const CTipIDList* registration) {
  if (!registration) return ENGERR_BADARG;
  if (!d->store) return ENGERR_IO;
  d->store->Notices().Unregister(d.get(), registration);
  return ENG_OK;
}

int32_t CULDAEngine::SetAdviseCategory() {
  if (!d->store) return ENGERR_IO;
  d->store->Notices().SetCategory(d.get(), true);
  return ENG_OK;
}

int32_t CULDAEngine::DelAdviseCategory() {
  if (!d->store) return ENGERR_IO;
  d->store->Notices().SetCategory(d.get(), false);
  return ENG_OK;
}

int32_t CULDAEngine::SetAdviseFree() {
  if (!d->store) return ENGERR_IO;
  d->store->Notices().SetFree(d.get(), true);
  return ENG_OK;
}

int32_t CULDAEngine::DelAdviseFree() {
  if (!d->store) return ENGERR_IO;
  d->store->Notices().SetFree(d.get(), false);
  return ENG_OK;
}

int32_t CULDAEngine::BeginAdviseData() {
  if (!d->store) return ENGERR_IO;
  std::vector<CNoticeItem> items = d->pending.Take();
  const bool category = d->pendingCategory;
  const bool free = d->pendingFree;
  d->pendingCategory = d->pendingFree = false;
  d->store->Notices().Deliver(items, category, free);
  return ENG_OK;
}

void CULDAEngine::FreeAdviseData(int32_t kind) {
  if (d->store) d->store->Notices().Free(d.get(), kind);
}
