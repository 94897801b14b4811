/*
 * Runs the address list window, where one list control serves two modes: a kana row of persons, or
 * the members of one company. Init builds the data, kana and action parts and the controls, then
 * SwitchDatabase loads the settings and does the first fill. Both fill methods set m_readingPage
 * and go through StartRowReading, which takes a loaded page from memory or starts a reading that
 * ends in OnReadingFinished. The loaded flags link the parts: code that makes records stale clears
 * flags first and then refills. Change notices patch the page and the list in place where they can
 * and fall back to a refill. A running reading uses m_data, so the list's rows and m_source go
 * before m_data is replaced.
 */
#include "AddressListView.h"

#include "APButton.h"
#include "AddressAppInfo.h"
#include "AddressListActions.h"
#include "AddressListCommands.h"
#include "AddressListCtrl.h"
#include "AddressListData.h"
#include "AddressListKana.h"
#include "AddressRowSource.h"
#include "AdviseDataGuard.h"
#include "AdviseMessages.h"
#include "CategoryEditDialog.h"
#include "CodePage.h"
#include "CommandFrame.h"
#include "CompanySelectDialog.h"
#include "Fukuro.h"
#include "HostIds.h"
#include "KitStatus.h"
#include "MsgId.h"
#include "NestedLoopScope.h"
#include "Ostra.h"
#include "PIMBalloon.h"
#include "PIMHoverWatch.h"
#include "PIMTabButton.h"
#include "QuenbyApp.h"
#include "SelectTips.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"
#include "WaitCursor.h"
#include "WindowClosing.h"
#include "WindowMessages.h"
#include "WindowStyles.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QMenu>
#include <QResizeEvent>

#include <climits>

namespace {

constexpr int32_t kNotifyMask = 0xA340;
constexpr int kListId = 102;

// The database's settings file, section "Address". A missing key is told
// apart from a stored value by a default no stored value can be.
class CDatabaseSettings : public IAddressSettingsStore {
 public:
  CDatabaseSettings(CULDAObj& obj, int32_t db) : m_obj(obj), m_db(db) {}
  bool ReadStr(const char* key, std::string& value) override {
    static const char kMissing[] = "\x7F\x01missing";
    // When the key is missing, value can be left holding the marker text, so a caller has to check
    // the result before using it. ReadLong differs: it writes value only on success.
    if (!m_obj.EstFileReadStr(m_db, "Address", key, kMissing, value)) return false;
    return value != kMissing;
  }
  bool ReadLong(const char* key, int32_t& value) override {
    int32_t v = INT32_MIN;
    if (!m_obj.EstFileReadLong(m_db, "Address", key, INT32_MIN, &v) || v == INT32_MIN) return false;
    value = v;
    return true;
  }
  bool WriteStr(const char* key, const std::string& value) override {
    return m_obj.EstFileWriteStr(m_db, "Address", key, value);
  }
  bool WriteLong(const char* key, int32_t value) override { return m_obj.EstFileWriteLong(m_db, "Address", key, value); }

 private:
  CULDAObj& m_obj;
  int32_t m_db;
};

// The balloon texts of the window's controls.
const char* BalloonText(int id) {
  // An id without a text gives nullptr, which ShowBalloon turns into an empty text. The window
  // passes id 0 on purpose to take the balloon away.
  switch (id) {
    case 1033: return "個人リスト表示";
    case 1036: return "(会）個人リスト表示";
    case 1039: return "会社名選択ダイアログ表示";
    case 1003: return "あ行表示";
    case 1006: return "か行表示";
    case 1009: return "さ行表示";
    case 1011: return "た行表示";
    case 1013: return "な行表示";
    case 1016: return "は行表示";
    case 1018: return "ま行表示";
    case 1021: return "や行表示";
    case 1024: return "ら行表示";
    case 1026: return "わ行表示";
    case 1030: return "アルファベット表示";
    case 1032: return "その他表示";
    case 1137: return "カテゴリ選択";
    case 1134: return "会社名表示";
    case 1118: return "アドレスリスト";
    default: return nullptr;
  }
}

CRecordListTraits AddressListTraits() {
  CRecordListTraits t;
  t.title = "アドレス帳";
  t.dashedTitle = false;
  t.windowKind = WindowKind_AddressList;
  t.folder = FUKURO_ADDRESS;
  t.refreshCommand = AddrListCmd_Refresh;
  // CommandState asks this table first, through ListCommandState; a command missing from it falls
  // through to m_actions.
  t.commands = AddressListCommandTable();
  return t;
}

}  // namespace

// Hands over the traits and builds nothing. The list and the parts come with Init, which is why
// the destructor, Layout and CommandState test for null pointers.
CAddressListView::CAddressListView(CCommandFrame* frame) : CRecordListView(frame, AddressListTraits()) {}

CAddressListView::~CAddressListView() {
  // The reading goes through the list data's walker: it ends first.
  if (m_list) m_list->DeleteAllData();
  // Dropped while m_data still exists, because the source was made on that object.
  m_source.reset();
  m_registration.Release();
}

bool CAddressListView::Init() {
  // StartView comes first because the lines below use m_obj, m_ostra and m_db. On failure Init
  // returns before a part or a control is made.
  if (!StartView(AddrListCtl_Host, kNotifyMask, Utf8ToCp932("アドレス帳が起動できません。"))) return false;
  // The host may name "the default database" as -1 too.
  if (m_db == -1) m_obj->GetDefaultDBID(&m_db);
  m_data = std::make_unique<CAddressListData>(m_obj.get(), m_db, m_ostra);
  m_kana = std::make_unique<CAddressKanaJump>(static_cast<IAddressListWindow&>(*this));
  m_actions = std::make_unique<CAddressListActions>(static_cast<IAddressListWindow&>(*this), m_frame, *m_obj, *m_ostra, m_db);
  // The parts are made before this call: BuildControls uses m_kana for the tabs. SwitchDatabase in
  // turn needs the list, the category box and all three parts.
  BuildControls();
  setMouseTracking(true);  // a move over the view hides the balloon
  resize(455, 386 - 60);
  SwitchDatabase(m_db);
  return true;
}

