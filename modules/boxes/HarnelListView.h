#pragma once
// The file-box list (window kind 16): the records one file box references,
// whatever their kind, filtered by kind, with the commands that work on
// them: open in their own windows, remove references, check marks, the
// board, printing, import and export, search, display modes, sending,
// drag and drop. What each command decides and writes is
// CHarnelListData's and HarnelRules'; the view shows the rows, asks the
// questions and forwards. What every list window does alike is
// CRecordListView's.
#include "AdviseRegistration.h"
#include "ChangeList.h"
#include "DropTake.h"
#include "HarnelListData.h"
#include "RecordListView.h"
#include "SelectTips.h"
#include "WinTypes.h"

#include <memory>
#include <vector>

class CBoxListCtrl;
class CCommandFrame;
class CHarnelRowSource;
class CPIMDropData;
class QComboBox;
class QLabel;
class QLineEdit;
class QPoint;

class CHarnellistView : public CRecordListView {
 public:
  explicit CHarnellistView(CCommandFrame* frame);
  ~CHarnellistView() override;

  bool Init() override;
  void OnCommand(UINT id) override;
  bool CommandState(UINT id, bool* enabled, bool* checked) override;

  // Reads the box again under the filter of the combo box.
  // The box's rows (again: the same rows after a change, read again in place).
  void Fill(bool again = false);
  void CloseListWindow();
  // A row's check box clicked (the list's message 41); true when written.
  bool OnCheckClick(int check, int row) override;
  // A drop notice (the list's message 46): 1 when taken, 0 refused.
  int OnDropNotice(CPIMDropData& data);
  // The deferred drop: take == 1 takes the pending ids of srcDb in; else refill.
  int OnDeferredDrop(int take, int32_t srcDb);

  CBoxListCtrl* List() const { return m_boxList; }
  QComboBox* FilterBox() const { return m_combo; }
  QLineEdit* NameEdit() const { return m_name; }
  int32_t BoxId() const { return m_box; }
  int DisplayMode() const;
  int FilterIndex() const;
  // The rows' record ids, top first (reading the rest of the box first).
  std::vector<int32_t> RowIds();
  // Plan folders read for the secret flags by the last fill.
  int PlanFolderReads() const;

 protected:
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void OnBoxChange(int32_t code, int32_t boxId) override;
  void CloseView() override { CloseListWindow(); }
  void OnAdviseData(int32_t kind, const CTipIDList& list) override;
  void ReloadShown() override;

 private:
  void LayoutList();
  void PlainBox(const QString& text);
  // The box was found gone as it was read again: said once, and the window
  // closes (nothing is left to show or refresh).
  void CloseAsGone();
  void Register();
  void Unregister();
  void RemoveRows(const CSelectTips& ids);
  void SetMode(int mode);
  bool SelectionHasPlanMember();

  void OpenSelection() override;
  void DeleteSelection() override;
  void DeleteAll();
  void CheckSelection(int value);
  void PutOnBoard();
  void PrintList();
  void Import();
  void Export(bool all);
  void Search();
  void DataOrder();
  void Send(bool all);
  bool SendState(bool all);
  LRESULT DragSelectionOut() override;
  // The references out of the box behind the wait box, whose 中止 takes
  // none out; false when failed (said) or stopped.
  bool RemoveReferences(const CSelectTips& ids, int context);
  int ContextMenu(const QPoint& at) override;

  std::unique_ptr<CHarnelListData> m_data;
  std::shared_ptr<CHarnelRowSource> m_source;
  QLabel* m_nameLabel = nullptr;
  QLineEdit* m_name = nullptr;
  QLabel* m_comboLabel = nullptr;
  QComboBox* m_combo = nullptr;
  // The skeleton's list control, as the box list it is.
  CBoxListCtrl* m_boxList = nullptr;
  int32_t m_box = 0;
  // The change registration: the box, then every record listed.
  CAdviseRegistration m_registration;
  // The pending drop, and its take as promised to a move's source.
  CSelectTips m_pending;
  CDropTakePromise m_take;
  bool m_dragging = false;
  bool m_closed = false;
  bool m_goneTold = false;
};
