/*
 * Shows the records linked to one day and lets them be opened, attached, detached and dragged out.
 * The work on the list is done by a CLinkListControl, which uses m_links through a pointer and
 * calls back into the pane for reading, writing and message boxes. Load and Modify take the stored
 * links into m_links, after which Subscribe renews the change notices and Fill rebuilds the list
 * from them. Messages from the list pass through event to the control, and an attach or detach
 * returns through writeLinks to Modify.
 */
#include "PIMBikouWindow.h"

#include "CodePage.h"
#include "Fukuro.h"
#include "KitStatus.h"
#include "LinkListControl.h"
#include "MsgId.h"
#include "Ostra.h"
#include "PIMDC.h"
#include "PIMDropData.h"
#include "PIMFont.h"
#include "PIMList.h"
#include "QuenbyApp.h"
#include "RecordDragOut.h"
#include "TolvenHandedOutFiles.h"
#include "TolvenPaneBox.h"
#include "TolvenPaneDay.h"
#include "TolvenPaneOwner.h"
#include "TolvenRemarks.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"
#include "WindowMessages.h"
#include "WindowStyles.h"

#include <QApplication>
#include <QPainter>

#include <optional>

using namespace tolven;

namespace {

constexpr int kBikouTitleHeight = 18;

// Modes 0 and 100 serve directly as list styles; any other number, say 7, becomes kStyleList.
int ListStyle(int mode) { return mode == 0 || mode == 100 ? mode : CPIMList::kStyleList; }

// Whether a change list touches the attached records.
bool RemarksMatter(const CTipIDList* list) {
  if (!list) return false;
  for (const CChkItem* item : *list) {
    const int32_t f = item->m_folderId;
    // Both ranges include their ends and rest on the numeric order of the folder constants; a
    // folder numbered between FUKURO_DAYREMARK and FUKURO_ADDRESSBOOK is passed over. Folder 0
    // counts because it does not tell which folder the record is in.
    if (f == 0 || (f >= FUKURO_PLAN && f <= FUKURO_DAYREMARK) || (f >= FUKURO_ADDRESSBOOK && f <= FUKURO_DOCUMENT))
      return true;
  }
  return false;
}

}  // namespace

CPIMBikouWindow::CPIMBikouWindow(int32_t db, CULDAObj* obj, COstra* ostra, ITolvenPaneOwner* owner)
    : m_db(db),
      m_obj(obj),
      m_ostra(ostra),
      m_owner(owner),
      m_advise(obj),
      m_day(StartDay()) {
  setObjectName(QStringLiteral("CPIMBikouWindow"));
}

CPIMBikouWindow::~CPIMBikouWindow() = default;

bool CPIMBikouWindow::Create(const QRect& rect, QWidget* parent, int id) {
  setParent(parent);
  setProperty("controlId", id);
  setGeometry(rect);
  m_list = new CPIMList();
  if (!m_list->Create(m_obj, m_db, this, ListRect(), 118, WS_VISIBLE | LVS_REPORT, 512)) return false;
  m_list->ChangeViewStyle(ListStyle(m_displayMode));
  // Has to come after m_list, which the control works on, and before Load, because Fill does
  // nothing without the control and the list would stay empty.
  MakeLinkControl();
  // The pane's focus is its list's: after the removal question the keys
  // (Delete again, Return) reach the list, not a pane that ignores them.
  setFocusProxy(m_list);
  show();
  Load();
  return true;
}

QRect CPIMBikouWindow::ListRect() const { return QRect(0, kBikouTitleHeight, width(), std::max(0, height() - kBikouTitleHeight)); }

void CPIMBikouWindow::Refresh(int32_t db, const CPIMTime& day) {
  m_db = db;
  m_day = DateOnly(day);
  // The list holds a database id of its own, so it is switched before Load fills it with links of
  // the new database.
  if (m_list) m_list->SetDBID(db);
  Load();
}

void CPIMBikouWindow::ChangeDate(const CPIMTime& day) {
  m_day = DateOnly(day);
  Load();
}

// -1 is a request and not a mode: m_displayMode keeps its value. A mode set before Create is
// remembered and applied there.
void CPIMBikouWindow::SetDisplayMode(int mode) {
  if (mode == -1) {
    Fill();
    return;
  }
  m_displayMode = mode;
  if (m_list) m_list->ChangeViewStyle(ListStyle(mode));
}

