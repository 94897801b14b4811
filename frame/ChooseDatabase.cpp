#include "ChooseDatabase.h"

#include "CodePage.h"
#include "DWordArray.h"
#include "KitStatus.h"
#include "MessageTable.h"
#include "Ostra.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"

#include <algorithm>

namespace {

bool IsAmong(const CDWordArray& ids, uint32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// The list that could not be read, and why, in the suite's words.
void TellListUnread(COstra& ostra, QWidget* owner, int32_t status) {
  CModalBracket bracket(ostra, owner);
  VAVARaraze(owner).TmpWarnMessageBox(Utf8ToCp932("データベースの一覧を読めません。\n") +
                                          CMessageTable::StatusText(status),
                                      MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

int32_t SelectDatabase(COstra& ostra, CULDAObj& database, QWidget* owner, CDWordArray& ids) {
  int32_t answer = KITERR_CANCELLED;
  {
    CModalBracket bracket(ostra, owner);
    answer = database.DBSelect(ids, 0, 0);
  }
  if (answer != KIT_OK && answer != KITERR_CANCELLED) TellListUnread(ostra, owner, answer);
  return answer;
}

int32_t ChooseDatabase(COstra& ostra, CULDAObj& database, QWidget* owner, int32_t windowKind, int32_t currentDb,
                       int32_t* status) {
  CDWordArray ids;
  ostra.GetDatabaseList(windowKind, &ids);
  if (ids.IsEmpty()) ids.Add(static_cast<uint32_t>(currentDb));
  // The selection leaves out the databases listed; when that leaves none,
  // an empty list would say nothing: the user is told instead.
  CDWordArray all;
  int32_t listed = KIT_OK;
  if (!database.GetAllDBID(all, &listed)) {
    TellListUnread(ostra, owner, listed);
    if (status) *status = listed;
    return 0;
  }
  if (std::all_of(all.begin(), all.end(), [&](uint32_t id) { return IsAmong(ids, id); })) {
    {
      CModalBracket bracket(ostra, owner);
      VAVARaraze(owner).TmpInfoMessageBox(Utf8ToCp932(
          all.GetSize() <= 1 ? "ほかのデータベースはありません。"
                             : "ほかのデータベースは、どれもこの種類のウィンドウですでに開いています。"));
    }
    if (status) *status = KITERR_CANCELLED;
    return 0;
  }
  const int32_t answer = SelectDatabase(ostra, database, owner, ids);
  if (status) *status = answer;
  // The choice comes back as the list's one entry.
  if (answer != KIT_OK || ids.IsEmpty()) return 0;
  return static_cast<int32_t>(ids.GetAt(0));
}
