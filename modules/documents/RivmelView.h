#pragma once
// The document list's view (window kind 21): the documents of one database
// in CDocFileListCtrl, with the filter combo above it. It fills the list,
// keeps the view settings per database, follows change notices and host
// events, and runs the commands on the documents: open, rename, delete,
// display date, board, printing, sending, export and import, drag and drop
// and the right-click menu. What it decides is RivmelRules'; what it reads
// and writes is CRivmelData's. What every list window does alike is
// CRecordListView's.
#include "AdviseRegistration.h"
#include "ChangeList.h"
#include "DocFileListCtrl.h"
#include "PIMNotifyClass.h"
#include "RecordListView.h"
#include "RivmelData.h"
#include "RivmelRules.h"
#include "SelectTips.h"
#include "WinTypes.h"

#include <memory>
#include <vector>

class CCommandFrame;
class CPIMDropTarget;
class IDocThumbnailer;
class QComboBox;
class QLabel;
class QMenu;

class CRivmelView : public CRecordListView, public CPIMNotifyClass {
 public:
  explicit CRivmelView(CCommandFrame* frame);
  ~CRivmelView() override;

  // Sets the thumbnailer before Init (tests); null for COpelix's.
  static void SetThumbnailerForTests(IDocThumbnailer* thumbnailer);

  bool Init() override;
  void OnCommand(UINT id) override;
  bool CommandState(UINT id, bool* enabled, bool* checked) override;
  void CloseList();

  // Refills the list; reconcile first makes the folder and the records
  // agree, and askMissing then offers to delete records whose file is gone.
  void Fill(bool reconcile, bool askMissing = false);
  // Adds the new records ids (made by a drop); 1 done, 0 failed.
  int AddRecords(const CSelectTips& ids);

  // The skeleton's list, as what it is here.
  CDocFileListCtrl* List() const { return static_cast<CDocFileListCtrl*>(m_list); }
  QComboBox* Filter() const { return m_combo; }
  using CRecordListView::Database;
  CULDAObj* Database(int32_t* db) const {
    *db = m_db;
    return m_obj.get();
  }
  const CDocViewSettings& Settings() const { return m_settings; }
  // The right-click menu as it would open now (null without a selection);
  // the caller owns it.
  QMenu* MakeContextMenu();

  // Drop callbacks (the list relays them).
  int32_t OnDropOperation(CPIMDropData& data) override;
  int32_t OnDragOver(CPIMDropData* data, uint32_t keys, QPoint point, uint32_t effect) override;

 protected:
  bool event(QEvent* e) override;
  // The settings, the rows and the notice registration, once on screen.
  void OnFirstShow() override;
  void resizeEvent(QResizeEvent* e) override;
  // Every change of the secret mode fills the list again.
  void OnSecretModeChange() override { ReloadShown(); }
  // The host's refresh makes the folder and the records agree, asking nothing.
  void OnRefresh() override;
  void CloseView() override { CloseList(); }
  void ReloadShown() override { Fill(false); }
  void OpenSelection() override;
  void DeleteSelection() override;
  LRESULT DragSelectionOut() override;
  int ContextMenu(const QPoint& at) override;

 private:
  void Layout();
  void Register();
  void Unregister();
  void ShowText(const std::string& utf8);
  void AddRow(const CDocRow& row);

  void SetMode(int mode);
  void SetFilter(int filter);
  void SortColumn(int column);
  // The rows in the list's current order, after they were read.
  void KeepOrder();
  std::vector<int> SelectedRows() const;
  CSelectTips AllIds() const;
  CSelectTips ShownIds() const;

  void StartRename();
  void FinishRename(int32_t id, const std::string& text);
  void DeleteAll();
  // What a delete could not do, or the documents it found deleted already.
  void SayDeleted(int32_t status, int gone);
  void PasteToBoard();
  void ChangeDisplayDate();
  void PrintContents();
  void PrintList();
  void Send(bool all);
  void Export(bool all);
  void Import();
  void OpenSearch();
  void OpenPlanning();
  void DataOrder();
  void DragOut(bool right, int row);
  void ProcessDrop(int accepted);
  void SendTo(size_t target, const CSelectTips& ids);
  void CopyFiles(const CSelectTips& ids);
  // The local paths of the documents ids whose files exist.
  std::vector<std::string> FilesOf(const CSelectTips& ids) const;

  std::unique_ptr<CRivmelData> m_data;
  QComboBox* m_combo = nullptr;
  QLabel* m_label = nullptr;
  std::unique_ptr<CPIMDropTarget> m_dropTarget;
  CDocViewSettings m_settings;
  CDocSortState m_sort;
  CAdviseRegistration m_registration;
  // The last drop, processed once the drag has returned to its source.
  uint32_t m_dropFlags = 0;
  int32_t m_dropDb = 0;
  CSelectTips m_dropIds;
  std::vector<std::string> m_dropFiles;
  bool m_closed = false;
};
