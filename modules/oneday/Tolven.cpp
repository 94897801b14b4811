// The one-day module's entry points for the host: one window, kind 1.
#include "CommandFrame.h"
#include "DragTempFiles.h"
#include "ModuleEntry.h"
#include "TolvenFrame.h"
#include "TolvenHandedOutFiles.h"

namespace {

class CTolvenApp : public CModuleApp {
 public:
  int ExitInstance() override {
    const int result = CModuleApp::ExitInstance();
    // Targets had the module's time to read the files the remarks pane
    // handed them by dragging.
    TolvenHandedOutFiles().RemoveAll();
    return result;
  }
};

CTolvenApp theApp;
CTemplateEntry s_oneDay;

QWidget* NewOneDayWindow() { return NewOneDayFrame(); }

}  // namespace

KORV_TEMPLATE_ENTRY(OneSch, theApp, s_oneDay, 111, NewOneDayWindow)
KORV_MODULE_ENTRY(OneSch, theApp)
