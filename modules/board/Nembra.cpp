// The information board's entry points for the host (window kind 3).
#include "CommandFrame.h"
#include "DragTempFiles.h"
#include "ModuleEntry.h"
#include "NembraFrame.h"
#include "NembraHandedOutFiles.h"

namespace {

class CNembraApp : public CModuleApp {
 public:
  CNembraApp() { SetHelpFilePath("Brelodan.hlp"); }
  int ExitInstance() override {
    const int result = CModuleApp::ExitInstance();
    // Targets had the module's time to read the files handed to them.
    NembraHandedOutFiles().RemoveAll();
    return result;
  }
};

CNembraApp theApp;
CTemplateEntry s_board;

QWidget* NewBoardWindow() { return NewNembraFrame(); }

}  // namespace

KORV_TEMPLATE_ENTRY(CBoard, theApp, s_board, 108, NewBoardWindow)
KORV_MODULE_ENTRY(CBoard, theApp)
