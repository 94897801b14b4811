/*
 * Runs the window that edits one memo: title, body text or picture, check and secret marks, and
 * links. Init builds the controls, StartOnDatabase binds them to a database and OpenMemo fills
 * them, in that order. Title, text and picture are edited in the controls, marks and links
 * directly in m_memo, until SaveMemo gathers them all for CMemoData. m_editState says new, stored
 * or changed, and m_tracking keeps the program's own filling of fields from counting as an edit.
 * The window can be closed while a question is up, which is why m_closed is tested after some of
 * them.
 */
#include "MemoView.h"

#include "WindowConvert.h"

#include "BitmapMemoField.h"
#include "ChooseDatabase.h"
#include "CodePage.h"
#include "CommandFrame.h"
#include "DatabaseTitle.h"
#include "ClipboardPicture.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "HostIds.h"
#include "InkData.h"
#include "KRVSPrint.h"
#include "KitStatus.h"
#include "LinkListControl.h"
#include "LinkedRecordOpen.h"
#include "MemoCommands.h"
#include "MemoHandedOutFiles.h"
#include "MemoImageWnd.h"
#include "MsgId.h"
#include "OImageData.h"
#include "RowRemoval.h"
#include "Opelix.h"
#include "Ostra.h"
#include "PIMDropData.h"
#include "PIMList.h"
#include "PimEdit.h"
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
#include <QClipboard>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>

namespace {

constexpr int32_t kNotifyMask = 0xA140;
constexpr UINT kHostControlId = 1005;
constexpr UINT kLinkListId = 101;

// Ties the wait cursor to a scope, so early returns restore it too. Qt stacks override cursors, so
// one of these inside another is fine as long as each restores its own.
struct CWaitCursor {
  CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
};

QString DateText(const CPIMTime& t, const char* format) { return FromCp932(t.Format(format)); }

}  // namespace

CMemoView::CMemoView(CCommandFrame* frame)
    : CDatabaseWindowView(frame, {.title = "メモ", .dashedTitle = false, .windowKind = WindowKind_Memo}) {}

// The destructor body runs before members and base go, so the link list is gone while m_memo,
// whose links its control points at, still exists.
CMemoView::~CMemoView() {
  delete m_links;
  m_links = nullptr;
}

// Builds the controls before anything is opened, because StartOnDatabase and Show use them without
// testing. False means the window has nothing to show: the start failed, the link list could not
// be created, or the requested memo opens nothing.
bool CMemoView::Init() {
  if (!StartView(kHostControlId, kNotifyMask, {})) return false;
  // The database the window starts on; StartOnDatabase takes it again, as
  // another database does.
  const int32_t db = m_db;
  const int32_t id = m_ostra->GetRecordId();

  m_titleLabel = new QLabel(QStringLiteral("ﾀｲﾄﾙ"), this);
  m_title = new CPimEdit(this, false);
  m_title->setObjectName(QStringLiteral("title"));
  m_title->SetDlgCtrlID(1000);
  m_title->SetLimitText(kMemoTitleLimit);
  m_title->SetProPerty(1, 0);
  m_secret = new QPushButton(QStringLiteral("ｼｰｸﾚｯﾄ"), this);
  m_secret->setObjectName(QStringLiteral("secret"));
  m_secret->setCheckable(true);
  m_secret->setToolTip(QStringLiteral("シークレット設定"));
  m_icon = new QLabel(this);
  m_icon->setObjectName(QStringLiteral("memoIcon"));
  m_icon->setPixmap(QApplication::style()->standardIcon(QStyle::SP_FileIcon).pixmap(24, 24));
  m_icon->installEventFilter(this);
  m_body = new CPimEdit(this, true);
  m_body->setObjectName(QStringLiteral("body"));
  m_body->SetDlgCtrlID(1007);
  m_body->SetProPerty(1, 1);
  // The filter goes on the inner editor, not on m_body itself, since that is the widget the key
  // events reach; eventFilter compares with the same GetEditor().
  m_body->GetEditor()->installEventFilter(this);
  m_linkIcon = new QLabel(this);
  m_linkIcon->setPixmap(QApplication::style()->standardIcon(QStyle::SP_FileLinkIcon).pixmap(16, 16));
  m_check = new QCheckBox(QStringLiteral("ﾁｪｯｸ"), this);
  m_check->setObjectName(QStringLiteral("check"));
  m_checkText = new QLabel(this);
  m_checkText->setObjectName(QStringLiteral("checkDate"));
  m_entryText = new QLabel(this);
  m_entryText->setObjectName(QStringLiteral("entryDate"));
  m_entryText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  m_links = new CPIMList;
  if (!m_links->Create(m_obj.get(), db, this, QRect(32, 200, 300, m_firstLinksHeight), kLinkListId, WS_VISIBLE, 0))
    return false;
  m_links->setObjectName(QStringLiteral("links"));
  m_links->SetSecretMode(m_ostra->GetSecretMode(db));
  // Needs m_links to exist already, and has to come before the first OpenMemo, whose ShowLinks
  // goes through m_linkControl.
  MakeLinkControl();

  // Setting the text from code also reaches this signal; m_tracking is off during such fills, so
  // only the person's typing marks the memo changed.
  connect(m_title, &CPimEdit::changed, this, [this] {
    if (m_tracking) MarkChanged();
  });
  connect(m_body, &CPimEdit::changed, this, [this] {
    if (m_tracking) MarkChanged();
  });
  // Qt sends clicked for the person's action but not for setChecked, so ShowCheckDate and
  // UpdateEditState can set the buttons without running these commands again.
  connect(m_check, &QCheckBox::clicked, this, [this] { OnCommand(MemoCmd_CheckBox); });
  connect(m_secret, &QPushButton::clicked, this, [this] { OnCommand(MemoCmd_SecretButton); });

  resize(395, 300);
  // The base for LayoutControls' growth sum, so it is taken after the resize.
  m_firstHeight = height();
  m_ostra->SetRecordId(id);
  StartOnDatabase(db);
  if (!OpenMemo(id)) {
    // A memo another program removed, or one that cannot be read, opens
    // nothing: a new memo in its place would be stored as one the person
    // never asked for.
    if (OpensNothing(FUKURO_MEMO, id)) return false;
    OpenMemo(0);
  }
  m_body->setFocus();
  return true;
}

