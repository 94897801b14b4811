#pragma once
// Temporary files in a private per-user folder (mode 0700). Files are created
// atomically (mkstemp): never a name first and the file later.
//
// The folder is every running suite's of the user. A file that must stay
// while its maker lives (a drag's suite CSV file, which a target reads after
// the drag) is held: locked by its maker from the moment it is made until
// it is removed or the maker ends (WorkFiles.h), so that the next start's
// sweep of what earlier runs left removes only the files no live suite
// holds, never another running suite's.
#include <optional>
#include <string>
#include <string_view>

namespace TempFiles {

// The private folder, created on first use: $TMPDIR/korvastel-<uid>.
std::optional<std::string> Folder();
// Creates a new empty file "<prefix>XXXXXX.<extension>" (mode 0600) in the
// folder and returns its full path.
std::optional<std::string> Create(const std::string& prefix, const std::string& extension);
// The same, holding bytes, and held (locked) by this process until Remove
// or its end; the bytes are written through the file held. nullopt, with
// nothing left, when it cannot be made or written.
std::optional<std::string> CreateHeld(const std::string& prefix, const std::string& extension, std::string_view bytes);
// Removes the file; a held one is let go too. False (errno set) when it
// could not be removed.
bool Remove(const std::string& path);
// Removes the files "<prefix>XXXXXX.<extension>" of the folder that no
// live process holds: what earlier runs, or killed ones, left. The number
// removed.
int RemoveLeftovers(const std::string& prefix, const std::string& extension);

}  // namespace TempFiles
