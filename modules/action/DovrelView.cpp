/*
 * Runs the window of one action item: it loads a stored item or starts a new one, shows it in the
 * controls and writes it back through m_data. Dates, marks, priority and links change in m_item at
 * once, while the memo is read from its control only on saving. m_state (1 new, 2 stored and
 * unchanged, 3 changed) steers saving, closing and the commands, but a changed item may never have
 * been stored, which an m_item.id of 0 tells. The notice registration names the item and its
 * links, so it is released and made again when either changes.
 */
#include "DovrelView.h"

#include "WindowConvert.h"

#include "ByteLimit.h"
#include "ChooseDatabase.h"
#include "CodePage.h"
#include "CommandFrame.h"
#include "DovrelCommands.h"
#include "DovrelHandedOutFiles.h"
#include "DovrelRules.h"
#include "EditCommandTable.h"
#include "Fukuro.h"
#include "HostIds.h"
#include "KRVSPrint.h"
#include "KitStatus.h"
#include "LinkListControl.h"
#include "LinkedRecordOpen.h"
#include "MsgId.h"
#include "MultiLineText.h"
#include "Ostra.h"
#include "PIMDropData.h"
#include "PIMList.h"
#include "PIMPopCal.h"
#include "QuenbyApp.h"
#include "RecordNotice.h"
#include "RecordDragOut.h"
#include "RecordSend.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"
#include "WindowClosing.h"
#include "WindowMessages.h"
#include "WindowScreenPrint.h"
#include "WindowStyles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextCursor>
#include <QTimer>

namespace {

constexpr int32_t kNotifyMask = 41280;
constexpr int kMemoLimit = 8192;  // characters

// Qt stacks override cursors, so waits may nest as long as each one is restored. The inner braces
// in SaveRecord, Delete and Duplicate end the wait before the window asks something or closes.
struct CWaitCursor {
  CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
};

QString DateLine(const CPIMTime& t) {
  std::string text;
  t.MakeDateString(text);
  return FromCp932(text);
}

// Drops the time of day, so that two values of the same day compare equal.
CPIMTime DayOf(const CPIMTime& t) { return CPIMTime(t.GetYear(), t.GetMonth(), t.GetDay(), 0, 0, 0); }

// The window's ids of the edit menu's five commands.
constexpr CEditCommandIds kItemEdits{ItemCmd_Undo, ItemCmd_Cut, ItemCmd_Copy, ItemCmd_Paste, ItemCmd_SelectAll};

}  // namespace

CDovrelView::CDovrelView(CCommandFrame* frame)
    : CDatabaseWindowView(frame, {.title = "アクションアイテム", .dashedTitle = true, .windowKind = WindowKind_ActionItem}) {}

// The registration scope hands the notices back as the view goes.
CDovrelView::~CDovrelView() = default;

QComboBox* CDovrelView::StartBox() const { return m_startCal->GetCombo(); }
QComboBox* CDovrelView::DueBox() const { return m_dueCal->GetCombo(); }

