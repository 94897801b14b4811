#pragma once
// The memo list (window kind 14): a filter combo box over the rows of the
// memo folder (check mark, summary, entry date), and the commands that
// work on the selected memos. What each command decides and writes is
// CMemoListData's and MemoRules'; the view shows the rows, asks the
// questions and forwards. What every list window does alike is
// CRecordListView's.
#include "AdviseRegistration.h"
#include "ChangeList.h"
#include "MemoListData.h"
#include "RecordListView.h"
#include "WinTypes.h"

#include <memory>

class CCommandFrame;
class CMemoRowSource;
class QComboBox;
class QPoint;

class CMemoListView : public CRecordListView {
 public:
  explicit CMemoListView(CCommandFrame* frame);
  ~CMemoListView() override;

  bool Init() override;
  void OnCommand(UINT id) override;
  bool CommandState(UINT id, bool* enabled, bool* checked) override;

  // Reads the rows again (filter -1: the stored one; cursor -1 the first
  // row, -2 the row of the record that had it); 1 when read.
  int FillList(int filter, int cursor, bool force);
  void CloseListWindow();
  // A row's check box clicked (the list's message 41); true when written.
  bool OnCheckClick(int check, int row) override;

  int Filter() const { return m_filter; }
  QComboBox* FilterBox() const { return m_combo; }
  // The rows' record ids, top first.
  std::vector<int32_t> RowIds() const;

 protected:
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void CloseView() override { CloseListWindow(); }
  void OnAdviseData(int32_t kind, const CTipIDList& list) override;
  void ReloadShown() override;

 private:
  void ReadFilterSetting();
  void WriteFilterSetting();
  void ApplyFilter(int filter);
  void LayoutList();
  // Puts the cursor where the last reading asked, once its rows are in.
  void Place();
  void OnReadingFinished(bool ok);
  void CheckSelection(int value);
  void Duplicate();
  void DeleteSelection() override;
  void DeleteAll();
  void PutOnBoard();
  void OpenSelection() override;
  LRESULT DragSelectionOut() override;
  int ContextMenu(const QPoint& at) override;
  void Print(bool list);
  void Import();
  void Export(bool all);
  void SendSelection();
  void SendMemos(int which);
  void DataOrder();

  std::unique_ptr<CMemoListData> m_data;
  std::shared_ptr<CMemoRowSource> m_source;
  // Where the cursor goes once the rows being read are in: the first row
  // on opening, else the row of cursorId, else row cursor (the last row
  // when there is no such row), with the selection kept.
  struct CPlacement {
    bool pending = false;
    bool opening = false;
    int cursor = 0;
    int32_t cursorId = 0;
    CSelectTips selected;
    bool allSelected = false;  // every row, those still to come too
  } m_placement;
  QComboBox* m_combo = nullptr;
  CAdviseRegistration m_registration;
  int m_filter = 2;
  bool m_closed = false;
};
