/*
 * Shows the search form, checks what the user entered and drives one search run from it while the
 * window stays responsive. Start reads the widgets into a form value, has it checked and passes
 * the settings to Run, which disables the frame, pumps events between record reads and at the end
 * lets the run report or open its results. m_running keeps a second start and a close out of the
 * middle of a run, and m_cancel stays 1 as long as the run may go on. The cabinet and box combos
 * mirror two vectors row by row, so a vector and its combo are refilled together.
 */
#include "SearchView.h"

#include "BoxListCtrl.h"
#include "CodePage.h"
#include "CommandFrame.h"
#include "Fukuro.h"
#include "HarnelApp.h"
#include "HostIds.h"
#include "KitStatus.h"
#include "ModuleEntry.h"
#include "MsgId.h"
#include "NestedLoopScope.h"
#include "Ostra.h"
#include "PIMBalloon.h"
#include "PIMHoverWatch.h"
#include "PIMPopCal.h"
#include "PIMTime.h"
#include "PimEdit.h"
#include "SearchCommands.h"
#include "SearchProgressDlg.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"
#include "WindowClosing.h"
#include "WindowMessages.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

constexpr UINT kHostControlId = 1;
constexpr int32_t kNotifyMask = 0x2180;

CDatabaseWindowTraits SearchTraits() {
  CDatabaseWindowTraits t;
  t.title = "検索";
  t.dashedTitle = false;
  t.windowKind = WindowKind_Search;
  return t;
}

// A button that stays down when pressed. The control number becomes its object name, which is how
// Control finds it later.
QPushButton* PushLike(const char* text, int id, QWidget* parent) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setObjectName(QString::number(id));
  b->setCheckable(true);
  b->setAutoDefault(false);
  return b;
}

// The picked date as one number, for example 2024 * 10000 + 3 * 100 + 5 = 20240305, or 0 when the
// picker holds no date.
int32_t DayOf(const CPIMPopCal& cal) {
  CPIMTime day;
  if (!cal.GetDate(day)) return 0;
  return day.GetYear() * 10000 + day.GetMonth() * 100 + day.GetDay();
}

// An editor that is not a QLineEdit counts as empty text, which CheckSearchForm refuses with 742
// if that keyword is switched on.
QString EditText(const CPimEdit* edit) {
  const auto* line = qobject_cast<const QLineEdit*>(edit->GetEditor());
  return line ? line->text() : QString();
}

}  // namespace

// The ids with a text are the ones BuildForm gives a hover watch, so a new balloon needs an entry
// in both places.
const char* SearchBalloonText(int id) {
  switch (id) {
    case 3005: return "プラン";
    case 3006: return "スケジュール";
    case 3007: return "メモ";
    case 3008: return "アクションリスト";
    case 3009: return "アドレス";
    case 3010: return "書類";
    case 3011: return "未チェック";
    case 3012: return "チェック済";
    case 3013: return "すべて";
    case 3018: return "キーワード１";
    case 3019: return "キーワード２";
    case 3020: return "ファイルボックス";
    case 3023: return "期間";
    default: return "";
  }
}

CSearchView::CSearchView(CCommandFrame* frame) : CDatabaseWindowView(frame, SearchTraits()) {}

CSearchView::~CSearchView() = default;

// The order matters: the lists fill combos that BuildForm creates, FillBoxes reads the cabinet
// that FillCabinets chose, and Register takes its folders from both lists. When StartView fails,
// no widget is built.
bool CSearchView::Init() {
  if (!StartView(kHostControlId, kNotifyMask, Utf8ToCp932("検索が起動できません。"))) return false;
  m_balloon = std::make_unique<CPIMBalloon>();
  m_balloon->Create(this, nullptr);
  m_balloon->SetOffset(QPoint(0, 0), 6);
  BuildForm();
  FillCabinets(0);
  FillBoxes(0);
  Register();
  UpdateEnabling();
  SetTitle();
  m_keyword1->setFocus();
  return true;
}

// ---- the form

