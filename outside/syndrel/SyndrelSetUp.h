#pragma once
// What the synchronisation engine keeps of itself in the user's settings
// (the registry key Software\Velto\syd3\Syndrel), where the organizer link
// reads it: its machine identity "MyMachineID", sixteen characters that
// the partner password of a link-up is unscrambled with, and "Path1", the
// path of the engine, whose folder the link loads the adapter libraries
// from when they are not in the suite's own library folder. The engine
// writes both when it is set up, that is each time it starts to serve: the
// identity is made once (sixteen hexadecimal digits, never all zeros) and
// kept while it is one; the path is written anew, as the engine may have
// moved.
//
// Here the engine is this library (the syndrel program is its shell), and
// the adapter libraries are built beside it: Path1 names this library's
// file.
#include <optional>
#include <string>

namespace SyndrelSetUp {

inline constexpr char kKey[] = "Software\\Velto\\syd3\\Syndrel";

// Writes the identity (unless a good one is there) and the path; false when
// the settings could not be written.
bool Keep();
// The identity as kept, when it is one.
std::optional<std::string> MachineId();
// The path of the engine: this library's file; empty when it cannot be told.
std::string EnginePath();

}  // namespace SyndrelSetUp
