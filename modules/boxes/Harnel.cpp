// The module's message, idle and version entry points for the host. Each
// window registers its own template in its own file (HarnelListEntry.cpp,
// SearchEntry.cpp).
#include "HarnelApp.h"
#include "ModuleEntry.h"

KORV_MODULE_ENTRY(Harnel, HarnelApp())