void CSearchView::BuildForm() {
  // Without tracking, Qt reports mouse moves only while a button is down, and a balloon would keep
  // its text after the pointer left its control.
  setMouseTracking(true);
  auto* outer = new QVBoxLayout(this);
  m_group = new QGroupBox(QStringLiteral("検索条件"), this);
  m_group->setObjectName(QString::number(SearchCtl_Group));
  m_group->setMouseTracking(true);
  m_group->installEventFilter(this);  // the calendars' notices go to their parent
  outer->addWidget(m_group);
  auto* grid = new QGridLayout(m_group);

  m_useKeyword1 = PushLike("ｷｰﾜｰﾄﾞ1", SearchCtl_UseKeyword1, m_group);
  m_useKeyword2 = PushLike("ｷｰﾜｰﾄﾞ2", SearchCtl_UseKeyword2, m_group);
  m_keyword1 = new CPimEdit(m_group);
  m_keyword2 = new CPimEdit(m_group);
  for (auto [edit, id] : {std::pair{m_keyword1, SearchCtl_Keyword1}, std::pair{m_keyword2, SearchCtl_Keyword2}}) {
    edit->setObjectName(QString::number(id));
    edit->SetDlgCtrlID(id);
    edit->SetLimitText(100);
    edit->SetProPerty(1, 0);
  }
  m_join = new QComboBox(m_group);
  m_join->setObjectName(QString::number(SearchCtl_Join));
  m_join->addItems({QStringLiteral("または"), QStringLiteral("かつ")});
  m_join->setCurrentIndex(0);
  grid->addWidget(m_useKeyword1, 0, 0);
  grid->addWidget(m_keyword1, 0, 1, 1, 4);
  grid->addWidget(m_useKeyword2, 1, 0);
  grid->addWidget(m_keyword2, 1, 1, 1, 3);
  grid->addWidget(m_join, 1, 4);

  auto* kindLabel = new QLabel(QStringLiteral("属性"), m_group);
  kindLabel->setObjectName(QString::number(SearchCtl_KindLabel));
  kindLabel->setAlignment(Qt::AlignCenter);
  grid->addWidget(kindLabel, 2, 0);
  auto* kinds = new QHBoxLayout;
  const char* kindTexts[] = {"プラン", "スケジュール", "メモ", "アクションリスト", "アドレス", "書類"};
  // Each kind button shows the kind's picture of the file-box list.
  const uint16_t kindOfButton[] = {TIPFLAG_PLAN, TIPFLAG_DAYSCHEDULE, TIPFLAG_MEMO,
                                   TIPFLAG_ACTION, TIPFLAG_ADDRESS, TIPFLAG_DOCUMENT};
  // Button i gets the id SearchCtl_Plan + i and stands for bit 1 << i in ReadForm, so both tables
  // must keep the order of the kSearchKind bits: i = 2 is the memo button, and 1 << 2 = 4 is
  // kSearchKindMemo.
  for (int i = 0; i < 6; ++i) {
    QPushButton* b = PushLike(kindTexts[i], SearchCtl_Plan + i, m_group);
    b->setIcon(QIcon(QPixmap::fromImage(CBoxListCtrl::KindImage(kindOfButton[i]))));
    b->setChecked(true);
    connect(b, &QPushButton::toggled, this, [this, b](bool on) { KeepOneKind(b, on); });
    m_kinds.push_back(b);
    kinds->addWidget(b);
  }
  grid->addLayout(kinds, 2, 1, 1, 4);

  auto* checkLabel = new QLabel(QStringLiteral("ﾁｪｯｸ"), m_group);
  checkLabel->setObjectName(QString::number(SearchCtl_CheckLabel));
  checkLabel->setAlignment(Qt::AlignCenter);
  grid->addWidget(checkLabel, 3, 0);
  auto* checks = new QHBoxLayout;
  // A button group is exclusive by default, so pressing one check state releases the others. The
  // kind buttons have no group, and several of them can be down together.
  auto* checkGroup = new QButtonGroup(this);
  const char* checkTexts[] = {"未ﾁｪｯｸ", "ﾁｪｯｸ済", "すべて"};
  for (int i = 0; i < 3; ++i) {
    m_checkButtons[i] = PushLike(checkTexts[i], SearchCtl_Unchecked + i, m_group);
    checkGroup->addButton(m_checkButtons[i]);
    checks->addWidget(m_checkButtons[i]);
  }
  m_checkButtons[2]->setChecked(true);
  checks->addStretch();
  grid->addLayout(checks, 3, 1, 1, 4);

  m_usePeriod = PushLike("期間", SearchCtl_UsePeriod, m_group);
  grid->addWidget(m_usePeriod, 4, 0);
  auto* fromCombo = new QComboBox(m_group);
  auto* toCombo = new QComboBox(m_group);
  fromCombo->setObjectName(QString::number(SearchCtl_From));
  toCombo->setObjectName(QString::number(SearchCtl_To));
  m_from = std::make_unique<CPIMPopCal>();
  m_to = std::make_unique<CPIMPopCal>();
  m_from->Attach(fromCombo);
  m_to->Attach(toCombo);
  for (CPIMPopCal* cal : {m_from.get(), m_to.get()}) {
    cal->InitCalendar(m_db, m_obj.get(), 1);
    cal->SetDate(CPIMTime());
  }
  auto* tilde = new QLabel(QStringLiteral("～"), m_group);
  tilde->setObjectName(QString::number(SearchCtl_Tilde));
  grid->addWidget(fromCombo, 4, 1, 1, 2);
  grid->addWidget(tilde, 4, 3, Qt::AlignCenter);
  grid->addWidget(toCombo, 4, 4);

  m_useBox = PushLike("ﾌｧｲﾙﾎﾞｯｸｽ", SearchCtl_UseBox, m_group);
  m_cabinetCombo = new QComboBox(m_group);
  m_boxCombo = new QComboBox(m_group);
  m_cabinetCombo->setObjectName(QString::number(SearchCtl_Cabinet));
  m_boxCombo->setObjectName(QString::number(SearchCtl_Box));
  grid->addWidget(m_useBox, 5, 0);
  grid->addWidget(m_cabinetCombo, 5, 1, 1, 2);
  grid->addWidget(m_boxCombo, 5, 3, 1, 2);

  auto* buttons = new QHBoxLayout;
  auto* start = new QPushButton(QStringLiteral("検索開始"), this);
  start->setObjectName(QString::number(SearchCtl_Start));
  start->setDefault(true);
  m_start = start;
  auto* close = new QPushButton(QStringLiteral("閉じる"), this);
  close->setObjectName(QString::number(SearchCtl_CloseButton));
  close->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(start);
  buttons->addWidget(close);
  outer->addLayout(buttons);

  // Pressed before the toggled signals are connected, so nothing reacts yet; Init calls
  // UpdateEnabling itself once the form is complete.
  m_useKeyword1->setChecked(true);
  for (QAbstractButton* b : {m_useKeyword1, m_useKeyword2, m_usePeriod, m_useBox})
    connect(b, &QAbstractButton::toggled, this, [this] { UpdateEnabling(); });
  // activated comes from a choice by the user and not from setCurrentIndex, so refilling the
  // combos in code does not lead back into this handler.
  connect(m_cabinetCombo, &QComboBox::activated, this, [this](int index) {
    // A choice without a row puts the combo back on the last valid one, so that the combo and
    // m_cabinetIndex stay in step.
    if (index < 0) {
      m_cabinetCombo->setCurrentIndex(m_cabinetIndex);
      return;
    }
    m_cabinetIndex = index;
    FillBoxes(0);  // the first box of the cabinet
  });
  connect(m_boxCombo, &QComboBox::activated, this, [this](int index) {
    if (index < 0) m_boxCombo->setCurrentIndex(m_boxIndex);
    else m_boxIndex = index;
  });
  connect(start, &QPushButton::clicked, this, [this] { Start(); });
  // Enter in a keyword presses the default button, as in a dialog.
  for (CPimEdit* edit : {m_keyword1, m_keyword2}) {
    if (auto* line = qobject_cast<QLineEdit*>(edit->GetEditor()))
      connect(line, &QLineEdit::returnPressed, this, [this] { Start(); });
  }
  connect(close, &QPushButton::clicked, this, [this] { CloseSearchWindow(); });

  // Balloons: a control the pointer rests on names itself.
  for (int id : {3005, 3006, 3007, 3008, 3009, 3010, 3011, 3012, 3013, 3018, 3019, 3020, 3023}) {
    // The id is captured by value, because the loop variable is gone by the time the pointer rests
    // on the control.
    if (QWidget* w = Control(id)) new CPIMHoverWatch(w, [this, id] { ShowBalloonFor(id); });
  }
}

