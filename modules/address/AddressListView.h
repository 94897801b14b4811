#pragma once
// The address list (window kind 12): the address records of one database,
// one kana row at a time (personal list) or the members of one company
// (company list), with a category filter, kana tabs and jumps, columns of
// the user's choice, and the commands on the selected records.
//
// What the window decides lives in plain code beside it: the settings, the
// column titles, the notice decisions and the command states in
// AddressListRules, the database work of the commands in
// CAddressListCommandData, the pages in CAddressListData. Its parts, the
// kana tabs and jump (CAddressKanaJump) and the record commands
// (CAddressListActions), are owned by it and see it only as an
// IAddressListWindow. A row's records
// are read through the list's row source a run at a time, so a row of any
// size shows its first screen at once; the page of the row fills as they
// arrive, and the row counts as loaded once the last one is in.
// What every list window does alike is CRecordListView's.
#include "AddressListRules.h"
#include "AddressListWindow.h"
#include "AdviseRegistration.h"
#include "ChangeList.h"
#include "PIMListCtrl.h"
#include "RecordListView.h"
#include "WinTypes.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>
#include <string>
#include <vector>

class CAddressKanaJump;
class CAddressListActions;
class CAddressListCtrl;
class CAddressListData;
class CAddressRowSource;
class CCategoryEditDialog;
class CCommandFrame;
class CCompanySelectDialog;
class CPIMTabButton;
class QComboBox;
class QLineEdit;
class QPushButton;

class CAddressListView : public CRecordListView, private IAddressListWindow {
 public:
  explicit CAddressListView(CCommandFrame* frame);
  ~CAddressListView() override;

  bool Init() override;
  void OnCommand(UINT id) override;
  bool CommandState(UINT id, bool* enabled, bool* checked) override;
  // Closed by the user: the layout and choices are kept.
  void OnFrameClose() override {
    WriteSettings();
    CloseList();
  }

  void SwitchDatabase(int32_t db);
  void ReadSettings();
  void WriteSettings();
  void ShowPersonalList();
  void ShowCompanyList();
  void FillPersonalList(bool updateMenus);
  void FillCompanyList(bool updateMenus);
  // The column menu's choice (a title of menu 147, CP932) for column `column`.
  void SetColumnField(int column, const std::string& title);
  void Refresh();
  void CloseList();
  void UpdateMenus() override;

  // Kana rows (through the kana jump) and categories.
  int JumpToKana(UINT id);
  void OnTabClick(int tabId);
  void OnCategoryChange(int item);
  void RebuildCategories();
  void EditCategories();
  void SelectCompany();

  // For tests and the frame; the list is the skeleton's, as what it is here.
  CAddressListCtrl* List() const { return static_cast<CAddressListCtrl*>(m_list); }
  CAddressListData& ListData() override { return *m_data; }
  bool IsPersonalMode() const { return m_personal; }
  int CurrentRow() const { return m_settings.row; }
  int CurrentCategory() const { return m_settings.category; }
  const CAddressListSettings& Settings() const { return m_settings; }
  QComboBox* CategoryBox() const { return m_category; }
  QLineEdit* CompanyEdit() const { return m_companyName; }
  CPIMTabButton* Tab(int index) const;
  QPushButton* PersonalButton() const { return m_personalButton; }
  QPushButton* CompanyButton() const { return m_companyButton; }
  QPushButton* SelectCompanyButton() const { return m_selectCompany; }
  // Waits until the row being read is in (tests and commands that need it whole).
  void FinishReading();
  // The zip batch's stop flag (the progress dialog's "中止" clears it).
  int* ZipBatchFlag();

 protected:
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  // Every change of the secret mode reads the rows again: a company's
  // members and the categories pass through it as well.
  void OnSecretModeChange() override;
  void OnActivateSubDialog(int32_t dialogType, int32_t* found) override;
  void CloseView() override { CloseList(); }
  void ReloadShown() override;
  void OpenSelection() override;
  void DeleteSelection() override;
  LRESULT DragSelectionOut() override;
  int ContextMenu(const QPoint& at) override;
  bool OnCheckClick(int check, int row) override;

 private:
  // IAddressListWindow
  QWidget* Widget() override { return this; }
  CAddressListCtrl& ListCtrl() override { return *List(); }
  CAddressListSettings& ListSettings() override { return m_settings; }
  bool PersonalShown() const override { return m_personal; }
  bool ListClosed() const override { return m_closed; }
  void FillKanaRow(bool updateMenus) override { FillPersonalList(updateMenus); }
  void Refill(ERefill how, bool updateMenus) override;
  void StartOverFromDatabase() override;
  void HideBalloon() override { ShowBalloon(0); }
  void ShowError(int message, int location, int32_t status) override {
    CRecordListView::ShowError(message, location, status);
  }

  void BuildControls();
  void Layout();
  void ApplyTitles();
  void StartRowReading();
  void OnReadingFinished(bool ok);
  void FillFromPage(int page);
  void ClearAllRows();
  void OnAdviseData(int type, const CTipIDList* list);
  void ShowColumnMenu(int column, int x);
  // What the list kept of its selection (without waiting), selected again.
  void RestoreSelection(const CPIMListCtrl::CKeptSelection& kept);
  // The balloon of a control (its text numbered like it); 0 hides it.
  void ShowBalloon(int controlId);
  // The list's balloon asked for while the pointer rests on its rows.
  void WatchListHover();

  void ToggleViewStyle();

  std::unique_ptr<CAddressListData> m_data;
  std::unique_ptr<CAddressKanaJump> m_kana;
  std::unique_ptr<CAddressListActions> m_actions;
  std::shared_ptr<CAddressRowSource> m_source;
  QComboBox* m_category = nullptr;
  QLineEdit* m_companyName = nullptr;
  QPushButton* m_personalButton = nullptr;
  QPushButton* m_companyButton = nullptr;
  QPushButton* m_selectCompany = nullptr;
  std::vector<int> m_categoryMap;  // per combo item, its category index

  CAdviseRegistration m_registration;
  CAddressListSettings m_settings;
  std::array<bool, 12> m_rowLoaded{};
  bool m_companyLoaded = false;
  bool m_companyFallback = false;  // the kept company gives way to the default when it has no members
  bool m_personal = true;
  int m_readingPage = -1;  // the page the row source fills, -1 when none
  int m_viewStyle = 1;
  bool m_closed = false;
  QPointer<CCategoryEditDialog> m_categoryDialog;
  QPointer<CCompanySelectDialog> m_companyDialog;
};
