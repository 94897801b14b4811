// The address module's entry points for the host that belong to the module
// as a whole (message filter, idle, version) and the address list's
// template (kind 12). The card's template has its entry beside the card.
#include "AddressApp.h"
#include "AddressListFrames.h"
#include "CommandFrame.h"
#include "ModuleEntry.h"

namespace {

CTemplateEntry s_addressList;

QWidget* NewAddressListWindow() { return NewAddressListFrame(); }

}  // namespace

KORV_TEMPLATE_ENTRY(AddressList, AddressApp(), s_addressList, 124, NewAddressListWindow)
KORV_MODULE_ENTRY(Address, AddressApp())
