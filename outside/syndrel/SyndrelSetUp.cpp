/*
 * Keeps the engine's machine identity and path in the registry: a good identity is reused, a
 * missing or bad one replaced, and the path is written only when it differs.
 */
#include "SyndrelSetUp.h"

#include "Registry.h"

#include <dlfcn.h>

#include <random>

namespace SyndrelSetUp {
namespace {

constexpr size_t kIdLength = 16;

// Sixteen characters, not all of them '0': the link takes no other.
bool IsMachineId(const std::string& id) { return id.size() == kIdLength && id != std::string(kIdLength, '0'); }

std::string NewMachineId() {
  static const char kDigits[] = "0123456789ABCDEF";
  std::random_device random;
  std::string id;
  do {
    id.clear();
    for (size_t i = 0; i < kIdLength; ++i) id += kDigits[random() % 16];
  } while (!IsMachineId(id));
  return id;
}

}  // namespace

std::optional<std::string> MachineId() {
  std::optional<std::string> id = Registry::ReadString(kKey, "MyMachineID");
  if (id && !IsMachineId(*id)) id.reset();
  return id;
}

std::string EnginePath() {
  Dl_info info{};
  // Only an absolute name is taken, as a relative one would depend on the reader's working folder.
  if (!dladdr(reinterpret_cast<void*>(&EnginePath), &info) || !info.dli_fname || info.dli_fname[0] != '/') return {};
  return info.dli_fname;
}

bool Keep() {
  bool kept = MachineId() || Registry::WriteString(kKey, "MyMachineID", NewMachineId());
  const std::string path = EnginePath();
  if (path.empty()) return false;
  // The write stands before kept, so the path is stored even when the identity could not be.
  if (Registry::ReadString(kKey, "Path1") != path) kept = Registry::WriteString(kKey, "Path1", path) && kept;
  return kept;
}

}  // namespace SyndrelSetUp
