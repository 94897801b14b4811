#include "Host.h"

#include "DocumentOpener.h"
#include "HostControlFactory.h"
#include "HostEventPump.h"
#include "HostOrganizer.h"
#include "PelmarTruvelConverter.h"
#include "HostIds.h"
#include "HostWindowControl.h"
#include "QuenbyApp.h"
#include "ThumbnailMaker.h"
#include "VAVARaraze.h"
#include "WindowKind.h"
#include "WindowTitles.h"

#include "CodePage.h"
#include "DWordArray.h"
#include "SelectTips.h"

#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

// The kinds of which the suite keeps one window: asked for again, the one
// there comes to the front (the duplicate check runs its conditions again).
bool IsSingleInstanceKind(int32_t kind) { return kind == WindowKind_DupCheck || kind == WindowKind_Launcher; }

// A window the person asked for is put before them: shown as it was before
// it was minimised, raised and made active. A window its module keeps
// hidden (the duplicate check's owner of its dialogs) stays hidden.
void BringForward(QWidget* window) {
  if (!window || !window->isVisible()) return;
  if (window->isMinimized()) window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  window->raise();
  window->activateWindow();
}

// The parameter properties a caller sets before asking for a window.
constexpr int32_t kParamProps[] = {HostProp_ParentRecord, HostProp_CreateFlag, HostProp_StartDate,
                                   HostProp_EndDate,      HostProp_StartTime,  HostProp_EndTime,
                                   HostProp_SearchKinds,  HostProp_RecordId,   HostProp_WindowLeft,
                                   HostProp_WindowTop,    HostProp_WindowWidth, HostProp_WindowHeight};

// The refusal when no module of the suite serves a kind at all, naming the
// window as the user knows it.
std::string MissingWindowText(int32_t kind) {
  const QString title = WindowKindTitle(kind);
  if (title.isEmpty()) return "このバージョンの Korvastel には、求められたウィンドウがありません。";
  return "このバージョンの Korvastel には「" + title.toStdString() + "」のウィンドウがありません。";
}

CHostEvent Event(int32_t id, std::initializer_list<int32_t> args = {}) {
  CHostEvent e;
  e.id = id;
  int i = 0;
  for (int32_t a : args) e.args[i++] = a;
  return e;
}

}  // namespace

CHost::CHost(CModuleTable table, std::string moduleDir)
    : m_table(std::move(table)),
      m_loader(std::make_unique<CModuleLoader>(std::move(moduleDir))),
      m_desktopOpener(std::make_unique<CDesktopDocumentOpener>()),
      m_opener(m_desktopOpener.get()) {
  SetHostControlFactory([this](IHostEventTarget* target) -> std::unique_ptr<IHostControl> {
    return std::make_unique<CHostWindowControl>(this, target);
  });
  m_pump = std::make_unique<CHostEventPump>(*this);
  // The organizer link converts records through the conversion library,
  // which only the host links besides it.
  InstallPelmarTruvelConverter();
}

