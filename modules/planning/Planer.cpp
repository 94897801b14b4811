// The planning module's entry points for the host: the planning window
// (kind 2), a main frame of its own.
#include "CommandFrame.h"
#include "ModuleEntry.h"
#include "PlanerMainFrame.h"

namespace {

CModuleApp theApp;
CFrameEntry s_planer;

QWidget* NewPlanerWindow() { return NewPlanerFrame(); }

}  // namespace

KORV_FRAME_ENTRY(Planer, theApp, s_planer, NewPlanerWindow)
KORV_MODULE_ENTRY(Planer, theApp)