// Searches by the object names that BuildForm gives. A number that no child bears gives null, so
// the result has to be tested.
QWidget* CSearchView::Control(int id) const { return findChild<QWidget*>(QString::number(id)); }

// Each switch governs its own fields, and the join choice needs both keywords because it only has
// a meaning between two. The fields keep their contents while disabled, so switching one back on
// brings back what was there.
void CSearchView::UpdateEnabling() {
  m_keyword1->setEnabled(m_useKeyword1->isChecked());
  m_keyword2->setEnabled(m_useKeyword2->isChecked());
  m_join->setEnabled(m_useKeyword1->isChecked() && m_useKeyword2->isChecked());
  m_from->GetCombo()->setEnabled(m_usePeriod->isChecked());
  m_to->GetCombo()->setEnabled(m_usePeriod->isChecked());
  m_cabinetCombo->setEnabled(m_useBox->isChecked());
  m_boxCombo->setEnabled(m_useBox->isChecked());
}

// toggled arrives after the button has changed, so releasing the last pressed kind leaves the loop
// with nothing checked, and that button is pressed again. As all six start pressed, the user
// cannot leave the row empty.
void CSearchView::KeepOneKind(QAbstractButton* button, bool checked) {
  if (checked) return;
  for (QAbstractButton* b : m_kinds) {
    if (b->isChecked()) return;
  }
  // Keeps the correction from going out as another toggled signal.
  const QSignalBlocker block(button);
  button->setChecked(true);
}