void CAddressListView::BuildControls() {
  m_personalButton = new CAPButton(QStringLiteral("個人リスト"), this);
  m_personalButton->setObjectName(QStringLiteral("personalList"));
  static_cast<CAPButton*>(m_personalButton)->SetDlgCtrlID(AddrListCtl_PersonalButton);
  m_companyButton = new CAPButton(QStringLiteral("(会）個人リスト"), this);
  m_companyButton->setObjectName(QStringLiteral("companyList"));
  static_cast<CAPButton*>(m_companyButton)->SetDlgCtrlID(AddrListCtl_CompanyButton);
  // A click on a checkable button flips its own state, so the two Show methods set both buttons
  // explicitly. Without that, a second click on the active mode's button would leave it unpressed.
  for (QPushButton* b : {m_personalButton, m_companyButton}) b->setCheckable(true);
  connect(m_personalButton, &QPushButton::clicked, this, [this] { ShowPersonalList(); });
  connect(m_companyButton, &QPushButton::clicked, this, [this] { ShowCompanyList(); });

  auto* categoryLabel = new QLabel(QStringLiteral("ｶﾃｺﾞﾘ"), this);
  categoryLabel->setObjectName(QStringLiteral("categoryLabel"));
  m_category = new QComboBox(this);
  m_category->setObjectName(QStringLiteral("category"));
  // The activated signal comes from a choice by the user, not from setCurrentIndex.
  // RebuildCategories can therefore select an item without running OnCategoryChange.
  connect(m_category, &QComboBox::activated, this, [this](int item) { OnCategoryChange(item); });

  auto* companyLabel = new QLabel(QStringLiteral("会社名"), this);
  companyLabel->setObjectName(QStringLiteral("companyLabel"));
  m_companyName = new QLineEdit(this);
  m_companyName->setObjectName(QStringLiteral("companyName"));
  // Shows the company; it never takes the caret.
  m_companyName->setReadOnly(true);
  m_companyName->setFocusPolicy(Qt::NoFocus);
  m_selectCompany = new CAPButton(QStringLiteral("会社名選択"), this);
  m_selectCompany->setObjectName(QStringLiteral("selectCompany"));
  static_cast<CAPButton*>(m_selectCompany)->SetDlgCtrlID(AddrListCtl_SelectCompany);
  connect(m_selectCompany, &QPushButton::clicked, this, [this] { SelectCompany(); });

  auto* list = new CAddressListCtrl(this);
  m_list = list;
  list->Create(QRect(10, 66, 435, 200), this, kListId, WS_VISIBLE | LVS_REPORT, WS_EX_CLIENTEDGE, 20, 0, 1);
  m_list->setObjectName(QStringLiteral("addressList"));
  int32_t size = 0;
  m_obj->GetFukuroSize(m_db, FUKURO_ADDRESSBOOK, &size);
  // Sized from the number of records in the address book: 250 records give 25, and fewer than 10
  // give 0.
  list->SetImageListSize(size / 10, 10);
  // Blank titles and starting widths; ApplyTitles puts in those of the settings before the first
  // rows are shown.
  for (int c = 0; c < kAddressListColumns; ++c) m_list->InsertColumn(c, "", c < 2 ? 18 : 90, 2);
  // StartRowReading also calls this handler itself when the list is not reading after it got its
  // rows, so the handler has to cope with an empty m_source.
  connect(m_list, &CPIMListCtrl::readingFinished, this, [this](bool ok) { OnReadingFinished(ok); });
  connect(m_list, &CPIMListCtrl::rowsArrived, this, [this] { m_kana->OnRowsArrived(); });

  m_kana->CreateTabs(this);
  // The category box, the company field and the list have balloons too:
  // they ask for them when the pointer rests on them, as the buttons do.
  new CPIMHoverWatch(m_category, [this] { ShowBalloon(AddrListCtl_Category); });
  new CPIMHoverWatch(m_companyName, [this] { ShowBalloon(AddrListCtl_CompanyName); });
  WatchListHover();

  auto* balloon = new CPIMBalloon;
  // Passing the window flags along keeps the balloon a window of its own kind; the one-argument
  // setParent would reset them. ShowBalloon later finds it by its object name, not through a
  // member.
  balloon->setParent(this, balloon->windowFlags());
  balloon->setObjectName(QStringLiteral("balloon"));
  if (balloon->Create(this, GetPartsApp()->GetAppFont(1))) balloon->SetOffset(QPoint(0, 36), 6);
}

// ---- the database, the title and the settings

void CAddressListView::SwitchDatabase(int32_t db) {
  // Resolved before the id is handed out, so the list data, the actions and the host all get the
  // same real id and none of them sees -1.
  if (db == -1) m_obj->GetDefaultDBID(&db);
  m_db = db;
  m_data->SetDatabaseId(db);
  m_actions->SetDatabase(db);
  m_ostra->SetDatabaseId(db);
  m_secretMode = m_ostra->GetSecretMode(db);
  // The old registration ends before the new one is set up, so that notices follow the database
  // now shown.
  m_registration.Release();
  m_registration.SetObj(m_obj.get());
  m_registration.WatchCategory(true);
  m_registration.Add(db, FUKURO_ADDRESSBOOK, 0);
  m_registration.Register();
  SetTitle();
  // The loaded flags speak of the previous database's records. Left set, they would make
  // StartRowReading show those pages again instead of reading.
  ClearAllRows();
  m_companyLoaded = false;
  m_viewStyle = 1;
  ReadSettings();
  ApplyTitles();
  RebuildCategories();
  // Set before the call so that ShowPersonalList does not take the company branch and copy the
  // widths on screen over the business widths just read from the new database.
  m_personal = true;
  ShowPersonalList();
}

