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
// Writes are made one at a time by every program on the file, through an
// exclusive lock beside it (WriteLockPath, 0600): each reads the file as it
// is when its turn comes, so that no write another program reported done is
// lost. A file that is taken but cannot be parsed as a whole (the NUL bytes
// a crash left, random bytes, a text file named here by mistake) is not
// written into as it is, which would mix the new values into whatever was
// made of its bytes: the write that finds it so copies it beside itself,
// under the name UnreadableCopyPath gives, and starts it anew, empty. It is
// copied once however many programs find it so.
#include "InputFile.h"
#include "WinTypes.h"

#include <chrono>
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
  Busy,      // another program held the write lock past kWriteLockWait: nothing done
};
// Replaces the file now when it cannot be parsed (every write does this
// first; the program calls it on start, to say so at once).
UnreadableFile ReplaceUnreadable(std::string* copy = nullptr);
// The lock file that orders writes between processes: the file's name
// followed by ".write-lock". Made by the first write, it stays (an flock on
// it goes with the process holding it).
std::string WriteLockPath();
// How long a write waits for another program's turn before it fails (the
// file left as it was): a turn takes milliseconds, so a holder that keeps
// the lock this long has stopped (a terminal's Ctrl+Z, a debugger).
inline constexpr std::chrono::milliseconds kWriteLockWait{5000};

// A stopped writer stays stopped for long: once a wait has run out, the
// holder is remembered (by its process, as the system lists the lock's
// holders), and while that same holder still has the lock and is still
// stopped (the system shows it so) a write fails at once rather than
// waiting the bound again; otherwise every setting a closing window or a
// quit saves would wait its own bound. The stall ends at the first write
// that gets the lock, or that finds the holder running again: a program
// let go writes often, and each of its turns is waited for as any other's.
// A lock held by another program is waited for again.
//
// Whether a stall is remembered now (the last wait ran out, and no write got
// the lock since): a write failed because another program stopped in its own.
bool Stalled();
// How many stalls this process has met: one more each time a wait runs out.
// Whoever tells the person of them tells each once.
uint64_t StallCount();
// Called, on the writing thread, each time a wait runs out.
void SetStallListener(std::function<void()> listener);

// Why the last write or delete of the calling thread that failed did so, as
// the system's error number at the step that failed (ENOSPC: the disk is
// full; EROFS, EACCES: the file or its folder may not be written); 0 when
// it failed behind a stall or on a file that is not taken (Stalled and
// FileStatus say so), or did not fail.
int LastWriteError();

// For tests that hold a process at a point of a write (a gate run in the
// hook): the hook is called in the process that gets there.
enum class ReplaceStep {
  LockBusy,  // another process holds the write lock: this one is about to wait for it
             // (not when it fails at once behind the holder of a stall)
  Read,      // the lock held, the file's bytes read and found unparsable; no copy made yet
};
void SetReplaceHook(std::function<void(ReplaceStep)> hook);
// For tests that hold the lock in another process: the wait's bound.
void SetWriteLockWait(std::chrono::milliseconds bound);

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
