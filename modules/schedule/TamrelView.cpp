/*
 * Shows one schedule entry in a window and carries it through editing, storing and closing.
 * m_entry is the state the parts share: Init fills it from a record or from preset dates, Apply
 * copies it to the controls, and the flag commands change it directly. Dates, times and memo stay
 * in the visible form until Store gathers them into a copy, which replaces m_entry only once it is
 * written. m_modified decides whether closing asks and whether a notice may reload the entry. The
 * flag buttons send the same commands as the menu, so both run through OnCommand.
 */
#include "TamrelView.h"

#include "WindowConvert.h"

#include "CodePage.h"
#include "CommandFrame.h"
#include "EditCommandTable.h"
#include "EngineStatus.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "HostIds.h"
#include "KRVSPrint.h"
#include "KitStatus.h"
#include "LinkListControl.h"
#include "LinkedRecordOpen.h"
#include "Ostra.h"
#include "PIMList.h"
#include "RecordSend.h"
#include "WindowClosing.h"
#include "WindowScreenPrint.h"
#include "WindowStyles.h"
#include "PIMTimeBarWindow.h"
#include "PIMColor.h"
#include "PIMColorDialog.h"
#include "QuenbyApp.h"
#include "RecordNotice.h"
#include "TamrelAlarmDialog.h"
#include "TamrelCommands.h"
#include "TamrelEntryForm.h"
#include "TamrelRepeatDialog.h"
#include "TamrelRules.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"
#include "WindowMessages.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

namespace {

// Splits a date packed in decimal digits: 20240315 / 10000 gives 2024, 202403 % 100 gives 3 and
// 20240315 % 100 gives 15. The time is midnight, so a caller can add the time of day as a span.
CPIMTime DayOf(int32_t yyyymmdd) {
  return CPIMTime(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100, 0, 0, 0);
}

QString DateLine(const CPIMTime& t) {
  std::string text;
  t.MakeDateString(text);
  return FromCp932(text);
}

// The window's ids of the edit menu's five commands.
constexpr CEditCommandIds kEntryEdits{EntryCmd_Undo, EntryCmd_Cut, EntryCmd_Copy, EntryCmd_Paste, EntryCmd_SelectAll};

}  // namespace

CTamrelView::CTamrelView(CCommandFrame* frame)
    : CDatabaseWindowView(frame, {.title = "スケジュール", .dashedTitle = true, .windowKind = WindowKind_ScheduleEntry}) {}

// The registration scope hands the notices back as the view goes.
CTamrelView::~CTamrelView() = default;

