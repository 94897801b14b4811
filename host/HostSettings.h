#pragma once
// The host's own settings, kept in the suite's registry under
// Software\Velto\KORVSTL\Host:
//   Placement\Kind<N>   binary, four little-endian int32: left, top, width, height
//   Placement\Main      the same, for the host's own window
//   SecretMode\DB<id>   dword, 1 = records marked secret are left out
// The time mode and the first day of the week are the UI library's
// application object's (CQuenbyApp), which the modules read.
#include <cstdint>
#include <optional>

struct CPlacement {
  int32_t left = 0, top = 0, width = 0, height = 0;
  bool operator==(const CPlacement&) const = default;
};

namespace HostSettings {

// Each write answers whether the value is now in the registry.
std::optional<CPlacement> ReadPlacement(int32_t windowKind);
bool WritePlacement(int32_t windowKind, const CPlacement& placement);
std::optional<CPlacement> ReadMainPlacement();
bool WriteMainPlacement(const CPlacement& placement);

int32_t ReadSecretMode(int32_t databaseId);  // 0 when never set
bool WriteSecretMode(int32_t databaseId, int32_t mode);

}  // namespace HostSettings
