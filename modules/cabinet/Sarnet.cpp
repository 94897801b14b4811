// The file cabinet's entry points for the host (window kind 15).
#include "CommandFrame.h"
#include "ModuleEntry.h"
#include "SarnetFrame.h"

#include <QCoreApplication>

namespace {

class CSarnetApp : public CModuleApp {
 public:
  BOOL InitInstance() override {
    // Kept for the help command; there is no help viewer on this platform.
    SetHelpFilePath((QCoreApplication::applicationDirPath() + QStringLiteral("/help/Brelodan.hlp")).toStdString());
    return CModuleApp::InitInstance();
  }
};

CSarnetApp theApp;
CTemplateEntry s_sarnet;

QWidget* NewCabinetWindow() { return NewSarnetFrame(); }

}  // namespace

KORV_TEMPLATE_ENTRY(Sarnet, theApp, s_sarnet, 107, NewCabinetWindow)
KORV_MODULE_ENTRY(Sarnet, theApp)