// ---- starting, opening, showing

void CMemoView::StartOnDatabase(int32_t db) {
  // The old registrations name records of the old database, so they go before m_db changes. m_memo
  // still holds the old database's memo when this returns; the caller has to follow with OpenMemo.
  Unsubscribe();
  m_db = db;
  m_data = std::make_unique<CMemoData>(*m_obj, m_db);
  m_data->SetErrorSink([this](int message, int context, int32_t status) { ShowErrorInPlace(message, context, status); });
  m_ostra->SetDatabaseId(db);
  m_links->SetDBID(db);
  SetTitle();
  PaintTitleBar();
  m_links->ChangeViewStyle(CPIMList::kStyleList);
}

// Loads into a local first, so a failed load leaves m_memo and m_editState as they were. Tracking
// stays off after a failure: callers then open a new memo or give the window up. An id of 0 loads
// nothing and cannot fail.
bool CMemoView::OpenMemo(int32_t id) {
  CWaitCursor wait;
  m_tracking = false;
  CMemo memo;
  if (id != 0 && !m_data->Load(id, memo)) {
    setFocus();
    return false;
  }
  m_memo = memo;
  m_editState = id == 0 ? 1 : 2;
  m_ostra->SetRecordId(m_memo.id);
  Show();
  // Comes after m_memo is set, because the registration is built from its id and links.
  Subscribe();
  UpdateEditState();
  m_tracking = true;
  return true;
}

// Fills all controls from m_memo with tracking off, then puts tracking back as it found it, so it
// can be called inside OpenMemo without switching tracking on too early.
void CMemoView::Show() {
  const bool wasTracking = m_tracking;
  m_tracking = false;
  m_title->SetWindowText(m_memo.title);
  m_pictureShown = false;
  if (MemoKindRule(m_memo.kind).textMode) {
    DropPane();
    // The limit is set before the text, so a stored text longer than the usual limit fits: 20000
    // bytes raise it to 20000.
    m_body->SetLimitText(static_cast<UINT>(MemoBodyLimit(static_cast<int>(m_memo.text.size()))));
    m_body->SetWindowText(m_memo.text);
    m_body->show();
  } else {
    // The hidden body is emptied so that no text of an earlier memo stays in it.
    m_body->SetWindowText("");
    m_body->hide();
    EnsurePane();
    ShowPicture();
  }
  m_secret->setChecked(m_memo.secret != 0);
  ShowCheckDate();
  m_entryText->setText(m_memo.id != 0 && m_memo.hasEntryDate
                           ? FromCp932(m_memo.entryDate.Format("%#PIMDATE")) + QStringLiteral(" 記入")
                           : QString());
  ShowLinks();
  LayoutControls();
  m_tracking = wasTracking;
}