// Clears the links, the record id and the notices before reading, so a failed read leaves nothing
// of the previous day behind, neither in Links() nor among the notices.
void CPIMBikouWindow::Load() {
  m_links.RemoveAll();
  m_recordId = 0;
  m_advise.Release();
  CDayRemarks found;
  if (const int32_t s = LoadDayRemarks(*m_obj, m_db, m_day, found); s != KIT_OK) {
    // Never the previous day's remarks under this day's title.
    if (m_list) m_list->DeleteAllItems();
    PaneStatusBox(m_ostra, this, s, 785);
    return;
  }
  m_recordId = found.recordId;
  m_links = found.links;
  Subscribe();
  Fill();
}

// Replaces the whole set of notices, so it has to follow each change of m_links; otherwise they
// would still be for the old ids. Folder 0 is given because m_links holds bare ids without their
// folders.
void CPIMBikouWindow::Subscribe() {
  m_advise.Release();
  for (uint32_t id : m_links)
    if (id != 0) m_advise.Add(m_db, 0, static_cast<int32_t>(id));
  m_advise.Register();
}

void CPIMBikouWindow::Fill() {
  // The control is made after m_list, so this one test covers both pointers.
  if (!m_linkControl) return;
  m_linkControl->Rebuild();
  m_list->update();
}

// Passes on the ids to add or take away, not the pane's whole list. m_links is then replaced by
// what ChangeDayRemarks reports as stored, so the pane shows the record's content and not its own
// guess at it.
bool CPIMBikouWindow::Modify(bool attach, const CSelectTips& ids) {
  CDayRemarks stored;
  const int32_t s =
      ChangeDayRemarks(*m_obj, m_db, m_day, attach ? RemarksChange::kAttach : RemarksChange::kDetach, ids, stored);
  if (s != KIT_OK) {
    // A record that could not be opened gets the box used for failed reads; other failures get the
    // one pasteFailed uses.
    PaneStatusBox(m_ostra, this, s, s == KITERR_NOTOPENED ? 785 : 758);
    Load();  // what is stored, as it is
    return false;
  }
  m_recordId = stored.recordId;
  m_links = stored.links;
  m_obj->BeginAdviseData();
  Subscribe();
  Fill();
  return true;
}

