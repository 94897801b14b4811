#include "RecordDragOut.h"

#include "DropTake.h"

#include "CodePage.h"
#include "DocTipTreat.h"
#include "DragTempFiles.h"
#include "PIMDataObject.h"
#include "PIMDropData.h"
#include "PIMDropSource.h"
#include "OwnFileWords.h"
#include "PelmarConv.h"
#include "TempFiles.h"
#include "TruvelProp.h"
#include "WorkSteps.h"

#include <QString>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

// What the box says while the files of a drag are made.
const char* const kDragFilesWhat = "ドラッグするデータを準備しています。";
// What it says while a selection's file is made for its menu.
const char* const kMenuFileWhat = "データを準備しています。";

}  // namespace

int WriteRecordsToTempFile(QWidget* owner, CULDAObj* database, int32_t databaseId, const CSelectTips& ids,
                           int hideSecret, std::string& path, int target) {
  CWorkSteps steps(owner, QString::fromUtf8(kMenuFileWhat));
  return WriteRecordsToTempFile(steps, owner, database, databaseId, ids, hideSecret, path, target);
}

int WriteRecordsToTempFile(CWorkSteps& steps, QWidget* owner, CULDAObj* database, int32_t databaseId,
                           const CSelectTips& ids, int hideSecret, std::string& path, int target) {
  // No record is read for a file that has nowhere to go.
  if (TempFiles::FolderCheck() != EOwnCheck::kOwn) return PELMAR_ERR_TEMPFILE;
  TRUVELPROP settings;
  GetCommProp(&settings);
  if (target != kStoredCommTarget) settings.Target = target;
  CPelmarConv conv;
  // Placing the records (and collecting their links) reads each of them,
  // before the first line: the box is asked there too.
  conv.SetWriteCancelCheck([&steps] { return !steps.GoOn(); });
  steps.SetProgress(0, 0);
  int lines = 0;
  int rc = conv.SetWriteCSVLineInfo(owner, database, &settings, databaseId, ids, &lines, hideSecret, 1);
  for (int line = 0; rc == PELMAR_OK && line < lines; ++line) {
    steps.SetProgress(line, lines);
    rc = steps.GoOn() ? conv.WriteCSVLineToBuffer(nullptr) : PELMAR_ERR_CANCELLED;
  }
  if (rc != PELMAR_OK) {
    // Closes what the writer left open; the text goes with conv.
    conv.StopWriteCSVLineToBuffer();
    return rc;
  }
  return conv.WriteCSVBufferToTempFile(path);
}

std::string RecordFileFailureWords(int rc) {
  if (rc != PELMAR_ERR_TEMPFILE) return {};
  std::string folder;
  const EOwnCheck check = TempFiles::FolderCheck(&folder);
  return Utf8ToCp932(check == EOwnCheck::kOwn
                         ? "一時ファイルのフォルダ「" + folder + "」にファイルを作れませんでした。空き容量を確かめてください。"
                         : TempFolderRefusedWords(folder, check));
}

namespace {

enum class EDragFiles { kMade, kNone, kStopped };

// Copies of the documents' files into folder, one record at a time between
// the box's asks. A failed copy keeps the names placed before it: those
// still go.
EDragFiles CopyDocuments(CWorkSteps& steps, CDocTipTreat& docs, const CSelectTips& ids, const std::string& folder,
                         CDragTempFiles& temps, std::vector<std::string>& names) {
  const int count = ids.GetSize();
  for (int i = 0; i < count; ++i) {
    steps.SetProgress(i, count);
    if (!steps.GoOn()) return EDragFiles::kStopped;
    std::vector<std::string> placed;
    const int32_t status = docs.GetTipsFromCopyFile(CSelectTips{ids[i]}, folder, placed);
    temps.Add(folder, placed);
    names.insert(names.end(), placed.begin(), placed.end());
    if (status != 0) break;
  }
  return names.empty() ? EDragFiles::kNone : EDragFiles::kMade;
}

// The files of the drag, held by temps from the moment they exist so that
// a drag that never starts leaves none behind; the folder and names the
// data object offers. kNone when there is nothing to offer, kStopped when
// the user chose 中止 in the box.
EDragFiles MakeDragFiles(CWorkSteps& steps, QWidget* owner, CULDAObj* database, int32_t databaseId,
                         const CSelectTips& ids, int hideSecret, int target, CDragTempFiles& temps,
                         std::string& folder, std::vector<std::string>& names) {
  CDocTipTreat docs(database, databaseId, owner);
  // Every record is a document: a look at each, up to the first that is not.
  bool documentsOnly = true;
  for (const uint32_t id : ids) {
    if (!steps.GoOn()) return EDragFiles::kStopped;
    if (!docs.IsDocOnly(CSelectTips{id})) {
      documentsOnly = false;
      break;
    }
  }
  if (documentsOnly) {
    if (CPelmarConv::GetTempFileFolder(folder) != 0) return EDragFiles::kNone;
    return CopyDocuments(steps, docs, ids, folder, temps, names);
  }
  std::string path;
  const int rc = WriteRecordsToTempFile(steps, owner, database, databaseId, ids, hideSecret, path, target);
  if (rc == PELMAR_ERR_CANCELLED && steps.Stopped()) return EDragFiles::kStopped;
  if (rc != 0) return EDragFiles::kNone;
  temps.Add(path);
  const std::filesystem::path file(path);
  folder = file.parent_path().string();
  names = {file.filename().string()};
  return EDragFiles::kMade;
}

}  // namespace