void CAddressListView::ReadSettings() {
  CDatabaseSettings store(*m_obj, m_db);
  // Later code uses row - 1 unchecked as a page number and as an index into m_rowLoaded, so it
  // relies on row being 1..12 from here on.
  m_settings = ReadAddressListSettings(store);
}

void CAddressListView::WriteSettings() {
  // The widths shown belong to the mode shown; the other mode keeps its own.
  const std::vector<uint16_t> widths = m_list->GetSelWidth();
  auto& mine = m_personal ? m_settings.personalWidths : m_settings.businessWidths;
  // Columns 0 and 1 are skipped, as they hold the check and the face at a fixed width. The loop
  // stops at the shorter of the two arrays, so a list reporting fewer columns leaves the remaining
  // stored widths as they were.
  for (size_t c = 2; c < mine.size() && c < widths.size(); ++c) mine[c] = widths[c];
  CDatabaseSettings store(*m_obj, m_db);
  WriteAddressListSettings(store, m_settings);
}

void CAddressListView::ApplyTitles() {
  const auto& titles = m_personal ? m_settings.personalTitles : m_settings.businessTitles;
  const auto& widths = m_personal ? m_settings.personalWidths : m_settings.businessWidths;
  std::vector<uint16_t> w;
  for (int c = 0; c < kAddressListColumns; ++c) {
    m_list->SetTitle(c, titles[static_cast<size_t>(c)]);
    // The clamp comes before the narrowing: a stored width of 70000 becomes 2000, where a bare
    // cast to 16 bits would wrap it to 4464. Zero and negative widths become 1.
    w.push_back(static_cast<uint16_t>(std::clamp(widths[static_cast<size_t>(c)], 1, 2000)));
  }
  m_list->SetSelWidth(w);
}

// Marks the twelve row pages as stale without touching their records; each is read again when it
// is next shown. The company page has its own flag, m_companyLoaded, which callers clear
// separately.
void CAddressListView::ClearAllRows() { m_rowLoaded.fill(false); }

// ---- modes and filling

void CAddressListView::ShowPersonalList() {
  ShowBalloon(0);
  m_companyName->clear();
  CWaitCursorScope wait;
  // The widths are saved before ApplyTitles puts the other mode's on the list; afterwards the
  // user's changes could no longer be read back. When the personal list is already up nothing is
  // saved here, and ApplyTitles sets the widths last stored in m_settings.
  if (!m_personal) {
    // The widths shown are the company list's.
    const std::vector<uint16_t> widths = m_list->GetSelWidth();
    for (size_t c = 2; c < widths.size(); ++c) m_settings.businessWidths[c] = widths[c];
  }
  // The mode is switched before ApplyTitles, Layout and UpdateMenus, since all three read
  // m_personal to choose the titles, the bottom margin and the lit tab.
  m_personal = true;
  m_personalButton->setChecked(true);
  m_companyButton->setChecked(false);
  ApplyTitles();
  // No menu update from the fill, because UpdateMenus follows below once the controls and tabs
  // match the mode.
  FillPersonalList(false);
  m_selectCompany->setEnabled(false);
  m_companyName->setEnabled(false);
  m_category->setEnabled(true);
  m_kana->ShowTabs(true);
  Layout();
  UpdateMenus();
  m_list->setFocus();
  // Covers rows that are already in the list. Right after a reading has started there may be none
  // yet, and then no position is set.
  if (m_list->GetItemCount() > 0) m_list->SetCurPos(0, 1);
}

void CAddressListView::ShowCompanyList() {
  ShowBalloon(0);
  CWaitCursorScope wait;
  // Mirror of ShowPersonalList: the personal widths are saved while they are still the ones on
  // screen.
  if (m_personal) {
    const std::vector<uint16_t> widths = m_list->GetSelWidth();
    for (size_t c = 2; c < widths.size(); ++c) m_settings.personalWidths[c] = widths[c];
  }
  m_personal = false;
  m_companyButton->setChecked(true);
  m_personalButton->setChecked(false);
  ApplyTitles();
  FillCompanyList(false);
  m_selectCompany->setEnabled(true);
  m_companyName->setEnabled(true);
  // The category filters the kana rows only; the company source is made from the company's name
  // and reading and takes no category.
  m_category->setEnabled(false);
  m_kana->ShowTabs(false);
  Layout();
  UpdateMenus();
  m_list->setFocus();
  if (m_list->GetItemCount() > 0) m_list->SetCurPos(0, 1);
}

void CAddressListView::StartRowReading() {
  // A jump still waiting for rows belongs to the earlier reading and must not act on the rows of
  // the new one.
  m_kana->ForgetPendingJump();
  const int page = m_readingPage;
  // Picks the titles by the page asked for, not by the mode shown, and reads them from m_settings
  // at the time of the call. A column changed there is therefore seen by texts made later.
  const auto texts = [this](int p, int index) {
    const auto& titles = p == kCompanyPage ? m_settings.businessTitles : m_settings.personalTitles;
    return AddressRowTexts(m_data->Page(p), index, titles);
  };
  // Pages 0..11 are the kana rows and use m_rowLoaded; the company page is checked apart, before
  // its number could be used as an index.
  bool loaded = page == kCompanyPage ? m_companyLoaded : m_rowLoaded[static_cast<size_t>(page)];
  if (loaded) {
    // Shown again: the rows come from the page, nothing is read.
    m_source.reset();
    m_list->SetRowSource(std::make_shared<CAddressPageRowSource>(*m_data, page, texts));
  } else {
    // ForRow counts rows from 1 while pages count from 0, so page 2 asks for row 3.
    m_source = page == kCompanyPage
                   ? CAddressRowSource::ForCompany(*m_data, m_settings.companyName, m_settings.companyReading)
                   : CAddressRowSource::ForRow(*m_data, page + 1, m_settings.category);
    // The texts and the error sink are set before the list gets the source, so they are in place
    // for the first rows and for an early failure.
    m_source->SetTexts(texts);
    m_source->SetErrorSink(
        [this](int message, int context, int32_t status) { ShowError(message, context, status); });
    m_list->SetRowSource(m_source);
  }
  // Nothing is left to wait for, as with a page shown again from memory, so the closing work is
  // done here. In that case m_source is empty and the loaded flags stay as they are.
  if (!m_list->IsReading()) OnReadingFinished(true);
}

