#pragma once
// Whether a folder or a file is the user's own: what the suite acts in,
// cleans, reads programs from or takes its turns through must belong to the
// account it runs as and be writable by no other, or another account could
// put there what the suite then removes, runs or waits on. A folder of a
// name the suite uses is no proof that the suite made it.
//
// Writable by no other: no write for others, and no write for the group
// unless the group is the user's own (the user's primary group, holding no
// other member: a private group, as umask 002 systems give every user).
//
// Lock files are opened here too: made 0600 when missing, never through a
// link, and used only when they are this user's regular file that the user
// may write; one that is not gives no turn, and the caller refuses its work
// in words (a turn that cannot be taken is no turn).
#include <string>

struct stat;

enum class EOwnCheck {
  kOwn,           // this user's, and no other account may write into it
  kMissing,       // nothing of that name
  kLink,          // a symbolic link
  kWrongKind,     // a file where a folder was looked for, or the other way round
  kOtherAccount,  // another account's
  kOpenToOthers,  // other accounts may write into it
  kReadOnly,      // a lock file the user may not write
  kUnreadable,    // its state cannot be read (the cause is in errno)
};

enum class EOwnKind { kFolder, kFile };

// What path names, itself (a link is kLink) unless followLinks.
EOwnCheck CheckOwnPath(const std::string& path, EOwnKind kind, bool followLinks = false);
// The same for the state st of a file already open or looked at.
EOwnCheck CheckOwnState(const struct stat& st, EOwnKind kind);

// A folder the suite keeps its data in: the folder (links followed) must be
// this user's own, and every folder above it this user's or the system's
// (root's), writable by no other account unless only each his own names in
// it may be changed (the sticky bit, as /tmp has it): otherwise another
// account could put another folder in its place. kOwn, or what the first
// folder that fails is (its path in *at). A missing folder is checked from
// the first folder above it that is there.
EOwnCheck CheckKeptFolder(const std::string& folder, std::string* at = nullptr);

// A file the suite takes programs to run from (an application entry): links
// followed, a regular file of this user's or the system's (root's) that no
// other account may write.
bool IsTrustedFile(const std::string& path);

// The lock file at path, made 0600 when missing, open for its turn (an
// flock): the descriptor, or -1 with *why saying what it is instead.
int OpenOwnLockFile(const std::string& path, EOwnCheck* why);
