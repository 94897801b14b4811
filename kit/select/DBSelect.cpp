#include "DBSelect.h"

#include "DBSelectModel.h"
#include "ULDAObj.h"

#include <mutex>
#include <utility>

namespace {

std::mutex& FunctionMutex() {
  static std::mutex mutex;
  return mutex;
}

DBSelectFunction& Installed() {
  static DBSelectFunction function;
  return function;
}

}  // namespace

DBSelectFunction SetDBSelectFunction(DBSelectFunction function) {
  std::lock_guard<std::mutex> lock(FunctionMutex());
  return std::exchange(Installed(), std::move(function));
}

int32_t CULDAObj::DBSelect(CDWordArray& ids, uint32_t okMode, uint32_t cancelMode) {
  CDBSelectModel model(*this, ids, okMode, cancelMode);
  ids.RemoveAll();
  // A list that cannot be read is never shown as an empty one, nor answered
  // as a cancel: the caller hears why, and nothing is chosen.
  if (const int32_t read = model.Load(); read != KIT_OK) {
    ids.Add(0);
    return read;
  }
  DBSelectFunction show;
  {
    std::lock_guard<std::mutex> lock(FunctionMutex());
    show = Installed();
  }
  if (show && show(model) && model.Ids().GetSize() == 1) {
    ids.Add(model.Ids().GetAt(0));
    return KIT_OK;
  }
  ids.Add(0);
  return KITERR_CANCELLED;
}