// The stored picture into the pane, through the decoder of its kind. What a
// decoder refuses leaves the pane empty; the memo stays open and its
// title, marks and links can still be saved.
void CMemoView::ShowPicture() {
  const std::vector<uint8_t>& field = m_memo.picture;
  QImage picture;
  int refused = 0;
  std::string refusedText;
  switch (m_memo.kind) {
    case kMemoBitmap: {
      const int64_t bits = BitmapMemoBits(field.data(), field.size());
      // Too large a bitmap leaves the pane empty without a message. m_pictureShown stays false, so
      // a later save leaves the stored picture alone.
      if (bits > kBitmapMemoMaxBits) break;
      picture = BitmapMemoImage(field.data(), field.size());
      if (picture.isNull())
        refusedText = Utf8ToCp932("ビットマップデータを表示できません。");
      else
        m_pictureShown = true;
      break;
    }
    case kMemoHandwritten: {
      // The decoder takes a 16-bit length; this bound, 32768, keeps the cast below from cutting
      // the size. A longer field leaves the pane empty without a message.
      if (field.size() > 0x8000) break;
      COImageData decoder;
      if (decoder.ImgDataSet(field.data(), static_cast<uint16_t>(field.size())) == 1) picture = decoder.ToImage();
      if (picture.isNull()) refused = 793;
      break;
    }
    case kMemoInk: {
      if (field.size() > 0x8000) break;
      CInkData ink;
      if (ink.InkDataSet(field.data(), static_cast<uint16_t>(field.size())) != CInkData::kDone) {
        refused = 794;
        break;
      }
      int height = 0;
      {
        // A first pass on a throwaway image finds the height the ink needs at 320 wide, because
        // the real image must have its size before anything is drawn on it.
        QImage scratch(320, 16, QImage::Format_RGB32);
        QPainter measure(&scratch);
        ink.SetLineSize(320, 16);
        height = ink.CalcHeight(&measure, 320, 16);
      }
      if (height <= 0) {
        refused = 794;
        break;
      }
      QImage drawn(320, height, QImage::Format_RGB32);
      drawn.fill(Qt::white);
      int used = 0;
      int result = 0;
      {
        // The inner block ends the painter before drawn is used: an image must not be handed on
        // while a QPainter is still active on it.
        QPainter painter(&drawn);
        result = ink.ImageSetToDC(&painter, &used, field.data(), static_cast<uint16_t>(field.size()), 320, 16);
      }
      if (result == CInkData::kDone)
        picture = drawn;
      else
        refused = 794;
      break;
    }
    default: break;
  }
  // Set in every case, also with a null picture, so the pane does not go on showing an earlier
  // memo's picture. The message comes afterwards, over the finished pane.
  m_pane->SetPicture(picture);
  if (refused || !refusedText.empty()) {
    CModalBracket bracket(*m_ostra, QApplication::focusWidget());
    if (refused)
      VAVARaraze(this).WarnMessageBox(refused, MB_OK);
    else
      VAVARaraze(this).TmpErrorMessageBox(refusedText);
  }
}

void CMemoView::ShowCheckDate() {
  m_check->setChecked(m_memo.check != 0);
  m_checkText->setText(m_memo.check ? DateText(m_memo.checkDate, "%#PIMDATE") : QString());
}

void CMemoView::ShowLinks() { m_linkControl->Rebuild(); }

void CMemoView::SetTitle() {
  std::string name;
  m_obj->GetDBName(m_db, name);
  m_frame->setWindowTitle(DatabaseWindowTitle(QStringLiteral("メモ"), FromCp932(name)));
}

void CMemoView::EnsurePane() {
  if (m_pane) return;
  m_pane = new CMemoImageWnd(this);
  m_pane->show();
  LayoutControls();
}

// The pointer is cleared because a null m_pane is how Content, LayoutControls and CopyContent know
// that there is no pane.
void CMemoView::DropPane() {
  delete m_pane;
  m_pane = nullptr;
}

void CMemoView::UpdateEditState() {
  m_secret->setChecked(m_memo.secret != 0);
  m_frame->UpdateCommands();
}

// A new memo goes to 3 as well, so whether a memo is new is judged by m_memo.id being 0, not by
// m_editState.
void CMemoView::MarkChanged() {
  m_editState = 3;
  UpdateEditState();
}

void CMemoView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  LayoutControls();
}

// The title line along the top, the marks along the bottom, the link list
// above them (growing by a quarter of the window's growth) and the body or
// the pane filling the rest.
void CMemoView::LayoutControls() {
  // A resize event can come before Init has built the controls.
  if (!m_title) return;
  const int w = width(), h = height();
  const int secretWidth = m_secret->sizeHint().width();
  m_secret->setGeometry(w - 6 - secretWidth, 5, secretWidth, 24);
  m_icon->setGeometry(4, 5, 24, 24);
  m_titleLabel->setGeometry(32, 5, 40, 24);
  m_title->setGeometry(74, 5, std::max(20, w - 6 - secretWidth - 14 - 74), 24);
  const int lineY = h - 3 - 20;
  m_check->setGeometry(4, lineY, 50, 20);
  m_checkText->setGeometry(53, lineY, 120, 20);
  m_entryText->setGeometry(w - 6 - 160, lineY, 160, 20);
  // A window grown from 300 to 500 high gives the list 200 / 4 = 50 more pixels, and the body gets
  // the other 150. A shrunken window takes height away the same way, down to 30.
  const int linksHeight = std::max(30, m_firstLinksHeight + (h - m_firstHeight) / 4);
  const int linksTop = h - 22 - linksHeight;
  m_links->setGeometry(32, linksTop, std::max(20, w - 32 - 6), linksHeight);
  m_linkIcon->setGeometry(8, linksTop, 20, 20);
  // Content starts below the title line at 35 and ends 7 above the links; the minimum of 20 keeps
  // a tiny window from giving negative sizes.
  const QRect content(4, 35, std::max(20, w - 4 - 6), std::max(20, linksTop - 7 - 35));
  m_body->setGeometry(content);
  if (m_pane) m_pane->setGeometry(content);
}

// ---- the change-notice subscription

void CMemoView::Subscribe() {
  Unsubscribe();
  m_registration.SetObj(m_obj.get());
  if (m_memo.id != 0) m_registration.Add(m_db, FUKURO_MEMO, m_memo.id);
  for (uint32_t id : m_memo.links) m_registration.Add(m_db, 0, static_cast<int32_t>(id));
  m_registration.Register();
}

