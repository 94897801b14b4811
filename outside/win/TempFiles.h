#pragma once
// Temporary files in a private per-user folder (mode 0700). Files are created
// atomically (mkstemp): never a name first and the file later.
//
// The folder is every running suite's of the user. A file that must stay
// while its maker lives (a drag's suite CSV file, which a target reads after
// the drag) is held: locked by its maker from the moment it is made until
// it is removed or the maker ends, and recorded as a work file is
// (WorkFiles.h), so that the next start's sweep of what earlier runs left
// removes only files a suite made and no live suite holds, never another
// running suite's nor a user's file of a like name.
#include <optional>
#include <string>
#include <string_view>

struct CFileIdentity;
enum class EOwnCheck;

namespace TempFiles {

// The private folder, created on first use: $TMPDIR/korvastel-<uid>;
// nullopt when it is refused (FolderCheck says why).
std::optional<std::string> Folder();
// Whether the private folder (its path in *folder) can be used: kOwn, or
// what it is instead (another account's, a link, no folder; kUnreadable: it
// cannot be made or looked at). A folder of the user's that others may
// enter is made 0700 again first.
EOwnCheck FolderCheck(std::string* folder = nullptr);
// Creates a new empty file "<prefix>XXXXXX.<extension>" (mode 0600) in the
// folder and returns its full path.
std::optional<std::string> Create(const std::string& prefix, const std::string& extension);
// The same, holding bytes, and held (locked) by this process until Remove
// or its end; the bytes are written through the file held. nullopt, with
// nothing left, when it cannot be made or written.
std::optional<std::string> CreateHeld(const std::string& prefix, const std::string& extension, std::string_view bytes);
// Removes the file made; a held one is let go too. A held file is removed
// only while its name still stands for it, and a file that is not held
// only while it is still as made (when made is given: FileIdentity.h).
// False (errno set, ENOENT when the name holds another file now) when
// nothing was removed.
bool Remove(const std::string& path, const CFileIdentity* made = nullptr);
// Removes the files "<prefix>XXXXXX.<extension>" of the folder that earlier
// runs, or killed ones, held and left (the record of work files shows
// which, WorkFiles.h), and that no live process holds. The number removed.
int RemoveLeftovers(const std::string& prefix, const std::string& extension);

}  // namespace TempFiles
