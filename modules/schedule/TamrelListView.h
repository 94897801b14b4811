#pragma once
// The schedule list (window kind 8): a filter combo box over the record
// list of the schedule folder, and the commands that work on the selected
// entries. What each command decides and writes is CTamrelListData's and
// TamrelRules'; the view shows the rows, asks the questions and forwards.
// What every list window does alike is CRecordListView's.
#include "AdviseRegistration.h"
#include "ChangeList.h"
#include "RecordListView.h"
#include "TamrelListData.h"
#include "WinTypes.h"

#include <memory>

class CCommandFrame;
class QComboBox;
class QPoint;

class CTamrelRowSource;

class CTamrelListView : public CRecordListView {
 public:
  explicit CTamrelListView(CCommandFrame* frame);
  ~CTamrelListView() override;

  // Database object, host control, notice registration, list control, then
  // the first load with the stored filter. False when the window cannot
  // start (the start failure was shown when the database object failed).
  bool Init() override;

  // The commands of the frame.
  void OnCommand(UINT id) override;
  bool CommandState(UINT id, bool* enabled, bool* checked) override;
  // The filter is kept for the next opening.
  void OnFrameClose() override {
    SaveFilter();
    CloseList();
  }

  // Reads the rows again (position: -1 the first row, -2 the focused
  // record's row); answers 1 when the list was read. The first screen is
  // read at once and the rest between events.
  int Reload(int filter, int position, int force);
  void SaveFilter();
  void CloseList();

  int Filter() const { return m_filter; }
  int Rows() const { return m_rows; }
  QComboBox* FilterBox() const { return m_combo; }
  int OperationBase() const { return m_data ? m_data->OperationBase() : 11000; }

 protected:
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void OnTimeModeChange() override;
  void CloseView() override { CloseList(); }
  void ReloadShown() override;

 private:
  // Where the cursor goes once the rows are in: on opening, today's first
  // entry or else the last; after a reload, the record that had it.
  struct CPlacement {
    bool opening = false;
    bool forced = false;
    int32_t focusId = 0;
    int focusRow = -1;  // where that record stood, for when it has left the list
    std::vector<int32_t> followers;  // the records after it, for the same
  };
  void Place();
  void OnRowsArrived();
  void OnReadingFinished(bool ok);
  void LoadFilter();
  int SetFilter(int filter);
  void SetFilterMarks();
  void Layout(bool withCombo);
  void OwnNotice(int32_t folder, const CSelectTips* ids);
  bool OnCheckClick(int check, int row) override;
  void CheckSelection(int check);
  void DeleteSelection() override;
  void DeleteAll();
  void Duplicate();
  void PutOnBoard();
  void OpenSelection() override;
  LRESULT DragSelectionOut() override;
  // The selection's context menu at a screen point; 1 when a menu was shown.
  int ContextMenu(const QPoint& at) override;
  void SendSelection();
  void SendAll(uint16_t kind);
  void Print(bool list);
  void Import();
  void Export(const CSelectTips& ids, int scope);
  void ExportSelection();
  void ExportAll();

  std::unique_ptr<CTamrelListData> m_data;
  std::shared_ptr<CTamrelRowSource> m_source;
  CPlacement m_placement;
  QComboBox* m_combo = nullptr;
  CAdviseRegistration m_registration;
  int m_filter = 2;
  int m_rows = 0;
  bool m_layoutReady = false;
  bool m_closed = false;
};
