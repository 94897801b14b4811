#include "TamrelDragOut.h"

#include "DragTempFiles.h"
#include "PIMDataObject.h"
#include "PIMDropData.h"
#include "PIMDropSource.h"
#include "PelmarConv.h"
#include "TruvelProp.h"

#include <QWidget>

#include <filesystem>
#include <string>

int WriteTamrelEntriesToTempFile(QWidget* owner, CULDAObj* database, int32_t databaseId, const CSelectTips& ids,
                                 int hideSecret, std::string& path) {
  TRUVELPROP settings;
  GetCommProp(&settings);
  CPelmarConv conv;
  return conv.WriteCSVDataToTempFile(owner, database, &settings, databaseId, ids, path, hideSecret);
}

CDragTempFiles& TamrelHandedOutFiles() {
  // Its end removes what is still listed, should the module go without
  // its exit.
  static CDragTempFiles files;
  return files;
}

int DragTamrelEntriesOut(QWidget* owner, CULDAObj* database, int32_t databaseId, const CSelectTips& ids,
                         int hideSecret) {
  if (ids.IsEmpty()) return 0;

  CPIMDropData drop;
  drop.m_dwFlags = PIMDROP_TIPS;
  drop.m_lDBID = databaseId;
  drop.SetTips(ids);
  drop.m_strText.clear();
  drop.m_lListOrigin = 0;  // the list keeps its rows after a move
  drop.m_lNext = 0;
  drop.m_lCopied = -1;

  std::string path;
  if (WriteTamrelEntriesToTempFile(owner, database, databaseId, ids, hideSecret, path) != 0) return -1;

  // Held from here so that a drag that never starts or is cancelled leaves
  // no file behind.
  CDragTempFiles temps;
  temps.Add(path);
  const std::filesystem::path file(path);
  auto* data = new CPIMDataObject;
  data->FilesToIDataObject(owner, file.parent_path().string(), {file.filename().string()});
  data->SetData(drop);
  CPIMDropSource source;
  source.SetLinkCursor();
  const int32_t result = DoDragDrop(data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, nullptr, owner);
  temps.Finish(result, &TamrelHandedOutFiles());
  return 0;
}