bool CDovrelView::Init() {
  // m_obj and m_db are used from the next statement on, so StartView must have succeeded first.
  // The number in the message works out as (20 + 1800) × 10000 + 0 = 18200000.
  if (!StartView(1007, kNotifyMask,
                 Utf8ToCp932("アクションリスト１件が起動できません。") + std::to_string(ItemStartErrorNumber(1800, 0))))
    return false;
  m_data = std::make_unique<CDovrelItemData>(*m_obj, m_db);
  m_data->SetErrorSink([this](int message, int location, int32_t status) { ShowError(message, location, status); });

  auto* grid = new QGridLayout(this);
  m_icon = new QLabel(this);
  m_icon->setObjectName(QStringLiteral("itemIcon"));
  m_icon->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(18, 18));
  m_icon->setFixedSize(22, 18);
  m_icon->installEventFilter(this);
  m_icon->setToolTip(QStringLiteral("ドラッグしてアイテムを渡す"));
  auto* startCombo = new QComboBox(this);
  startCombo->setObjectName(QStringLiteral("start"));
  auto* dueCombo = new QComboBox(this);
  dueCombo->setObjectName(QStringLiteral("due"));
  m_startCal = std::make_unique<CPIMPopCal>();
  m_dueCal = std::make_unique<CPIMPopCal>();
  m_startCal->Attach(startCombo);
  m_dueCal->Attach(dueCombo);
  for (CPIMPopCal* cal : {m_startCal.get(), m_dueCal.get()}) {
    cal->SetClearBtnState(1);
    cal->InitCalendar(m_db, m_obj.get());
  }
  m_priority = new QComboBox(this);
  m_priority->setObjectName(QStringLiteral("priority"));
  m_priority->addItems({QStringLiteral("緊急"), QStringLiteral("Ａ"), QStringLiteral("Ｂ"), QStringLiteral("Ｃ")});
  m_secret = new QPushButton(QStringLiteral("ｼｰｸﾚｯﾄ"), this);
  m_secret->setObjectName(QStringLiteral("secret"));
  m_secret->setCheckable(true);
  m_secret->setToolTip(QStringLiteral("ｼｰｸﾚｯﾄ設定"));
  m_memo = new QPlainTextEdit(this);
  m_memo->setObjectName(QStringLiteral("memo"));
  m_done = new QCheckBox(QStringLiteral("ﾁｪｯｸ"), this);
  m_doneText = new QLabel(this);
  m_entryText = new QLabel(this);
  m_entryText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  auto* top = new QHBoxLayout;
  top->addWidget(m_icon);
  top->addWidget(new QLabel(QStringLiteral("開始日"), this));
  top->addWidget(startCombo);
  top->addStretch(1);
  top->addWidget(m_secret);
  auto* second = new QHBoxLayout;
  second->addSpacing(26);
  second->addWidget(new QLabel(QStringLiteral("期限日"), this));
  second->addWidget(dueCombo);
  second->addStretch(1);
  second->addWidget(new QLabel(QStringLiteral("重要度"), this));
  second->addWidget(m_priority);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(m_done);
  bottom->addWidget(m_doneText, 1);
  bottom->addWidget(m_entryText, 1);
  grid->addLayout(top, 0, 0, 1, 2);
  grid->addLayout(second, 1, 0, 1, 2);
  grid->addWidget(m_memo, 2, 0, 1, 2);
  grid->setRowStretch(2, 72);

  m_links = new CPIMList;
  if (!m_links->Create(m_obj.get(), m_db, this, QRect(0, 0, 100, 60), 1024, WS_VISIBLE | WS_VSCROLL, 0)) return false;
  m_links->setObjectName(QStringLiteral("links"));
  // Has to come before any record is shown, since ShowRecord lists the links through
  // m_linkControl.
  MakeLinkControl();
  auto* linkIcon = new QLabel(this);
  linkIcon->setPixmap(style()->standardIcon(QStyle::SP_DirLinkIcon).pixmap(18, 18));
  grid->addWidget(linkIcon, 3, 0, Qt::AlignTop);
  grid->addWidget(m_links, 3, 1);
  grid->setRowStretch(3, 28);
  grid->addLayout(bottom, 4, 0, 1, 2);
  grid->setColumnStretch(1, 1);

  connect(m_startCal.get(), &CPIMPopCal::selChanged, this, [this] { StartChanged(); });
  connect(m_dueCal.get(), &CPIMPopCal::selChanged, this, [this] { DueChanged(); });
  // Qt sends activated for the person's choice only, not for setCurrentIndex, so showing a record
  // does not count as an edit. The box starts with priority 1 at index 0, hence index + 1.
  connect(m_priority, &QComboBox::activated, this, [this](int index) { SetPriority(index + 1); });
  // The new value comes from m_item and not from the button, whose checked state has already
  // flipped when clicked arrives; ShowSecret then sets the button from m_item.
  connect(m_secret, &QPushButton::clicked, this, [this] { SetSecret(m_item.secret ? 0 : 1); });
  connect(m_done, &QCheckBox::clicked, this, [this](bool on) { SetDone(on ? 1 : 0); });
  connect(m_memo, &QPlainTextEdit::textChanged, this, [this] { MemoChanged(); });
  m_memo->installEventFilter(this);

  SetTitle();
  m_secretMode = m_ostra->GetSecretMode(m_db);
  const int32_t recordId = m_ostra->GetRecordId();
  if (recordId == 0 || !LoadRecord(recordId)) {
    // An item another program removed, or one that cannot be read, opens
    // nothing: a new item in its place would be stored as one the person
    // never asked for.
    if (OpensNothing(FUKURO_ACTION, recordId)) return false;
    NewRecord();
  }
  // The registration names the item's id and its links, which are settled only once the record is
  // loaded or made.
  Subscribe();
  UpdateMenus();
  setTabOrder(startCombo, dueCombo);
  setTabOrder(dueCombo, m_priority);
  setTabOrder(m_priority, m_secret);
  setTabOrder(m_secret, m_memo);
  setTabOrder(m_memo, m_links);
  setTabOrder(m_links, m_done);
  m_memo->setFocus();
  return true;
}

// ---- showing

