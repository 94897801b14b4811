// The file-box list's entry points: HarnelListInit and HarnelListOpen.
#include "CommandFrame.h"
#include "HarnelApp.h"
#include "HarnelFrames.h"
#include "ModuleEntry.h"

namespace {

CTemplateEntry s_harnelList;

QWidget* NewHarnelListWindow() { return NewHarnelListFrame(); }

}  // namespace

KORV_TEMPLATE_ENTRY(HarnelList, HarnelApp(), s_harnelList, 102, NewHarnelListWindow)