CSearchForm CSearchView::ReadForm() const {
  CSearchForm f;
  f.useKeyword1 = m_useKeyword1->isChecked();
  f.useKeyword2 = m_useKeyword2->isChecked();
  f.keyword1 = EditText(m_keyword1).toStdString();
  f.keyword2 = EditText(m_keyword2).toStdString();
  f.joinAnd = m_join->currentIndex() == 1;
  // Bit i belongs to button i: plan and memo alone, i = 0 and i = 2, give 1 | 4 = 5.
  for (size_t i = 0; i < m_kinds.size(); ++i) {
    if (m_kinds[i]->isChecked()) f.kinds |= 1 << i;
  }
  f.check = m_checkButtons[0]->isChecked()   ? ESearchCheck::Unchecked
            : m_checkButtons[1]->isChecked() ? ESearchCheck::Checked
            : m_checkButtons[2]->isChecked() ? ESearchCheck::All
                                             : ESearchCheck::None;
  f.usePeriod = m_usePeriod->isChecked();
  f.fromDay = DayOf(*m_from);
  f.toDay = DayOf(*m_to);
  f.useBox = m_useBox->isChecked();
  // With no box to choose from, chosenBox stays 0, and CheckSearchForm refuses that with 744 when
  // the box switch is on.
  if (m_boxIndex >= 0 && m_boxIndex < static_cast<int>(m_boxes.size())) f.chosenBox = m_boxes[m_boxIndex].id;
  return f;
}

// ---- cabinets and boxes

void CSearchView::FillCabinets(int32_t chosen) {
  int32_t failed = KIT_OK;
  m_cabinets = ReadSearchCabinets(*m_obj, m_db, &failed);
  // Looked up by id because the cabinet may have moved since the last read; one that is gone falls
  // back to the first entry.
  m_cabinetIndex = SearchListIndexOf(m_cabinets, chosen);
  const QSignalBlocker block(m_cabinetCombo);
  m_cabinetCombo->clear();
  for (const CSearchListEntry& e : m_cabinets) m_cabinetCombo->addItem(FromCp932(e.name));
  m_cabinetCombo->setCurrentIndex(m_cabinetIndex);
  // The lists show what was read, and the user hears why the rest is not there.
  if (failed != KIT_OK) ShowError(785, 0, failed);
}

