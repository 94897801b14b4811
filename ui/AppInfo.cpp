// Application information: named blocks of bytes that a database keeps for
// the modules ("Category", "Free"), each one preference record (kind 0x900)
// of the preference folder, its name in PFAT and its bytes in PFDT. Reading
// gives at most the caller's size, so a short read of the first entries
// works; storing replaces the block of that name or adds one. The engine
// marks the category and free notices when such a record is written; the
// caller has them delivered (BeginAdviseData).
#include "QuenbyApp.h"

#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <algorithm>
#include <cstring>

namespace {

// Reads the open preference folder from its start until a record of that
// name; its id, or 0 when there is none or a read fails (*status says which:
// KIT_OK, or the failed read's status).
// The open may be nested in the caller's own (a read and a write of one
// batch), whose read position it shares: the walk seeks to the start.
int32_t FindPreference(CULDAObj& obj, int32_t db, const std::string& name, int32_t* status) {
  *status = obj.FukuroSeek(db, FUKURO_PREFERENCE, 0, 0, nullptr);
  if (*status != KIT_OK) return 0;
  for (;;) {
    *status = obj.ReadTip(db, FUKURO_PREFERENCE, 1);
    if (*status != KIT_OK) return 0;
    int32_t id = 0;
    obj.GetTipID(&id);
    if (id == 0) return 0;
    uint16_t kind = 0;
    std::string recordName;
    if (obj.GetTipFlag(&kind) && kind == TIPFLAG_PREFERENCE && obj.GetName(recordName) && recordName == name)
      return id;
  }
}

}  // namespace

int CQuenbyApp::GetApplicationInfo(long db, CULDAObj* obj, const char* name, char* buffer, unsigned short* size,
                                   bool* failed) {
  bool readFailed = true;  // until the folder has been read through
  struct Report {
    bool* out;
    bool* value;
    ~Report() {
      if (out) *out = *value;
    }
  } report{failed, &readFailed};
  if (!obj || !name || !*name || !buffer || !size) return 0;
  const auto id32 = static_cast<int32_t>(db);
  CFukuroScope folder(*obj, id32, FUKURO_PREFERENCE);
  if (!folder.IsOpen()) return 0;
  int32_t found = KIT_OK;
  const int32_t id = FindPreference(*obj, id32, name, &found);
  if (found != KIT_OK) return 0;
  readFailed = false;
  if (id == 0) return 0;  // no such block
  if (obj->GetTip(id32, FUKURO_PREFERENCE, id) != KIT_OK) {
    readFailed = true;
    return 0;
  }
  void* data = nullptr;
  uint16_t length = 0;
  if (!obj->GetData(&data, &length) || !data || length == 0) return 0;
  const unsigned short given = std::min<unsigned short>(*size, length);
  std::memcpy(buffer, data, given);
  *size = given;
  return 1;
}

int CQuenbyApp::SetApplicationInfo(long db, CULDAObj* obj, const char* name, const char* buffer,
                                   unsigned short size, int32_t* status) {
  int32_t failure = KITERR_BADARG;
  struct Report {
    int32_t* out;
    const int32_t* value;
    ~Report() {
      if (out) *out = *value;
    }
  } report{status, &failure};
  if (!obj || !name || !*name || (!buffer && size > 0)) return 0;
  const auto id32 = static_cast<int32_t>(db);
  CFukuroScope folder(*obj, id32, FUKURO_PREFERENCE, CFukuroScope::kLock);
  if (!folder.IsOpen()) {
    failure = folder.Status();
    return 0;
  }
  // A look that failed is no missing block: a second one beside it would
  // never be read.
  const int32_t id = FindPreference(*obj, id32, name, &failure);
  if (failure != KIT_OK) return 0;
  if (id != 0) {
    failure = obj->GetTip(id32, FUKURO_PREFERENCE, id);
    if (failure != KIT_OK) return 0;
  } else if (!obj->SetTipID(0) || !obj->SetTipFlag(TIPFLAG_PREFERENCE) || !obj->SetName(name)) {
    failure = KITERR_BADARG;
    return 0;
  }
  if (!obj->SetData(buffer, size)) {
    failure = KITERR_BADARG;
    return 0;
  }
  int32_t newId = 0;
  failure = obj->PutTip(id32, FUKURO_PREFERENCE, &newId);
  if (failure != KIT_OK) return 0;
  // The writes land with the close of the lock-open: only then is it stored.
  failure = folder.Close();
  return failure == KIT_OK ? 1 : 0;
}