// Builds the window in an order the later steps depend on: StartView comes first because the data
// object needs m_obj and m_db, the forms must stand before Preset and SetMode, and a record is
// loaded only when every control Apply writes to exists. Returning false at any step gives up the
// opening.
bool CTamrelView::Init() {
  if (!StartView(1000, kNotifyMask, {})) return false;
  m_data = std::make_unique<CTamrelEntryData>(*m_obj, m_db);
  // The data object reports its failures through this sink, which is why Store and Delete simply
  // return when a write fails instead of showing a box of their own.
  m_data->SetErrorSink([this](int message, int location, int32_t status) { ShowEntryError(message, location, status); });

  auto* grid = new QGridLayout(this);
  m_check = new QCheckBox(QStringLiteral("ﾁｪｯｸ"), this);
  m_checkText = new QLabel(this);
  m_entryText = new QLabel(this);
  m_entryText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  m_secret = new QPushButton(QStringLiteral("ｼｰｸﾚｯﾄ"), this);
  m_secret->setCheckable(true);
  m_pending = new QPushButton(QStringLiteral("保留"), this);
  m_pending->setCheckable(true);
  m_alarmButton = new QPushButton(QStringLiteral("ｱﾗｰﾑ"), this);
  m_alarmMark = new QLabel(this);
  m_alarmMark->setObjectName(QStringLiteral("alarmMark"));
  m_colour = new CPIMColor(this);
  m_colour->setObjectName(QStringLiteral("colour"));
  m_colour->SetDlgCtrlID(1018);
  m_colour->SetColor(m_entry.colour);
  m_dayButton = new QRadioButton(QStringLiteral("１日"), this);
  m_periodButton = new QRadioButton(QStringLiteral("期間"), this);
  m_dayForm = new CTamrelEntryForm(false, this);
  m_dayForm->setObjectName(QStringLiteral("dayForm"));
  m_periodForm = new CTamrelEntryForm(true, this);
  m_periodForm->setObjectName(QStringLiteral("periodForm"));
  auto* top = new QHBoxLayout;
  top->addWidget(m_check);
  top->addWidget(m_checkText, 1);
  top->addWidget(m_entryText, 1);
  auto* buttons = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{m_dayButton, m_periodButton, m_pending, m_secret, m_alarmButton, m_alarmMark})
    buttons->addWidget(w);
  buttons->addWidget(new QLabel(QStringLiteral("色"), this));
  buttons->addWidget(m_colour);
  grid->addLayout(top, 0, 0);
  grid->addLayout(buttons, 1, 0);
  // One form shows at a time; the window is sized for the wider of the two.
  m_forms = new QStackedWidget(this);
  m_forms->addWidget(m_dayForm);
  m_forms->addWidget(m_periodForm);
  grid->addWidget(m_forms, 2, 0);
  m_links = new CPIMList;

  for (auto* form : {m_dayForm, m_periodForm}) form->SetEditCallback([this](int kind) { MarkModified(kind); });
  // The buttons are connected by clicked and not by toggled: Qt sends clicked for a click but not
  // for setChecked, so ShowFlags and SetMode can set the buttons without starting the command
  // again.
  connect(m_check, &QCheckBox::clicked, this, [this] { OnCommand(EntryCmd_CheckOn); });
  connect(m_secret, &QPushButton::clicked, this, [this] { OnCommand(EntryCmd_SecretToggle); });
  connect(m_pending, &QPushButton::clicked, this, [this] { OnCommand(EntryCmd_PendingToggle); });
  connect(m_alarmButton, &QPushButton::clicked, this, [this] { OnCommand(EntryCmd_Alarm); });
  connect(m_colour, &QComboBox::activated, this, [this] { ColourChosen(); });
  connect(m_dayButton, &QRadioButton::clicked, this, [this] { OnCommand(EntryCmd_DayModeButton); });
  connect(m_periodButton, &QRadioButton::clicked, this, [this] { OnCommand(EntryCmd_PeriodModeButton); });

  // The initial update.
  m_entry.checkDate = CPIMTime::GetTickCount();
  // Time mode 2 means a 12-hour clock, any other value 24 hours. Apply and OnTimeModeChange use
  // the same rule.
  m_hourMode = GetPartsApp()->GetTimeMode() == 2 ? 12 : 24;
  for (auto* form : {m_dayForm, m_periodForm}) form->SetHourMode(m_hourMode);
  // The calendars start at the suite's current date (today when none is set).
  CPIMTime today = CPIMTime::GetTickCount();
  GetPartsApp()->GetCurrentDate(&today);
  for (auto* form : {m_dayForm, m_periodForm}) {
    form->InitCalendars(m_db, m_obj.get(), today);
    form->SetDateRefusedCallback([this, form] { DateRefused(form); });
  }
  // Read before the time bar is attached, which takes the mode as an argument.
  m_secretMode = m_ostra->GetSecretMode(m_db);
  if (!m_dayForm->AttachTimeBar(m_db, m_obj.get(), m_secretMode)) return false;
  const int32_t recordId = m_ostra->GetRecordId();
  const int32_t startDate = m_ostra->GetStartDate(), endDate = m_ostra->GetEndDate();
  const int32_t startTime = m_ostra->GetStartTime(), endTime = m_ostra->GetEndTime();
  m_entry.folder = FUKURO_DAYSCHEDULE;
  // Preset dates from the host make a new entry: a start date alone gives a one-day entry, both
  // dates give a period. Times are packed as hours and minutes, so 930 becomes 930 / 100 = 9 hours
  // and 930 % 100 = 30 minutes, and 0 stands for no time.
  if (startDate != 0 && endDate == 0) {
    const CPIMTime day = DayOf(startDate);
    m_dayForm->Preset(day + CPIMTimeSpan(0, startTime / 100, startTime % 100, 0), startTime != 0,
                      day + CPIMTimeSpan(0, endTime / 100, endTime % 100, 0), endTime != 0);
    // A preset counts as an edit: Store is enabled and closing asks, even before the user has
    // typed a thing.
    m_modified = 1;
  } else if (startDate != 0) {
    m_entry.folder = FUKURO_PERIODSCHEDULE;
    const CPIMTime day = DayOf(startDate);
    m_periodForm->Preset(day + CPIMTimeSpan(0, startTime / 100, startTime % 100, 0), startTime != 0,
                         DayOf(endDate) + CPIMTimeSpan(0, endTime / 100, endTime % 100, 0), endTime != 0);
    m_modified = 1;
  }
  if (!m_links->Create(m_obj.get(), m_db, this, QRect(0, 0, 100, 60), 2009, WS_VISIBLE | WS_VSCROLL, 0x1A18))
    return false;
  m_links->setObjectName(QStringLiteral("links"));
  // Has to come before Apply below, whose RebuildLinks calls the link control.
  MakeLinkControl();
  grid->addWidget(m_links, 3, 0);
  m_links->SetSecretMode(m_secretMode);
  m_links->SetTextColor(0xFF0000);
  m_links->DeleteAllItems();
  m_entry.alarm = 0;
  // The offset a new alarm starts from: one day for a period, five minutes for a one-day entry. It
  // depends on the folder, so it is set after the preset dates have chosen one. A loaded record
  // replaces it.
  m_entry.alarmOffset = m_entry.IsPeriod() ? CPIMTimeSpan(1, 0, 0, 0) : CPIMTimeSpan(0, 0, 5, 0);
  SetMode(m_entry.folder);
  SetTitle();
  if (recordId != 0) {
    // Loaded into a local, so a failed load leaves m_entry as it was set up above. If OpensNothing
    // then answers false, the window goes on with that new entry.
    CTamrelEntry loaded;
    if (m_data->Load(recordId, loaded)) {
      m_entry = loaded;
      Apply();
      // m_changed is what enables PutOnBoard, so a loaded entry can be put there without being
      // edited first.
      m_changed = true;
    } else if (OpensNothing(FUKURO_SCHEDULE, recordId)) {
      // An entry another program removed, or one that cannot be read, opens
      // nothing: a new entry in its place would be stored as one the person
      // never asked for.
      return false;
    }
  }
  ShowFlags();
  // Comes after the load because it registers each record in m_entry.links as well as the folder.
  Subscribe();
  // Tab follows the window as it reads: the flags, the buttons' row, the
  // form (the hidden one is passed over) and the links.
  std::vector<QWidget*> order{m_check, m_dayButton, m_periodButton, m_pending, m_secret, m_alarmButton, m_colour};
  for (auto* form : {m_dayForm, m_periodForm}) {
    const std::vector<QWidget*> fields = form->FieldsInReadingOrder();
    order.insert(order.end(), fields.begin(), fields.end());
  }
  order.push_back(m_links);
  // setTabOrder puts its second widget behind its first, so the chain is tied from the front:
  // first to second, then second to third. Calls in another order could undo pairs already tied.
  for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
  VisibleForm()->Memo()->setFocus();
  return true;
}