void CMemoView::Unsubscribe() {
  m_registration.Release();
}

// Type 1 is handled as a change and type 3 as a removal; other types are ignored. Removal of the
// memo itself comes first and closes the window without asking, even over unsaved edits, since the
// record is gone.
void CMemoView::OnAdviseData(int32_t type, const CTipIDList& list) {
  if (type != 1 && type != 3) return;
  const CRecordNotice notice = ReadRecordNotice(&list, m_db, m_memo.id, m_memo.links);
  const bool own = notice.own, linked = !notice.linked.empty();
  CSelectTips deleted;
  if (type == 3)
    for (uint32_t l : notice.linked) deleted.Add(l);
  if (type == 3 && own) {
    CloseView();
    return;
  }
  if (type == 1 && own) {
    // Only the check mark follows; the edits and the stamp the save checks stay.
    int check = 0;
    CPIMTime date;
    if (!m_data->ReadCheck(m_memo.id, &check, &date)) return;
    m_memo.check = check;
    m_memo.checkDate = date;
    ShowCheckDate();
  }
  if (type == 1 && linked) ShowLinks();
  // Removed records leave m_memo.links, the shown list and the registration together: links 5, 7,
  // 9 with 7 removed become 5, 9. The memo is not marked changed, as the person edited nothing.
  if (type == 3 && !deleted.IsEmpty()) {
    const rowremoval::IdSet gone(deleted.begin(), deleted.end());
    CSelectTips kept;
    for (uint32_t l : m_memo.links)
      if (gone.count(l) == 0) kept.Add(l);
    m_memo.links = kept;
    m_links->DeleteTipIDs(deleted);
    Subscribe();
  }
  m_frame->UpdateCommands();
}

// ---- messages and host events

bool CMemoView::event(QEvent* e) {
  if (e->type() == CWinMessageEvent::eventType()) {
    auto* m = static_cast<CWinMessageEvent*>(e);
    // The body's own message asks for the word at the caret to be opened. Other window messages go
    // to the link control first, then to the base class.
    if (static_cast<int>(m->message()) == MsgId[22] && static_cast<int>(m->wParam()) == m_body->GetDlgCtrlID()) {
      OpenLinkWord();
      return true;
    }
    if (m_linkControl && m_linkControl->Dispatch(m)) return true;
  }
  return CDatabaseWindowView::event(e);
}

bool CMemoView::eventFilter(QObject* watched, QEvent* e) {
  if (watched == m_icon && e->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
    DragMemo();
    return true;
  }
  // The event type is tested before m_body is touched: the icon's filter is installed before the
  // body is created.
  if (e->type() == QEvent::ShortcutOverride && watched == m_body->GetEditor() &&
      static_cast<QKeyEvent*>(e)->matches(QKeySequence::Paste)) {
    // The body pastes text itself. Without text on the clipboard the key is
    // left to the window's Ctrl+V, which pastes a picture as the menu does.
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    if (!clip || !clip->hasText()) return true;  // not taken: the shortcut runs
  }
  return QWidget::eventFilter(watched, e);
}

void CMemoView::OnSecretModeChange() {
  const int mode = m_ostra->GetSecretMode(m_db);
  // In mode 1 a secret memo may not stay on screen, but only a stored, unchanged one is closed; a
  // changed one stays so that its edits are not lost.
  if (mode == 1 && m_memo.id != 0 && m_editState == 2 && m_memo.secret) {
    CloseView();
    return;
  }
  ShowLinks();
}

void CMemoView::OnRefresh() { RefreshMemo(); }

bool CMemoView::OnQueryCloseAsk() {
  // The suite is quitting: a changed memo asks as its close command does.
  if (m_closed || m_editState != 3) return true;
  ComeForward();
  // Passing false only settles the edits; closing the window is left to the caller.
  return QuerySave(false) == 1;
}

void CMemoView::FocusTitleEnd() {
  m_title->setFocus();
  const int end = m_title->GetWindowTextLength();
  m_title->SetSel(end, end);
}

// ---- saving and closing

CMemoContent CMemoView::Content() const {
  CMemoContent c;
  c.kind = m_memo.kind;
  c.isNew = m_memo.id == 0;
  c.textEmpty = m_body->GetWindowTextLength() == 0;
  c.hasPicture = m_pane && m_pane->HasPicture();
  c.pictureShown = m_pictureShown;
  return c;
}

