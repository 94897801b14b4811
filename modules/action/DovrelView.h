#pragma once
// The action item window (kind 9): one action item with its start and due
// dates, priority, done mark, secret flag, memo and linked records. Storing,
// duplicating and deleting go through CDovrelItemData; the command states
// are ItemCommandEnabled's. The window state is 1 new, 2 stored and
// unchanged, 3 changed.
#include "AdviseRegistration.h"
#include "ChangeList.h"
#include "DovrelItemData.h"
#include "DatabaseWindowView.h"
#include "WinTypes.h"

#include <memory>
#include <vector>

struct CDropMove;
class CLinkListControl;
class CPIMList;
class CPIMPopCal;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class CDovrelView : public CDatabaseWindowView {
 public:
  explicit CDovrelView(CCommandFrame* frame);
  ~CDovrelView() override;

  bool Init() override;
  void OnCommand(UINT id) override;
  bool CommandState(UINT id, bool* enabled, bool* checked) override;

  // Saves the item: 1 stored; 0 not stored (refused, asked and declined,
  // or failed and reported), the edits kept.
  int SaveRecord();
  // 1 when the window may close (asking to save a changed item), else 0.
  int ConfirmClose();
  void CloseView() override;

  const CDovrelItem& Item() const { return m_item; }
  int State() const { return m_state; }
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

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void OnAdviseData(int32_t kind, const CTipIDList& list) override;
  int32_t ShownRecord() const override { return m_closed ? 0 : m_item.id; }
  const CLinkListControl* ShownLinks() const override { return m_closed ? nullptr : m_linkControl; }
  void OnSecretModeChange() override;
  void OnRefresh() override;
  bool OnQueryCloseAsk() override;

 private:
  void NewRecord();
  bool LoadRecord(int32_t id);
  void ShowRecord();
  void ShowCheck();
  void ShowSecret();
  void SetState(int state);
  void UpdateMenus();
  // Without its database's name the window still says what it is.
  void SetTitle() override;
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
  CDropMove DragLinks(const CSelectTips& ids);
  void DragItem();
  void Duplicate();
  void Delete();
  void PutOnBoard();
  void Reload();
  void OtherDatabase();
  void Export();
  void Import();

  std::unique_ptr<CDovrelItemData> m_data;
  CDovrelItem m_item;
  int m_state = 1;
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
