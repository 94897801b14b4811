#include "ChooseDatabase.h"

#include "CodePage.h"
#include "DWordArray.h"
#include "KitStatus.h"
#include "Ostra.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"

#include <algorithm>

namespace {

bool IsAmong(const CDWordArray& ids, uint32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

int32_t ChooseDatabase(COstra& ostra, CULDAObj& database, QWidget* owner, int32_t windowKind, int32_t currentDb,
                       int32_t* status) {
  CDWordArray ids;
  ostra.GetDatabaseList(windowKind, &ids);
  if (ids.IsEmpty()) ids.Add(static_cast<uint32_t>(currentDb));
  // The selection leaves out the databases listed; when that leaves none,
  // an empty list would say nothing: the user is told instead.
  CDWordArray all;
  if (database.GetAllDBID(all) &&
      std::all_of(all.begin(), all.end(), [&](uint32_t id) { return IsAmong(ids, id); })) {
    {
      CModalBracket bracket(ostra, owner);
      VAVARaraze(owner).TmpInfoMessageBox(Utf8ToCp932(
          all.GetSize() <= 1 ? "ほかのデータベースはありません。"
                             : "ほかのデータベースは、どれもこの種類のウィンドウですでに開いています。"));
    }
    if (status) *status = KITERR_CANCELLED;
    return 0;
  }
  int32_t answer = KITERR_CANCELLED;
  {
    CModalBracket bracket(ostra, owner);
    answer = database.DBSelect(ids, 0, 0);
  }
  if (status) *status = answer;
  // The choice comes back as the list's one entry.
  if (answer != KIT_OK || ids.IsEmpty()) return 0;
  return static_cast<int32_t>(ids.GetAt(0));
}