// Returns 1 only when the memo was stored and 0 for every refusal, cancel or failure, in which
// case the edits stay in the window.
int CMemoView::SaveMemo() {
  const CMemoContent content = Content();
  if (MemoNothingToStore(content)) {
    BoxInPlace(802, MB_ICONINFORMATION);
    return 0;
  }
  if (m_memo.secret && BoxInPlace(849, MB_OKCANCEL) != IDOK) {
    FocusTitleEnd();
    return 0;
  }
  if (m_closed) return 0;  // closed while the question was up: nothing to write
  // Works on a copy, so a failed store leaves m_memo untouched. It is taken after the question, so
  // marks or links that changed meanwhile are included.
  CMemo edited = m_memo;
  edited.title = m_title->GetWindowText();
  const bool writeBitmap = MemoWritesBitmap(content);
  // Other kinds have an emptied, hidden body, and reading it would wipe the text the record holds.
  if (IsTextMemoKind(m_memo.kind)) edited.text = m_body->GetWindowText();
  if (writeBitmap) edited.picture = BitmapMemoField(m_pane->Picture());
  int32_t status = KIT_OK;
  {
    CWaitCursor wait;
    status = m_data->Store(edited, writeBitmap);
  }
  if (status == KITERR_CHANGED) {
    // Another window stored this memo since it was loaded here.
    bool overwrite = false;
    {
      CModalBracket bracket(*m_ostra, QApplication::focusWidget());
      overwrite = VAVARaraze(this).AskOverwriteChanged();
    }
    if (!overwrite || m_closed) return 0;
    CWaitCursor wait;
    // The last argument makes the store go through although the record has changed; it is passed
    // only after the person agreed to overwrite.
    status = m_data->Store(edited, writeBitmap, true);
  }
  if (status != KIT_OK) return 0;  // reported; the edits stay
  const bool wasNew = m_memo.id == 0;
  // Brings in what Store filled into the copy; for a new memo that includes the id used just
  // below.
  m_memo = edited;
  if (writeBitmap) m_pictureShown = true;
  if (wasNew) {
    m_ostra->SetRecordId(m_memo.id);
    Subscribe();
  }
  m_editState = 2;
  m_tracking = false;
  m_entryText->setText(m_memo.hasEntryDate ? FromCp932(m_memo.entryDate.Format("%#PIMDATE")) + QStringLiteral(" 記入")
                                           : QString());
  m_tracking = true;
  UpdateEditState();
  return 1;
}

// Returns 1 when the caller may go on and 0 when the memo has to stay open. Answering No goes on
// and drops the edits; Yes goes on only if the save succeeded.
int CMemoView::QuerySave(bool close) {
  if (m_editState == 3) {
    const int answer = AskAboutEdits(m_memo.id == 0 ? 850 : 851, QApplication::focusWidget());
    if (answer == kClosedUnderQuestion) return 1;  // the memo went elsewhere while the question was up
    if (answer == IDCANCEL) {
      FocusTitleEnd();
      return 0;
    }
    if (answer == IDYES && SaveMemo() != 1) return 0;
  }
  if (close) CloseView();
  return 1;
}

void CMemoView::CloseView() {
  CloseModuleWindow(m_closed, {.frame = m_frame, .host = m_ostra, .registration = &m_registration});
}

// ---- commands

MemoFocus CMemoView::Focus() const {
  // The window's own focus, also while another window is active.
  QWidget* f = m_frame->focusWidget();
  // The focus usually sits on an editor inside the control, so descendants count as the control
  // itself.
  auto within = [f](QWidget* w) { return w && f && (f == w || w->isAncestorOf(f)); };
  if (within(m_title)) return MemoFocus::kTitle;
  // The body is hidden while a picture is shown, and a hidden body must not be taken for the place
  // to edit.
  if (within(m_body) && m_body->isVisible()) return MemoFocus::kBody;
  if (within(m_pane)) return MemoFocus::kPane;
  return MemoFocus::kOther;
}

bool CMemoView::CommandState(UINT id, bool* enabled, bool* checked) {
  *checked = false;
  // The send commands depend on the application's line settings, not on the focus or the
  // clipboard. lineMode1 and lineMode2 keep their defaults, since MemoSendEnabled does not read
  // them.
  if (id == MemoCmd_SendText || id == MemoCmd_SendHandwritten || id == MemoCmd_SendInk || id == MemoCmd_SendBitmap) {
    const CQuenbyApp* app = GetPartsApp();
    CMemoSendLine line;
    line.lineInfo = app->GetLineInfo();
    line.target = app->GetTarget();
    line.lineType = app->GetLineType();
    line.sendMode = app->GetSendMode();
    *enabled = MemoSendEnabled(id, line, m_memo.kind, m_memo.id != 0, m_editState == 2);
    return true;
  }
  // Answered before the table is asked, because MemoCommandState would enable help.
  if (id == MemoCmd_Help || id == MemoCmd_HelpKey) {
    // Help has no viewer on this platform.
    *enabled = false;
    return false;
  }
  CMemoMenuState s;
  s.editState = m_editState;
  s.kind = m_memo.kind;
  s.isNew = m_memo.id == 0;
  s.focus = Focus();
  // The library answers in menu flags: MF_ENABLED is 0.
  const VAVARaraze edit(const_cast<CMemoView*>(this));
  s.canUndo = edit.CanEditUndo() == MF_ENABLED;
  s.canCut = edit.CanEditCut() == MF_ENABLED;
  s.canCopy = edit.CanEditCopy() == MF_ENABLED;
  s.canPaste = edit.CanEditPaste() == MF_ENABLED;
  const QMimeData* clip = QApplication::clipboard()->mimeData();
  s.clipboardText = clip && clip->hasText();
  s.clipboardBitmap = clip && clip->hasImage();
  s.bodyEmpty = m_body->GetWindowTextLength() == 0;
  s.hasPicture = m_pane && m_pane->HasPicture();
  CSelectTips selected;
  m_links->GetSelectItems(&selected);
  s.linksSelected = !selected.IsEmpty();
  s.linkRows = m_links->count() > 0;
  s.linkStyle = m_links->GetViewStyle();
  s.check = m_memo.check != 0;
  s.secret = m_memo.secret != 0;
  return MemoCommandState(id, s, enabled, checked);
}

