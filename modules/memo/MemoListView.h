#pragma once
// The memo list (window kind 14): a filter combo box over the rows of the
// memo folder (check mark, summary, entry date), and the commands that
// work on the selected memos. What each command decides and writes is
// CMemoListData's and MemoRules'; the view shows the rows, asks the
// questions and forwards.
#include "AdviseRegistration.h"
#include "ChangeList.h"
#include "HostEventSink.h"
#include "MemoListData.h"
#include "WinTypes.h"

#include <QWidget>

#include <memory>

class CCommandFrame;
class CMemoRowSource;
class COstra;
class CPIMListCtrl;
class CULDAObj;
class QComboBox;
class QPoint;

class CMemoListView : public QWidget, public CHostEventSink {
 public:
  explicit CMemoListView(CCommandFrame* frame);
  ~CMemoListView() override;

  bool Init();
  void OnCommand(UINT id);
  bool CommandState(UINT id, bool* enabled, bool* checked);

  // Reads the rows again (filter -1: the stored one; cursor -1 the first
  // row, -2 the row of the record that had it); 1 when read.
  int FillList(int filter, int cursor, bool force);
  void CloseListWindow();
  // A row's check box clicked (the list's message 41); true when written.
  bool OnCheckClick(int check, int row);

  int Filter() const { return m_filter; }
  CPIMListCtrl* List() const { return m_list; }
  QComboBox* FilterBox() const { return m_combo; }
  COstra* Ostra() const { return m_ostra; }
  int32_t Database() const { return m_db; }
  // The rows' record ids, top first.
  std::vector<int32_t> RowIds() const;

 protected:
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void OnQueryClose() override;
  void OnSecretModeChange() override;
  void OnUIChangeState(int32_t state) override;
  void OnRefresh() override;

 private:
  void ReadFilterSetting();
  void WriteFilterSetting();
  void ApplyFilter(int filter);
  void SetTitle();
  void PaintTitleBar();
  void LayoutList();
  void ShowError(int message, int context, int32_t status);
  int Box(int number, UINT type);
  // Puts the cursor where the last reading asked, once its rows are in.
  void Place();
  void OnReadingFinished(bool ok);
  void CheckSelection(int value);
  void Duplicate();
  void DeleteSelection();
  void DeleteAll();
  void PutOnBoard();
  void OpenSelection();
  int ContextMenu(const QPoint& at);
  void OpenOtherDatabase();
  void Print(bool list);
  void Import();
  void Export(bool all);
  void SendSelection();
  void SendMemos(int which);
  void DataOrder();
  CSelectTips SelectedIds() const;

  CCommandFrame* m_frame;
  std::unique_ptr<CULDAObj> m_obj;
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
  } m_placement;
  COstra* m_ostra = nullptr;
  QComboBox* m_combo = nullptr;
  CPIMListCtrl* m_list = nullptr;
  CAdviseRegistration m_registration;
  int32_t m_db = 0;
  int m_filter = 2;
  int m_secretMode = 0;
  bool m_closed = false;
};
