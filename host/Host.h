#pragma once
// CHost: the host side of every module window's host control.
//
// The host makes one CHostWindowControl per module window (through the
// frame's control factory, installed while the host lives), opens windows of
// a kind by calling the open entry point of the module that serves it, and
// relays what one window says to the others as events, each event only to
// the windows whose mask asks for it.
//
// Opening: the caller's parameter properties (2, 3, 5 to 9, 11 and the
// document path) and the database id are staged as the pending parameters;
// the first control created during the module's open call takes them. A
// window asked for with placement 0 gets the placement last remembered for
// its kind. Every window opened is shown (never left minimised), raised and
// made active; a kind the suite keeps one window of (the launcher, the
// duplicate check) asked for again brings the one there to the front.
// Methods 20, 21 and 22 answer 1 when a window was opened and 2 when none
// was; 21 with a record-id list opens one window per record.
// Method 21 for the document window with a document path set hands that
// file to the desktop's program for its type instead (DocumentOpener.h):
// the path is used once, and a program or script is refused in words.
//
// Modal state: the first ChangeUIState(0) disables every other window (event
// 14 with 0) and the host's own window; the matching ChangeUIState(1)
// enables them again. Brackets may nest.
#include "HostControl.h"
#include "HostSettings.h"
#include "ModuleLoader.h"
#include "ModuleTable.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CHostEventPump;
class CHostOrganizer;
class IDocumentOpener;
class CHostWindowControl;
class QWidget;

// Parameters handed to a window being opened.
struct CWindowParams {
  int32_t databaseId = 0;
  std::map<int32_t, int32_t> props;  // by dispatch id
  std::string documentPath;
};

class CHost {
 public:
  explicit CHost(CModuleTable table = SuiteModuleTable(), std::string moduleDir = {});
  ~CHost();
  CHost(const CHost&) = delete;
  CHost& operator=(const CHost&) = delete;

  const CModuleTable& Table() const { return m_table; }
  CModuleLoader& Loader() { return *m_loader; }
  // True when the module serving kind is in the module folder.
  bool CanOpen(int32_t windowKind) const;

  // The database a window gets when nobody named one (the main window's).
  void SetCurrentDatabase(int32_t databaseId);
  int32_t CurrentDatabase() const { return m_currentDb; }
  // Told of every database made the current one (the alarm service takes up
  // one that was made since the start).
  void SetDatabaseListener(std::function<void(int32_t databaseId)> listener);

  // Opening a window of a kind with the given parameters: 1 opened, 2 not.
  // *status, when given, tells which. When it was a missing module or entry
  // point, the reason in words goes to *reason when given (the asking
  // window shows it in its own box), else to the error reporter.
  int32_t OpenKind(int32_t windowKind, CWindowParams params, ModuleOpenStatus* status = nullptr,
                   std::string* reason = nullptr);

  // The module windows alive now, in creation order.
  std::vector<CHostWindowControl*> Windows() const { return m_windows; }

  // Settings the host announces to every window. Each is announced only
  // when it was stored: false (nothing announced, the old value in force)
  // when the registry did not take it.
  bool SetSecretMode(int32_t databaseId, int32_t mode);  // event 8
  // Told of every secret-mode change (the alarm service follows it).
  void SetSecretModeListener(std::function<void(int32_t databaseId, int32_t mode)> listener);
  int32_t SecretMode(int32_t databaseId) const;
  // Both settings live in the UI library's application object; a value it
  // refuses changes nothing and announces nothing.
  bool SetTimeMode(int32_t mode);  // 2 the 12-hour, 1 the 24-hour display; event 2
  bool SetStartDay(int32_t day);   // 1 = Sunday .. 7; event 3
  // Asks every window to close (event 7), as the suite's quit does, in two
  // steps (kQueryCloseAsk, then kQueryCloseNow; HostIds.h): first each window
  // asks about its unsaved changes, and only when none was kept does every
  // window close. False when the person kept a window: then none was asked
  // to close. A window whose close waits for a loop of its own is still on
  // its way when this returns (WindowsClosing).
  bool QueryCloseAll();
  // Whether a window asked to close is still on its way.
  bool WindowsClosing() const;
  // Runs done once no window is on its way any more (at once when none is).
  void WhenWindowsClosed(std::function<void()> done);

