/*
 * Saves edited free-item names by a three-way merge. The names are read again under the storage
 * lock, the edits are laid onto them, and the result is written before the lock closes. A name
 * changed on both sides stays as stored, and its index is returned so that a warning can name it.
 */
#include "FreeItemNameData.h"

#include "AddressAppInfo.h"
#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"

std::vector<int> MergeFreeNames(const std::vector<std::string>& loaded, const std::vector<std::string>& mine,
                                std::vector<std::string>& stored) {
  std::vector<int> refused;
  for (size_t i = 0; i < mine.size() && i < loaded.size() && i < stored.size(); ++i) {
    // An untouched name, or one both sides changed alike, needs no write and is no conflict. With
    // loaded A, mine B and stored C, the index is refused and C stays.
    if (mine[i] == loaded[i] || stored[i] == mine[i]) continue;
    if (stored[i] == loaded[i])
      stored[i] = mine[i];
    else
      refused.push_back(static_cast<int>(i));
  }
  return refused;
}

CFreeNameSave SaveFreeNameChanges(CULDAObj& obj, int32_t db, CQuenbyApp* app, const std::vector<std::string>& loaded,
                                  const std::vector<std::string>& mine) {
  CFreeNameSave out;
  CFukuroScope lock(obj, db, FUKURO_PREFERENCE, CFukuroScope::kLock);
  if (!lock.IsOpen()) {
    out.status = lock.Status();
    return out;
  }
  CAddressAppInfo info(&obj, db, app);
  bool readFailed = false;
  info.LoadFreeNames(&readFailed);
  if (readFailed) {
    out.message = 785;
    return out;
  }
  out.refused = MergeFreeNames(loaded, mine, info.FreeNames());
  // The write joins this batch; it lands with the close.
  if (!info.SaveFreeNames(&out.status)) {
    lock.Abandon();
    out.refused.clear();
    return out;
  }
  // Success is reported only after the close, so a failure here leaves saved false and drops the
  // refusals of a merge that was not stored.
  if ((out.status = lock.Close()) != KIT_OK) {
    out.refused.clear();
    return out;
  }
  out.saved = true;
  out.names = info.FreeNames();
  return out;
}

std::string FreeNameRefusalText(const std::vector<int>& refused, const std::vector<std::string>& stored) {
  if (refused.empty()) return {};
  std::string text = Utf8ToCp932("次のフリー項目名は、ほかのウィンドウかプログラムで変更されていたため保存しませんでした。");
  static const char* const kDigits[] = {"１", "２", "３", "４", "５", "６"};
  for (const int i : refused) {
    if (i < 0 || i >= 6) continue;
    text += '\n' + Utf8ToCp932("フリー") + Utf8ToCp932(kDigits[i]) + Utf8ToCp932("：「");
    // The stored name is already CP932, so it is appended unconverted, unlike the literals.
    if (static_cast<size_t>(i) < stored.size()) text += stored[static_cast<size_t>(i)];
    text += Utf8ToCp932("」のままです");
  }
  return text;
}
