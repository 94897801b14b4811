#pragma once
// The exported C entry points of a module, in the two forms the modules use,
// built from a few lines of the module's own:
//
//   static CMemoApp theApp;                       // a CModuleApp subclass
//   static CTemplateEntry s_memo, s_memoList;     // one per window the module offers
//   static QWidget* NewMemoWindow();              // build frame+view, null on failure
//   static QWidget* NewMemoListWindow();
//   KORV_TEMPLATE_ENTRY(Memo, theApp, s_memo, 101, NewMemoWindow)
//   KORV_TEMPLATE_ENTRY(MemoList, theApp, s_memoList, 102, NewMemoListWindow)
//   KORV_MODULE_ENTRY(Memo, theApp)               // Memofm, MemoIdle, GetVersionInfo
//
// gives MemoInit, MemoOpen, MemoListInit, MemoListOpen, Memofm, MemoIdle and
// GetVersionInfo. A module whose one window is a main frame of its own uses
// the frame form instead:
//
//   static CFrameEntry s_planer;
//   KORV_FRAME_ENTRY(Planer, theApp, s_planer, NewPlanerFrame)
//
// Init registers its template once per load (its position is the module's
// template counter after the registration; 0 means not registered); Open
// opens a new window of that template and answers 1, or 0 when nothing was
// opened (also before Init). Every entry point makes the module's state
// current first; Init tests its once-only value before that.
#include "HostMessage.h"
#include "ModuleApp.h"
#include "KitTypes.h"  // the version record (_VERSIONINF), a plain record of the kit
#include "WinTypes.h"

#include <QPointer>

#include <functional>

class QWidget;

struct CTemplateEntry {
  int position = 0;  // 1-based place in the app's template list; 0 = not registered
};

struct CFrameEntry {
  int initialised = 0;        // the module's counter when Init first ran; 0 = not yet
  QPointer<QWidget> lastFrame;  // the last main frame created
};

void TemplateInit(CModuleApp& app, CTemplateEntry& entry, UINT resourceId,
                  CDocTemplate::Creator create);
BOOL TemplateOpen(CModuleApp& app, const CTemplateEntry& entry);

void FrameInit(CModuleApp& app, CFrameEntry& entry);
BOOL FrameOpen(CModuleApp& app, CFrameEntry& entry, const std::function<QWidget*()>& create);

// The message rule: the active window pre-translates msg when msg's window is
// that window or one of its children and the active window is one this
// module opened; otherwise 0 and nothing is done.
BOOL ModuleTranslateMessage(CModuleApp& app, HOSTMSG* msg);
// The idle loop: OnIdle with 0, 1, 2 ... while it answers nonzero.
void ModuleIdle(CModuleApp& app);
// Fills record from the embedded version of the file holding
// addressInModule: 0 done; 1 when the file or its version record cannot be
// read, with record untouched.
int ModuleGetVersionInfo(const void* addressInModule, _VERSIONINF* record);

#define KORV_EXPORT extern "C" __attribute__((visibility("default")))

// The outer macros expand their arguments first, so a name may itself be a macro.
#define KORV_TEMPLATE_ENTRY(Name, app, entry, resourceId, create) \
  KORV_TEMPLATE_ENTRY_(Name, app, entry, resourceId, create)
#define KORV_FRAME_ENTRY(Name, app, entry, create) KORV_FRAME_ENTRY_(Name, app, entry, create)
#define KORV_MODULE_ENTRY(Prefix, app) KORV_MODULE_ENTRY_(Prefix, app)

#define KORV_TEMPLATE_ENTRY_(Name, app, entry, resourceId, create)             \
  KORV_EXPORT void Name##Init() {                                              \
    if ((entry).position != 0) return;                                         \
    CModuleState korvState(app);                                               \
    TemplateInit(app, entry, resourceId, create);                              \
  }                                                                            \
  KORV_EXPORT BOOL Name##Open() {                                              \
    CModuleState korvState(app);                                               \
    return TemplateOpen(app, entry);                                           \
  }

#define KORV_FRAME_ENTRY_(Name, app, entry, create)                            \
  KORV_EXPORT void Name##Init() {                                              \
    if ((entry).initialised != 0) return;                                      \
    CModuleState korvState(app);                                               \
    FrameInit(app, entry);                                                     \
  }                                                                            \
  KORV_EXPORT BOOL Name##Open() {                                              \
    CModuleState korvState(app);                                               \
    return FrameOpen(app, entry, create);                                      \
  }

#define KORV_MODULE_ENTRY_(Prefix, app)                                        \
  static CModuleExit korvModuleExit_##Prefix(app);                             \
  KORV_EXPORT BOOL Prefix##fm(HOSTMSG* msg) {                                  \
    CModuleState korvState(app);                                               \
    return ModuleTranslateMessage(app, msg);                                   \
  }                                                                            \
  KORV_EXPORT void Prefix##Idle() {                                            \
    CModuleState korvState(app);                                               \
    ModuleIdle(app);                                                           \
  }                                                                            \
  KORV_EXPORT int GetVersionInfo(_VERSIONINF* record) {                        \
    CModuleState korvState(app);                                               \
    return ModuleGetVersionInfo(&korvModuleExit_##Prefix, record);             \
  }

// The host's view of the entry points, for binding them by name.
using ModuleInitFn = void (*)();
using ModuleOpenFn = BOOL (*)();
using ModuleMessageFn = BOOL (*)(HOSTMSG*);
using ModuleIdleFn = void (*)();
using ModuleVersionFn = int (*)(_VERSIONINF*);