CTamrelEntryForm* CTamrelView::VisibleForm() const { return m_entry.IsPeriod() ? m_periodForm : m_dayForm; }

// Puts a freshly loaded m_entry on the controls, for Init and Reload. What the form held is
// overwritten, so unsaved edits are gone afterwards. m_modified is cleared after form->Show, so
// that an edit reported while the fields are being filled does not count as the user's.
void CTamrelView::Apply() {
  m_secretMode = m_ostra->GetSecretMode(m_db);
  m_hourMode = GetPartsApp()->GetTimeMode() == 2 ? 12 : 24;
  CTamrelEntryForm* form = VisibleForm();
  form->SetHourMode(m_hourMode);
  form->Show(m_entry);
  m_modified = 0;
  m_dayForm->SetCurrentTip(m_entry.id, m_entry.colour);
  RebuildLinks();
  SetMode(m_entry.folder);
  // A stored entry keeps its kind: for a stored period the day button is disabled and the period
  // button stays enabled, and the reverse for a one-day entry. With id 0 both are enabled.
  const bool stored = m_entry.id != 0;
  m_dayButton->setEnabled(!stored || !m_entry.IsPeriod());
  m_periodButton->setEnabled(!stored || m_entry.IsPeriod());
  ShowFlags();
}

// The folder in m_entry also decides which form VisibleForm returns, so the stack page and the
// radio buttons are set together with it. The memo is not carried across here; OnCommand does that
// when the user switches.
void CTamrelView::SetMode(int32_t folder) {
  m_entry.folder = folder;
  const bool period = folder == FUKURO_PERIODSCHEDULE;
  m_forms->setCurrentWidget(period ? m_periodForm : m_dayForm);
  m_dayButton->setChecked(!period);
  m_periodButton->setChecked(period);
}

// Rewrites the flag controls from m_entry. A click flips a checkable button by itself before its
// command runs, so commands that change a flag call this afterwards to bring button and entry back
// into step.
void CTamrelView::ShowFlags() {
  m_check->setChecked(m_entry.check != 0);
  m_checkText->setText(m_entry.check ? DateLine(m_entry.checkDate) : QString());
  m_entryText->setText(m_entry.hasEntryDate ? DateLine(m_entry.entryDate) + QStringLiteral(" 記入") : QString());
  m_secret->setChecked(m_entry.secret != 0);
  m_pending->setChecked(m_entry.pending != 0);
  m_alarmMark->setText(m_entry.alarm ? QStringLiteral("♪") : QString());
  m_colour->SetColor(m_entry.colour);
}

// The last item of the colour box stands for a free choice and opens the colour dialog. An
// accepted colour is put into the box first, so the entry's colour is read from the box in either
// case.
void CTamrelView::ColourChosen() {
  if (m_colour->IsLastItemChosen()) {
    CPIMColorDialog dialog(m_entry.colour, this);
    int answer = 0;
    {
      // The inner braces end the bracket as soon as the dialog has closed, before its answer is
      // used. The other boxes and dialogs opened in this window follow the same pattern where work
      // remains to be done after them.
      CModalBracket bracket(*m_ostra, this);
      answer = dialog.DoModal();
    }
    if (answer == IDOK) m_colour->SetColor(dialog.GetColor());
  }
  m_entry.colour = m_colour->GetColor();
  m_colour->SetColor(m_entry.colour);
  m_dayForm->SetCurrentTip(m_entry.id, m_entry.colour);
  MarkModified(1);
}

