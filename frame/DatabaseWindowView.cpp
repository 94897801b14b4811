/*
 * Links one module window to its database and its host: the start fills the shared database
 * object, host wrapper and database id, and the title, boxes and record look-ups then work on
 * these. Change notices arrive through event, which filters them by database and hands them to the
 * view's OnAdviseData. A notice about a folder as a whole is followed by a second look at the
 * shown record and links, which can produce a removal notice made here. StartView has to succeed
 * before the methods that dereference the wrapper unchecked are called.
 */
#include "DatabaseWindowView.h"

#include "HostUIState.h"

#include "AdviseDataGuard.h"
#include "AdviseMessages.h"
#include "ChangeList.h"
#include "ChooseDatabase.h"
#include "CodePage.h"
#include "CommandFrame.h"
#include "DatabaseNotice.h"
#include "DatabaseTitle.h"
#include "KitStatus.h"
#include "LinkListControl.h"
#include "Ostra.h"
#include "PIMDC.h"
#include "RecordNotice.h"
#include "RecordsToOpen.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"
#include "ViewStart.h"
#include "WindowMessages.h"

#include <QApplication>

#include <vector>


CDatabaseWindowView::CDatabaseWindowView(CCommandFrame* frame, const CDatabaseWindowTraits& traits)
    : QWidget(frame), m_frame(frame), m_obj(std::make_unique<CULDAObj>()), m_window(traits) {}

CDatabaseWindowView::~CDatabaseWindowView() = default;

bool CDatabaseWindowView::StartView(UINT hostId, int32_t notifyMask, const std::string& failureText) {
  // The leading :: picks the free function, since the member of the same name hides it. It fills
  // m_ostra and m_db, which the secret mode query below depends on.
  if (!::StartView(this, m_frame, {hostId, m_window.windowKind, notifyMask, failureText}, *m_obj, &m_ostra, &m_db))
    return false;
  m_secretMode = m_ostra->GetSecretMode(m_db);
  return true;
}

// ---- title, boxes, another database

void CDatabaseWindowView::PaintTitleBar() {
  // The window manager draws the title bar itself; the library shows the
  // database's colour where it can.
  CPIMDC::DrawTitlebarDb(m_frame, *m_obj, m_db);
}

void CDatabaseWindowView::SetTitle() {
  PaintTitleBar();
  std::string name;
  // When the name cannot be read the old title stays, though the title bar's colour has already
  // been drawn.
  if (!m_obj->GetDBName(m_db, name)) return;
  const QString title = QString::fromUtf8(m_window.title);
  m_frame->setWindowTitle(m_window.dashedTitle ? DatabaseWindowTitleDashed(title, FromCp932(name))
                                               : DatabaseWindowTitle(title, FromCp932(name)));
}

void CDatabaseWindowView::ShowError(int message, int location, int32_t status) {
  raise();
  if (m_ostra) {
    // The box counts as the window's: a close meanwhile waits for it.
    CModalBracket bracket(*m_ostra, this);
    // Without a wrapper there is nothing to bracket, so the box in the other branch is shown bare.
    // That lets a start that failed early still report its error.
    VAVARaraze(this).UldaErrMsgDisp(status, message, location);
  } else {
    VAVARaraze(this).UldaErrMsgDisp(status, message, location);
  }
  setFocus();
}

int CDatabaseWindowView::WarnBox(int number, UINT type, QWidget* focusBack) {
  CModalBracket bracket(*m_ostra, focusBack ? focusBack : this);
  return VAVARaraze(this).WarnMessageBox(number, type);
}

void CDatabaseWindowView::TellSelectionGone(ESelectionWork work, int gone, int done) {
  // SelectionGoneText gives an empty text when there is nothing to tell, and then no box appears
  // on the path without a wrapper.
  if (m_ostra) {
    ::TellSelectionGone(*m_ostra, this, work, gone, done);
  } else if (const std::string text = SelectionGoneText(work, gone, done); !text.empty()) {
    VAVARaraze(this).TmpWarnMessageBox(text, MB_OK | MB_ICONWARNING);
  }
}

CSelectTips CDatabaseWindowView::RecordsToOpen(const CSelectTips& ids, int32_t folder, int message, int location) {
  const CRecordsToOpen found = FindRecordsToOpen(*m_obj, m_db, folder, ids);
  // BoxStatus decides whether a box is due; the stored ids are returned either way, so a caller
  // must be ready for an empty selection.
  if (found.BoxStatus() != KIT_OK) ShowError(message, location, found.BoxStatus());
  return found.stored;
}

bool CDatabaseWindowView::RecordGone(int32_t folder, int32_t id) {
  if (id == 0) return false;
  const CRecordsToOpen found = FindRecordsToOpen(*m_obj, m_db, folder, CSelectTips{static_cast<uint32_t>(id)});
  // Both conditions are needed: a look-up that failed says nothing about the record, so it must
  // not count as gone.
  return found.status == KIT_OK && !found.gone.IsEmpty();
}