CHost::~CHost() {
  // The organizer link ends first: its end may wait for the engine in a
  // loop of its own, which must not meet a module's leftovers once the
  // modules are gone.
  m_organizer.reset();
  SetHostControlFactory({});
  SetTruvelConverterFactory({});
  m_pump.reset();
  // Windows that outlive the host (until their modules unload) must not call back.
  for (auto* w : m_windows) w->Detach();
  m_windows.clear();
  // What the modules' windows left to be deleted later goes now, while
  // their code is still loaded: after the unload its destructor, and Qt's
  // own look at it when the application ends, would run into code that is
  // gone.
  if (QCoreApplication::instance()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The picture thread may be running a work a module wrote (a thumbnail of
  // its list), and holds the works asked of it: it ends, its work stopped,
  // while their code is still loaded.
  CThumbnailMaker::StopPictureThread();
  m_loader.reset();
}

void CHost::SetCurrentDatabase(int32_t db) {
  m_currentDb = db;
  if (m_databaseListener && db != 0) m_databaseListener(db);
}

void CHost::SetDatabaseListener(std::function<void(int32_t)> listener) {
  m_databaseListener = std::move(listener);
}

bool CHost::CanOpen(int32_t kind) const {
  const CModuleEntry* entry = FindModuleEntry(m_table, kind);
  // A module library may be installed before all of its windows are: a
  // window is offered only when the library has its entry points.
  return entry && m_loader->HasEntry(*entry);
}

void CHost::SetErrorReporter(std::function<void(const std::string&)> reporter) {
  m_reporter = std::move(reporter);
}
void CHost::SetModalStateListener(std::function<void(bool)> listener) {
  m_modalListener = std::move(listener);
}
void CHost::SetCalendarSettingsHandler(std::function<int32_t(int32_t, QWidget*)> handler) {
  m_calendarSettings = std::move(handler);
}

void CHost::SetDocumentOpener(IDocumentOpener* opener) {
  m_opener = opener ? opener : m_desktopOpener.get();
}

void CHost::Report(const std::string& message) {
  if (m_reporter) {
    m_reporter(message);
    return;
  }
  VAVARaraze(nullptr).TmpWarnMessageBox(Utf8ToCp932(message), MB_OK | MB_ICONEXCLAMATION);
}

bool CHost::IsLive(const CHostWindowControl* control) const {
  return control && std::find(m_windows.begin(), m_windows.end(), control) != m_windows.end();
}

void CHost::Attach(CHostWindowControl* control) {
  m_windows.push_back(control);
  if (m_pending) {
    // The window being opened: it takes what its opener staged.
    control->m_props = std::move(m_pending->props);
    control->m_props[HostProp_DatabaseId] = m_pending->databaseId;
    control->m_path = std::move(m_pending->documentPath);
    m_pending.reset();
  } else {
    control->m_props[HostProp_DatabaseId] = m_currentDb;
  }
}

void CHost::Detach(CHostWindowControl* control) {
  std::erase(m_windows, control);
  if (m_modalOwner == control) {
    // A window that dies inside its bracket must not leave the others disabled.
    m_modalOwner = nullptr;
    if (m_modalDepth > 0) {
      m_modalDepth = 0;
      Broadcast(Event(HostEvent_UIChangeState, {1}));
      if (m_modalListener) m_modalListener(true);
    }
  }
  CheckWindowsClosed();
}

int32_t CHost::OpenKind(int32_t kind, CWindowParams params, ModuleOpenStatus* status, std::string* reason) {
  ModuleOpenStatus unused;
  ModuleOpenStatus& outcome = status ? *status : unused;
  outcome = ModuleOpenStatus::ModuleMissing;
  // One box for one refusal: the asking window's, when a window asked.
  auto refuse = [&](const std::string& why) {
    if (reason)
      *reason = why;
    else
      Report(why);
    return kHostOpenNotOpened;
  };
  const CModuleEntry* entry = FindModuleEntry(m_table, kind);
  if (!entry) return refuse(MissingWindowText(kind));
  if (IsSingleInstanceKind(kind)) {
    for (auto* w : m_windows) {
      if (w->Kind() == kind && !w->Closed()) {
        BringForward(w->Owner());
        if (kind == WindowKind_DupCheck) w->Fire(Event(HostEvent_Restart));
        outcome = ModuleOpenStatus::Opened;
        return kHostOpenDone;
      }
    }
  }
  auto& p = params.props;
  const bool noPlacement = p[HostProp_WindowLeft] == 0 && p[HostProp_WindowTop] == 0 &&
                           p[HostProp_WindowWidth] == 0 && p[HostProp_WindowHeight] == 0;
  if (noPlacement) {
    if (const auto remembered = HostSettings::ReadPlacement(kind)) {
      p[HostProp_WindowLeft] = remembered->left;
      p[HostProp_WindowTop] = remembered->top;
      p[HostProp_WindowWidth] = remembered->width;
      p[HostProp_WindowHeight] = remembered->height;
    }
  }
  m_pending = std::move(params);
  const std::vector<CHostWindowControl*> before = m_windows;
  std::string error;
  outcome = m_loader->Open(*entry, &error);
  m_pending.reset();
  switch (outcome) {
    case ModuleOpenStatus::Opened:
      for (auto* w : m_windows) {
        if (std::find(before.begin(), before.end(), w) != before.end() || w->Closed()) continue;
        BringForward(w->Owner());
        // Opened while another window's box is up (an opening of many
        // windows runs behind one): it takes no input until the box has
        // gone, as the windows already open.
        if (m_modalDepth > 0) w->Fire(Event(HostEvent_UIChangeState, {0}));
      }
      return kHostOpenDone;
    case ModuleOpenStatus::NotOpened:
      return kHostOpenNotOpened;
    case ModuleOpenStatus::ModuleMissing:
    case ModuleOpenStatus::EntryMissing:
      return refuse(error);
  }
  return kHostOpenNotOpened;
}

CWindowParams CHost::ParamsFrom(const CHostWindowControl& caller, int32_t db) const {
  CWindowParams params;
  params.databaseId = db;
  for (int32_t id : kParamProps) params.props[id] = caller.Prop(id);
  params.documentPath = caller.DocumentPath();
  return params;
}

int32_t CHost::NewRecordWindow(CHostWindowControl& caller, int32_t db, int32_t kind) {
  caller.m_notOpened.clear();
  // A window for a new record shows none: the record the asking window shows
  // (its own record id) must not open a second window on that record.
  CWindowParams params = ParamsFrom(caller, db);
  params.props[HostProp_RecordId] = 0;
  return OpenKind(kind, std::move(params), nullptr, &caller.m_notOpened);
}

int32_t CHost::OpenWindow(CHostWindowControl& caller, int32_t db, int32_t kind, intptr_t parameter) {
  caller.m_notOpened.clear();
  if (kind == WindowKind_DocumentList && !caller.DocumentPath().empty()) {
    // A document to be shown, not a list of documents. The path goes with
    // this one request.
    const std::string path = std::exchange(caller.m_path, {});
    return OpenDocumentFile(path, *m_opener, &caller.m_notOpened) ? kHostOpenDone : kHostOpenNotOpened;
  }
  CWindowParams params = ParamsFrom(caller, db);
  params.props[HostProp_RecordId] = 0;
  if (!IsOneRecordWindowKind(kind) || parameter == 0) return OpenKind(kind, std::move(params), nullptr, &caller.m_notOpened);
  // One window per listed record.
  const auto* tips = reinterpret_cast<const CSelectTips*>(parameter);
  int opened = 0;
  for (int i = 0; i < tips->GetSize(); ++i) {
    CWindowParams one = params;
    one.props[HostProp_RecordId] = static_cast<int32_t>(tips->GetAt(i));
    if (OpenKind(kind, std::move(one), nullptr, &caller.m_notOpened) == kHostOpenDone) ++opened;
  }
  return opened > 0 ? kHostOpenDone : kHostOpenNotOpened;
}

int32_t CHost::OpenListWindow(CHostWindowControl& caller, int32_t db, int32_t kind, int32_t folderId) {
  CWindowParams params = ParamsFrom(caller, db);
  // A list window reads the folder it is to show as its record.
  params.props[HostProp_RecordId] = folderId;
  caller.m_notOpened.clear();
  return OpenKind(kind, std::move(params), nullptr, &caller.m_notOpened);
}

int32_t CHost::SendToOrganizer(CHostWindowControl&, int32_t db, intptr_t selectTips) {
  if (!m_organizer) m_organizer = std::make_unique<CHostOrganizer>([this](const std::string& m) { Report(m); });
  // Secret records stay behind in secret mode 1, as in every other output.
  return m_organizer->Send(db, reinterpret_cast<CSelectTips*>(selectTips), SecretMode(db) == 1 ? 1 : 0);
}

BOOL CHost::WindowClosed(CHostWindowControl& caller) {
  caller.m_closed = true;
  CPlacement placement{caller.Prop(HostProp_WindowLeft), caller.Prop(HostProp_WindowTop),
                       caller.Prop(HostProp_WindowWidth), caller.Prop(HostProp_WindowHeight)};
  // Most windows tell only where they were; their size is the frame's as
  // the person left it (the size they were opened at still stands in the
  // properties and would bring every later opening back to the first size).
  if (QWidget* owner = caller.Owner(); owner && !caller.m_sizeWritten) {
    placement.width = owner->width();
    placement.height = owner->height();
  }
  if (caller.Kind() != 0) HostSettings::WritePlacement(caller.Kind(), placement);
  CheckWindowsClosed();
  return TRUE;
}

BOOL CHost::SelectDate(CHostWindowControl& caller, int32_t y, int32_t m, int32_t d) {
  Broadcast(Event(HostEvent_DateChange, {y, m, d, 0}), &caller);
  return TRUE;
}

BOOL CHost::SelectDateRange(CHostWindowControl& caller) {
  const int32_t start = caller.Prop(HostProp_StartDate), end = caller.Prop(HostProp_EndDate);
  Broadcast(Event(HostEvent_DateRangeChange, {start / 10000, start / 100 % 100, start % 100,
                                              end / 10000, end / 100 % 100, end % 100}),
            &caller);
  return TRUE;
}

BOOL CHost::Notify(CHostWindowControl& caller, int32_t /*code*/) {
  // A window refreshed itself; those on the same database follow. Every window the relay reaches
  // is refreshed by it, so a refresh told while relaying needs no relay of its own.
  if (m_relayingRefresh) return TRUE;
  m_relayingRefresh = true;
  const struct CRelayEnd {
    bool& flag;
    ~CRelayEnd() { flag = false; }
  } relayEnd{m_relayingRefresh};
  const int32_t db = caller.DatabaseId();
  Broadcast(Event(HostEvent_Refresh), &caller,
            [db](const CHostWindowControl& w) { return w.DatabaseId() == db; });
  return TRUE;
}

int32_t CHost::GetDatabaseList(int32_t kind, intptr_t idArray) {
  auto* ids = reinterpret_cast<CDWordArray*>(idArray);
  if (!ids) return 0;
  int32_t added = 0;
  for (auto* w : m_windows) {
    if (w->Kind() != kind || w->Closed()) continue;
    const auto db = static_cast<uint32_t>(w->DatabaseId());
    if (std::find(ids->begin(), ids->end(), db) != ids->end()) continue;
    ids->Add(db);
    ++added;
  }
  return added;
}

int32_t CHost::NotifyBox(CHostWindowControl& caller, int32_t code, int32_t boxId) {
  Broadcast(Event(HostEvent_BoxChange, {code, boxId}), &caller);
  return 1;
}

int32_t CHost::ActivateSubDialog(CHostWindowControl& caller, int32_t kind, int32_t dialogType) {
  const auto snapshot = m_windows;
  for (auto* w : snapshot) {
    if (w == &caller || !IsLive(w) || w->Kind() != kind) continue;
    int32_t found = 0;
    CHostEvent e = Event(HostEvent_ActivateSubDialog, {dialogType});
    e.result = &found;
    if (w->Fire(e) && found) return 1;
  }
  return 0;
}

int32_t CHost::Activated(CHostWindowControl&) {
  // Nothing of the host depends on which window is active; the answer is not read.
  return 1;
}

int32_t CHost::ShowCalendarSettings(CHostWindowControl& caller, int32_t which) {
  return m_calendarSettings ? m_calendarSettings(which, caller.Owner()) : 0;
}

int32_t CHost::ChangeUIState(CHostWindowControl& caller, int32_t state) {
  if (state == 0) {
    if (m_modalDepth++ == 0) {
      m_modalOwner = &caller;
      Broadcast(Event(HostEvent_UIChangeState, {0}), &caller);
      if (m_modalListener) m_modalListener(false);
    }
  } else if (m_modalDepth > 0 && --m_modalDepth == 0) {
    CHostWindowControl* owner = m_modalOwner;
    m_modalOwner = nullptr;
    Broadcast(Event(HostEvent_UIChangeState, {1}), owner);
    if (m_modalListener) m_modalListener(true);
  }
  return 1;
}

int CHost::Broadcast(const CHostEvent& event, const CHostWindowControl* except,
                     const std::function<bool(const CHostWindowControl&)>& filter) {
  // A handler may close its window (and so others may vanish): walk a copy
  // and skip whatever is gone.
  const auto snapshot = m_windows;
  int delivered = 0;
  for (auto* w : snapshot) {
    if (w == except || !IsLive(w) || w->Closed()) continue;
    if (filter && !filter(*w)) continue;
    if (w->Fire(event)) ++delivered;
  }
  return delivered;
}

bool CHost::SetSecretMode(int32_t db, int32_t mode) {
  // The windows read the mode back from the registry when told: a mode not
  // stored would be announced as changed and read back as the old one.
  if (!HostSettings::WriteSecretMode(db, mode)) return false;
  Broadcast(Event(HostEvent_SecretModeChange));
  if (m_secretListener) m_secretListener(db, mode);
  return true;
}

void CHost::SetSecretModeListener(std::function<void(int32_t, int32_t)> listener) {
  m_secretListener = std::move(listener);
}

int32_t CHost::SecretMode(int32_t db) const { return HostSettings::ReadSecretMode(db); }

bool CHost::SetTimeMode(int32_t mode) {
  // The modules read the mode from the application object when told.
  if (!GetPartsApp()->SetTimeMode(mode)) return false;
  Broadcast(Event(HostEvent_TimeModeChange));
  return true;
}

bool CHost::SetStartDay(int32_t day) {
  if (!GetPartsApp()->SetStartDayOfWeek(day)) return false;
  Broadcast(Event(HostEvent_StartDayChange));
  return true;
}

bool CHost::QueryCloseAll() {
  // Every question first, before any window goes: a window kept by the
  // person leaves the suite as it was.
  const auto snapshot = m_windows;
  for (auto* w : snapshot) {
    if (!IsLive(w) || w->Closed()) continue;
    int32_t mayClose = 1;
    CHostEvent ask = Event(HostEvent_QueryClose, {kQueryCloseAsk});
    ask.result = &mayClose;
    if (w->Fire(ask) && mayClose == 0) return false;
  }
  Broadcast(Event(HostEvent_QueryClose, {kQueryCloseNow}));
  return true;
}

bool CHost::WindowsClosing() const {
  return std::any_of(m_windows.begin(), m_windows.end(), [](const CHostWindowControl* w) { return w->CloseWaiting(); });
}

void CHost::WhenWindowsClosed(std::function<void()> done) {
  m_whenClosed = std::move(done);
  CheckWindowsClosed();
}

void CHost::CheckWindowsClosed() {
  if (!m_whenClosed || WindowsClosing()) return;
  // Taken out first: what runs may end the loop that holds the host.
  const std::function<void()> done = std::exchange(m_whenClosed, nullptr);
  done();
}

bool CHost::RouteMessage(QObject* receiver, QEvent* event) {
  HOSTMSG msg{receiver, event};
  for (const auto& m : m_loader->Modules())
    if (m->message && m->message(&msg)) return true;
  return false;
}

void CHost::RunIdle() {
  for (const auto& m : m_loader->Modules())
    if (m->idle) m->idle();
}