void CMemoView::OnCommand(UINT id) {
  // A command may still arrive after the window was closed.
  if (m_closed) return;
  switch (id) {
    case MemoCmd_New:
    case MemoCmd_NewButton:
      m_ostra->ClearPlacement();
      m_ostra->AskNewRecordWindow(m_db, WindowKind_Memo);
      break;
    case MemoCmd_Save:
    case MemoCmd_SaveButton:
      // A successful save also closes the window; a refused or failed one leaves it open with the
      // edits.
      if (m_editState == 3 && SaveMemo() == 1) CloseView();
      break;
    case MemoCmd_Import:
      ImportFromWindow(*m_ostra, *m_obj, m_db, QApplication::focusWidget(), WindowKind_Memo);
      break;
    case MemoCmd_Export:
      ExportRecordFromWindow(*m_ostra, *m_obj, m_db, QApplication::focusWidget(), m_memo.id, WindowKind_Memo);
      break;
    case MemoCmd_Duplicate: Duplicate(); break;
    case MemoCmd_Delete: Delete(); break;
    case MemoCmd_Board:
    case MemoCmd_BoardButton: PutOnBoard(); break;
    case MemoCmd_PrintScreen: PrintWindowScreen(*m_ostra, QApplication::focusWidget(), "メモ", m_frame); break;
    case MemoCmd_PrintDetail: PrintDetail(); break;
    case MemoCmd_Close:
    case MemoCmd_CloseButton: QuerySave(true); break;
    case MemoCmd_Undo: VAVARaraze(this).EditUndo(); break;
    case MemoCmd_Cut:
    case MemoCmd_Copy:
      // The edit library serves the edit fields; a picture in the pane is copied by the window
      // itself.
      if (Focus() == MemoFocus::kPane) {
        CopyContent(id == MemoCmd_Cut);
      } else if (id == MemoCmd_Cut) {
        VAVARaraze(this).EditCut();
      } else {
        VAVARaraze(this).EditCopy();
      }
      break;
    case MemoCmd_Paste: Paste(); break;
    case MemoCmd_SelectAll: VAVARaraze(this).EditSelectAll(); break;
    case MemoCmd_OpenLinks:
    case MemoCmd_OpenLinksButton: m_linkControl->OpenSelected(); break;
    case MemoCmd_RemoveLinks:
    case MemoCmd_RemoveLinksButton: m_linkControl->DeleteSelected(); break;
    case MemoCmd_Search:
      m_ostra->SetSearchKinds(16);
      m_ostra->ClearPlacement();
      m_ostra->AskOpenWindow(m_db, WindowKind_Search, 0);
      break;
    case MemoCmd_CheckOn:
    case MemoCmd_CheckOff:
    case MemoCmd_CheckBox: {
      const bool was = m_memo.check != 0;
      // A clicked check box has already switched, so it gives the new state while m_memo.check
      // still holds the old one. The menu commands carry the new state in their id.
      const bool now = id == MemoCmd_CheckBox ? m_check->isChecked() : id == MemoCmd_CheckOn;
      // Has to see the old mark, so it runs before m_memo.check is overwritten by the next line.
      m_memo.checkDate = MemoCheckDate(was, now, m_memo.checkDate, CPIMTime::GetTickCount());
      m_memo.check = now ? 1 : 0;
      ShowCheckDate();
      MarkChanged();
      break;
    }
    case MemoCmd_SecretOn:
    case MemoCmd_SecretOff:
    case MemoCmd_SecretButton:
      m_memo.secret = id == MemoCmd_SecretButton ? (m_secret->isChecked() ? 1 : 0) : id == MemoCmd_SecretOn ? 1 : 0;
      MarkChanged();
      break;
    case MemoCmd_ShowList:
    case MemoCmd_ShowListButton:
      m_ostra->ClearPlacement();
      m_ostra->AskOpenListWindow(m_db, WindowKind_MemoList, FUKURO_MEMO);
      break;
    case MemoCmd_LinksMedium: SetLinkStyle(100); break;
    case MemoCmd_LinksSmall: SetLinkStyle(0); break;
    case MemoCmd_LinksList: SetLinkStyle(1); break;
    case MemoCmd_Refresh: RefreshMemo(); break;
    case MemoCmd_SendText:
    case MemoCmd_SendHandwritten:
    case MemoCmd_SendInk:
    case MemoCmd_SendBitmap: Send(); break;
    case MemoCmd_SwitchDatabase: SwitchDatabase(); break;
    default: break;
  }
  // The command may have closed the window, in which case there are no menu states left to
  // refresh.
  if (!m_closed) m_frame->UpdateCommands();
}

void CMemoView::SetLinkStyle(int style) { m_linkControl->SetStyle(style); }