// Kind 2 sticks: 1 followed by 2 gives 2, while 2 followed by 1 stays 2, until Store or Apply sets
// 0 again. The other tests of m_modified here ask only whether it is 0.
void CTamrelView::MarkModified(int kind) {
  if (m_modified != 2) m_modified = kind;
  m_changed = true;
}

// The window comes up for the box, but the caret stays in the field the
// user was writing in (a failed store keeps the edits to go on with).
void CTamrelView::ShowEntryError(int message, int location, int32_t status) {
  raise();
  CModalBracket bracket(*m_ostra, this);
  VAVARaraze(this).UldaErrMsgDisp(status, message, location);
}

void CTamrelView::DateRefused(CTamrelEntryForm* form) {
  {
    CModalBracket bracket(*m_ostra, this);
    VAVARaraze(this).InfoMessageBox(847);
  }
  form->RestoreDates();
  setFocus();
  PaintTitleBar();
}

// Registers for the schedule folder and for each linked record, so that OnAdviseData also hears of
// changes to the links' targets. It does nothing while a registration stands: to take up a changed
// set of links, Unsubscribe has to run first, as linksChanging and linksChanged do.
void CTamrelView::Subscribe() {
  if (m_registration.IsRegistered()) return;
  m_registration.Release();
  m_registration.SetObj(m_obj.get());
  m_registration.Add(m_db, FUKURO_SCHEDULE, 0);
  for (int i = 0; i < m_entry.links.GetSize(); ++i)
    m_registration.Add(m_db, 0, static_cast<int32_t>(m_entry.links.GetAt(i)));
  m_registration.Register();
}

void CTamrelView::Unsubscribe() {
  m_registration.Release();
}

// ---- store and close

bool CTamrelView::Store() {
  // A secret entry asks for consent at every store. A refusal counts as a failed store, so a
  // caller that wanted to close keeps the window open.
  if (m_entry.secret && WarnBox(849, MB_OKCANCEL) != IDOK) return false;
  CTamrelEntryForm* form = VisibleForm();
  // The form yields its own fields only. The alarm and pending flags live in m_entry and are added
  // before the check, which gets them with the rest.
  CEntryInput in = form->Read();
  in.alarm = m_entry.alarm != 0;
  in.pending = m_entry.pending != 0;
  // 0 accepts the input; any other result is the number of the box that tells the user why it was
  // refused.
  const int refused = ValidateEntry(in, m_entry.alarmOffset, CPIMTime::GetTickCount());
  if (refused != 0) {
    {
      CModalBracket bracket(*m_ostra, this);
      VAVARaraze(this).InfoMessageBox(refused);
    }
    form->Memo()->setFocus();
    return false;
  }
  const CEntryTimes t = GatherEntryTimes(in);
  // The edits go into a copy. If the write fails or the user declines to overwrite, m_entry still
  // holds the values from before, and the form still holds what was typed.
  CTamrelEntry edited = m_entry;
  edited.start = t.start;
  edited.startKind = t.startKind;
  edited.end = t.end;
  edited.endKind = t.endKind;
  edited.hasStart = true;
  edited.hasEnd = t.hasEnd;
  edited.memo = in.memo;
  int32_t status = m_data->Store(edited);
  if (status == KITERR_CHANGED) {
    // Another window wrote this entry since it was loaded here.
    bool overwrite = false;
    {
      CModalBracket bracket(*m_ostra, this);
      overwrite = VAVARaraze(this).AskOverwriteChanged();
    }
    if (!overwrite) return false;
    // The second call passes true to write over the other window's version; it is made only after
    // the user agreed. Its status goes through the same test below as that of the first call.
    status = m_data->Store(edited, true);
  }
  if (status != KIT_OK) return false;  // reported; the edits stay
  // Taken before the assignment, because edited carries the id the store gave a new record. After
  // the next line a new entry could no longer be told from an old one.
  const bool wasNew = m_entry.id == 0;
  m_entry = edited;
  m_modified = 0;
  m_dayForm->SetCurrentTip(m_entry.id, m_entry.colour);
  if (wasNew) m_ostra->SetRecordId(m_entry.id);
  return true;
}

void CTamrelView::CloseWithQuestion() {
  if (ConfirmClose()) CloseView();
}

// Yes allows closing only if Store succeeds, No allows it and drops the edits, and any other
// answer keeps the window. The question is 851 for a stored entry and 850 for a new one. The close
// command and the quitting suite both come through here.
bool CTamrelView::ConfirmClose() {
  if (m_modified == 0) return true;
  const int answer = AskAboutEdits(m_entry.id != 0 ? 851 : 850, this);
  if (answer == kClosedUnderQuestion) return true;  // the entry went elsewhere while the question was up
  const bool mayClose = answer == IDYES ? Store() : answer == IDNO;
  setFocus();
  return mayClose;
}

