// The memo module's entry points for the host: the memo window (kind 13)
// and the memo list (kind 14).
#include "CommandFrame.h"
#include "DragTempFiles.h"
#include "MemoFrames.h"
#include "MemoHandedOutFiles.h"
#include "ModuleEntry.h"

namespace {

class CMemoApp : public CModuleApp {
 public:
  CMemoApp() { SetHelpFilePath("Brelodan.hlp"); }
  int ExitInstance() override {
    const int result = CModuleApp::ExitInstance();
    // Targets had the module's time to read the files handed to them.
    MemoHandedOutFiles().RemoveAll();
    return result;
  }
};

CMemoApp theApp;
CTemplateEntry s_memo;
CTemplateEntry s_memoList;

QWidget* NewMemoWindow() { return NewMemoFrame(); }
QWidget* NewMemoListWindow() { return NewMemoListFrame(); }

}  // namespace

KORV_TEMPLATE_ENTRY(Memo, theApp, s_memo, 108, NewMemoWindow)
KORV_TEMPLATE_ENTRY(MemoList, theApp, s_memoList, 109, NewMemoListWindow)
KORV_MODULE_ENTRY(Memo, theApp)
