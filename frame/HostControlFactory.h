#pragma once
// Where a wrapper gets its host control. The host program installs a factory
// at start-up (module tests install a fake one); creating a wrapper while none
// is installed fails, as creating the control fails where no host registered it.
#include "HostControl.h"

#include <functional>
#include <memory>

using HostControlFactory = std::function<std::unique_ptr<IHostControl>(IHostEventTarget* target)>;

// Installs the factory (an empty one uninstalls); returns the one it replaces.
HostControlFactory SetHostControlFactory(HostControlFactory factory);
// A new control for one window; null when no factory is installed or it refuses.
std::unique_ptr<IHostControl> CreateHostControl(IHostEventTarget* target);