void CTamrelView::CloseView() {
  CloseModuleWindow(m_closed, {.frame = m_frame, .host = m_ostra, .registration = &m_registration});
}

// Reads the record again, replacing m_entry and the form's contents; edits are lost, so
// OnAdviseData calls it only when m_modified is 0. On false nothing has been changed, and both
// callers close the window.
bool CTamrelView::Reload() {
  CTamrelEntry loaded;
  if (!m_data->Load(m_entry.id, loaded)) return false;
  m_entry = loaded;
  Apply();
  m_changed = true;
  return true;
}

// ---- notices and host events

bool CTamrelView::event(QEvent* e) {
  // The link list's own messages name the list; everything else is the
  // database window's.
  if (e->type() == CWinMessageEvent::eventType() && m_linkControl &&
      m_linkControl->Dispatch(static_cast<CWinMessageEvent*>(e)))
    return true;
  return CDatabaseWindowView::event(e);
}

// A notice of kind 3 for the shown entry closes the window without a question, and kind 1 reloads
// it if there are no edits. Kind 2 does no more than sync the time bar of a one-day entry. Notices
// about linked records are told apart from those about the entry itself by ReadRecordNotice.
void CTamrelView::OnAdviseData(int32_t kind, const CTipIDList& list) {
  const CRecordNotice notice = ReadRecordNotice(&list, m_db, m_entry.id, m_entry.links);
  const bool own = notice.own, linked = !notice.linked.empty();
  if (own && kind == 3) {
    CloseView();
  } else if (own && kind == 1 && m_modified == 0) {
    // Edits in progress are kept: their store finds the change and asks.
    if (!Reload()) CloseView();
  }
  // The branches above may have closed the window, so m_closed is tested here before the links are
  // rebuilt and once more before the time bar is synced.
  if (!m_closed && linked && (kind == 1 || kind == 3)) RebuildLinks();
  // Another entry of the day may have come, gone or moved.
  if (!m_closed && kind >= 1 && kind <= 3 && !m_entry.IsPeriod()) m_dayForm->SyncTimeBar(true);
}

// Switches the forms directly instead of going through Apply, which would overwrite edits in
// progress. The hidden form is set too, since a new entry can still change to it.
void CTamrelView::OnTimeModeChange() {
  m_hourMode = GetPartsApp()->GetTimeMode() == 2 ? 12 : 24;
  for (auto* form : {m_dayForm, m_periodForm}) form->SetHourMode(m_hourMode);
}

void CTamrelView::OnSecretModeChange() {
  m_secretMode = m_ostra->GetSecretMode(m_db);
  // Mode 1 closes the window of a stored secret entry; an entry with id 0 stays open even when its
  // secret flag is set. The return keeps the time bar from being touched after the close.
  if (m_secretMode == 1 && m_entry.id != 0 && m_entry.secret) {
    CloseView();
    return;
  }
  m_dayForm->TimeBar()->SetSecretMode(m_secretMode);
  m_dayForm->SyncTimeBar(true);
}

void CTamrelView::OnRefresh() { OnCommand(EntryCmd_Refresh); }

bool CTamrelView::OnQueryCloseAsk() {
  // The suite is quitting: a modified entry asks as its close command does.
  if (m_closed || m_modified == 0) return true;
  ComeForward();
  return ConfirmClose();
}

// ---- commands