void CAddressListView::OnReadingFinished(bool) {
  m_kana->OnRowsArrived();
  m_kana->ForgetPendingJump();
  // Moved into a local so the member is empty before anything else happens. StartRowReading may be
  // called again below and set a new m_source, while the finished source lives on until this
  // method returns.
  const std::shared_ptr<CAddressRowSource> source = std::move(m_source);
  m_source.reset();
  // The handler ignores its bool and asks the source itself. A reading that broke off leaves the
  // flag clear, so the page is read again when next shown.
  if (source && source->Ended()) {
    const int page = source->Page();
    if (page == kCompanyPage) {
      // A company without members does not count as loaded and is looked up again at the next
      // fill. An empty kana row does count as loaded.
      m_companyLoaded = m_data->Page(kCompanyPage).count > 0;
    } else {
      m_rowLoaded[static_cast<size_t>(page)] = true;
    }
  }
  if (m_readingPage == kCompanyPage && source && source->Ended() && m_data->Page(kCompanyPage).count == 0 &&
      m_companyFallback) {
    // A kept company that no longer has members gives way to the default one.
    m_companyFallback = false;
    const std::string name = m_settings.companyName, reading = m_settings.companyReading;
    m_data->FindFirstCompany(m_settings.companyName, m_settings.companyReading);
    // Reads again only when the lookup gave a different company; the same one would just come back
    // empty. As m_companyFallback was cleared first, the second reading cannot start a third.
    if (m_settings.companyName != name || m_settings.companyReading != reading) {
      StartRowReading();
      return;
    }
  }
  if (m_readingPage == kCompanyPage) {
    // The field names the company only when the page has members, so an empty list does not stand
    // under a name.
    m_companyName->setText(m_data->Page(kCompanyPage).count > 0 ? FromCp932(m_settings.companyName) : QString());
  }
  if (!m_closed) UpdateMenus();
}

void CAddressListView::FillPersonalList(bool updateMenus) {
  m_list->SetRedraw(false);
  // Sets the page for StartRowReading and for OnReadingFinished, which may run later: row 1 fills
  // page 0, row 12 page 11.
  m_readingPage = m_settings.row - 1;
  StartRowReading();
  m_list->SetRedraw(true);
  if (updateMenus) UpdateMenus();
}

void CAddressListView::FillCompanyList(bool updateMenus) {
  m_list->SetRedraw(false);
  m_readingPage = kCompanyPage;
  m_companyFallback = false;
  // With no company kept, the first one is looked up at once. With one kept, that company is tried
  // first and m_companyFallback lets OnReadingFinished replace it if it has no members. A loaded
  // page needs neither, and the flag stays cleared from the line above.
  if (!m_companyLoaded) {
    if (m_settings.companyName.empty() && m_settings.companyReading.empty())
      m_data->FindFirstCompany(m_settings.companyName, m_settings.companyReading);
    else
      m_companyFallback = true;
  }
  StartRowReading();
  m_list->SetRedraw(true);
  if (updateMenus) UpdateMenus();
}

void CAddressListView::FinishReading() { m_list->FinishReading(); }

void CAddressListView::Refresh() { Refill(ERefill::All, true); }

void CAddressListView::CloseList() {
  // The company dialog, when up, is ended, and a postal-code batch stops as
  // on 中止; the list goes once they have returned.
  if (!m_closed) {
    // Rejecting the dialog makes DoModal return inside SelectCompany, which then carries on in
    // this object; that is why its last line tests m_closed.
    if (m_companyDialog) m_companyDialog->reject();
    if (m_actions) m_actions->StopZipBatch();
  }
  CloseModuleWindow(m_closed, {.frame = m_frame,
                               .host = m_ostra,
                               .stopReading =
                                   [this] {
                                     // Same order as in the destructor: the list lets go of its
                                     // rows and ends the reading before the source is dropped.
                                     m_list->DeleteAllData();
                                     m_source.reset();
                                   },
                               .registration = &m_registration});
}

// ---- the parts' view of the window

void CAddressListView::Refill(ERefill how, bool updateMenus) {
  // All clears every flag, Shown just that of the page on screen. Any other value clears none, so
  // a loaded page is laid out again from memory without a reading.
  if (how == ERefill::All) {
    ClearAllRows();
    m_companyLoaded = false;
  } else if (how == ERefill::Shown) {
    if (m_personal)
      m_rowLoaded[static_cast<size_t>(m_settings.row - 1)] = false;
    else
      m_companyLoaded = false;
  }
  if (m_personal)
    FillPersonalList(updateMenus);
  else
    FillCompanyList(updateMenus);
}

void CAddressListView::StartOverFromDatabase() {
  // The reading goes through the old list data's walker: it ends first.
  m_list->DeleteAllData();
  m_source.reset();
  m_data = std::make_unique<CAddressListData>(m_obj.get(), m_db, m_ostra);
  // The flags still describe the pages of the old object, so all of them are cleared; a flag left
  // set would show a page the new m_data has not read.
  Refill(ERefill::All, true);
}

