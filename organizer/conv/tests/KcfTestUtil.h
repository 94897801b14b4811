#pragma once
#include "TestBytes.h"

namespace kcftest {

using testbytes::DataPath;
using testbytes::ReadBytes;
using testbytes::Sj;
using testbytes::WriteBytes;

}  // namespace kcftest
