#pragma once
// What tells the file the suite made from another that later takes its
// name: its device and inode, and its birth time, since a file made after
// ours was removed may get the same inode number (file systems reuse them
// at once). A file the suite made and no longer writes is the same file
// only while its size and last change are those seen once it was whole.
//
// Without a birth time (a file system that keeps none) an inode alone
// proves nothing about a file the suite still wrote after it looked: such
// a file is never taken for ours (IsSameBorn answers false).
#include <cstdint>
#include <optional>
#include <string>

struct CFileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool born = false;  // the file system keeps birth times
  int64_t bornSeconds = 0;
  uint32_t bornNanoseconds = 0;
  uint64_t size = 0;
  int64_t modifiedSeconds = 0;
  uint32_t modifiedNanoseconds = 0;
  uint32_t owner = 0;
  bool regular = false;
};

// The identity of the file open at fd; nullopt when it cannot be read.
std::optional<CFileIdentity> FileIdentityOf(int fd);
// The identity of what path names, a link itself rather than what it names.
std::optional<CFileIdentity> FileIdentityAt(const std::string& path);

// The same file as made, whatever was written into it since: the same
// inode born at the same moment. False when either has no birth time.
bool IsSameBorn(const CFileIdentity& made, const CFileIdentity& now);
// The same file, unchanged since made was taken: the same inode, size and
// last change (and birth, where kept).
bool IsUnchanged(const CFileIdentity& made, const CFileIdentity& now);