// The control keeps a pointer to m_links, and its callbacks capture the pane. m_links may be
// assigned to but has to stay the same object, and the pane must be alive whenever a callback
// runs.
void CPIMBikouWindow::MakeLinkControl() {
  CLinkListOwner owner;
  owner.obj = m_obj;
  owner.links = &m_links;
  // Remarks are not a record's links: more may be attached to a day.
  owner.limit = 100;
  owner.refusedBox = 720;
  owner.secretMode = [this] { return m_ostra ? m_ostra->GetSecretMode(m_db) : 0; };
  owner.readKind = [this](int32_t id, uint16_t* kind) {
    // GetTipFlag takes no id, so it has to follow the GetTip of the same record. A record without
    // a flag is no failure: it reports kind 0. After a failed read *kind is left untouched.
    const int32_t s = m_obj->GetTip(m_db, 0, id);
    if (s == KIT_OK && !m_obj->GetTipFlag(kind)) *kind = 0;
    return s;
  };
  owner.readFailed = [this](int32_t status) { PaneStatusBox(m_ostra, this, status, 785); };
  owner.openRecords = [this](const std::vector<uint16_t>& kinds, const CSelectTips& ids) {
    if (m_owner) m_owner->PaneOpenRecords(kinds, ids);
  };
  // Detaching is stored at once, so it is asked first.
  owner.confirmDelete = [this] {
    // MB_DEFBUTTON2 makes No the default, so a Return pressed in haste detaches nothing.
    const int answer = PaneQuestion(m_ostra, this, 859, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
    setFocus();
    return answer == IDYES;
  };
  owner.writeLinks = [this](bool attach, const CSelectTips& ids) { return Modify(attach, ids); };
  owner.dragOut = [this](const CSelectTips& ids) { return DragOut(ids); };
  owner.showBox = [this](int number) {
    raise();
    PaneWarnBox(m_ostra, this, number);
  };
  owner.pasteFailed = [this](int32_t status) { PaneStatusBox(m_ostra, this, status, 758); };
  owner.menu = false;
  m_linkControl = new CLinkListControl(m_list, std::move(owner), this);
}

void CPIMBikouWindow::OpenSelected() {
  if (m_linkControl) m_linkControl->OpenSelected();
}

void CPIMBikouWindow::RemoveSelected() {
  if (m_linkControl) m_linkControl->DeleteSelected();
}

// Reads the records first, so that an unreadable one is reported before any drag begins. The pane
// is disabled meanwhile and takes no mouse or key input; each way out has to enable it again, and
// before a box is shown.
CDropMove CPIMBikouWindow::DragOut(const CSelectTips& selected) {
  setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  int32_t failed = KIT_OK;
  // The first failure stops further reads and keeps its status for the box.
  for (uint32_t id : selected)
    if (failed == KIT_OK) failed = m_obj->GetTip(m_db, 0, static_cast<int32_t>(id));
  QApplication::restoreOverrideCursor();
  if (failed != KIT_OK) {
    setEnabled(true);
    PaneStatusBox(m_ostra, this, failed, 785);
    return {};
  }
  const int hideSecret = m_ostra ? m_ostra->GetSecretMode(m_db) : 0;
  CRecordDragEnd end;
  const int r = DragRecordsOut(this, m_obj, m_db, selected, hideSecret, TolvenHandedOutFiles(), 1, &end);
  setEnabled(true);
  if (r != 0) {
    // The bracket has to last as long as the message box and ends with this block. It is optional
    // because there may be no ostra to make it from.
    std::optional<CModalBracket> bracket;
    if (m_ostra) bracket.emplace(*m_ostra, this);
    VAVARaraze(this).TmpErrorMessageBox(
        Utf8ToCp932("ドラッグするファイルを作れませんでした。文書のファイルがないか、一時フォルダーに書けません。"));
    return {};
  }
  // A move detaches them from the day, unless they went into another
  // database as copies.
  return end.Move();
}

// Kinds 1 and 2 read the day again; kind 3 works on m_links alone. With links 4, 7 and 9, a notice
// that 7 was deleted leaves 4 and 9, and Subscribe then drops the notice for 7.
void CPIMBikouWindow::ApplyChanges(int kind, const CTipIDList* list) {
  if (!RemarksMatter(list)) return;
  if (kind == 1 || kind == 2) {
    Load();
    return;
  }
  if (kind != 3) return;
  // Deleted records leave the list; the remarks record keeps its ids until
  // it is next written.
  CSelectTips gone;
  for (const CChkItem* item : *list) gone.Add(static_cast<uint32_t>(item->m_tipId));
  m_links = RemovedLinks(m_links, gone);
  Subscribe();
  Fill();
}

bool CPIMBikouWindow::event(QEvent* e) {
  CPIMTime day;
  if (DateChangeOf(e, &day)) {
    ChangeDate(day);
    return true;
  }
  if (e->type() != CWinMessageEvent::eventType()) return QWidget::event(e);
  auto* m = static_cast<CWinMessageEvent*>(e);
  const int message = static_cast<int>(m->message());
  // The pane's list is its only control: what reaches it is the list's.
  if (!m_linkControl) return QWidget::event(e);
  if (message == MsgId[45]) {
    m_linkControl->OpenSelected();
  } else if (message == MsgId[42]) {
    m_linkControl->DeleteSelected();
  } else if (message == MsgId[43]) {
    m_linkControl->DragOut();
  } else if (message == MsgId[46]) {
    m_linkControl->Drop(reinterpret_cast<CPIMDropData*>(m->lParam()));
  } else if (message == MsgId[3] && m->lParam() != 0) {
    // lParam is a pointer to the ids here. The test for 0 above keeps a null from being
    // dereferenced; such a message goes on to QWidget::event.
    m_linkControl->Open(*reinterpret_cast<const CSelectTips*>(m->lParam()));
  } else {
    return QWidget::event(e);
  }
  return true;
}

void CPIMBikouWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (m_list) m_list->setGeometry(ListRect());
}

// Paints just the title strip, since ListRect places the list right below it.
void CPIMBikouWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(GetPartsApp()->GetAppFont(1)->Font());
  CPIMDC dc(&p);
  dc.DrawTitleRect(QRect(0, 0, width(), kBikouTitleHeight), Utf8ToCp932("  備考"), 4, 1);
}