void CMemoView::Duplicate() {
  if (m_editState != 2) return;
  int32_t copy = 0;
  {
    CWaitCursor wait;
    copy = m_data->Duplicate(m_memo.id);
  }
  // An id of 0 means no copy was made, and the window closes; otherwise the copy opens in a window
  // of its own and this one stays.
  if (copy == 0) {
    CloseView();
    return;
  }
  m_ostra->ClearPlacement();
  const CSelectTips one{static_cast<uint32_t>(copy)};
  // The address of a local list is passed as the parameter, so it is valid only for the length of
  // this call.
  m_ostra->AskOpenWindow(m_db, WindowKind_Memo, reinterpret_cast<intptr_t>(&one));
}

void CMemoView::Delete() {
  if (m_editState != 2) return;
  // No is the default button, so a hasty Enter deletes nothing.
  if (BoxInPlace(852, MB_YESNO | MB_DEFBUTTON2) == IDNO) return;
  // A delete that failed was said, and the memo is still stored: the
  // window stays on it as it was, as after a failed save.
  if (!m_data->Delete(m_memo.id)) return;
  CloseView();
}

void CMemoView::PutOnBoard() {
  // The board takes the stored memo by its id, so edits are saved first; that save also gives a
  // new memo its id. A new memo without edits has no id and stops below.
  if (m_editState == 3) {
    if (BoxInPlace(m_memo.id != 0 ? 886 : 887, MB_OKCANCEL) != IDOK) {
      FocusTitleEnd();
      return;
    }
    if (SaveMemo() != 1) return;
  }
  if (m_memo.id == 0) return;
  m_data->PutOnBoard(m_memo.id);
  CloseView();
}

void CMemoView::PrintDetail() {
  // Repeats the menu's own condition, so a command that comes in by another way is held to the
  // same rule.
  if (m_editState != 2 || m_memo.kind < kMemoText || m_memo.kind > kMemoText2) return;
  const CSelectTips ids{static_cast<uint32_t>(m_memo.id)};
  CKRVSPrint print(this, m_obj.get(), m_db, m_ostra->GetSecretMode(m_db));
  CModalBracket bracket(*m_ostra, QApplication::focusWidget());
  print.PrintMemo(&ids);
}

void CMemoView::Send() { SendRecordToOrganizer(*m_ostra, m_db, m_memo.id); }

void CMemoView::SwitchDatabase() {
  if (m_editState == 3) {
    // The question's numbers are the other way round here.
    const int answer = AskAboutEdits(m_memo.id == 0 ? 851 : 850, QApplication::focusWidget());
    // Closed: the memo went elsewhere while the question was up, and the window with it.
    if (answer == kClosedUnderQuestion || answer == IDCANCEL) return;
    if (answer == IDYES && SaveMemo() == 0) return;
  }
  // The list goes in with the current database and comes back with the chosen one. After a No
  // above, a cancelled choice still leaves the memo open with its edits.
  CDWordArray ids;
  ids.Add(static_cast<uint32_t>(m_db));
  // A list that cannot be read is said by the selection.
  const int32_t answer = SelectDatabase(*m_ostra, *m_obj, QApplication::focusWidget(), ids);
  if (answer != KIT_OK || ids.IsEmpty() || ids.GetAt(0) == 0) return;
  StartOnDatabase(static_cast<int32_t>(ids.GetAt(0)));
  // The old id means nothing in the chosen database, so the window goes on with a new, empty memo.
  OpenMemo(0);
}

// Reads the stored memo again and throws the edits away once the person agrees. A memo that can no
// longer be loaded closes the window.
void CMemoView::RefreshMemo() {
  if (m_memo.id == 0) return;
  if (m_editState == 3 && BoxInPlace(889, MB_YESNO) == IDNO) return;
  Unsubscribe();
  if (!OpenMemo(m_memo.id)) CloseView();
}

// ---- clipboard and pictures

void CMemoView::Paste() {
  const QMimeData* clip = QApplication::clipboard()->mimeData();
  const MemoFocus focus = Focus();
  // Text before a picture.
  if (clip && clip->hasText() && (focus == MemoFocus::kTitle || focus == MemoFocus::kBody)) {
    VAVARaraze(this).EditPaste();
    return;
  }
  // Only the fields MemoTakesBitmap reads are filled; asking the same function as the menu keeps
  // the command and its enabled state in agreement.
  CMemoMenuState s;
  s.focus = focus;
  s.kind = m_memo.kind;
  s.isNew = m_memo.id == 0;
  s.clipboardBitmap = clip && clip->hasImage();
  s.bodyEmpty = m_body->GetWindowTextLength() == 0;
  if (!MemoTakesBitmap(s)) return;
  if (PasteBitmap() == 1) MarkChanged();
}

