#pragma once
// One result dialog (schedules, action items or addresses): the duplicate
// groups of its kind, with "開く", "削除", "一括削除", "最新情報に更新",
// "閉じる". A thin view over CDupResultModel; it follows the database's
// change notices for its members (the module's view hands them on).
//
// Deletes: the removal runs on a thread of its own (RecordRemoval.h, with
// its box from a thousand records on), the bulk delete's reading of the
// members gives the event loop a turn every few hundred records under its
// "一括削除中！" box; what went then leaves the groups, the registration and
// the list's rows in one pass each, so a result of 100,000 records is
// deleted without the window standing still.
#include "AdviseRegistration.h"
#include "DupResultModel.h"

#include <QDialog>

class CAstrelView;
class CChkItem;
class COstra;
class CTipIDList;
class QPushButton;
class QTreeWidget;

class CDupResultDialog : public QDialog {
 public:
  CDupResultDialog(CAstrelView* view, CULDAObj& obj, COstra& ostra, int32_t db, int32_t folder, DupKind kind,
                   const DupPeriod& period, const CSelectTips& starts, const CSelectTips& members);
  ~CDupResultDialog() override;

  CDupResultModel& Model() { return m_model; }
  int32_t Folder() const { return m_model.Folder(); }

  // A new run's lists: everything is refilled and registered anew.
  void SetNewLists(const CSelectTips& starts, const CSelectTips& members);
  // "最新情報に更新" and the host's refresh.
  void RefreshFromDatabase();
  void OnSecretModeChange();
  void OnAdviseData(int32_t kind, const CTipIDList* list);
  void OnDbNameChanged();
  void OnDbColorChanged();

  QTreeWidget* List() const { return m_list; }
  // The records watched for change notices (tests count its work).
  const CAdviseRegistration& Registration() const { return m_registration; }
  QPushButton* OpenButton() const { return m_open; }
  QPushButton* DeleteButton() const { return m_delete; }
  QPushButton* BulkButton() const { return m_bulk; }
  QPushButton* RefreshButton() const { return m_refresh; }
  QPushButton* CloseButton() const { return m_close; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Fill();
  void UpdateButtons();
  void UpdateTitle();
  void Register();
  void Unregister(const CSelectTips* only = nullptr);
  CSelectTips SelectedIds() const;
  void OnOpen();
  void OnDelete();
  void OnBulkDelete();
  // Removes ids (members) on a removal's thread while the window's events
  // go on, then takes them out of the groups, the registration and the
  // list; false when the removal failed (all stays as it was).
  bool Delete(const CSelectTips& ids, int errorLocation);
  void RemoveRows(const CSelectTips& ids);
  void Finish();

  CAstrelView* m_view;
  CULDAObj& m_obj;
  COstra& m_ostra;
  CDupResultModel m_model;
  CAdviseRegistration m_registration;
  bool m_finished = false;
  QTreeWidget* m_list;
  QPushButton* m_open;
  QPushButton* m_delete;
  QPushButton* m_bulk;
  QPushButton* m_refresh;
  QPushButton* m_close;
};