int DragRecordsOut(QWidget* owner, CULDAObj* database, int32_t databaseId, const CSelectTips& ids, int hideSecret,
                   CDragTempFiles& keeper) {
  return DragRecordsOut(owner, database, databaseId, ids, hideSecret, keeper, 0, nullptr);
}

namespace {

// The drag itself; without files when withFiles is false.
int RunDrag(QWidget* owner, CULDAObj* database, int32_t databaseId, const CSelectTips& ids, int hideSecret,
            CDragTempFiles& keeper, int32_t listOrigin, CRecordDragEnd* end, bool recordsAloneOnFailure, int target) {
  if (end) *end = CRecordDragEnd();
  if (ids.IsEmpty()) return 0;
  CDragTempFiles temps;
  std::string folder;
  std::vector<std::string> names;
  EDragFiles made = EDragFiles::kNone;
  {
    // Gone before the drag starts: the drag's own loop is the platform's.
    CWorkSteps steps(owner, QString::fromUtf8(kDragFilesWhat));
    made = MakeDragFiles(steps, owner, database, databaseId, ids, hideSecret, target, temps, folder, names);
  }
  // 中止: no drag, and what was made goes with temps.
  if (made == EDragFiles::kStopped) return 0;
  const bool withFiles = made == EDragFiles::kMade;
  if (!withFiles && !recordsAloneOnFailure) return -1;
  CPIMDropData drop;
  drop.m_dwFlags = withFiles ? PIMDROP_TIPS | PIMDROP_FILES : PIMDROP_TIPS;
  drop.m_lDBID = databaseId;
  drop.SetTips(ids);
  drop.m_strText.clear();
  drop.m_lListOrigin = listOrigin;
  drop.m_lNext = 0;
  drop.m_lCopied = -1;
  auto* data = new CPIMDataObject;
  if (withFiles) data->FilesToIDataObject(owner, folder, names);
  data->SetData(drop);
  // The target answers in the shared record, which outlives the data object.
  const std::shared_ptr<CPIMDropData> answered = data->Shared();
  CPIMDropSource source;
  source.SetLinkCursor();
  uint32_t effect = DROPEFFECT_NONE;
  const int32_t result = DoDragDrop(data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect, owner);
  temps.Finish(result, &keeper);
  if (end) {
    end->effect = result == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
    end->copied = answered ? answered->m_lCopied : -1;
    if (answered) end->take = answered->m_take;
  }
  return 0;
}

}  // namespace

CDropMove CRecordDragEnd::Move() const { return CDropMove{(effect & DROPEFFECT_MOVE) != 0 && copied != 1, take}; }

int DragRecordsOut(QWidget* owner, CULDAObj* database, int32_t databaseId, const CSelectTips& ids, int hideSecret,
                   CDragTempFiles& keeper, int32_t listOrigin, CRecordDragEnd* end, int target) {
  return RunDrag(owner, database, databaseId, ids, hideSecret, keeper, listOrigin, end, false, target);
}

int DragLinkedRecordsOut(QWidget* owner, CULDAObj* database, int32_t databaseId, const CSelectTips& ids,
                         int hideSecret, CDragTempFiles& keeper, CRecordDragEnd* end, int target) {
  return RunDrag(owner, database, databaseId, ids, hideSecret, keeper, 1, end, true, target);
}
