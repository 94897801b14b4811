#pragma once
// The registry, kept as an INI file (QSettings). Key paths such as
// "Software\\Velto\\KORVSTL" under the current user; key and value names are
// matched without regard to case. The file is KORVASTEL_REGISTRY when set,
// else registry.ini in the user's config folder. A value of another type than
// asked for reads as missing.
//
// The file may be anything its name stands for (a FIFO would hold a plain
// open for ever): it is taken only when the suite's reader of outside files
// (InputFile.h) finds a regular file no larger than kLargestFile. A file that
// is there but not taken is neither read nor written over: every read finds
// nothing and every write fails, and FileStatus says why.
//
// A file that is taken but cannot be parsed as a whole (the NUL bytes a
// crash left, random bytes, a text file named here by mistake) is not
// written into as it is, which would mix the new values into whatever was
// made of its bytes: before the first write it is copied beside itself,
// under the name UnreadableCopyPath gives, and started anew, empty. Two
// programs that find it so at once (two suites started together) take turns
// through a lock file beside it (ReplaceLockPath, 0600): the one that comes
// second looks at the file again and finds it replaced already, so that the
// file's bytes are copied once and the file emptied once.
#include "InputFile.h"
#include "WinTypes.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Registry {

std::string FilePath();

// Far more than any registry of the suite holds.
inline constexpr uint64_t kLargestFile = 16u << 20;
// Read when the file is taken (a regular file within kLargestFile), Missing
// when there is none yet (the first write makes it), else what is wrong.
InputFileStatus FileStatus();

// Where an unparsable file's copy goes: the file's name followed by
// ".unreadable", or by ".unreadable.N" (N from 2) when that name is taken.
std::string UnreadableCopyPath();
enum class UnreadableFile {
  Kept,      // the file parses, is not there, or is not taken: nothing done
  Replaced,  // copied to *copy and emptied now
  Failed,    // the copy could not be made or the file not emptied: left as it was
};
// Replaces the file now when it cannot be parsed (every write does this
// first; the program calls it on start, to say so at once).
UnreadableFile ReplaceUnreadable(std::string* copy = nullptr);
// The lock file that orders replacements between processes: the file's
// name followed by ".replace-lock". It is made only when a file is found
// unparsable, and stays (an flock on it goes with the process holding it).
std::string ReplaceLockPath();

// For tests that hold a process at a point of a replacement (a gate run in
// the hook): the hook is called in the process that gets there.
enum class ReplaceStep {
  LockBusy,  // another process holds the lock: this one is about to wait for it
  Read,      // the lock held, the file still unparsable and its bytes read; no copy made yet
};
void SetReplaceHook(std::function<void(ReplaceStep)> hook);

bool WriteString(const std::string& keyPath, const std::string& name, const std::string& value);
bool WriteDword(const std::string& keyPath, const std::string& name, DWORD value);
bool WriteBinary(const std::string& keyPath, const std::string& name, const std::vector<BYTE>& value);

std::optional<std::string> ReadString(const std::string& keyPath, const std::string& name);
std::optional<DWORD> ReadDword(const std::string& keyPath, const std::string& name);
std::optional<std::vector<BYTE>> ReadBinary(const std::string& keyPath, const std::string& name);

bool DeleteValue(const std::string& keyPath, const std::string& name);
bool DeleteKey(const std::string& keyPath);  // with its subkeys
bool KeyExists(const std::string& keyPath);
std::vector<std::string> ValueNames(const std::string& keyPath);

}  // namespace Registry
