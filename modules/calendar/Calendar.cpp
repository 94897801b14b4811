// The calendar module's entry points for the host: one window, kind 4.
#include "CalendarFrame.h"
#include "CommandFrame.h"
#include "ModuleEntry.h"

namespace {

CModuleApp theApp;
CTemplateEntry s_calendar;

QWidget* NewCalendarWindow() { return NewCalendarFrame(); }

}  // namespace

KORV_TEMPLATE_ENTRY(Calnder, theApp, s_calendar, 105, NewCalendarWindow)
KORV_MODULE_ENTRY(Calnder, theApp)