  // Sends event to every live window but except whose mask asks for it, and
  // only to windows for which filter (when given) holds. Gives how many got it.
  int Broadcast(const CHostEvent& event, const CHostWindowControl* except = nullptr,
                const std::function<bool(const CHostWindowControl&)>& filter = {});

  // Pre-translation and idle, as the event loop calls them.
  bool RouteMessage(QObject* receiver, QEvent* event);
  void RunIdle();

  // Where the host tells the user what went wrong (default: a message box).
  void SetErrorReporter(std::function<void(const std::string&)> reporter);
  // Told when the modal state changes: false = other windows are disabled.
  void SetModalStateListener(std::function<void(bool enabled)> listener);
  // Shows the host's calendar settings (method 45) over the window that
  // asked (its frame; null when it named none); default: none, answer 0.
  void SetCalendarSettingsHandler(std::function<int32_t(int32_t which, QWidget* over)> handler);
  // What opens document files (not owned; null: the desktop's).
  void SetDocumentOpener(IDocumentOpener* opener);

  // Called by the window controls.
  void Attach(CHostWindowControl* control);
  void Detach(CHostWindowControl* control);
  int32_t NewRecordWindow(CHostWindowControl& caller, int32_t db, int32_t kind);
  int32_t OpenWindow(CHostWindowControl& caller, int32_t db, int32_t kind, intptr_t parameter);
  int32_t OpenListWindow(CHostWindowControl& caller, int32_t db, int32_t kind, int32_t folderId);
  int32_t SendToOrganizer(CHostWindowControl& caller, int32_t db, intptr_t selectTips);
  BOOL WindowClosed(CHostWindowControl& caller);
  BOOL SelectDate(CHostWindowControl& caller, int32_t y, int32_t m, int32_t d);
  BOOL SelectDateRange(CHostWindowControl& caller);
  BOOL Notify(CHostWindowControl& caller, int32_t code);
  int32_t GetDatabaseList(int32_t kind, intptr_t idArray);
  int32_t NotifyBox(CHostWindowControl& caller, int32_t code, int32_t boxId);
  int32_t ActivateSubDialog(CHostWindowControl& caller, int32_t kind, int32_t dialogType);
  int32_t Activated(CHostWindowControl& caller);
  int32_t ShowCalendarSettings(CHostWindowControl& caller, int32_t which);
  int32_t ChangeUIState(CHostWindowControl& caller, int32_t state);

 private:
  CWindowParams ParamsFrom(const CHostWindowControl& caller, int32_t db) const;
  bool IsLive(const CHostWindowControl* control) const;
  void Report(const std::string& message);
  // Runs what waited for the windows on their way, once none is.
  void CheckWindowsClosed();

  CModuleTable m_table;
  std::unique_ptr<CModuleLoader> m_loader;
  std::unique_ptr<CHostEventPump> m_pump;
  std::unique_ptr<CHostOrganizer> m_organizer;
  std::vector<CHostWindowControl*> m_windows;
  std::optional<CWindowParams> m_pending;
  int32_t m_currentDb = 0;
  int m_modalDepth = 0;
  CHostWindowControl* m_modalOwner = nullptr;
  // Set while a refresh is relayed: a window that refreshes on the relay and tells the host again must
  // not start a second relay, or two windows on one database would refresh each other without end.
  bool m_relayingRefresh = false;
  std::function<void(const std::string&)> m_reporter;
  std::function<void(bool)> m_modalListener;
  std::function<void(int32_t, int32_t)> m_secretListener;
  std::function<void(int32_t)> m_databaseListener;
  std::function<int32_t(int32_t, QWidget*)> m_calendarSettings;
  std::function<void()> m_whenClosed;
  std::unique_ptr<IDocumentOpener> m_desktopOpener;
  IDocumentOpener* m_opener = nullptr;
};
