// The address module's entry points for the host that belong to the module
// as a whole (message filter, idle, version). Each window's template has its
// entry beside its frame.
#include "AddressApp.h"
#include "ModuleEntry.h"

KORV_MODULE_ENTRY(Address, AddressApp())
