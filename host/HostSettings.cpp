/*
 * Keeps window places and each database's secret mode in the registry and reads them back. A place
 * is one 16-byte value, so the reader and the writer must agree on the byte order and on the order
 * of the four fields. A missing value reads as nullopt or 0, and a write passes on the registry's
 * answer.
 */
#include "HostSettings.h"

#include "Registry.h"

#include <string>
#include <vector>

namespace {

const std::string kHostKey = "Software\\Velto\\KORVSTL\\Host";

void PutInt(std::vector<BYTE>& out, int32_t v) {
  // Unsigned, so that negative places split into plain bytes: -2 becomes 0xFFFFFFFE and is stored
  // as FE FF FF FF.
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(u >> (8 * i)));
}

int32_t GetInt(const std::vector<BYTE>& in, size_t at) {
  uint32_t u = 0;
  for (size_t i = 0; i < 4; ++i) u |= static_cast<uint32_t>(in[at + i]) << (8 * i);
  return static_cast<int32_t>(u);
}

std::optional<CPlacement> ReadPlacementValue(const std::string& name) {
  const auto bytes = Registry::ReadBinary(kHostKey + "\\Placement", name);
  // GetInt checks no bounds; this test keeps its reads, up to byte 15, inside the value. Another
  // length counts as never stored.
  if (!bytes || bytes->size() != 16) return std::nullopt;
  return CPlacement{GetInt(*bytes, 0), GetInt(*bytes, 4), GetInt(*bytes, 8), GetInt(*bytes, 12)};
}

bool WritePlacementValue(const std::string& name, const CPlacement& p) {
  std::vector<BYTE> bytes;
  PutInt(bytes, p.left);
  PutInt(bytes, p.top);
  PutInt(bytes, p.width);
  PutInt(bytes, p.height);
  return Registry::WriteBinary(kHostKey + "\\Placement", name, bytes);
}

}  // namespace

namespace HostSettings {

std::optional<CPlacement> ReadPlacement(int32_t kind) { return ReadPlacementValue("Kind" + std::to_string(kind)); }

bool WritePlacement(int32_t kind, const CPlacement& p) { return WritePlacementValue("Kind" + std::to_string(kind), p); }

std::optional<CPlacement> ReadMainPlacement() { return ReadPlacementValue("Main"); }

bool WriteMainPlacement(const CPlacement& p) { return WritePlacementValue("Main", p); }

int32_t ReadSecretMode(int32_t db) {
  return static_cast<int32_t>(
      Registry::ReadDword(kHostKey + "\\SecretMode", "DB" + std::to_string(db)).value_or(0));
}

bool WriteSecretMode(int32_t db, int32_t mode) {
  return Registry::WriteDword(kHostKey + "\\SecretMode", "DB" + std::to_string(db),
                       static_cast<DWORD>(mode));
}

}  // namespace HostSettings
