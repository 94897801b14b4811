// The address card's entry points for the host (template 123, window kind 11).
#include "AddressApp.h"
#include "AddressCardFrames.h"
#include "CommandFrame.h"
#include "ModuleEntry.h"

namespace {

CTemplateEntry s_address;

QWidget* NewAddressWindow() { return NewAddressFrame(); }

}  // namespace

KORV_TEMPLATE_ENTRY(Address, AddressApp(), s_address, 123, NewAddressWindow)
