#pragma once
// The address list's commands on its records: menu 124's record commands,
// their states, the list's drag and right-click menu, a row's check box and
// the postal-code batch. It works on the window through IAddressListWindow
// and on the database through CAddressListCommandData; the window keeps the
// commands that change what it shows (modes, categories, company, view)
// and those every list window has alike (another database among them).
#include "SelectTips.h"
#include "WinTypes.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>

class CAddressListCommandData;
class CCommandFrame;
class CFreeItemNameDialog;
class COstra;
class CRemovalRun;
class CULDAObj;
class CZipBatchDialog;
class IAddressListWindow;
class QPoint;
class QWidget;

class CAddressListActions {
 public:
  CAddressListActions(IAddressListWindow& window, CCommandFrame* frame, CULDAObj& obj, COstra& ostra, int32_t db);
  ~CAddressListActions();
  CAddressListActions(const CAddressListActions&) = delete;
  CAddressListActions& operator=(const CAddressListActions&) = delete;

  void SetDatabase(int32_t db);

  // Runs a record command; false when id is none of these.
  bool Run(UINT id);
  bool CommandState(UINT id, bool* enabled, bool* checked);

  int DragRecords();
  bool ShowRecordMenu(const QPoint& at);
  void ConvertAddressesToZip();
  // A row's check box clicked (the list's message 41); true when written.
  bool OnCheckClick(int check, int row);
  void DeleteSelection();
  void OpenSelection();

  int* ZipBatchFlag() { return &m_zipBatchFlag; }
  // A postal-code batch in progress stops as on 中止: the records it wrote
  // stay written, and the run returns at its next record.
  void StopZipBatch();
  QWidget* FreeItemDialog() const;

 private:
  CSelectTips SelectedIds() const;
  void RestoreSelection(const CSelectTips& ids);
  int Box(int number, UINT type);

  void Import();
  void Export(bool all);
  void Duplicate();
  void DeleteAll();
  // Removes records without holding the window still (RecordRemoval.h):
  // work, given a data object of the removal's own; its failures shown.
  bool Remove(int64_t records, const std::function<bool(CAddressListCommandData&, CRemovalRun&)>& work);
  void PutOnBoard();
  void SetChecks(int value);
  void ResetChecks();
  void PrintScreen();
  void Print(UINT id);
  void Search();
  void FreeItemNames();
  void SendSelection();
  void SendAll();

  IAddressListWindow& m_window;
  CCommandFrame* m_frame;
  CULDAObj& m_obj;
  COstra& m_ostra;
  int32_t m_db;
  std::unique_ptr<CAddressListCommandData> m_commands;
  int m_zipBatchFlag = 0;
  QPointer<CZipBatchDialog> m_zipProgress;  // while the postal-code batch runs
  QPointer<CFreeItemNameDialog> m_freeItemDialog;
};