void CSearchView::FillBoxes(int32_t chosen) {
  const bool listed = m_cabinetIndex >= 0 && m_cabinetIndex < static_cast<int>(m_cabinets.size());
  int32_t failed = KIT_OK;
  // An index outside the cabinets reads the boxes as for the search-result entry, which needs no
  // cabinet.
  m_boxes = ReadSearchBoxes(*m_obj, m_db, listed ? m_cabinets[static_cast<size_t>(m_cabinetIndex)].id : FUKURO_SEARCHRESULT,
                            &failed);
  m_boxIndex = SearchListIndexOf(m_boxes, chosen);
  const QSignalBlocker block(m_boxCombo);
  m_boxCombo->clear();
  for (const CSearchListEntry& e : m_boxes) m_boxCombo->addItem(FromCp932(e.name));
  // An empty list shows no current row, yet m_boxIndex is 0 then, so code that uses the index must
  // compare it with the size first.
  m_boxCombo->setCurrentIndex(m_boxes.empty() ? -1 : m_boxIndex);
  if (failed != KIT_OK) ShowError(785, 0, failed);
}

// Registers for the cabinet list, the listed cabinets and the boxes shown, the folders that the
// two combos are made from.
void CSearchView::Register() {
  std::vector<int32_t> folders{FUKURO_CABINETLIST};
  // Starts at 1 because entry 0 stands for the search-result box and is not a cabinet.
  for (size_t i = 1; i < m_cabinets.size(); ++i) folders.push_back(m_cabinets[i].id);
  for (const CSearchListEntry& e : m_boxes) folders.push_back(e.id);
  m_registration.SetObj(m_obj.get());
  for (int32_t folder : folders) m_registration.Add(m_db, folder, 0);
  m_registration.Register();
}

void CSearchView::Unregister() { m_registration.Release(); }

void CSearchView::ListsChanged() {
  // Both ids must be taken before the refill, since FillCabinets and FillBoxes replace the vectors
  // and move the indexes. The registration is renewed afterwards because its folders come from the
  // new lists.
  const int32_t cabinet = m_cabinets.empty() ? 0 : m_cabinets[m_cabinetIndex].id;
  const int32_t box = m_boxIndex >= 0 && m_boxIndex < static_cast<int>(m_boxes.size()) ? m_boxes[m_boxIndex].id : 0;
  FillCabinets(cabinet);
  FillBoxes(box);
  Unregister();
  Register();
  update();
}

// ---- messages and host events

bool CSearchView::event(QEvent* e) {
  // The bad-date notice can arrive at this window or at the group box that is the calendars'
  // parent. This method handles the first case and eventFilter the second; returning true ends the
  // message there.
  if (e->type() != CWinMessageEvent::eventType()) return CDatabaseWindowView::event(e);
  if (static_cast<int>(static_cast<CWinMessageEvent*>(e)->message()) == MsgId[26]) {
    BadDate();
    return true;
  }
  return CDatabaseWindowView::event(e);
}

bool CSearchView::eventFilter(QObject* watched, QEvent* e) {
  if (watched == m_group && e->type() == CWinMessageEvent::eventType() &&
      static_cast<int>(static_cast<CWinMessageEvent*>(e)->message()) == MsgId[26]) {
    BadDate();
    return true;
  }
  if (watched == m_group && e->type() == QEvent::MouseMove) m_balloon->ShowBalloon("", QPoint(0, 0));
  return QWidget::eventFilter(watched, e);
}

void CSearchView::mouseMoveEvent(QMouseEvent* e) {
  m_balloon->ShowBalloon("", QPoint(0, 0));
  QWidget::mouseMoveEvent(e);
}

void CSearchView::ShowBalloonFor(int id) {
  // The balloon is placed in this view's own coordinates, 36 pixels below the pointer.
  const QPoint at = mapFromGlobal(QCursor::pos()) + QPoint(0, 36);
  m_balloon->ShowBalloon(Utf8ToCp932(SearchBalloonText(id)), at);
}

void CSearchView::BadDate() {
  {
    // The inner block ends the bracket as soon as the message is dismissed, before the pickers are
    // set again.
    CModalBracket bracket(*m_ostra, QApplication::focusWidget());
    VAVARaraze(this).InfoMessageBox(847);
  }
  // Each picker shows again the date it holds.
  for (CPIMPopCal* cal : {m_from.get(), m_to.get()}) {
    CPIMTime day;
    cal->SetDate(cal->GetDate(day) ? day : CPIMTime());
  }
}

void CSearchView::OnUIChangeState(int32_t state) {
  // Another window's dialog ending never gives back a frame that a run holds.
  if (state == 0) m_frame->setEnabled(false);
  // Run sends state 1 while m_running is still true and then enables its frame itself, so skipping
  // the state here loses nothing.
  if (state == 1 && !m_running) m_frame->setEnabled(true);
}