void CDovrelView::NewRecord() {
  const CNewItemDates dates = NewItemDates(m_ostra->GetStartDate(), m_ostra->GetEndDate(), CPIMTime::GetTickCount());
  CDovrelItem item;
  item.hasStart = true;
  item.start = dates.start;
  item.hasDue = dates.hasDue;
  item.due = dates.due;
  // Priority 2 is the box's second entry, Ａ.
  item.priority = 2;
  item.doneDate = NotDoneDate();
  item.entryDate = CPIMTime::GetTickCount();
  m_item = item;
  m_state = 1;
  ShowRecord();
}

bool CDovrelView::LoadRecord(int32_t id) {
  // Loaded into a local first, so that a failed load leaves m_item, the state and the controls as
  // they were.
  CDovrelItem loaded;
  {
    CWaitCursor wait;
    if (!m_data->Load(id, loaded)) return false;
  }
  m_item = loaded;
  m_state = 2;
  ShowRecord();
  return true;
}

void CDovrelView::ShowRecord() {
  // setPlainText sends textChanged, and this flag makes MemoChanged ignore it; otherwise an item
  // would count as changed as soon as it was shown.
  m_showing = true;
  m_links->SetDBID(m_db);
  m_links->DeleteAllItems();
  m_dueCal->SetDate(m_item.hasDue ? m_item.due : CPIMTime());
  m_startCal->SetDate(m_item.hasStart ? m_item.start : CPIMTime());
  ShowSecret();
  m_entryText->setText(m_item.id != 0 && m_item.hasEntryDate ? DateLine(m_item.entryDate) + QStringLiteral(" 記入")
                                                            : QString());
  // A priority of 0 gives index -1, no entry chosen, and the currentIndex() + 1 in SaveRecord
  // turns that back into 0.
  m_priority->setCurrentIndex(m_item.priority - 1);
  m_memo->setPlainText(TypedTextOf(m_item.memo));
  // Read back from the control rather than taken from the record, so that MemoChanged compares two
  // texts in the control's own form.
  m_memoBefore = m_memo->toPlainText();
  m_memo->moveCursor(QTextCursor::End);
  ListLinks();
  ShowCheck();
  m_showing = false;
}

void CDovrelView::ShowCheck() {
  const QSignalBlocker block(m_done);
  if (m_item.done) {
    m_done->setChecked(true);
    m_doneText->setText(DateLine(m_item.doneDate));
  } else {
    // The fixed far date is put in whenever the item is not done, so unchecking the box also drops
    // the old done date.
    m_item.doneDate = NotDoneDate();
    m_done->setChecked(false);
    m_doneText->clear();
  }
  UpdateMenus();
}

void CDovrelView::ShowSecret() {
  const QSignalBlocker block(m_secret);
  m_secret->setChecked(m_item.secret != 0);
}

void CDovrelView::SetState(int state) {
  m_state = state;
  UpdateMenus();
}

void CDovrelView::UpdateMenus() {
  if (m_frame) m_frame->UpdateCommands();
}

void CDovrelView::SetTitle() {
  std::string name;
  // The name itself is not used here: it only shows whether the database's name can be read. When
  // it cannot, the window gets the bare title and its title bar is painted again.
  if (m_obj->GetDBName(m_db, name)) {
    CDatabaseWindowView::SetTitle();
    return;
  }
  m_frame->setWindowTitle(QStringLiteral("アクションアイテム"));
  PaintTitleBar();
}

int CDovrelView::Box(int number, UINT type, bool warn) {
  // The bracket lasts as long as the box is up. The information box is given no type, so a
  // question with buttons to choose from must be asked with warn true.
  CModalBracket bracket(*m_ostra, this);
  return warn ? VAVARaraze(this).WarnMessageBox(number, type) : VAVARaraze(this).InfoMessageBox(number);
}

void CDovrelView::Subscribe() {
  // A live registration is left alone. After a change of id or links Unsubscribe therefore has to
  // run first, or the new ones would not be added.
  if (m_registration.IsRegistered()) return;
  m_registration.Release();
  m_registration.SetObj(m_obj.get());
  // The links are watched as well, so that a change to a linked record brings the link list up to
  // date. A new item has no id yet and is watched through its links alone.
  for (uint32_t link : m_item.links) m_registration.Add(m_db, 0, static_cast<int32_t>(link));
  if (m_item.id != 0) m_registration.Add(m_db, FUKURO_ACTION, m_item.id);
  const int32_t status = m_registration.Register();
  // A failed registration is reported at location 24 + 1800 = 1824, and the window carries on
  // without notices.
  if (status != KIT_OK) {
    m_registration.Release();
    ShowError(785, ErrorLocation(24, 1800), status);
  }
}