void CAddressListView::RestoreSelection(const CPIMListCtrl::CKeptSelection& kept) {
  // A selection of everything counts even when it lists no ids, so both are tested before giving
  // up.
  if (!kept.all && kept.ids.IsEmpty()) return;
  m_list->RestoreSelection(kept);
}

int CAddressListView::JumpToKana(UINT id) { return m_kana->JumpToKana(id); }

void CAddressListView::OnTabClick(int tabId) { m_kana->OnTabClick(tabId); }

CPIMTabButton* CAddressListView::Tab(int index) const { return m_kana->Tab(index); }

int* CAddressListView::ZipBatchFlag() { return m_actions->ZipBatchFlag(); }

// ---- commands

void CAddressListView::UpdateMenus() {
  if (m_closed) return;
  m_frame->UpdateCommands();
  // Tabs count from 0, so row 4 lights tab 3; -1 in company mode stands for no row.
  m_kana->SetTabState(m_personal ? m_settings.row - 1 : -1);
}

bool CAddressListView::CommandState(UINT id, bool* enabled, bool* checked) {
  *checked = false;
  if (ListCommandState(id, enabled)) return true;
  // A state can be asked for before Init has made the actions. The command is then reported as
  // disabled and unknown.
  if (!m_actions) {
    *enabled = false;
    return false;
  }
  return m_actions->CommandState(id, enabled, checked);
}

void CAddressListView::OnCommand(UINT id) {
  if (m_closed) return;
  switch (id) {
    case AddrListCmd_Close:
    case AddrListCmd_CloseButton:
      // Comes before CloseList because the widths of the shown mode are read from the list. The
      // return also skips UpdateMenus, which has no use on a closed window.
      WriteSettings();
      CloseList();
      return;
    case AddrListCmd_OtherDatabase: OpenOtherDatabase(); break;
    case AddrListCmd_ViewStyle: ToggleViewStyle(); break;
    case AddrListCmd_EditCategories: EditCategories(); break;
    case AddrListCmd_ChooseCategory:
      m_category->setFocus();
      m_category->showPopup();
      break;
    case AddrListCmd_SelectCompany: SelectCompany(); break;
    case AddrListCmd_PersonalList: ShowPersonalList(); break;
    case AddrListCmd_CompanyList: ShowCompanyList(); break;
    case AddrListCmd_Refresh: Refresh(); break;
    default: m_actions->Run(id); break;
  }
  UpdateMenus();
}

void CAddressListView::ToggleViewStyle() {
  // Flips between 0 and 1; SwitchDatabase starts from 1.
  m_viewStyle = 1 - m_viewStyle;
  m_list->ChangeViewStyle(m_viewStyle);
  // The rows may now be drawn by another view, whose viewport needs its own hover watch.
  // WatchListHover does nothing if that viewport has one already.
  WatchListHover();
}

// ---- categories and the company

void CAddressListView::OnCategoryChange(int item) {
  CWaitCursorScope wait;
  // An item outside the map is treated as すべて: category 0 and the first entry of the box.
  if (item < 0 || item >= static_cast<int>(m_categoryMap.size())) {
    if (m_settings.category != 0) {
      m_settings.category = 0;
      ClearAllRows();
      FillPersonalList(true);
    }
    m_category->setCurrentIndex(0);
  } else {
    // The box position is not the category number, because unnamed categories are left out of the
    // box; the map gives the number behind the item.
    const int c = m_categoryMap[static_cast<size_t>(item)];
    if (c != m_settings.category) {
      m_settings.category = c;
      // The category filters each kana row, so all twelve pages are stale, not just the one shown.
      ClearAllRows();
      FillPersonalList(true);
    }
  }
  UpdateMenus();
  if (m_list->GetItemCount() > 0) m_list->SetCurSel(m_list->GetTopIndex());
}

void CAddressListView::RebuildCategories() {
  m_category->clear();
  m_categoryMap.clear();
  m_category->addItem(QStringLiteral("すべて"));
  m_categoryMap.push_back(0);
  CAddressAppInfo info(m_obj.get(), m_db, GetPartsApp());
  info.LoadCategories();
  const std::vector<std::string>& names = info.Categories();
  // Category 0 is already in as すべて, so the names start at 1, and at most 99 is reached. With
  // names 1 and 3 set and 2 empty, the map becomes 0, 1, 3 and item 2 stands for category 3.
  for (int i = 1; i < 100 && i < static_cast<int>(names.size()); ++i) {
    if (names[static_cast<size_t>(i)].empty()) continue;
    m_category->addItem(FromCp932(names[static_cast<size_t>(i)]));
    m_categoryMap.push_back(i);
  }
  const auto it = std::find(m_categoryMap.begin(), m_categoryMap.end(), m_settings.category);
  // Taken before the category may change. On the first call from Init the list has no rows and is
  // not reading, so nothing is refilled here and ShowPersonalList does the first fill.
  const bool rebuild = m_list->GetItemCount() > 0 || m_list->IsReading();
  if (it == m_categoryMap.end()) m_settings.category = 0;  // the category was deleted
  // Searched again because the category may just have been reset. This search cannot fail, since 0
  // is the first entry of the map.
  const auto at = std::find(m_categoryMap.begin(), m_categoryMap.end(), m_settings.category);
  m_category->setCurrentIndex(static_cast<int>(at - m_categoryMap.begin()));
  if (rebuild && m_personal) {
    ClearAllRows();
    FillPersonalList(true);
  }
}