void CSearchView::CloseSearchWindow() {
  // During a run its loop is still on the stack and uses this window's members, so an ordinary
  // close is ignored. OnQueryClose handles the case where the window has to go anyway.
  if (m_running) return;
  Close();
}

void CSearchView::Close() {
  CloseModuleWindow(m_closed, {.frame = m_frame, .host = m_ostra, .registration = &m_registration});
}

void CSearchView::OnQueryClose() {
  if (!m_running) {
    CloseSearchWindow();
    return;
  }
  // The suite is going: the run stops at its next record as on 中止 and
  // keeps what it found. The window's close waits for the run's loop (the
  // host waits for the window), so the run returns before anything of the
  // window goes, and no list opens.
  m_quitting = true;
  if (m_progress) m_progress->Cancel();
  // Cancel has already written this flag through its pointer if the dialog exists; setting it here
  // stops the run without a dialog too.
  m_cancel = 0;
  Close();
}

// ---- commands

bool CSearchView::FocusInKeyword() const {
  const QWidget* focus = QApplication::focusWidget();
  // isAncestorOf is false for the widget itself, so this asks for the focus inside a CPimEdit, on
  // its inner editor.
  return focus && (m_keyword1->isAncestorOf(focus) || m_keyword2->isAncestorOf(focus));
}

// The return value says whether the id is one of this window's commands, and *enabled is set only
// in that case. The editing commands need the focus in a keyword field as well as the edit's own
// consent.
bool CSearchView::CommandState(UINT id, bool* enabled, bool* checked) {
  *checked = false;
  VAVARaraze edit(this);
  switch (id) {
    case SearchCmd_OtherDatabase:
    case SearchCmd_Close: *enabled = !m_running; return true;
    case SearchCmd_Undo: *enabled = FocusInKeyword() && edit.CanEditUndo() == MF_ENABLED; return true;
    case SearchCmd_Cut: *enabled = FocusInKeyword() && edit.CanEditCut() == MF_ENABLED; return true;
    case SearchCmd_Copy: *enabled = FocusInKeyword() && edit.CanEditCopy() == MF_ENABLED; return true;
    case SearchCmd_Paste: *enabled = FocusInKeyword() && edit.CanEditPaste() == MF_ENABLED; return true;
    case SearchCmd_Help:
    case SearchCmd_HelpKey:
      // Help has no viewer on this platform.
      *enabled = false;
      return true;
    default: return false;
  }
}

void CSearchView::OnCommand(UINT id) {
  VAVARaraze edit(this);
  switch (id) {
    case SearchCmd_OtherDatabase: OpenOtherDatabase(); break;
    case SearchCmd_Close: CloseSearchWindow(); break;
    case SearchCmd_Undo: edit.EditUndo(); break;
    case SearchCmd_Cut: edit.EditCut(); break;
    case SearchCmd_Copy: edit.EditCopy(); break;
    case SearchCmd_Paste: edit.EditPaste(); break;
    default: break;
  }
}

void CSearchView::OpenOtherDatabase() {
  const int32_t chosen = ChooseOtherDatabase();
  // Zero means that no database was chosen. Otherwise the host is asked for another search window,
  // and this one stays on its own database.
  if (chosen != 0) m_ostra->AskOpenWindow(chosen, WindowKind_Search, 0);
}

// ---- the run

void CSearchView::Start() {
  if (m_running) return;
  // Taken before the check so that the bracket around a refusal gets the widget that had the focus
  // when the search was started.
  QWidget* focus = QApplication::focusWidget();
  const CSearchCheckResult checked = CheckSearchForm(ReadForm());
  if (checked.message != 0) {
    CModalBracket bracket(*m_ostra, focus);
    // This refusal is -1 and has no numbered text, so its words are passed directly. The others,
    // such as 742, are shown by number.
    if (checked.message == kSearchMsgBadKeyword) {
      VAVARaraze(this).TmpInfoMessageBox(Utf8ToCp932(kSearchBadKeywordText));
    } else {
      VAVARaraze(this).InfoMessageBox(checked.message);
    }
    return;
  }
  Run(checked.settings);
}

