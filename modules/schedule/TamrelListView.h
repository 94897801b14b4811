#pragma once
// The schedule list (window kind 8): a filter combo box over the record
// list of the schedule folder, and the commands that work on the selected
// entries. What each command decides and writes is CTamrelListData's and
// TamrelRules'; the view shows the rows, asks the questions and forwards.
#include "AdviseRegistration.h"
#include "ChangeList.h"
#include "HostEventSink.h"
#include "TamrelListData.h"
#include "WinTypes.h"

#include <QWidget>

#include <memory>

class CCommandFrame;
class COstra;
class CPIMListCtrl;
class CULDAObj;
class QComboBox;
class QPoint;

class CTamrelRowSource;

class CTamrelListView : public QWidget, public CHostEventSink {
 public:
  explicit CTamrelListView(CCommandFrame* frame);
  ~CTamrelListView() override;

  // Database object, host control, notice registration, list control, then
  // the first load with the stored filter. False when the window cannot
  // start (the start failure was shown when the database object failed).
  bool Init();

  // The commands of the frame.
  void OnCommand(UINT id);
  bool CommandState(UINT id, bool* enabled, bool* checked);

  // Reads the rows again (position: -1 the first row, -2 the focused
  // record's row); answers 1 when the list was read. The first screen is
  // read at once and the rest between events.
  int Reload(int filter, int position, int force);
  void SaveFilter();
  void CloseList();

  int Filter() const { return m_filter; }
  int Rows() const { return m_rows; }
  CPIMListCtrl* List() const { return m_list; }
  QComboBox* FilterBox() const { return m_combo; }
  COstra* Ostra() const { return m_ostra; }
  int32_t Database() const { return m_db; }
  int OperationBase() const { return m_data ? m_data->OperationBase() : 11000; }

 protected:
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void OnTimeModeChange() override;
  void OnQueryClose() override;
  void OnSecretModeChange() override;
  void OnUIChangeState(int32_t state) override;
  void OnRefresh() override;

 private:
  // Where the cursor goes once the rows are in: on opening, today's first
  // entry or else the last; after a reload, the record that had it.
  struct CPlacement {
    bool opening = false;
    bool forced = false;
    int32_t focusId = 0;
    int focusRow = -1;  // where that record stood, for when it has left the list
  };
  void Place();
  void OnRowsArrived();
  void OnReadingFinished(bool ok);
  void LoadFilter();
  int SetFilter(int filter);
  void SetFilterMarks();
  void SetTitle();
  void PaintTitleBar();
  void Layout(bool withCombo);
  void ShowError(int message, int location, int32_t status);
  void OwnNotice(int32_t folder, const CSelectTips* ids);
  bool OnCheckClick(int check, int row);
  void CheckSelection(int check);
  void DeleteSelection();
  void DeleteAll();
  void Duplicate();
  void PutOnBoard();
  void OpenSelection();
  // The selection's context menu at a screen point; 1 when a menu was shown.
  int ContextMenu(const QPoint& at);
  void OpenOtherDatabase();
  void SendSelection();
  void SendAll(uint16_t kind);
  void Print(bool list);
  void Import();
  void Export(const CSelectTips& ids, int scope);
  void ExportSelection();
  void ExportAll();
  bool FolderHasRecords(int32_t folder);
  CSelectTips SelectedIds() const;

  CCommandFrame* m_frame;
  std::unique_ptr<CULDAObj> m_obj;
  std::unique_ptr<CTamrelListData> m_data;
  std::shared_ptr<CTamrelRowSource> m_source;
  CPlacement m_placement;
  COstra* m_ostra = nullptr;
  QComboBox* m_combo = nullptr;
  CPIMListCtrl* m_list = nullptr;
  CAdviseRegistration m_registration;
  int32_t m_db = 0;
  int m_filter = 2;
  int m_rows = 0;
  int m_secretMode = 0;
  bool m_pendingRefresh = false;
  bool m_layoutReady = false;
  bool m_closed = false;
};