bool CTamrelView::CommandState(UINT id, bool* enabled, bool* checked) {
  *checked = false;
  // An entry loaded and then edited is stored but not clean: Refresh is offered, while Repeat,
  // Export, Duplicate, Delete and PrintDetail wait for a store. They work from m_entry or the
  // record's id, and the form's dates and memo reach neither before Store.
  const bool stored = m_entry.id != 0;
  const bool clean = stored && m_modified == 0;
  // On the edit that has the focus.
  if (EditCommandState(this, kEntryEdits, id, enabled)) return true;
  switch (id) {
    case EntryCmd_Store:
      *enabled = m_modified != 0;
      return true;
    case EntryCmd_New: case EntryCmd_Close: case EntryCmd_Search: case EntryCmd_Alarm: case EntryCmd_ShowList:
    case EntryCmd_Import: case EntryCmd_PrintScreen: case EntryCmd_PendingToggle: case EntryCmd_SecretToggle:
    case EntryCmd_DayModeButton: case EntryCmd_PeriodModeButton:
      *enabled = true;
      return true;
    case EntryCmd_Repeat: case EntryCmd_Export: case EntryCmd_Duplicate: case EntryCmd_Delete:
    case EntryCmd_PrintDetail:
      *enabled = clean;
      return true;
    // Offered with unsaved edits as well, because PutOnBoard stores them first.
    case EntryCmd_PutOnBoard:
      *enabled = m_changed;
      return true;
    case EntryCmd_DayMode:
      *enabled = !stored && m_entry.IsPeriod();
      return true;
    case EntryCmd_PeriodMode:
      *enabled = !stored && !m_entry.IsPeriod();
      return true;
    case EntryCmd_PendingOn:
      *enabled = m_entry.pending == 0;
      return true;
    case EntryCmd_PendingOff:
      *enabled = m_entry.pending != 0;
      return true;
    case EntryCmd_CheckOn:
      *enabled = m_entry.check == 0;
      return true;
    case EntryCmd_CheckOff:
      *enabled = m_entry.check != 0;
      return true;
    case EntryCmd_SecretOn:
      *enabled = m_entry.secret == 0;
      return true;
    case EntryCmd_SecretOff:
      *enabled = m_entry.secret != 0;
      return true;
    case EntryCmd_Refresh:
      *enabled = stored;
      return true;
    case EntryCmd_OpenLinks:
    case EntryCmd_RemoveLinks:
      *enabled = m_links->hasFocus() && m_linkControl->HasSelection();
      return true;
    case EntryCmd_LinksMediumThumbnails:
    case EntryCmd_LinksSmallThumbnails:
    case EntryCmd_LinksAsList: {
      // OnCommand maps the same ids to the same styles. The two places have to change together, or
      // the tick would stand beside a style the command does not set.
      const int style = id == EntryCmd_LinksMediumThumbnails ? 100 : id == EntryCmd_LinksSmallThumbnails ? 0 : 1;
      *enabled = m_links->hasFocus() && m_linkControl->HasSelection();
      *checked = m_links->GetViewStyle() == style;
      return true;
    }
    case EntryCmd_Send: {
      CQuenbyApp* app = GetPartsApp();
      const int t = app->GetTarget(), L = app->GetLineType(), m = app->GetSendMode();
      // The line info is tested here, so SendAllowed gets a plain 1 for it. Target 0 takes one-day
      // entries only: with line type 1 and send mode 0 a clean one-day entry may be sent, a period
      // may not.
      bool allowed = app->GetLineInfo() == 1 && clean;
      if (allowed) {
        if (t == 0)
          allowed = !m_entry.IsPeriod() && SendAllowed(kSendSelection, 1, 0, L, m);
        else
          allowed = SendAllowed(kSendSelection, 1, t, L, m);
      }
      *enabled = allowed;
      return true;
    }
    default:
      // Help has no viewer on this platform.
      *enabled = false;
      return false;
  }
}

