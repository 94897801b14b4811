#pragma once
#include "TestBytes.h"

namespace csvtest {

using testbytes::DataPath;
using testbytes::ReadBytes;
using testbytes::Sj;
using testbytes::WriteBytes;

}  // namespace csvtest
