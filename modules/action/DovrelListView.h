#pragma once
// The action list (window kind 10): a filter combo box over the record list
// of the action folder, in one of six sort orders stored with the folder,
// and the commands that work on the selected items. What each command
// decides and writes is CDovrelListData's and DovrelRules'; the view shows
// the rows, asks the questions and forwards.
#include "AdviseRegistration.h"
#include "ChangeList.h"
#include "DovrelListData.h"
#include "HostEventSink.h"
#include "WinTypes.h"

#include <QWidget>

#include <memory>

class CCommandFrame;
class CDovrelRowSource;
class COstra;
class CPIMListCtrl;
class CULDAObj;
class QComboBox;
class QPoint;

class CDovrelListView : public QWidget, public CHostEventSink {
 public:
  explicit CDovrelListView(CCommandFrame* frame);
  ~CDovrelListView() override;

  // Database object, host control, notice registration, list control, then
  // the first load with the stored filter and the folder's order. False
  // when the window cannot start.
  bool Init();

  void OnCommand(UINT id);
  bool CommandState(UINT id, bool* enabled, bool* checked);

  // Reads the rows again (cursor: -1 the first row, -2 the record under
  // the cursor, filter -1 the stored settings); 1 when the list was read.
  int ReloadList(int filter, int cursor, int force);
  // Changes the sort mode (1 to 6); false when the order was not stored.
  bool ChangeSortMode(int mode, bool force = false);
  void WriteListSettings();
  void CloseWindow();

  int Filter() const { return m_filter; }
  int SortMode() const { return m_sortMode; }
  int Rows() const { return m_rows; }
  CPIMListCtrl* List() const { return m_list; }
  QComboBox* FilterBox() const { return m_combo; }
  COstra* Ostra() const { return m_ostra; }
  int32_t Database() const { return m_db; }

 protected:
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void OnQueryClose() override;
  void OnSecretModeChange() override;
  void OnUIChangeState(int32_t state) override;
  void OnRefresh() override;

 private:
  // Where the cursor goes once the rows it waits for are in.
  struct CPlacement {
    bool waiting = false;
    int32_t keptId = 0;  // the record the cursor was on (0: none)
    int cursor = -1;     // the row to stand on (-1: the last row)
    int keptRow = -1;    // where the kept record stood, for when it has left the list
  };

  int SetFilter(int filter);
  void Place();
  void OnRowsArrived();
  void OnReadingFinished(bool ok);
  void ChangeFilter(int filter);
  void UpdateMenus();
  void SetTitle();
  void PaintTitleBar();
  void LayoutList(bool withCombo);
  void ShowDbError(int message, int location, int32_t status);
  void OwnChange(const CSelectTips& ids, bool deleted);
  bool OnCheckClick(int value, int row);
  void CheckSelected(int value);
  void DeleteSelected();
  void DeleteAll();
  void DuplicateSelected();
  void PutOnBoard();
  void OpenSelected();
  int ShowShellMenu(const QPoint& at);
  void OpenOtherDatabase();
  void SendSelected();
  void SendAll();
  void Print(bool list);
  void Import(bool reload);
  void Export(const CSelectTips& ids, int scope);
  void DataOrder();
  bool FolderHasRecords();
  CSelectTips SelectedIds() const;

  CCommandFrame* m_frame;
  std::unique_ptr<CULDAObj> m_obj;
  std::unique_ptr<CDovrelListData> m_data;
  std::shared_ptr<CDovrelRowSource> m_source;
  CPlacement m_placement;
  COstra* m_ostra = nullptr;
  QComboBox* m_combo = nullptr;
  CPIMListCtrl* m_list = nullptr;
  CAdviseRegistration m_registration;
  int32_t m_db = 0;
  int m_filter = 2;
  int m_sortMode = -1;
  int m_rows = 0;
  int m_secretMode = 0;
  bool m_pendingRefresh = false;
  bool m_layoutReady = false;
  bool m_closed = false;
};
