// The search window's entry points for the host (kind 23): SearchInit and
// SearchOpen, on the module's application object.
#include "CommandFrame.h"
#include "HarnelApp.h"
#include "ModuleEntry.h"
#include "SearchFrames.h"

namespace {

CTemplateEntry s_search;

QWidget* NewSearchWindow() { return NewSearchFrame(); }

}  // namespace

KORV_TEMPLATE_ENTRY(Search, HarnelApp(), s_search, 103, NewSearchWindow)
