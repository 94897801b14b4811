// The launcher's entry points for the host: the application list (kind 26).
#include "CommandFrame.h"
#include "ModuleEntry.h"
#include "MorvitFrame.h"
#include "MorvitIds.h"

#include <QCoreApplication>

namespace {

class CMorvitApp : public CModuleApp {
 public:
  BOOL InitInstance() override {
    // Kept for the help command; there is no help viewer on this platform.
    SetHelpFilePath((QCoreApplication::applicationDirPath() + QStringLiteral("/help/Brelodan.hlp")).toStdString());
    return CModuleApp::InitInstance();
  }
};

CMorvitApp theApp;
CTemplateEntry s_morvit;

QWidget* NewLauncherWindow() { return NewMorvitFrame(); }

}  // namespace

KORV_TEMPLATE_ENTRY(Morvit, theApp, s_morvit, kIdLauncherTemplate, NewLauncherWindow)
KORV_MODULE_ENTRY(Morvit, theApp)
