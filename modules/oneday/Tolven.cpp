// The one-day module's entry points for the host: one window, kind 1.
#include "CommandFrame.h"
#include "ModuleEntry.h"
#include "TolvenFrame.h"

namespace {

CModuleApp theApp;
CTemplateEntry s_oneDay;

QWidget* NewOneDayWindow() { return NewOneDayFrame(); }

}  // namespace

KORV_TEMPLATE_ENTRY(OneSch, theApp, s_oneDay, 111, NewOneDayWindow)
KORV_MODULE_ENTRY(OneSch, theApp)
