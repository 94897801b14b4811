// The action module's entry points for the host: the action item window
// (kind 9) and the action list (kind 10).
#include "CommandFrame.h"
#include "DovrelFrames.h"
#include "DovrelHandedOutFiles.h"
#include "DragTempFiles.h"
#include "ModuleEntry.h"

namespace {

class CDovrelApp : public CModuleApp {
 public:
  int ExitInstance() override {
    const int result = CModuleApp::ExitInstance();
    // Targets had the module's time to read the files handed to them.
    DovrelHandedOutFiles().RemoveAll();
    return result;
  }
};

CDovrelApp theApp;
CTemplateEntry s_action;
CTemplateEntry s_actionList;

QWidget* NewItemWindow() { return NewActionFrame(); }
QWidget* NewListWindow() { return NewActionListFrame(); }

}  // namespace

KORV_TEMPLATE_ENTRY(Action, theApp, s_action, 106, NewItemWindow)
KORV_TEMPLATE_ENTRY(ActionList, theApp, s_actionList, 107, NewListWindow)
KORV_MODULE_ENTRY(Action, theApp)