void CTamrelView::OnCommand(UINT id) {
  if (RunEditCommandOf(this, kEntryEdits, id)) return;
  switch (id) {
    case EntryCmd_Store:
      // A store that is refused or fails leaves the window open. Store itself never closes it;
      // ConfirmClose and PutOnBoard call it too and decide about closing on their own.
      if (Store()) CloseView();
      break;
    case EntryCmd_New:
      // Init takes its record and preset dates from these host values. Cleared before the request,
      // they name neither a record nor a date for the window asked for.
      m_ostra->SetRecordId(0);
      m_ostra->SetStartDate(0);
      m_ostra->SetEndDate(0);
      m_ostra->SetStartTime(0);
      m_ostra->SetEndTime(0);
      m_ostra->AskNewRecordWindow(m_db, WindowKind_ScheduleEntry);
      break;
    case EntryCmd_Import:
      ImportFromWindow(*m_ostra, *m_obj, m_db, this, WindowKind_ScheduleEntry);
      break;
    case EntryCmd_Export:
      // Offered only for a stored entry.
      ExportRecordFromWindow(*m_ostra, *m_obj, m_db, this, m_entry.id, WindowKind_ScheduleEntry);
      break;
    case EntryCmd_Duplicate:
      Duplicate();
      break;
    case EntryCmd_Delete:
      Delete();
      break;
    case EntryCmd_PutOnBoard:
      PutOnBoard();
      break;
    case EntryCmd_PrintScreen:
      PrintWindowScreen(*m_ostra, this, "スケジュール", m_frame);
      break;
    case EntryCmd_PrintDetail: {
      // The print is given the id and not m_entry, so it shows the record as stored. That is why
      // the command is enabled only for a clean entry.
      const CSelectTips ids{static_cast<uint32_t>(m_entry.id)};
      CKRVSPrint print(this, m_obj.get(), m_db, m_secretMode);
      CModalBracket bracket(*m_ostra, this);
      print.PrintSchedule(&ids);
      break;
    }
    case EntryCmd_Close:
      CloseWithQuestion();
      break;
    case EntryCmd_Search:
      m_ostra->SetSearchKinds(2);
      m_ostra->AskOpenWindow(m_db, WindowKind_Search, 0);
      break;
    case EntryCmd_DayMode:
    case EntryCmd_DayModeButton:
    case EntryCmd_PeriodMode:
    case EntryCmd_PeriodModeButton: {
      const int32_t folder = (id == EntryCmd_DayMode || id == EntryCmd_DayModeButton) ? FUKURO_DAYSCHEDULE : FUKURO_PERIODSCHEDULE;
      // The kind is already the chosen one: SetMode only puts the controls right again, and the
      // memo and the focus stay untouched.
      if (folder == m_entry.folder) {
        SetMode(folder);
        break;
      }
      // The memo has to be read before SetMode, because VisibleForm answers the other form
      // afterwards. Only the memo moves across; dates and times are not copied between the forms.
      const QString memo = VisibleForm()->MemoText();
      SetMode(folder);
      VisibleForm()->SetMemoText(memo);
      VisibleForm()->Memo()->setFocus();
      break;
    }
    case EntryCmd_Alarm:
      AlarmDialog();
      break;
    case EntryCmd_PendingOn:
    case EntryCmd_PendingOff:
    case EntryCmd_PendingToggle:
      m_entry.pending = id == EntryCmd_PendingOn ? 1 : id == EntryCmd_PendingOff ? 0 : !m_entry.pending;
      MarkModified(1);
      ShowFlags();
      break;
    case EntryCmd_CheckOn:
    case EntryCmd_CheckOff:
      // CheckOn toggles, since the check box sends it for both directions; the command is enabled
      // only at check 0, where toggling and setting come to the same. The date is renewed only
      // when the check goes on. An unchecked entry keeps its old date, which ShowFlags does not
      // show.
      m_entry.check = id == EntryCmd_CheckOff ? 0 : !m_entry.check;
      if (m_entry.check) m_entry.checkDate = CPIMTime::GetTickCount();
      MarkModified(1);
      ShowFlags();
      break;
    case EntryCmd_SecretToggle:
    case EntryCmd_SecretOn:
    case EntryCmd_SecretOff:
      m_entry.secret = id == EntryCmd_SecretOn ? 1 : id == EntryCmd_SecretOff ? 0 : !m_entry.secret;
      MarkModified(1);
      ShowFlags();
      break;
    case EntryCmd_ShowList:
      m_ostra->ClearPlacement();
      m_ostra->AskOpenListWindow(m_db, WindowKind_ScheduleList, 0);
      break;
    case EntryCmd_Refresh:
      if (m_entry.id != 0 && !Reload()) CloseView();
      break;
    case EntryCmd_Send:
      SendRecordToOrganizer(*m_ostra, m_db, m_entry.id);
      break;
    case EntryCmd_Repeat:
      Repeat();
      break;
    case EntryCmd_OpenLinks:
      m_linkControl->OpenSelected();
      break;
    case EntryCmd_RemoveLinks:
      m_linkControl->DeleteSelected();
      break;
    case EntryCmd_LinksMediumThumbnails:
    case EntryCmd_LinksSmallThumbnails:
    case EntryCmd_LinksAsList:
      m_linkControl->SetStyle(id == EntryCmd_LinksMediumThumbnails ? 100 : id == EntryCmd_LinksSmallThumbnails ? 0 : 1);
      break;
    default:
      break;
  }
}

void CTamrelView::AlarmDialog() {
  // Whether the entry has a time is read from the form, so a start time not yet stored counts. A
  // one-day entry is passed as timed in any case, a period only when its start time is valid.
  const CTimePair start = VisibleForm()->Read().startTime;
  const bool timed = !m_entry.IsPeriod() || start.valid;
  CTamrelAlarmDialog dialog(m_entry.alarm, m_entry.alarmOffset, timed, this);
  MoveBesideArea(&dialog, VisibleForm()->WhenArea());
  int answer = 0;
  {
    CModalBracket bracket(*m_ostra, this);
    answer = dialog.exec();
  }
  if (answer == QDialog::Accepted) {
    int alarm = 0;
    CPIMTimeSpan offset;
    dialog.GetAlarmSetting(&alarm, &offset);
    if (alarm != m_entry.alarm || offset.GetTotalSeconds() != m_entry.alarmOffset.GetTotalSeconds()) {
      m_entry.alarm = alarm;
      m_entry.alarmOffset = offset;
    }
    MarkModified(1);
  }
  ShowFlags();
}

void CTamrelView::Delete() {
  // MB_DEFBUTTON2 makes No the default, so pressing Enter at the question does not delete the
  // entry.
  if (WarnBox(852, MB_YESNO | MB_DEFBUTTON2) != IDYES) return;
  // A delete that failed was said, and the entry is still stored: the
  // window stays on it as it was, as after a failed store.
  if (!m_data->Delete(m_entry)) return;
  CloseView();
}

void CTamrelView::Duplicate() {
  // A result of 0 means there is no copy to open, and this window closes. Otherwise this window
  // stays on the original while the host is asked to open the copy.
  const int32_t copy = m_data->Duplicate(m_entry);
  if (copy == 0) {
    CloseView();
    return;
  }
  const CSelectTips ids{static_cast<uint32_t>(copy)};
  // The list is passed as the address of a local, so it is valid only for the duration of this
  // call.
  m_ostra->AskOpenWindow(m_db, WindowKind_ScheduleEntry, reinterpret_cast<intptr_t>(&ids));
}

