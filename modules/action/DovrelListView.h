#pragma once
// The action list (window kind 10): a filter combo box over the record list
// of the action folder, in one of six sort orders stored with the folder,
// and the commands that work on the selected items. What each command
// decides and writes is CDovrelListData's and DovrelRules'; the view shows
// the rows, asks the questions and forwards. What every list window does
// alike is CRecordListView's.
#include "AdviseRegistration.h"
#include "ChangeList.h"
#include "DovrelListData.h"
#include "RecordListView.h"
#include "WinTypes.h"

#include <memory>

class CCommandFrame;
class CDovrelRowSource;
class QComboBox;
class QPoint;

class CDovrelListView : public CRecordListView {
 public:
  explicit CDovrelListView(CCommandFrame* frame);
  ~CDovrelListView() override;

  // Database object, host control, notice registration, list control, then
  // the first load with the stored filter and the folder's order. False
  // when the window cannot start.
  bool Init() override;

  void OnCommand(UINT id) override;
  bool CommandState(UINT id, bool* enabled, bool* checked) override;
  // The filter and the order are kept for the next opening.
  void OnFrameClose() override {
    WriteListSettings();
    CloseWindow();
  }

  // Reads the rows again (cursor: -1 the first row, -2 the record under
  // the cursor, filter -1 the stored settings); 1 when the list was read.
  // reordered: the rows come in another order, and the list goes to the
  // record under the cursor rather than keep its top row's record on top.
  int ReloadList(int filter, int cursor, int force, bool reordered = false);
  // Changes the sort mode (1 to 6); false when the order was not stored.
  bool ChangeSortMode(int mode, bool force = false);
  void WriteListSettings();
  void CloseWindow();

  int Filter() const { return m_filter; }
  int SortMode() const { return m_sortMode; }
  int Rows() const { return m_rows; }
  QComboBox* FilterBox() const { return m_combo; }

 protected:
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void CloseView() override { CloseWindow(); }
  void ReloadShown() override;

 private:
  // Where the cursor goes once the rows it waits for are in.
  struct CPlacement {
    bool waiting = false;
    int32_t keptId = 0;  // the record the cursor was on (0: none)
    int cursor = -1;     // the row to stand on (-1: the last row)
    int keptRow = -1;    // where the kept record stood, for when it has left the list
    std::vector<int32_t> followers;  // the records after it, for the same
  };

  int SetFilter(int filter);
  void Place();
  void OnRowsArrived();
  void OnReadingFinished(bool ok);
  void ChangeFilter(int filter);
  void UpdateMenus();
  void LayoutList(bool withCombo);
  void OwnChange(const CSelectTips& ids, bool deleted);
  bool OnCheckClick(int value, int row) override;
  void CheckSelected(int value);
  void DeleteSelection() override;
  void DeleteAll();
  // Removes the items without holding the window still; false on failure
  // (shown).
  bool Remove(const CSelectTips& ids, int* gone = nullptr);
  void DuplicateSelected();
  void PutOnBoard();
  void OpenSelection() override;
  LRESULT DragSelectionOut() override;
  int ContextMenu(const QPoint& at) override;
  void SendSelected();
  void SendAll();
  // Every item the secret mode shows, read behind the wait box; false when
  // the read failed (said) or was stopped.
  bool CollectAll(CSelectTips& ids);
  void Print(bool list);
  void Import(bool reload);
  void Export(const CSelectTips& ids, int scope);
  void DataOrder();

  std::unique_ptr<CDovrelListData> m_data;
  std::shared_ptr<CDovrelRowSource> m_source;
  CPlacement m_placement;
  QComboBox* m_combo = nullptr;
  CAdviseRegistration m_registration;
  int m_filter = 2;
  int m_sortMode = -1;
  int m_rows = 0;
  bool m_layoutReady = false;
  bool m_closed = false;
};
