/*
 * Writes the category edit dialog's changes as one batch under the address storage's lock. The
 * stored names are read, the dialog's state is merged onto them, the swept indexes are cleared
 * from the records, and the merged names are saved last. The merge has to come before the record
 * pass, because it decides which deletions hold. A failed step or a stop during the pass abandons
 * the batch.
 */
#include "CategoryEditData.h"

#include "AddressAppInfo.h"
#include "CategoryEditState.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "ULDAObj.h"

#include <algorithm>

namespace {
constexpr int32_t kContextLock = 1850;
constexpr int32_t kContextRead = 18510000;
constexpr int32_t kContextWrite = 18520000;
}  // namespace

CategorySaveResult SaveCategoryEdit(CULDAObj& obj, int32_t db, CQuenbyApp* app,
                                    const CCategoryEditState& state, const RecordSteps& steps) {
  CFukuroScope lock(obj, db, FUKURO_ADDRESS, CFukuroScope::kLock);
  if (!lock.IsOpen()) {
    return {lock.Status(), 758, kContextLock, {}};
  }
  // Ok() goes by the message, so a failure with status 0 still counts as a failure.
  const auto fail = [&lock](int32_t status, int message, int32_t context) {
    lock.Abandon();
    return CategorySaveResult{status, message, context, {}};
  };

  // The list as stored now, in the batch that writes it: nothing another
  // suite commits can come between this read and the write.
  CAddressAppInfo info(&obj, db, app);
  bool readFailed = false;
  info.LoadCategories(&readFailed);
  if (readFailed) {
    return fail(0, 785, kContextRead);
  }
  // The merge changes the list inside info, which SaveCategories writes below. A refused deletion
  // is not in swept, so its records keep their category.
  const CCategoryMerge merge = state.MergeOnto(info.Categories());

  // One pass over the records clears every deleted index.
  const std::vector<unsigned>& deleted = merge.swept;
  if (!deleted.empty()) {
    int32_t total = 0;
    if (const int32_t st = obj.GetFukuroSize(db, FUKURO_ADDRESS, &total); st != KIT_OK) {
      return fail(st, 785, kContextRead);
    }
    if (const int32_t st = obj.FukuroSeek(db, FUKURO_ADDRESS, 0, 0, nullptr); st != KIT_OK) {
      return fail(st, 785, kContextRead);
    }
    // With 3 records GoOnAt is called with done at 0, 1, 2 and 3: the last round finds the id
    // still 0 after the read and ends the pass.
    for (int64_t done = 0;; ++done) {
      if (!GoOnAt(steps, done, total)) {
        lock.Abandon();
        CategorySaveResult stopped;
        stopped.stopped = true;
        return stopped;
      }
      obj.SetTipID(0);
      if (const int32_t st = obj.ReadTip(db, FUKURO_ADDRESS, 1); st != KIT_OK) {
        return fail(st, 785, kContextRead);
      }
      int32_t id = 0;
      obj.GetTipID(&id);
      if (id == 0) break;
      // The three category fields, by number. (A table of member pointers
      // here trips GCC's bounds check with a false report.)
      const auto get = [&obj](int f, int* category) {
        return f == 0 ? obj.GetCategory1(category) : f == 1 ? obj.GetCategory2(category) : obj.GetCategory3(category);
      };
      const auto clear = [&obj](int f) {
        return f == 0 ? obj.SetCategory1(0) : f == 1 ? obj.SetCategory2(0) : obj.SetCategory3(0);
      };
      bool changed = false;
      // With index 4 deleted, a record holding 4, 7, 0 becomes 0, 7, 0: the other fields do not
      // move up, and the record is written once however many fields changed.
      for (int f = 0; f < 3; ++f) {
        int category = 0;
        if (!get(f, &category) || category <= 0) continue;
        if (std::find(deleted.begin(), deleted.end(), static_cast<unsigned>(category)) == deleted.end()) continue;
        if (!clear(f)) return fail(0, 758, kContextWrite);
        changed = true;
      }
      if (changed) {
        int32_t written = id;
        if (const int32_t st = obj.PutTip(db, FUKURO_ADDRESS, &written); st != KIT_OK) {
          return fail(st, 758, kContextWrite);
        }
      }
    }
  }

  // The names, inside the same batch.
  if (!info.SaveCategories()) {
    return fail(0, 758, kContextWrite);
  }
  if (const int32_t st = lock.Close(); st != KIT_OK) {
    return {st, 758, kContextWrite, {}};
  }
  // Reached only when the batch has closed without error.
  obj.BeginAdviseData();
  CategorySaveResult saved;
  saved.refused = merge.refused;
  return saved;
}
