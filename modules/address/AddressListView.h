#pragma once
// The address list (window kind 12): the address records of one database,
// one kana row at a time (personal list) or the members of one company
// (company list), with a category filter, kana tabs and jumps, columns of
// the user's choice, and the commands on the selected records.
//
// What the window decides lives in plain code beside it: the settings, the
// column titles, the notice decisions and the command states in
// AddressListRules, the database work of the commands in
// CAddressListCommandData, the pages in CAddressListData. A row's records
// are read through the list's row source a run at a time, so a row of any
// size shows its first screen at once; the page of the row fills as they
// arrive, and the row counts as loaded once the last one is in.
#include "AddressListRules.h"
#include "AdviseRegistration.h"
#include "ChangeList.h"
#include "HostEventSink.h"
#include "WinTypes.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>
#include <string>
#include <vector>

class CAddressListCommandData;
class CAddressListCtrl;
class CAddressListData;
class CAddressRowSource;
class CCategoryEditDialog;
class CCommandFrame;
class CCompanySelectDialog;
class CFreeItemNameDialog;
class COstra;
class CPIMTabButton;
class CSelectTips;
class CULDAObj;
class QComboBox;
class QLineEdit;
class QPushButton;

class CAddressListView : public QWidget, public CHostEventSink {
 public:
  explicit CAddressListView(CCommandFrame* frame);
  ~CAddressListView() override;

  bool Init();
  void OnCommand(UINT id);
  bool CommandState(UINT id, bool* enabled, bool* checked);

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
  void UpdateMenus();

  // Kana rows and categories.
  int JumpToKana(UINT id);
  void OnTabClick(int tabId);
  void OnTabMenu(int tabId);
  void SetTabState(int index);
  void OnCategoryChange(int item);
  void RebuildCategories();
  void EditCategories();
  void SelectCompany();

  // Drags, the right-click menu and the postal-code batch.
  int DragRecords();
  bool ShowRecordMenu(const QPoint& at);
  void ConvertAddressesToZip();

  // A row's check box clicked (the list's message 41); true when written.
  bool OnCheckClick(int check, int row);

  // For tests and the frame.
  CAddressListCtrl* List() const { return m_list; }
  COstra* Ostra() const { return m_ostra; }
  int32_t Database() const { return m_db; }
  bool IsPersonalMode() const { return m_personal; }
  int CurrentRow() const { return m_settings.row; }
  int CurrentCategory() const { return m_settings.category; }
  const CAddressListSettings& Settings() const { return m_settings; }
  QComboBox* CategoryBox() const { return m_category; }
  QLineEdit* CompanyEdit() const { return m_companyName; }
  CPIMTabButton* Tab(int index) const { return m_tabs[static_cast<size_t>(index)]; }
  QPushButton* PersonalButton() const { return m_personalButton; }
  QPushButton* CompanyButton() const { return m_companyButton; }
  QPushButton* SelectCompanyButton() const { return m_selectCompany; }
  // Waits until the row being read is in (tests and commands that need it whole).
  void FinishReading();
  // The zip batch's stop flag (the progress dialog's "中止" clears it).
  int* ZipBatchFlag() { return &m_zipBatchFlag; }

 protected:
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void OnQueryClose() override;
  void OnSecretModeChange() override;
  void OnActivateSubDialog(int32_t dialogType, int32_t* found) override;
  void OnUIChangeState(int32_t state) override;
  void OnRefresh() override;

 private:
  void BuildControls();
  void Layout();
  void SetTitle();
  void PaintTitleBar();
  void ApplyTitles();
  void StartRowReading();
  void OnReadingFinished(bool ok);
  void OnRowsArrived();
  void FillFromPage(int page);
  void ClearAllRows();
  void OnAdviseData(int type, const CTipIDList* list);
  void ShowColumnMenu(int column, int x);
  void ShowError(int message, int context, int32_t status);
  int Box(int number, UINT type);
  CSelectTips SelectedIds() const;
  void RestoreSelection(const CSelectTips& ids);
  // The balloon of a control (its text numbered like it); 0 hides it.
  void ShowBalloon(int controlId);
  // The list's balloon asked for while the pointer rests on its rows.
  void WatchListHover();

  // Commands.
  void OpenOtherDatabase();
  void OpenSelection();
  void Import();
  void Export(bool all);
  void Duplicate();
  void DeleteSelection();
  void DeleteAll();
  void PutOnBoard();
  void SetChecks(int value);
  void ResetChecks();
  void Print(UINT id);
  void Search();
  void FreeItemNames();
  void ToggleViewStyle();
  void SendSelection();
  void SendAll();
  void SetAddressMode(int mode);
  int ContextMenu(const QPoint& at);

  CCommandFrame* m_frame;
  std::unique_ptr<CULDAObj> m_obj;
  std::unique_ptr<CAddressListData> m_data;
  std::unique_ptr<CAddressListCommandData> m_commands;
  std::shared_ptr<CAddressRowSource> m_source;
  COstra* m_ostra = nullptr;
  CAddressListCtrl* m_list = nullptr;
  QComboBox* m_category = nullptr;
  QLineEdit* m_companyName = nullptr;
  QPushButton* m_personalButton = nullptr;
  QPushButton* m_companyButton = nullptr;
  QPushButton* m_selectCompany = nullptr;
  std::array<CPIMTabButton*, 12> m_tabs{};
  std::vector<int> m_categoryMap;  // per combo item, its category index

  CAdviseRegistration m_registration;
  int32_t m_db = 0;
  CAddressListSettings m_settings;
  std::array<bool, 12> m_rowLoaded{};
  bool m_companyLoaded = false;
  bool m_companyFallback = false;  // the kept company gives way to the default when it has no members
  bool m_personal = true;
  int m_readingPage = -1;  // the page the row source fills, -1 when none
  int32_t m_pendingJump = 0;  // the record a kana jump waits for while rows arrive
  int m_viewStyle = 1;
  int m_zipBatchFlag = 0;
  bool m_closed = false;
  QPointer<CCategoryEditDialog> m_categoryDialog;
  QPointer<CCompanySelectDialog> m_companyDialog;
  QPointer<CFreeItemNameDialog> m_freeItemDialog;
};
