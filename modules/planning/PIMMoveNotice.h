#pragma once
// Where the record movers announce what they changed: the caller (the
// planning window that owns the row or page) hands its own receiver in, so
// that a notice never reaches whatever other window happens to be active.
// The receiver gets the folder and the ids of the changed records, once per
// non-empty list.
#include "SelectTips.h"

#include <cstdint>
#include <functional>

using CPIMMoveNotice = std::function<void(int32_t folder, const CSelectTips& ids)>;