void CDovrelView::Unsubscribe() {
  m_registration.Release();
}

// ---- edits

void CDovrelView::StartChanged() {
  CPIMTime picked;
  if (m_startCal->GetDate(picked)) {
    // Compared by day, and before m_item is overwritten: picking the same day again is no edit,
    // though the picked value is still taken over.
    if (!m_item.hasStart || DayOf(picked) != DayOf(m_item.start)) SetState(3);
    m_item.start = picked;
    m_item.hasStart = true;
    m_startCal->SetDate(picked);
    return;
  }
  // Cleared: the start date stays as it was.
  m_startCal->SetDate(m_item.hasStart ? m_item.start : CPIMTime());
}

void CDovrelView::DueChanged() {
  CPIMTime picked;
  if (m_dueCal->GetDate(picked)) {
    if (!m_item.hasDue || DayOf(picked) != DayOf(m_item.due)) SetState(3);
    m_item.due = picked;
    m_item.hasDue = true;
    m_dueCal->SetDate(picked);
    return;
  }
  // Unlike the start date, the due date may be cleared. Clearing marks the item changed even when
  // it had no due date before.
  m_item.hasDue = false;
  m_dueCal->SetDate(CPIMTime());
  SetState(3);
}

void CDovrelView::DateRefused() {
  Box(847, MB_OK, false);
  // Nothing passed in tells which box held the refused date, so both go back to what m_item holds.
  m_startCal->SetDate(m_item.hasStart ? m_item.start : CPIMTime());
  m_dueCal->SetDate(m_item.hasDue ? m_item.due : CPIMTime());
  PaintTitleBar();
}

