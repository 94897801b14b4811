/*
 * Loads one document record, works out its file's path, follows a shortcut to its target and hands
 * the path to the host. A failure before that shows its box inside the host's modal bracket and
 * returns at once, so the host is asked only once a path is known.
 */
#include "DocumentOpen.h"

#include "CodePage.h"
#include "DocTipTreat.h"
#include "DocumentPath.h"
#include "Fukuro.h"
#include "HostIds.h"
#include "KitStatus.h"
#include "Ostra.h"
#include "RecordsToOpen.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"

#include <filesystem>
#include <string>

CDocumentOpenResult OpenDocumentRecord(CULDAObj& obj, int32_t db, int32_t id, COstra& host, QWidget* boxOwner) {
  const int32_t status = obj.GetTip(db, 0, id);
  if (status != KIT_OK) {
    {
      CModalBracket bracket(host, boxOwner);
      VAVARaraze(boxOwner).UldaErrMsgDisp(status, 771, 2);
    }
    // One another program removed leaves the pane as on a delete made here.
    AnnounceIfGone(obj, db, FUKURO_DOCUMENT, id, status);
    return CDocumentOpenResult::kUnreadable;
  }
  // DocumentFilePath gets no id: it works on the record GetTip has just loaded into obj.
  std::string path;
  if (!DocumentFilePath(obj, db, &path)) {
    std::string name;
    obj.GetFilename(name);
    CModalBracket bracket(host, boxOwner);
    VAVARaraze(boxOwner).TmpWarnMessageBox(
        Utf8ToCp932("文書のファイルを開けません。\n文書フォルダーの中にそのファイルがありません。\n") + name);
    return CDocumentOpenResult::kNoSafeFile;
  }
  if (IsShortcutPath(path)) {
    std::string target;
    // A shortcut whose target cannot be found opens the shortcut itself.
    if (CDocTipTreat(&obj, db, boxOwner).GetLinkFileAhead(path, target) == 1 && !target.empty() &&
        std::filesystem::exists(std::filesystem::path(Cp932ToUtf8(target)))) {
      path = target;
    }
  }
  // The path goes first, since AskOpenWindow does not take it; only the answer 2 counts as a
  // refusal.
  host.SetDocumentPath(path.c_str());
  const int32_t answer = host.AskOpenWindow(db, WindowKind_DocumentList, 0);
  return answer == 2 ? CDocumentOpenResult::kHostRefused : CDocumentOpenResult::kOpened;
}
