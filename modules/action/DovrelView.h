#pragma once
// The action item window (kind 9): one action item with its start and due
// dates, priority, done mark, secret flag, memo and linked records. Storing,
// duplicating and deleting go through CDovrelItemData; the command states
// are ItemCommandEnabled's. The window state is 1 new, 2 stored and
// unchanged, 3 changed.
#include "AdviseRegistration.h"
#include "ChangeList.h"
#include "DovrelItemData.h"
#include "HostEventSink.h"
#include "WinTypes.h"

#include <QWidget>

#include <memory>
#include <vector>

class CCommandFrame;
class COstra;
class CLinkListControl;
class CPIMList;
class CPIMPopCal;
class CULDAObj;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class CDovrelView : public QWidget, public CHostEventSink {
 public:
  explicit CDovrelView(CCommandFrame* frame);
  ~CDovrelView() override;

  bool Init();
  void OnCommand(UINT id);
  bool CommandState(UINT id, bool* enabled, bool* checked);

  // Saves the item: 1 stored; 0 not stored (refused, asked and declined,
  // or failed and reported), the edits kept.
  int SaveRecord();
  // 1 when the window may close (asking to save a changed item), else 0.
  int ConfirmClose();
  void CloseWindow();

  const CDovrelItem& Item() const { return m_item; }
  int State() const { return m_state; }
  COstra* Ostra() const { return m_ostra; }
  CPIMList* Links() const { return m_links; }
  QPlainTextEdit* Memo() const { return m_memo; }
  QCheckBox* DoneBox() const { return m_done; }
  QLabel* DoneText() const { return m_doneText; }
  QComboBox* StartBox() const;
  QComboBox* DueBox() const;
  CPIMPopCal* StartPicker() const { return m_startCal.get(); }
  CPIMPopCal* DuePicker() const { return m_dueCal.get(); }
  QComboBox* PriorityBox() const { return m_priority; }
  QPushButton* SecretButton() const { return m_secret; }
  int32_t Database() const { return m_db; }

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void OnQueryClose() override;
  void OnSecretModeChange() override;
  void OnUIChangeState(int32_t state) override;
  void OnRefresh() override;

 private:
  void NewRecord();
  bool LoadRecord(int32_t id);
  void ShowRecord();
  void ShowCheck();
  void ShowSecret();
  void SetState(int state);
  void UpdateMenus();
  void SetTitle();
  void PaintTitleBar();
  void ShowDbError(int message, int location, int32_t status);
  int Box(int number, UINT type, bool warn = true);
  void Subscribe();
  void Unsubscribe();
  void StartChanged();
  void DueChanged();
  void DateRefused();
  void MemoChanged();
  void SetDone(int done);
  void SetSecret(int secret);
  void SetPriority(int priority);
  // The link list: shown from the item's link ids (records gone leave
  // them); the rest is the list's controller.
  void MakeLinkControl();
  void ListLinks();
  bool DragLinks(const CSelectTips& ids);
  void DragItem();
  void Duplicate();
  void Delete();
  void PutOnBoard();
  void Reload();
  void OtherDatabase();
  void Export();
  void Import();

  CCommandFrame* m_frame;
  std::unique_ptr<CULDAObj> m_obj;
  std::unique_ptr<CDovrelItemData> m_data;
  COstra* m_ostra = nullptr;
  int32_t m_db = 0;
  CDovrelItem m_item;
  int m_state = 1;
  int m_secretMode = 0;
  bool m_closed = false;
  bool m_showing = false;
  QLabel* m_icon = nullptr;
  std::unique_ptr<CPIMPopCal> m_startCal;
  std::unique_ptr<CPIMPopCal> m_dueCal;
  QComboBox* m_priority = nullptr;
  QPushButton* m_secret = nullptr;
  QPlainTextEdit* m_memo = nullptr;
  QString m_memoBefore;
  QCheckBox* m_done = nullptr;
  QLabel* m_doneText = nullptr;
  QLabel* m_entryText = nullptr;
  CPIMList* m_links = nullptr;
  CLinkListControl* m_linkControl = nullptr;
  CAdviseRegistration m_registration;
};