void CSearchView::Run(const CSearchSettings& settings) {
  // The run pumps events: nothing of the window goes until it has returned.
  CNestedLoopScope loop(this);
  // A run of another window or suite that fills the result box now refuses
  // this one at once, in words, before anything of it is shown.
  CSearchRun run(*m_obj, m_db, *this);
  // Taken before anything is disabled, so a refusal can return without having to restore the
  // frame, the cursor or the UI state.
  if (!run.Hold()) return;
  m_start->setEnabled(false);
  m_frame->setEnabled(false);
  m_running = true;
  m_quitting = false;
  // Must be 1 before the dialog appears: KeepGoing stops on any other value, and the first Pump
  // may already deliver a click on the stop button.
  m_cancel = 1;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_ostra->ChangeUIState(0);
  // No parent: the disabled frame would disable its cancel button too.
  m_progress = new CSearchProgressDlg(&m_cancel, nullptr);
  m_progress->move(m_frame->geometry().center() - m_progress->rect().center());
  // One turn before the search begins lets the dialog appear even if the run is over within the
  // first pump interval.
  Pump();

  QElapsedTimer clock;
  clock.start();
  // The first callback is asked before each record read and pumps only when the interval has
  // passed; the second pumps at once, ahead of a write. Both restart the same clock, so the pump
  // before a write also puts off the next timed one.
  const CSearchOutcome outcome = run.Search(
      settings, [this, &clock] { return KeepGoing(clock); },
      [this, &clock] {
        Pump();
        clock.restart();
      });

  // Deleted by hand, because the dialog has no parent that would do it.
  delete m_progress.data();
  QApplication::restoreOverrideCursor();
  m_ostra->ChangeUIState(1);
  m_running = false;
  m_frame->setEnabled(true);
  m_start->setEnabled(true);
  // What was found is stored; when the suite is going the window closes as
  // this returns, and no list opens.
  if (m_quitting) return;
  // Called only now that the frame is usable again, as it may show a message and open the list. It
  // also gives up the result box; on the early return above, the destruction of run does that.
  run.End(outcome);
}

// Called very often, so it pumps at most once per m_pumpInterval milliseconds. The flag is read
// after the pump, so a click delivered there stops the run before another record is read. A
// missing dialog stops it as well.
bool CSearchView::KeepGoing(QElapsedTimer& clock) {
  if (clock.elapsed() >= m_pumpInterval) {
    Pump();
    clock.restart();
  }
  return m_progress && m_cancel == 1;
}

// Handlers of this window can run inside this call, in the middle of a search. That is why Start,
// CloseSearchWindow and OnQueryClose look at m_running first.
void CSearchView::Pump() {
  QApplication::processEvents(QEventLoop::AllEvents);
  ModuleIdle(HarnelApp());
}

void CSearchView::ShowStatusError(int32_t status, int number, long context) {
  // The focus widget is read before the message box can take the focus, and the bracket lasts
  // until the box has returned. The other message methods below that use a bracket follow the same
  // order.
  CModalBracket bracket(*m_ostra, QApplication::focusWidget());
  VAVARaraze(this).UldaErrMsgDisp(status, number, context);
}

void CSearchView::ShowInfo(int number) {
  CModalBracket bracket(*m_ostra, QApplication::focusWidget());
  VAVARaraze(this).InfoMessageBox(number);
}

void CSearchView::ShowInfoWith(int number, const std::string& line) {
  CModalBracket bracket(*m_ostra, QApplication::focusWidget());
  VAVARaraze(this).InfoMessageBox(number, line.c_str());
}

void CSearchView::ShowWarning(int number) { WarnBox(number, MB_OK); }

void CSearchView::ShowText(const std::string& text) {
  CModalBracket bracket(*m_ostra, QApplication::focusWidget());
  VAVARaraze(this).TmpWarnMessageBox(text, MB_OK);
}

int32_t CSearchView::OpenResultList() {
  // Cleared before the open request, so that no placement left in the host is still set when the
  // list opens.
  m_ostra->ClearPlacement();
  return m_ostra->OpenListWindow(m_db, WindowKind_FileBoxList, FUKURO_SEARCHRESULT);
}

int32_t CSearchView::NotifyBox(int32_t code) { return m_ostra->NotifyBox(code, FUKURO_SEARCHRESULT); }
