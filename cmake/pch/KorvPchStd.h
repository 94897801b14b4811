// Precompiled for every library and test: the standard headers nearly every
// source includes. Only headers that change with the toolchain belong here.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