void CAddressListView::EditCategories() {
  // Another address window already shows the dialog and brought it forward.
  if (m_ostra->ActivateSubDialog(WindowKind_AddressCard, 1) != 0) return;
  int result = 0;
  {
    CAddressAppInfo info(m_obj.get(), m_db, GetPartsApp());
    const int count = info.LoadCategories();
    auto* dialog = new CCategoryEditDialog(this, count, m_db, m_obj.get(), GetPartsApp(), m_ostra);
    // Kept in a member while the dialog runs, so that OnActivateSubDialog can find it and bring it
    // forward when another window asks.
    m_categoryDialog = dialog;
    CModalBracket bracket(*m_ostra, this);
    result = dialog->DoModal();
    delete dialog;
  }
  // Rebuilt only after OK, with the dialog deleted and its category data out of scope;
  // RebuildCategories loads the names afresh.
  if (result == IDOK) RebuildCategories();
  UpdateMenus();
}

void CAddressListView::SelectCompany() {
  ShowBalloon(0);
  // The command can arrive without the button, which is disabled in personal mode, so the mode is
  // tested here too.
  if (m_personal) return;
  int result = 0;
  std::string name, reading;
  {
    auto* dialog = new CCompanySelectDialog(this, m_db, m_ostra);
    // While the dialog is up, CloseList can end it through this member and OnSecretModeChange can
    // pass it the new mode.
    m_companyDialog = dialog;
    CModalBracket bracket(*m_ostra, this);
    result = dialog->DoModal();
    // Copied before the delete, as the answers are needed after the dialog is gone.
    name = dialog->CompanyName();
    reading = dialog->CompanyReading();
    delete dialog;
  }
  if (result == IDOK) {
    m_companyName->setText(FromCp932(name));
    // The reading is compared as well as the name, so a company of the same name with another
    // reading counts as a different choice. Choosing the current one again reads nothing.
    if (name != m_settings.companyName || reading != m_settings.companyReading) {
      CWaitCursorScope wait;
      m_settings.companyName = name;
      m_settings.companyReading = reading;
      // The company page holds one company at a time. With the flag still set, the fill would show
      // the previous company's members again.
      m_companyLoaded = false;
      FillCompanyList(true);
      m_list->SetTopIndex(0);
      if (m_list->GetItemCount() > 0) m_list->SetCurPos(0, 1);
      UpdateMenus();
    }
  }
  if (!m_closed) m_list->setFocus();
}

// ---- columns

void CAddressListView::SetColumnField(int column, const std::string& title) {
  // Columns 0..2 are fixed. Refusing a title without a slot here also means the slot used as an
  // index further down is not -1.
  if (column < 3 || column >= kAddressListColumns || AddressColumnSlot(title) < 0) return;
  CWaitCursorScope wait;
  auto& titles = m_personal ? m_settings.personalTitles : m_settings.businessTitles;
  // Changed before anything is refilled, because the row texts are made from the titles in
  // m_settings.
  titles[static_cast<size_t>(column)] = title;
  m_list->SetTitle(column, title);
  CDatabaseSettings store(*m_obj, m_db);
  // Stored at once, unlike the widths, which WriteSettings saves when the window is closed by
  // command.
  store.WriteStr(AddressColumnKey(m_personal, column).c_str(), title);
  if (m_list->IsReading()) {
    // Rows still coming in: the reading starts over with the new column,
    // rather than the window waiting for the rest.
    const CPIMListCtrl::CKeptSelection selected = m_list->KeepSelection();
    if (m_personal)
      FillPersonalList(false);
    else
      FillCompanyList(false);
    RestoreSelection(selected);
    return;
  }
  // The page holds every field: the column's texts change in place, in order.
  const int page = m_personal ? m_settings.row - 1 : kCompanyPage;
  const int slot = AddressColumnSlot(title);
  m_list->SetRedraw(false);
  const AddressListPage& p = m_data->Page(page);
  // Runs to the shorter of the list and the page, so neither is read past its end if their counts
  // differ.
  for (int i = 0; i < m_list->GetItemCount() && i < p.count; ++i) {
    CPIMListCtrl::CPIMListCtrlDataType* row = m_list->GetData(i);
    // List and page are matched by position, then checked by record id. A row whose id differs is
    // left alone rather than given another record's text.
    if (!row || row->m_tipID != static_cast<int32_t>(p.ids[static_cast<size_t>(i)])) continue;
    // A row may carry fewer texts than there are columns; it is lengthened first so that the
    // assignment has a place.
    if (row->m_texts.size() <= static_cast<size_t>(column)) row->m_texts.resize(static_cast<size_t>(column) + 1);
    row->m_texts[static_cast<size_t>(column)] = p.columns[static_cast<size_t>(slot)][static_cast<size_t>(i)];
    std::unique_ptr<CPIMListCtrl::CPIMListCtrlDataType> copy = row->Clone();
    m_list->SetData(i, copy.get());
  }
  m_list->SetRedraw(true);
}

void CAddressListView::ShowColumnMenu(int column, int x) {
  // The check, face and name columns have a fixed meaning and get no menu.
  if (column == 2 || column < 3) return;
  // Made before the menu: a close that comes while it is up waits until it is gone.
  CNestedLoopScope loop(this);
  QMenu menu(this);
  for (const CAddressColumnChoice& choice : AddressColumnMenu()) {
    QAction* a = menu.addAction(FromCp932(choice.title));
    a->setData(QString::fromStdString(choice.title));
  }
  const QPoint at(x + 10, mapToGlobal(m_list->pos()).y());
  QAction* chosen = menu.exec(at);
  if (chosen && !loop.CloseWaiting()) SetColumnField(column, chosen->data().toString().toStdString());
}

// ---- layout

void CAddressListView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Layout();
}

