#pragma once
// Temporary files in a private per-user folder (mode 0700). Files are created
// atomically (mkstemp): never a name first and the file later.
#include <optional>
#include <string>

namespace TempFiles {

// The private folder, created on first use: $TMPDIR/korvastel-<uid>.
std::optional<std::string> Folder();
// Creates a new empty file "<prefix>XXXXXX.<extension>" (mode 0600) in the
// folder and returns its full path.
std::optional<std::string> Create(const std::string& prefix, const std::string& extension);
bool Remove(const std::string& path);

}  // namespace TempFiles