// Returns 1 when the picture is in the pane and 0 when nothing changed. Marking the memo changed
// is left to Paste.
int CMemoView::PasteBitmap() {
  const QMimeData* clip = QApplication::clipboard()->mimeData();
  const auto tooLarge = [this](const QSize& size) {
    if (BitmapMemoBitsFor(size.width(), size.height()) <= kBitmapMemoMaxBits) return false;
    CModalBracket bracket(*m_ostra, QApplication::focusWidget());
    VAVARaraze(this).TmpErrorMessageBox(Utf8ToCp932("ビットマップのサイズが大き過ぎます"));
    return true;
  };
  // A bitmap memo holds a small picture: a photo is refused by the size its
  // header declares, before any of it is decoded.
  QSize declared;
  if (ClipboardPictureSize(clip, declared) && tooLarge(declared)) return 0;
  const QImage source = ClipboardPicture(clip);
  if (source.isNull()) return 0;
  COpelix picture;
  const QImage* image = picture.Load(source);
  if (!image || image->isNull()) return 0;
  // Checked again on the decoded picture, because the clipboard may declare no size and the first
  // check is then skipped.
  if (tooLarge(image->size())) return 0;
  EnsurePane();
  m_pane->SetPicture(*image);
  m_body->hide();
  m_pane->show();
  // From here on the memo is a bitmap memo: the save writes the pane's picture and no longer reads
  // the body.
  m_memo.kind = kMemoBitmap;
  m_pictureShown = true;
  // Only an empty title gets the standard one. Tracking is off meanwhile, so setting it does not
  // count as typing.
  if (m_title->GetWindowTextLength() == 0) {
    const bool tracking = m_tracking;
    m_tracking = false;
    m_title->SetWindowText(Utf8ToCp932("ビットマップデータ"));
    m_tracking = tracking;
  }
  LayoutControls();
  return 1;
}

void CMemoView::CopyContent(bool cut) {
  if (!m_pane || !m_pane->HasPicture()) {
    if (cut) MarkChanged();
    return;
  }
  QApplication::clipboard()->setImage(m_pane->Picture());
  // Handwritten and ink pictures reach the clipboard but stay in the pane, since the window cannot
  // write those kinds back.
  if (cut && (m_memo.kind == kMemoBitmap || m_memo.kind == kMemoHidden)) {
    m_pane->SetPicture(QImage());
    MarkChanged();
  }
}

// ---- the link word of the body

void CMemoView::OpenLinkWord() {
  int start = 0, end = 0;
  // Without a selection start and end are equal, and MemoLinkWord looks for the word around the
  // caret.
  m_body->GetSel(start, end);
  const std::string word = MemoLinkWord(m_body->GetWindowText(), start, end);
  if (word.empty()) return;
  CWaitCursor wait;
  // Only web and mail addresses open; the opener refuses anything else in words.
  GetPartsApp()->SetUrlAddress(word);
}

// ---- links

void CMemoView::MakeLinkControl() {
  CLinkListOwner owner;
  owner.obj = m_obj.get();
  // The control works on the memo's own list. The pointer stays good because m_memo is assigned in
  // place when another memo is opened.
  owner.links = &m_memo.links;
  // Asked anew at each call rather than stored, because both the mode and m_db can change while
  // the window is open.
  owner.secretMode = [this] { return m_ostra->GetSecretMode(m_db); };
  owner.readFailed = [this](int32_t status) { ShowErrorInPlace(785, 10, status); };
  owner.beforeOpen = [this] { m_ostra->ClearPlacement(); };
  owner.openRecords = [this](const std::vector<uint16_t>& kinds, const CSelectTips& ids) {
    OpenLinkedRecords(*m_ostra, m_obj.get(), m_db, this, kinds, ids);
  };
  // The registration follows the new links at once, but the links themselves are stored only with
  // the next save, so the memo counts as changed.
  owner.linksChanged = [this] {
    Subscribe();
    MarkChanged();
  };
  owner.dragOut = [this](const CSelectTips& ids) { return DragLinks(ids); };
  owner.showBox = [this](int number) {
    m_frame->raise();
    BoxInPlace(number, MB_OK);
  };
  owner.closed = [this] { return m_closed; };
  owner.selectionChanged = [this] { m_frame->UpdateCommands(); };
  m_linkControl = new CLinkListControl(m_links, std::move(owner), this);
}

void CMemoView::DropLinks(CPIMDropData* data) { m_linkControl->Drop(data); }

CDropMove CMemoView::DragLinks(const CSelectTips& ids) {
  CRecordDragEnd end;
  int result = 0;
  {
    CWaitCursor wait;
    // The window takes no mouse or key input while the drag runs, so the memo cannot be edited or
    // closed by hand under it.
    setEnabled(false);
    result = DragLinkedRecordsOut(this, m_obj.get(), m_db, ids, m_ostra->GetSecretMode(m_db), MemoHandedOutFiles(), &end,
                                  kMemoFileTarget);
    setEnabled(true);
  }
  // A move takes the links out of the memo (unless they went into another database).
  return result == 0 ? end.Move() : CDropMove{};
}

void CMemoView::DragMemo() {
  // Only a stored, unchanged memo leaves the window.
  if (m_editState != 2 || m_memo.id == 0) return;
  const CSelectTips one{static_cast<uint32_t>(m_memo.id)};
  CWaitCursor wait;
  setEnabled(false);
  // Unlike DragLinks, no end result is asked for, so nothing in this window changes after the
  // drag.
  DragRecordsOut(this, m_obj.get(), m_db, one, m_ostra->GetSecretMode(m_db), MemoHandedOutFiles(), 0, nullptr,
                 kMemoFileTarget);
  setEnabled(true);
}