bool CDatabaseWindowView::OpensNothing(int32_t folder, int32_t id) {
  if (id == 0) return false;
  // The answer is dropped on purpose: the call is made for the removal it announces, and a failed
  // read leads to the same result.
  RecordGone(folder, id);
  return true;
}

int32_t CDatabaseWindowView::ChooseOtherDatabase() {
  return ChooseDatabase(*m_ostra, *m_obj, this, m_window.windowKind, m_db);
}

void CDatabaseWindowView::ShowErrorInPlace(int message, int location, int32_t status) {
  // The focus widget is read before the box opens, because the box itself takes the focus.
  CModalBracket bracket(*m_ostra, QApplication::focusWidget());
  VAVARaraze(this).UldaErrMsgDisp(status, message, location);
}

int CDatabaseWindowView::BoxInPlace(int number, UINT type) {
  CModalBracket bracket(*m_ostra, QApplication::focusWidget());
  // The mask strips the button bits before comparing: MB_YESNO | MB_ICONINFORMATION is 0x44, and
  // masked with 0xF0 it leaves 0x40, the information icon. That box takes no type, so the buttons
  // asked for are not used.
  if ((type & MB_ICONMASK) == MB_ICONINFORMATION) return VAVARaraze(this).InfoMessageBox(number);
  return VAVARaraze(this).WarnMessageBox(number, type);
}

int CDatabaseWindowView::AskAboutEdits(int number, QWidget* focusBack) {
  CModalBracket bracket(*m_ostra, focusBack);
  const int answer = VAVARaraze(this).WarnMessageBox(number, MB_YESNOCANCEL);
  // Asked before the bracket ends: its end runs the close that waited for the question.
  return m_ostra->CloseWaiting() ? kClosedUnderQuestion : answer;
}

// ---- messages and host events

bool CDatabaseWindowView::event(QEvent* e) {
  if (e->type() != CWinMessageEvent::eventType()) return QWidget::event(e);
  auto* m = static_cast<CWinMessageEvent*>(e);
  const int message = static_cast<int>(m->message());
  if (message == WM_ON_ADVISEDATA) {
    const auto kind = static_cast<int32_t>(m->wParam());
    // Made before the list is looked at, so that the early outs below are covered too: a null,
    // empty or foreign list still passes through the guard's end.
    CAdviseDataGuard guard(*m_obj, kind);
    const auto* list = reinterpret_cast<const CTipIDList*>(m->lParam());
    // The first entry's database stands for the entire list.
    if (list && list->GetSize() > 0 && list->GetAt(0)->m_dbId == m_db) {
      OnAdviseData(kind, *list);
      // Runs after the view has handled the notice, so ShownRecord and ShownLinks answer for the
      // state it left, such as 0 and null for a window that closed itself.
      FindShownRecord(*list);
    }
    return true;
  }
  if (AnswerDatabaseNotice(message, m_frame, *m_obj, m_db, [this] { SetTitle(); })) return true;
  return QWidget::event(e);
}

void CDatabaseWindowView::FindShownRecord(const CTipIDList& list) {
  const CRecordNotice notice = ReadRecordNotice(&list, m_db, 0, {});
  if (notice.wholeFolder == 0) return;
  // A read that fails tells nothing: the window stays as it is.
  const int32_t id = ShownRecord();
  bool stored = true;
  // Stored starts as true and the status is checked first, so only a successful read that finds no
  // record leads to a removal.
  if (id != 0 && m_obj->FindTip(m_db, 0, id, &stored) == KIT_OK && !stored) {
    CChkItem gone(m_db, notice.wholeFolder, id);
    CTipIDList removal;
    removal.Add(&gone);
    // The item and the list live on this stack frame, so an override must not keep pointers to
    // them. The links are not looked at once the record itself is gone.
    OnAdviseData(ADVISE_REMOVED, removal);
    return;
  }
  const CLinkListControl* links = ShownLinks();
  if (!links) return;
  const CSelectTips goneLinks = links->GoneLinks();
  if (goneLinks.IsEmpty()) return;
  // Folder 0, as the links are watched: wherever each one lived.
  std::vector<CChkItem> items;
  items.reserve(static_cast<size_t>(goneLinks.GetSize()));
  // All items are built before the next loop takes their addresses; a vector growing in between
  // would leave the list with dangling pointers.
  for (uint32_t link : goneLinks) items.emplace_back(m_db, 0, static_cast<int32_t>(link));
  CTipIDList removal;
  for (CChkItem& item : items) removal.Add(&item);
  OnAdviseData(ADVISE_REMOVED, removal);
}

void CDatabaseWindowView::ComeForward() {
  if (m_frame->isMinimized()) m_frame->showNormal();
  m_frame->raise();
  m_frame->activateWindow();
}

void CDatabaseWindowView::OnQueryClose() { CloseView(); }

void CDatabaseWindowView::OnUIChangeState(int32_t state) { FollowHostUIState(m_frame, state); }
