#pragma once
// The address card (window kind 11): one address record of one database
// with its name and reading, three categories, check and secret marks, the
// entry date, the face picture, the linked records and the office, personal
// and other-data pages. What it decides is AddressCardRules'; what it reads
// and writes is CAddressCardData's.
//
// The record state is the pair (modified, unchanged-stored) of
// AddressCardRules.h. A save writes from the record as it was shown: a
// change stored elsewhere meanwhile is asked about (the shared overwrite
// question), and a save that did not write keeps every edit and the card.
#include "AddressCardData.h"
#include "AddressCardRules.h"
#include "AdviseRegistration.h"
#include "ChangeList.h"
#include "DatabaseWindowView.h"
#include "WinTypes.h"

#include <QRect>

#include <array>
#include <memory>
#include <vector>

struct CDropMove;
class CAPButton;
class CAddressPageBase;
class CCategoryClassDialog;
class CCategoryEditDialog;
class CFaceWnd;
class CFreeItemNameDialog;
class CFreeItemPage;
class COfficePage;
class CPersonalPage;
class CPIMBalloon;
class CPIMButton;
class CLinkListControl;
class CPIMDropData;
class CPIMList;
class CPimEdit;
class QCheckBox;
class QLabel;
class QLineEdit;

class CAddressView : public CDatabaseWindowView {
 public:
  explicit CAddressView(CCommandFrame* frame);
  ~CAddressView() override;

  // Database object, host control, the form, then the record the host
  // names (a blank card when it names none or it cannot be read). False
  // when the card cannot start.
  bool Init() override;
  void OnCommand(UINT id) override;
  bool CommandState(UINT id, bool* enabled, bool* checked) override;

  // 1 done, 0 the record could not be read.
  int ShowRecord(int32_t db, int32_t recordId);
  int LoadRecord(int32_t recordId);
  // 1 written; 0 not (nothing to write, cancelled, refused, failed, or the
  // stored record gone: the card and its edits stay). closeAfter closes the
  // card after a write.
  int SaveRecord(bool closeAfter);
  // 1 the card was closed, 0 the user kept it open.
  int QueryClose();
  // The question of QueryClose alone: 1 when the card may go (unchanged,
  // written, or the edits let go), 0 when the user keeps it.
  int ConfirmClose();
  void CloseView() override;
  void SetModified();
  void UpdateSaveState();
  void ShowPage(int page);

  // The form as it stands, into a card to write.
  CAddressCard WriteFields() const;

  CAddressCardState State() const { return m_state; }
  const CAddressCard& Card() const { return m_card; }
  int CurrentPage() const { return m_currentPage; }
  bool IsClosed() const { return m_closed; }
  CPimEdit* NameField() const { return m_name; }
  CPimEdit* ReadingField() const { return m_reading; }
  QLineEdit* CategoryBox(int i) const { return m_categoryBoxes[static_cast<size_t>(i)]; }
  CPIMButton* SecretButton() const { return m_secret; }
  CAPButton* CategoryButton() const { return m_categoryButton; }
  // The text of the balloon the view raised last (CP932; empty when hidden).
  const std::string& BalloonText() const { return m_balloonText; }
  QCheckBox* CheckBox() const { return m_check; }
  QLabel* CheckText() const { return m_checkText; }
  QLabel* EntryText() const { return m_entryText; }
  QLabel* DragHandle() const { return m_handle; }
  CFaceWnd* Face() const { return m_face; }
  CPIMList* Links() const { return m_links; }
  COfficePage* OfficePage() const { return m_office; }
  CPersonalPage* PersonalPage() const { return m_personal; }
  CFreeItemPage* FreeItemPage() const { return m_free; }
  QRect TabRect(int page) const;

  // The links' drop, as the link list reports it.
  void DropLinks(CPIMDropData* data);
  void DragCard();
  // The selected links dragged out, as the link list starts it.
  void DragLinks();

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void OnAdviseData(int32_t kind, const CTipIDList& list) override;
  int32_t ShownRecord() const override { return m_closed ? 0 : m_card.id; }
  const CLinkListControl* ShownLinks() const override { return m_closed ? nullptr : m_linkControl; }
  void OnSecretModeChange() override;
  void OnActivateSubDialog(int32_t dialogType, int32_t* found) override;
  void OnRefresh() override;
  bool OnQueryCloseAsk() override;

 private:
  void BuildForm();
  void FillFromRecord(const CAddressCard* card);
  void ShowCategories();
  // A save refused for categories that no longer stand (their names in
  // gone): says so, and takes them off the card.
  void RefuseGoneCategories(const std::vector<std::string>& gone);
  void UpdateSecretState();
  void ShowCheckDate();
  void ShowEntryDate();
  void OnCheckChanged();
  void ToggleSecret();
  void CheckReading(bool quiet);
  // The card's title form: no dash, and the window named even when its
  // database's name cannot be read.
  void SetTitle() override;
  void MoveFocus(const CFocusTarget& target);
  QWidget* ControlWidget(int id) const;
  CAddressPageBase* Page(int page) const;
  int FocusControl() const;
  // The change-notice subscription: the own record (folder 0x3009) and
  // every link (any folder), registered again whole; cancelAll cancels it.
  void UpdateAdvise(bool cancelAll);
  void FocusNameEnd();

  void NewCard();
  void Duplicate();
  void Delete();
  void PutOnBoard();
  void PrintCard();
  void Send();
  void Refresh();
  void SwitchDatabase();
  void DeleteFace();
  void Classify();
  void EditCategories();
  void EditFreeNames();
  // The link list's controller gets what the card does its own way.
  void MakeLinkControl();
  CDropMove DragLinksOut(const CSelectTips& ids);
  void ShowLinks();
  void RebuildLinkList();

  std::unique_ptr<CAddressCardData> m_data;
  CAddressCard m_card;  // the record as shown or last written, with the form's marks
  CAddressCardState m_state;
  bool m_openedOnRecord = false;
  unsigned m_readingPending = 0;
  bool m_loading = false;  // field changes while filling are no edits
  bool m_closed = false;
  int m_currentPage = 3;
  int m_categoryCount = 0;
  std::vector<std::string> m_categoryNames;

  CPimEdit* m_name = nullptr;
  CPimEdit* m_reading = nullptr;
  CAPButton* m_categoryButton = nullptr;
  std::array<QLineEdit*, 3> m_categoryBoxes{};
  CPIMButton* m_secret = nullptr;
  std::unique_ptr<CPIMBalloon> m_balloon;
  std::string m_balloonText;
  QLabel* m_handle = nullptr;
  CFaceWnd* m_face = nullptr;
  QLabel* m_linkIcon = nullptr;
  CPIMList* m_links = nullptr;
  QCheckBox* m_check = nullptr;
  QLabel* m_checkText = nullptr;
  QLabel* m_entryText = nullptr;
  COfficePage* m_office = nullptr;
  CPersonalPage* m_personal = nullptr;
  CFreeItemPage* m_free = nullptr;
  QRect m_pageArea;
  QRect m_handleArea;
  CCategoryClassDialog* m_classDialog = nullptr;
  CCategoryEditDialog* m_editDialog = nullptr;
  CFreeItemNameDialog* m_freeDialog = nullptr;
  CLinkListControl* m_linkControl = nullptr;
  CAdviseRegistration m_registration;
};