void CAddressListView::Layout() {
  // A resize can arrive before BuildControls has made the list.
  if (!m_list) return;
  const int w = width(), h = height();
  m_personalButton->setGeometry(10, 6, 100, 24);
  m_companyButton->setGeometry(114, 6, 120, 24);
  if (auto* label = findChild<QLabel*>(QStringLiteral("categoryLabel"))) label->setGeometry(244, 6, 40, 24);
  m_category->setGeometry(286, 6, std::max(120, w - 296), 24);
  if (auto* label = findChild<QLabel*>(QStringLiteral("companyLabel"))) label->setGeometry(10, 36, 48, 24);
  m_companyName->setGeometry(60, 36, std::max(100, w - 180), 24);
  m_selectCompany->setGeometry(std::max(164, w - 114), 36, 104, 24);
  // Personal mode keeps 45 pixels at the bottom for the kana tabs, company mode just a 10 pixel
  // margin. At the starting height of 326 the list ends at 281 and is 215 high, or ends at 316 and
  // is 250 high.
  const int bottom = m_personal ? h - 45 : h - 10;
  m_list->setGeometry(10, 66, std::max(50, w - 20), std::max(40, bottom - 66));
  m_kana->LayoutTabs(h);
  PaintTitleBar();
}

// ---- boxes

void CAddressListView::ShowBalloon(int controlId) {
  auto* balloon = findChild<CPIMBalloon*>(QStringLiteral("balloon"));
  if (!balloon) return;
  const char* text = BalloonText(controlId);
  balloon->ShowBalloon(text ? Utf8ToCp932(text) : std::string(), mapFromGlobal(QCursor::pos()));
}

void CAddressListView::WatchListHover() {
  // The pointer moves over the rows of the view that shows them now (report
  // or icons), never over the list control itself.
  QWidget* rows = m_list->GetView()->viewport();
  // The watch is a direct child of the viewport it watches, so finding one there means this view
  // is done. Switching back and forth between the styles therefore adds no second watch.
  if (rows->findChild<CPIMHoverWatch*>(QString(), Qt::FindDirectChildrenOnly)) return;
  new CPIMHoverWatch(rows, [this] { ShowBalloon(AddrListCtl_List); });
}

void CAddressListView::mouseMoveEvent(QMouseEvent* e) {
  QWidget::mouseMoveEvent(e);
  ShowBalloon(0);
}

// ---- change notices

void CAddressListView::OnAdviseData(int type, const CTipIDList* list) {
  if (!list || list->GetSize() == 0) return;
  // The shown row counted from 0, or -1 in company mode, where no kana row is on screen.
  const int shown = m_personal ? m_settings.row - 1 : -1;
  for (const CChkItem* item : *list) {
    if (item->m_dbId == m_db && item->m_tipId == 0) {
      // Too many changes to name one by one: the folder as a whole changed.
      const CPIMListCtrl::CKeptSelection selected = m_list->KeepSelection();
      Refresh();
      RestoreSelection(selected);
      return;
    }
  }
  bool refill = false;
  // A notice while the shown rows are still coming in: read them again.
  const bool reading = m_list->IsReading();
  if (type == 2) {
    // Just the rows of the added records are needed: nothing is inserted in place, the rows are
    // marked stale and the list is refilled if the step asks for it.
    std::vector<int> rows;
    for (const CChkItem* item : *list) {
      if (item->m_dbId != m_db) continue;
      rows.push_back(m_data->RowOfRecord(item->m_tipId));
    }
    const CAddressNoticeStep step = AddressAddedStep(rows, m_personal, shown);
    // A step counts rows from 1, the flags from 0: row 4 clears index 3.
    for (const int r : step.clearRows) m_rowLoaded[static_cast<size_t>(r - 1)] = false;
    if (step.companyNotCurrent) m_companyLoaded = false;
    refill = step.refill || reading;
  } else if (type == 3 && !reading) {
    // Deleted: the records leave every page and the list at once, each page
    // and the list in one pass (one by one, each moved every row behind it).
    std::vector<uint32_t> gone;
    CSelectTips tips;
    for (const CChkItem* item : *list) {
      if (item->m_dbId != m_db) continue;
      gone.push_back(static_cast<uint32_t>(item->m_tipId));
      tips.Add(static_cast<uint32_t>(item->m_tipId));
    }
    // The pages and the list lose the same ids. They have to stay in step, because later notices
    // use a page position as a list item number.
    m_data->RemoveDeleted(gone);
    m_list->DeleteItems(tips);
  } else {
    for (const CChkItem* item : *list) {
      if (item->m_dbId != m_db) continue;
      int row = -1, pos = -1, companyPos = -1, newRow = -1;
      // The reading is restarted below; the page it fills is not to be touched.
      if (reading) break;
      std::string before;
      const int page = m_personal ? shown : kCompanyPage;
      const int code = m_data->ApplyChange(type == 1 ? 1 : 3, item->m_tipId, &row, &pos, &companyPos, &newRow);
      const CAddressNoticeStep step = AddressChangeStep(code, m_personal, shown, row, pos, companyPos, newRow);
      for (const int r : step.clearRows) m_rowLoaded[static_cast<size_t>(r - 1)] = false;
      if (step.companyNotCurrent) m_companyLoaded = false;
      if (step.deleteItem >= 0 && step.deleteItem < m_list->GetItemCount()) m_list->DeleteData(step.deleteItem);
      if (step.updateItem >= 0 && step.updateItem < m_list->GetItemCount()) {
        const AddressListPage& p = m_data->Page(page);
        // Copied, not referenced: p refers to the page itself, and UpdateRecords reads the record
        // again into it, so the old reading would be gone.
        before = p.readings[static_cast<size_t>(step.updateItem)];
        m_data->UpdateRecords(m_personal ? shown : -1, {static_cast<uint32_t>(item->m_tipId)});
        // Only a kana row is refilled for a changed reading. In company mode the row is replaced
        // where it stands.
        if (m_personal && p.readings[static_cast<size_t>(step.updateItem)] != before) {
          // Its place in the row moved: the row is read again.
          m_rowLoaded[static_cast<size_t>(shown)] = false;
          refill = true;
        } else {
          const auto& titles = m_personal ? m_settings.personalTitles : m_settings.businessTitles;
          CAddressListRow updated(AddressRowTexts(p, step.updateItem, titles),
                                  static_cast<int>(p.checks[static_cast<size_t>(step.updateItem)]), item->m_tipId,
                                  p.faces[static_cast<size_t>(step.updateItem)]);
          m_list->SetData(step.updateItem, &updated);
        }
      }
      // Gathered over all records, so a notice naming many of them causes one refill after the
      // loop.
      refill = refill || step.refill;
    }
    if (reading) {
      // The changes were not applied one by one, so no page can be taken as current; all flags go
      // and the refill below restarts the reading.
      ClearAllRows();
      m_companyLoaded = false;
      refill = true;
    }
  }
  if (m_data->TakeChangeReadFailure()) {
    // A changed card that could not be read is placed nowhere from a guess: the list is read again whole, as
    // F5 reads it (a read that fails there is said).
    const CPIMListCtrl::CKeptSelection selected = m_list->KeepSelection();
    Refresh();
    RestoreSelection(selected);
    UpdateMenus();
    return;
  }
  if (refill) {
    // Taken before the fill, which replaces the rows the selection belongs to.
    const CPIMListCtrl::CKeptSelection selected = m_list->KeepSelection();
    if (m_personal) {
      FillPersonalList(false);
    } else {
      FillCompanyList(false);
    }
    RestoreSelection(selected);
  }
  UpdateMenus();
}

