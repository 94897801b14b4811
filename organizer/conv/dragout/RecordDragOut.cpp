#include "RecordDragOut.h"

#include "DocTipTreat.h"
#include "DragTempFiles.h"
#include "PIMDataObject.h"
#include "PIMDropData.h"
#include "PIMDropSource.h"
#include "PelmarConv.h"
#include "TruvelProp.h"

#include <QWidget>

#include <filesystem>
#include <memory>
#include <vector>

int WriteRecordsToTempFile(QWidget* owner, CULDAObj* database, int32_t databaseId, const CSelectTips& ids,
                           int hideSecret, std::string& path, int target) {
  TRUVELPROP settings;
  GetCommProp(&settings);
  if (target != kStoredCommTarget) settings.Target = target;
  CPelmarConv conv;
  return conv.WriteCSVDataToTempFile(owner, database, &settings, databaseId, ids, path, hideSecret);
}

namespace {

// The files of the drag, held by temps from the moment they exist so that
// a drag that never starts leaves none behind; the folder and names the
// data object offers. False when there is nothing to offer.
bool MakeDragFiles(QWidget* owner, CULDAObj* database, int32_t databaseId, const CSelectTips& ids, int hideSecret,
                   int target, CDragTempFiles& temps, std::string& folder, std::vector<std::string>& names) {
  CDocTipTreat docs(database, databaseId, owner);
  if (docs.IsDocOnly(ids)) {
    if (CPelmarConv::GetTempFileFolder(folder) != 0) return false;
    // A failed copy keeps the names placed before it: those still go.
    docs.GetTipsFromCopyFile(ids, folder, names);
    temps.Add(folder, names);
    return !names.empty();
  }
  std::string path;
  if (WriteRecordsToTempFile(owner, database, databaseId, ids, hideSecret, path, target) != 0) return false;
  temps.Add(path);
  const std::filesystem::path file(path);
  folder = file.parent_path().string();
  names = {file.filename().string()};
  return true;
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
  const bool withFiles = MakeDragFiles(owner, database, databaseId, ids, hideSecret, target, temps, folder, names);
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
  }
  return 0;
}

}  // namespace

int DragRecordsOut(QWidget* owner, CULDAObj* database, int32_t databaseId, const CSelectTips& ids, int hideSecret,
                   CDragTempFiles& keeper, int32_t listOrigin, CRecordDragEnd* end, int target) {
  return RunDrag(owner, database, databaseId, ids, hideSecret, keeper, listOrigin, end, false, target);
}

int DragLinkedRecordsOut(QWidget* owner, CULDAObj* database, int32_t databaseId, const CSelectTips& ids,
                         int hideSecret, CDragTempFiles& keeper, CRecordDragEnd* end, int target) {
  return RunDrag(owner, database, databaseId, ids, hideSecret, keeper, 1, end, true, target);
}