// NotePut works on a stored record, so a new or edited entry is stored first, after question 887
// or 886. Cancelling, or a store that does not succeed, ends the command with the window open. If
// the put itself fails, the entry has already been stored.
void CTamrelView::PutOnBoard() {
  if (m_modified != 0 || m_entry.id == 0) {
    if (WarnBox(m_entry.id != 0 ? 886 : 887, MB_OKCANCEL) != IDOK) return;
    if (!Store()) return;
  }
  const int32_t status = m_obj->NotePut(m_db, m_entry.id);
  if (status != KIT_OK) {
    ShowEntryError(761, 8 + 1010, status);
    return;
  }
  m_obj->BeginAdviseData();
  CloseView();
}

void CTamrelView::Repeat() {
  // The command is enabled only for a clean entry, so m_entry.start is the stored start that the
  // repeat counts from.
  CTamrelRepeatDialog dialog(m_entry.start, m_ostra, this);
  MoveBesideArea(&dialog, VisibleForm()->WhenArea());
  int answer = 0;
  {
    CModalBracket bracket(*m_ostra, this);
    answer = dialog.exec();
  }
  CPIMTime last;
  int interval = 0, unit = 0;
  if (answer != QDialog::Accepted || !dialog.GetRepeat(&last, &interval, &unit)) return;
  // Qt stacks override cursors, so this one must be restored on every path. That is done right
  // after the copies are made, before any box or close.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool failed = false;
  // The limit is moved to the end of the last day: a last date of 20 March at 0:00 becomes
  // 23:59:59, so a repeat starting at 10:00 that day still lies before it.
  const CSelectTips made =
      m_data->StoreCopies(m_entry, RepeatStarts(m_entry.start, last + CPIMTimeSpan(0, 23, 59, 59), interval, unit), &failed);
  QApplication::restoreOverrideCursor();
  // A failure with no copy made closes the window. If some copies were made before the failure,
  // box 104 is shown and the window stays, with the caret in the memo.
  if (failed && made.IsEmpty()) {
    CloseView();
    return;
  }
  if (failed) {
    {
      CModalBracket bracket(*m_ostra, this);
      VAVARaraze(this).ErrorMessageBox(104);
    }
    VisibleForm()->Memo()->setFocus();
  }
}

void CTamrelView::MakeLinkControl() {
  CLinkListOwner owner;
  owner.obj = m_obj.get();
  owner.links = &m_entry.links;
  owner.refusedBox = 720;
  // Asks the host afresh at each call and keeps the answer in m_secretMode, so the view and the
  // link list work with the same mode.
  owner.secretMode = [this] {
    m_secretMode = m_ostra->GetSecretMode(m_db);
    return m_secretMode;
  };
  owner.readLinks = [this](int, std::vector<int32_t>& shown) { ReadLinks(shown); };
  // A linked record that cannot be read (one another program removed) is
  // told, not skipped without a word.
  owner.readFailed = [this](int32_t status) { ShowErrorInPlace(785, 2, status); };
  owner.beforeOpen = [this] { m_ostra->ClearPlacement(); };
  owner.openRecords = [this](const std::vector<uint16_t>& kinds, const CSelectTips& ids) {
    OpenLinkedRecords(*m_ostra, m_obj.get(), m_db, this, kinds, ids);
  };
  owner.linksChanging = [this] { Unsubscribe(); };
  // A changed link list counts as an edit of the entry, so closing will ask. Subscribe then
  // registers the new set, which works only because linksChanging has released the old one.
  owner.linksChanged = [this] {
    MarkModified(1);
    Subscribe();
    m_frame->UpdateCommands();
  };
  owner.showBox = [this](int number) {
    raise();
    WarnBox(number, MB_OK);
  };
  owner.closed = [this] { return m_closed; };
  m_linkControl = new CLinkListControl(m_links, std::move(owner), this);
}

// Collects the ids to show and drops links to records that are gone. This does not mark the entry
// as modified: the shorter list stays in m_entry and goes out with the next store.
void CTamrelView::ReadLinks(std::vector<int32_t>& shown) {
  CSelectTips kept;
  {
    CFukuroScope open(*m_obj, m_db, FUKURO_BOARD);
    for (int i = 0; i < m_entry.links.GetSize(); ++i) {
      const auto id = static_cast<int32_t>(m_entry.links.GetAt(i));
      // Only a record gone leaves the links: one that cannot be read now is kept (its next store keeps it) and
      // handed to the list, which reads it again and tells a failure there.
      if (m_obj->GetTip(m_db, 0, id) == ENGERR_NOTIP) continue;
      kept.Add(static_cast<uint32_t>(id));
      shown.push_back(id);
    }
  }
  // kept is built from the links only by leaving ids out, so equal counts mean that nothing was
  // dropped. The list is replaced after the loop, not shortened within it, so the index never
  // skips an id.
  if (kept.GetSize() != m_entry.links.GetSize()) m_entry.links = kept;
}

void CTamrelView::RebuildLinks() { m_linkControl->Rebuild(); }