// Typing, pasting or dropping past the limit keeps what fits.
void CDovrelView::MemoChanged() {
  if (m_showing) return;
  const QString now = m_memo->toPlainText();
  const CFittedText fitted = FitToCharLimit(m_memoBefore, now, kMemoLimit);
  if (fitted.cut) {
    // removeSelectedText sends textChanged again, and the flag keeps this method from running
    // inside itself. Only the surplus is cut, at the place fitted names: when 8195 characters are
    // fitted to 8192, the 3 after fitted.cursor go. Cutting through a cursor keeps the undo
    // history, which setPlainText would clear.
    m_showing = true;
    QTextCursor cursor(m_memo->document());
    cursor.setPosition(fitted.cursor);
    cursor.setPosition(fitted.cursor + static_cast<int>(now.size() - fitted.text.size()), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    m_memo->setTextCursor(cursor);
    m_showing = false;
  }
  m_memoBefore = m_memo->toPlainText();
  SetState(3);
}

void CDovrelView::SetDone(int done) {
  m_item.done = done;
  // Checking stamps the present time; on unchecking, ShowCheck puts the not-done date back.
  if (done) m_item.doneDate = CPIMTime::GetTickCount();
  ShowCheck();
  SetState(3);
}

void CDovrelView::SetSecret(int secret) {
  // A menu command can ask for the value that is already set. The button is then only brought into
  // line with m_item, and the item does not become changed.
  if ((m_item.secret != 0) == (secret != 0)) {
    ShowSecret();
    return;
  }
  m_item.secret = secret;
  ShowSecret();
  SetState(3);
}

void CDovrelView::SetPriority(int priority) {
  if (priority < 1 || priority > 4) return;
  // The box follows even when the priority is the same, but only a different one marks the item
  // changed.
  m_priority->setCurrentIndex(priority - 1);
  if (priority == m_item.priority) return;
  m_item.priority = priority;
  SetState(3);
}

// ---- save and close

int CDovrelView::SaveRecord() {
  const std::string memo = RecordTextOf(m_memo->toPlainText());
  if (memo.empty()) {
    Box(802, MB_OK, false);
    m_memo->setFocus();
    return 0;
  }
  if (m_item.secret && Box(849, MB_OKCANCEL) != IDOK) return 0;
  // The controls' values go into a copy, which m_item takes over only after a successful store. A
  // failed or declined store so leaves m_item, its id and the state untouched, and the person can
  // try again.
  CDovrelItem edited = m_item;
  edited.memo = memo;
  edited.priority = m_priority->currentIndex() + 1;
  edited.done = m_done->isChecked() ? 1 : 0;
  int32_t status = KIT_OK;
  {
    CWaitCursor wait;
    status = m_data->Store(edited);
  }
  if (status == KITERR_CHANGED) {
    // Another window wrote this item since it was loaded here.
    bool overwrite = false;
    {
      CModalBracket bracket(*m_ostra, this);
      overwrite = VAVARaraze(this).AskOverwriteChanged();
    }
    if (!overwrite) return 0;
    CWaitCursor wait;
    // The second argument makes this store go over the other window's version, which the plain
    // Store above declined to do.
    status = m_data->Store(edited, true);
  }
  if (status != KIT_OK) return 0;  // reported; the edits stay
  const bool wasNew = m_item.id == 0;
  m_item = edited;
  // The first store gives the item its id. The host is told, and the registration, which could
  // name only the links until now, is made again with the item itself in it.
  if (wasNew) {
    m_ostra->SetRecordId(m_item.id);
    Unsubscribe();
    Subscribe();
  }
  m_entryText->setText(m_item.hasEntryDate ? DateLine(m_item.entryDate) + QStringLiteral(" 記入") : QString());
  m_secret->setEnabled(true);
  SetState(2);
  return 1;
}

int CDovrelView::ConfirmClose() {
  // A result of 1 means the window may go. An untouched new item (state 1) goes without a
  // question; of the changed ones, a stored item is asked about with 851 and one never stored with
  // 850.
  if (m_state != 3) return 1;
  const int answer = AskAboutEdits(m_item.id != 0 ? 851 : 850, this);
  if (answer == kClosedUnderQuestion) return 1;  // the item went elsewhere while the question was up
  setFocus();
  if (answer == IDYES) return SaveRecord();
  return answer == IDNO ? 1 : 0;
}

void CDovrelView::CloseView() {
  CloseModuleWindow(m_closed, {.frame = m_frame, .host = m_ostra, .registration = &m_registration});
}

// ---- notices and host events

bool CDovrelView::event(QEvent* e) {
  if (e->type() == CWinMessageEvent::eventType()) {
    auto* m = static_cast<CWinMessageEvent*>(e);
    if (static_cast<int>(m->message()) == MsgId[26]) {
      DateRefused();
      m->setResult(0);
      return true;
    }
    // The link control gets its turn before the base class. The pointer is tested because a
    // message can arrive before Init has made the control.
    if (m_linkControl && m_linkControl->Dispatch(m)) return true;
  }
  return CDatabaseWindowView::event(e);
}

void CDovrelView::OnAdviseData(int32_t kind, const CTipIDList& list) {
  // An added record is never this one, nor one it links to.
  const CRecordNotice notice = kind == 2 ? CRecordNotice{} : ReadRecordNotice(&list, m_db, m_item.id, m_item.links);
  // Kind 1 is handled as a change, 2 as an addition and 3 as a removal. When the item itself is
  // removed the window closes without asking, even with edits in it, as there is no longer a
  // record to store them to.
  const bool own = notice.own, linked = !notice.linked.empty();
  if (own && kind == 3) {
    CloseView();
    return;
  }
  if (own && kind == 1) {
    // Only the done mark follows: the other edits stay, and the stamp
    // stays the loaded one, so a later save still asks.
    int done = 0;
    CPIMTime doneDate;
    if (!m_data->ReadDone(m_item.id, &done, &doneDate)) {
      CloseView();
      return;
    }
    if (done != m_item.done) {
      m_item.done = done;
      m_item.doneDate = doneDate;
      ShowCheck();
    }
  }
  // A changed or removed link can alter what the list shows, so the list is rebuilt. The
  // registration is down meanwhile and is then made again from the same links.
  if (linked && (kind == 1 || kind == 3)) {
    Unsubscribe();
    ListLinks();
    Subscribe();
  }
}

bool CDovrelView::eventFilter(QObject* watched, QEvent* e) {
  // The drag hands the record over by its id, so it is offered only for a stored, unchanged item;
  // edits still in the window would be missing from what is dropped.
  if (watched == m_icon && e->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && m_state == 2) {
    DragItem();
    return true;
  }
  // The caret goes to the memo's end when the memo is entered, not when a
  // menu of the window closes over it: the selection a menu command made,
  // or is about to work on, stays.
  if (watched == m_memo && e->type() == QEvent::FocusIn &&
      static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
    m_memo->moveCursor(QTextCursor::End);
  return QWidget::eventFilter(watched, e);
}

void CDovrelView::OnSecretModeChange() {
  m_secretMode = m_ostra->GetSecretMode(m_db);
  // In secret mode 1 a secret item that is stored and unchanged closes its window. One with edits
  // stays open, so that nothing typed is lost, and only its link list is read again.
  if (m_secretMode == 1 && m_state == 2 && m_item.secret) {
    CloseView();
    return;
  }
  ListLinks();
}

void CDovrelView::OnRefresh() { OnCommand(ItemCmd_Refresh); }

bool CDovrelView::OnQueryCloseAsk() {
  // The suite is quitting: a changed item asks as its close command does.
  if (m_closed || m_state != 3) return true;
  ComeForward();
  // True means the edits were stored or given up, or the window went while the question was up; a
  // cancelled question or a failed save holds up the quitting.
  return ConfirmClose() >= 1;
}

// ---- commands

bool CDovrelView::CommandState(UINT id, bool* enabled, bool* checked) {
  *checked = false;
  if (EditCommandState(this, kItemEdits, id, enabled)) {
    *enabled = *enabled && m_memo->hasFocus();  // the memo's edits only
    return true;
  }
  switch (id) {
    case ItemCmd_OpenLinks:
    case ItemCmd_RemoveLinks:
      *enabled = m_links->hasFocus() && m_linkControl->HasSelection();
      return true;
    case ItemCmd_LinksAsList:
    case ItemCmd_LinksMediumThumbnails:
    case ItemCmd_LinksSmallThumbnails:
      *enabled = m_links->count() > 0;
      *checked = m_linkControl->ShowsStyle(id == ItemCmd_LinksSmallThumbnails    ? CPIMList::kStyleSmall
                                           : id == ItemCmd_LinksMediumThumbnails ? CPIMList::kStyleMedium
                                                                                 : CPIMList::kStyleList);
      return true;
    case ItemCmd_Send: {
      CQuenbyApp* app = GetPartsApp();
      const ESendRule rule = SendRule(app->GetLineInfo(), app->GetTarget(), app->GetLineType(), app->GetSendMode());
      // Unchanged gives false and leaves enabled as it was. Otherwise both conditions must hold:
      // the line rule allows sending, and the item is stored without open edits.
      if (rule == ESendRule::Unchanged) return false;
      *enabled = rule == ESendRule::Enabled && m_state == 2;
      return true;
    }
    case ItemCmd_Priority1:
    case ItemCmd_Priority2:
    case ItemCmd_Priority3:
    case ItemCmd_Priority4: {
      const int priority = id == ItemCmd_Priority1 ? 1 : id == ItemCmd_Priority2 ? 2 : id == ItemCmd_Priority3 ? 3 : 4;
      *enabled = true;
      *checked = priority == m_item.priority;
      return true;
    }
    case ItemCmd_Help:
    case ItemCmd_HelpKey:
      // There is no help viewer on this platform.
      *enabled = false;
      return false;
    default:
      *enabled = ItemCommandEnabled(id, {m_state, m_item.done != 0, m_item.secret != 0});
      return true;
  }
}

void CDovrelView::OnCommand(UINT id) {
  if (RunEditCommandOf(this, kItemEdits, id)) return;
  switch (id) {
    case ItemCmd_New:
    case ItemCmd_NewButton:
      m_ostra->AskNewRecordWindow(m_db, WindowKind_ActionItem);
      break;
    case ItemCmd_Store:
    case ItemCmd_StoreButton:
      // Closes only after a save that stored: otherwise the edits stay.
      if (SaveRecord() >= 1) CloseView();
      break;
    case ItemCmd_Close:
    case ItemCmd_CloseButton:
      if (ConfirmClose() >= 1) CloseView();
      break;
    case ItemCmd_ShowList:
    case ItemCmd_ShowListButton:
      m_ostra->AskOpenListWindow(m_db, WindowKind_ActionList, FUKURO_ACTION);
      break;
    case ItemCmd_Duplicate:
      Duplicate();
      break;
    case ItemCmd_Delete:
      Delete();
      break;
    case ItemCmd_PutOnBoard:
    case ItemCmd_PutOnBoardButton:
      PutOnBoard();
      break;
    case ItemCmd_CheckOn:
      // Without the test a repeated command would stamp a new done date and mark the item changed.
      if (!m_item.done) SetDone(1);
      break;
    case ItemCmd_CheckOff:
      if (m_item.done) SetDone(0);
      break;
    case ItemCmd_SecretOn:
      SetSecret(1);
      break;
    case ItemCmd_SecretOff:
      SetSecret(0);
      break;
    case ItemCmd_Priority1:
      SetPriority(1);
      break;
    case ItemCmd_Priority2:
      SetPriority(2);
      break;
    case ItemCmd_Priority3:
      SetPriority(3);
      break;
    case ItemCmd_Priority4:
      SetPriority(4);
      break;
    case ItemCmd_NextControl:
      focusNextChild();
      break;
    case ItemCmd_PreviousControl:
      focusPreviousChild();
      break;
    case ItemCmd_PrintScreen:
      PrintWindowScreen(*m_ostra, this, "アクションリスト", m_frame);
      break;
    case ItemCmd_PrintDetail: {
      // Printing takes the stored record by its id, so an item that was never stored has nothing
      // to print.
      if (m_item.id == 0) break;
      const CSelectTips one{static_cast<uint32_t>(m_item.id)};
      CKRVSPrint print(this, m_obj.get(), m_db, m_ostra->GetSecretMode(m_db));
      CModalBracket bracket(*m_ostra, this);
      print.PrintActionList1(&one);
      break;
    }
    case ItemCmd_Send:
      if (m_item.id != 0) SendRecordToOrganizer(*m_ostra, m_db, m_item.id);
      break;
    case ItemCmd_Export:
      Export();
      break;
    case ItemCmd_Import:
      Import();
      break;
    case ItemCmd_Search:
      m_ostra->SetSearchKinds(4);
      m_ostra->AskOpenWindow(m_db, WindowKind_Search, 0);
      break;
    case ItemCmd_Refresh:
      Reload();
      break;
    case ItemCmd_OtherDatabase:
      OtherDatabase();
      break;
    case ItemCmd_OpenLinks:
      m_linkControl->OpenSelected();
      break;
    case ItemCmd_RemoveLinks:
      m_linkControl->DeleteSelected();
      break;
    case ItemCmd_LinksAsList:
      m_linkControl->SetStyle(CPIMList::kStyleList);
      break;
    case ItemCmd_LinksMediumThumbnails:
      m_linkControl->SetStyle(CPIMList::kStyleMedium);
      break;
    case ItemCmd_LinksSmallThumbnails:
      m_linkControl->SetStyle(CPIMList::kStyleSmall);
      break;
    default:
      break;
  }
}

void CDovrelView::Duplicate() {
  if (m_state != 2) return;
  int32_t copy = 0;
  {
    CWaitCursor wait;
    copy = m_data->Duplicate(m_item.id);
  }
  // An id of 0 means no copy was made. The window closes then, while after a failed Delete it
  // stays open.
  if (copy == 0) {
    CloseView();
    return;
  }
  // The list travels as its address cast to a number and is a local, so the pointer holds only
  // until this method returns.
  const CSelectTips one{static_cast<uint32_t>(copy)};
  m_ostra->AskOpenWindow(m_db, WindowKind_ActionItem, reinterpret_cast<intptr_t>(&one));
}

void CDovrelView::Delete() {
  if (m_state != 2) return;
  // MB_DEFBUTTON2 makes No the default, so a hasty Enter deletes nothing.
  if (Box(852, MB_YESNO | MB_DEFBUTTON2) == IDNO) return;
  bool deleted = false;
  {
    CWaitCursor wait;
    deleted = m_data->Delete(m_item.id);
  }
  // A delete that failed was said, and the item is still stored: the
  // window stays on it as it was, as after a failed store.
  if (!deleted) return;
  CloseView();
}

void CDovrelView::PutOnBoard() {
  // The board takes a stored record by its id, so any other state is saved first: 887 asks for an
  // item never stored, 886 for changes to a stored one. SaveRecord can still refuse, for instance
  // on an empty memo, and then nothing is put on the board.
  if (m_state == 1 || (m_state == 3 && m_item.id == 0)) {
    if (Box(887, MB_OKCANCEL) != IDOK) return;
  } else if (m_state == 3) {
    if (Box(886, MB_OKCANCEL) != IDOK) return;
  }
  if (m_state != 2 && SaveRecord() != 1) return;
  if (m_data->PutOnBoard(m_item.id)) CloseView();
}

void CDovrelView::Reload() {
  if (m_item.id == 0) return;
  // Loading again discards the edits, so a changed item is asked about first, and No keeps them.
  if (m_state == 3 && Box(889, MB_YESNO) == IDNO) return;
  // Taken down before the load, because the record may come back with other links; Subscribe then
  // registers the fresh set. If the load fails the window closes with nothing left registered.
  Unsubscribe();
  if (!LoadRecord(m_item.id)) {
    CloseView();
    return;
  }
  Subscribe();
  SetState(2);
}

void CDovrelView::OtherDatabase() {
  // ConfirmClose also gives 1 when the window was closed while its question was up; m_closed
  // catches that before the window is used any further.
  if (ConfirmClose() != 1 || m_closed) return;
  CDWordArray ids;
  // The array goes in with the current database and is read again after the selection. Unless the
  // answer is 0 and the array has an entry, the window stays as it was.
  ids.Add(static_cast<uint32_t>(m_db));
  // A list that cannot be read is said by the selection.
  const int32_t answer = SelectDatabase(*m_ostra, *m_obj, this, ids);
  if (answer == 0 && ids.GetSize() > 0) {
    // The order counts: the registration goes while m_db is still the old database, then m_db and
    // the host change, and m_data and the calendars are set up on the new number before NewRecord
    // shows anything. With the host's dates set to 0, the new item starts today and has no due
    // date.
    Unsubscribe();
    m_db = static_cast<int32_t>(ids.GetAt(0));
    m_ostra->SetDatabaseId(m_db);
    m_ostra->SetRecordId(0);
    m_ostra->SetStartDate(0);
    m_ostra->SetEndDate(0);
    m_data = std::make_unique<CDovrelItemData>(*m_obj, m_db);
    m_data->SetErrorSink([this](int message, int location, int32_t status) { ShowError(message, location, status); });
    for (CPIMPopCal* cal : {m_startCal.get(), m_dueCal.get()}) cal->InitCalendar(m_db, m_obj.get());
    SetTitle();
    NewRecord();
    Subscribe();
  }
}

void CDovrelView::Export() {
  if (m_state != 2) return;
  ExportRecordFromWindow(*m_ostra, *m_obj, m_db, this, m_item.id, WindowKind_ActionItem);
}

void CDovrelView::Import() { ImportFromWindow(*m_ostra, *m_obj, m_db, this, WindowKind_ActionItem); }

// ---- links

void CDovrelView::MakeLinkControl() {
  CLinkListOwner owner;
  owner.obj = m_obj.get();
  // The control keeps the address of this list. m_item must therefore be assigned to in place, as
  // LoadRecord, NewRecord and SaveRecord do, and not be moved to another object while the control
  // lives.
  owner.links = &m_item.links;
  // Asks the host on each call and keeps the answer in m_secretMode, which the drags use later, so
  // list and drag go by the same mode.
  owner.secretMode = [this] {
    m_secretMode = m_ostra->GetSecretMode(m_db);
    return m_secretMode;
  };
  owner.readLinks = [this](int secretMode, std::vector<int32_t>& shown) {
    m_data->ListLinks(m_item.links, secretMode, shown);
  };
  // A linked record that cannot be read (one another program removed) is
  // told, not skipped without a word.
  owner.readFailed = [this](int32_t status) { ShowErrorInPlace(785, ErrorLocation(2, 1805), status); };
  owner.openRecords = [this](const std::vector<uint16_t>& kinds, const CSelectTips& ids) {
    OpenLinkedRecords(*m_ostra, m_obj.get(), m_db, this, kinds, ids);
  };
  // These two belong together around an edit of the links: the old registration goes first, and
  // the new one is made from the list as it is afterwards. The edit lives in m_item only and
  // reaches the database with the next SaveRecord.
  owner.linksChanging = [this] { Unsubscribe(); };
  owner.linksChanged = [this] {
    SetState(3);
    Subscribe();
  };
  owner.dragOut = [this](const CSelectTips& ids) { return DragLinks(ids); };
  owner.showBox = [this](int number) {
    raise();
    Box(number, MB_OK);
    setFocus();
  };
  owner.closed = [this] { return m_closed; };
  owner.deleteText = "削除\tDel";
  owner.styleSubmenu = "表示ﾓｰﾄﾞ切り替え";
  m_linkControl = new CLinkListControl(m_links, std::move(owner), this);
}

void CDovrelView::ListLinks() { m_linkControl->Rebuild(); }

CDropMove CDovrelView::DragLinks(const CSelectTips& ids) {
  CRecordDragEnd end;
  int result = 0;
  {
    CWaitCursor wait;
    // A disabled window takes no mouse or key input, so the links cannot be edited by hand while
    // they are being dragged.
    setEnabled(false);
    result = DragRecordsOut(this, m_obj.get(), m_db, ids, m_secretMode, DovrelHandedOutFiles(), 1, &end);
    setEnabled(true);
  }
  // Only a result of 0 passes on what the drop did; any other gives the caller a default
  // CDropMove.
  return result == 0 ? end.Move() : CDropMove{};
}

void CDovrelView::DragItem() {
  if (m_state != 2 || m_item.id == 0) return;
  const CSelectTips one{static_cast<uint32_t>(m_item.id)};
  CWaitCursor wait;
  setEnabled(false);
  // No CRecordDragEnd goes along and the result is not used: whatever the drop did, this method
  // leaves the window and its item as they are.
  DragRecordsOut(this, m_obj.get(), m_db, one, m_secretMode, DovrelHandedOutFiles());
  setEnabled(true);
}