bool CAddressListView::event(QEvent* e) {
  // Window messages arrive as one Qt event type; everything else goes to the base class unchanged.
  if (e->type() != CWinMessageEvent::eventType()) return CRecordListView::event(e);
  auto* m = static_cast<CWinMessageEvent*>(e);
  const int message = static_cast<int>(m->message());
  // After closing, messages are swallowed, so no handler works on a list that has been emptied.
  if (m_closed) return true;
  if (message == WM_ON_ADVISEDATA) {
    const auto type = static_cast<int32_t>(m->wParam());
    if (type < 1 || type > 3) return true;
    // Built before the notice's list is used and kept until OnAdviseData has returned. Types
    // outside 1..3 have left by then.
    CAdviseDataGuard guard(*m_obj, type);
    OnAdviseData(type, reinterpret_cast<const CTipIDList*>(m->lParam()));
    return true;
  }
  if (message == WM_ON_ADVISECATEGORY) {
    RebuildCategories();
    return true;
  }
  if (message == MsgId[16]) {
    m_kana->OnTabMenu(static_cast<int>(m->wParam()));
    return true;
  }
  if (message == MsgId[17]) {
    m_kana->OnTabClick(static_cast<int>(m->wParam()));
    return true;
  }
  if (message == MsgId[20]) {
    if (auto* w = reinterpret_cast<QWidget*>(m->lParam())) {
      // The sender may be a kana tab or a push button. Both casts are tried, and a widget of
      // another kind shows no balloon.
      if (auto* tab = qobject_cast<CPIMTabButton*>(w)) ShowBalloon(tab->GetDlgCtrlID());
      if (auto* button = dynamic_cast<CAPButton*>(w)) ShowBalloon(button->GetDlgCtrlID());
    }
    return true;
  }
  if (message == MsgId[40]) {
    // The message carries a pointer to the x position; when it is null, the menu opens at the
    // mouse pointer instead.
    const auto* x = reinterpret_cast<const int*>(m->wParam());
    ShowColumnMenu(static_cast<int>(m->lParam()), x ? *x : QCursor::pos().x());
    return true;
  }
  // The same message from another list is not taken here and goes on to the base class.
  if (message == MsgId[44] && FromOwnList(*m)) {
    UpdateMenus();
    return true;
  }
  return CRecordListView::event(e);
}

// ---- the list's messages, through the record commands

void CAddressListView::OpenSelection() { m_actions->OpenSelection(); }

void CAddressListView::DeleteSelection() { m_actions->DeleteSelection(); }

LRESULT CAddressListView::DragSelectionOut() { return m_actions->DragRecords(); }

int CAddressListView::ContextMenu(const QPoint& at) { return m_actions->ShowRecordMenu(at) ? 1 : 0; }

bool CAddressListView::OnCheckClick(int check, int row) { return m_actions->OnCheckClick(check, row); }

// ---- host events

void CAddressListView::ReloadShown() {
  Refill(ERefill::All, true);
  if (m_list->GetItemCount() > 0) m_list->SetCurPos(0, 1);
}

void CAddressListView::OnSecretModeChange() {
  m_secretMode = m_ostra->GetSecretMode(m_db);
  // An open company dialog has its own copy of the mode and is told before the list is read again.
  if (m_companyDialog) m_companyDialog->SetSecretMode(m_secretMode);
  // The pages were read under the old mode, so all of them are stale, not just the one shown.
  ReloadShown();
}

void CAddressListView::OnActivateSubDialog(int32_t dialogType, int32_t* found) {
  // Type 1 is the category dialog and type 2 the actions' free item dialog; any other type counts
  // as not found. A found dialog is also brought to the front, and found may be null if the caller
  // wants no answer.
  QWidget* dialog = dialogType == 1 ? static_cast<QWidget*>(m_categoryDialog.data())
                    : dialogType == 2 ? m_actions->FreeItemDialog()
                                      : nullptr;
  if (found) *found = dialog ? 1 : 0;
  if (dialog) {
    dialog->raise();
    dialog->activateWindow();
  }
}
