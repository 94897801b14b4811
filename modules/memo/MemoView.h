#pragma once
// The memo window (window kind 13): one memo of the memo folder with its
// title, its text or picture, check and secret marks, entry date and
// links. What it decides is MemoRules'; what it reads and writes is
// CMemoData's. Edit states: 1 a new memo, 2 stored and unchanged, 3
// changed. A save writes from the memo as loaded: a change stored
// elsewhere meanwhile is asked about, and a failed save keeps every edit.
#include "AdviseRegistration.h"
#include "ChangeList.h"
#include "DatabaseWindowView.h"
#include "MemoData.h"
#include "MemoRules.h"
#include "WinTypes.h"

#include <QImage>

#include <memory>
#include <vector>

struct CDropMove;
class CMemoImageWnd;
class CLinkListControl;
class CPIMDropData;
class CPIMList;
class CPimEdit;
class QCheckBox;
class QLabel;
class QPushButton;

class CMemoView : public CDatabaseWindowView {
 public:
  explicit CMemoView(CCommandFrame* frame);
  ~CMemoView() override;

  // Database object, host control, controls, then the memo the host names
  // (a new memo when it names none or it cannot be read). False when the
  // window cannot start.
  bool Init() override;
  void OnCommand(UINT id) override;
  bool CommandState(UINT id, bool* enabled, bool* checked) override;

  // 1 stored, 0 not (nothing to store, cancelled, refused or failed: the
  // edits stay).
  int SaveMemo();
  // Asks to save a changed memo, then closes when close is set; 0 when the
  // user cancelled or the save did not store.
  int QuerySave(bool close);
  void CloseView() override;

  int EditState() const { return m_editState; }
  const CMemo& Memo() const { return m_memo; }
  CPimEdit* Title() const { return m_title; }
  CPimEdit* Body() const { return m_body; }
  CMemoImageWnd* Pane() const { return m_pane; }
  CPIMList* Links() const { return m_links; }
  QCheckBox* CheckBox() const { return m_check; }
  QLabel* CheckText() const { return m_checkText; }
  QLabel* Icon() const { return m_icon; }
  bool IsClosed() const { return m_closed; }
  // Takes the clipboard's picture as the paste command does; 1 when taken.
  int PasteBitmap();
  // Opens the link word at the body's selection, as a Ctrl+click does.
  void OpenLinkWord();
  // Drags the memo out as a press on its icon does.
  void DragMemo();
  // The links' drop, as the link list reports it.
  void DropLinks(CPIMDropData* data);

 protected:
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void OnAdviseData(int32_t kind, const CTipIDList& list) override;
  int32_t ShownRecord() const override { return m_closed ? 0 : m_memo.id; }
  const CLinkListControl* ShownLinks() const override { return m_closed ? nullptr : m_linkControl; }
  void OnSecretModeChange() override;
  void OnRefresh() override;
  bool OnQueryCloseAsk() override;

 private:
  void StartOnDatabase(int32_t db);
  bool OpenMemo(int32_t id);
  void Show();
  void ShowPicture();
  void ShowCheckDate();
  void ShowLinks();
  // The memo's title form: no dash, and the window named even when its
  // database's name cannot be read.
  void SetTitle() override;
  void UpdateEditState();
  void MarkChanged();
  void LayoutControls();
  void EnsurePane();
  void DropPane();
  void Subscribe();
  void Unsubscribe();
  void FocusTitleEnd();
  MemoFocus Focus() const;
  CMemoContent Content() const;

  void Duplicate();
  void Delete();
  void PutOnBoard();
  void PrintDetail();
  void Send();
  void SwitchDatabase();
  void RefreshMemo();
  void Paste();
  void CopyContent(bool cut);
  // The link list's controller gets what the memo does its own way.
  void MakeLinkControl();
  CDropMove DragLinks(const CSelectTips& ids);
  void SetLinkStyle(int style);

  std::unique_ptr<CMemoData> m_data;
  CMemo m_memo;
  int m_editState = 1;
  // A stored bitmap memo's picture was shown (and so is the window's to write).
  bool m_pictureShown = false;
  bool m_tracking = false;  // title edits count as changes
  bool m_closed = false;
  int m_firstLinksHeight = 60;
  int m_firstHeight = 0;

  CPimEdit* m_title = nullptr;
  QPushButton* m_secret = nullptr;
  QLabel* m_icon = nullptr;
  QLabel* m_titleLabel = nullptr;
  CPimEdit* m_body = nullptr;
  CMemoImageWnd* m_pane = nullptr;
  QLabel* m_linkIcon = nullptr;
  CPIMList* m_links = nullptr;
  QCheckBox* m_check = nullptr;
  QLabel* m_checkText = nullptr;
  QLabel* m_entryText = nullptr;
  CLinkListControl* m_linkControl = nullptr;
  CAdviseRegistration m_registration;
};
