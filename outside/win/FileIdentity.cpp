/*
 * Takes a snapshot of a file's metadata with statx, from a descriptor or a path, and compares two
 * snapshots. Both ways of taking one share IdentityAt, so their fields are filled alike. The
 * comparisons build on device and inode, then add birth time, and IsUnchanged also size and
 * modification time.
 */
#include "FileIdentity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

std::optional<CFileIdentity> IdentityAt(int dirfd, const char* path, int flags) {
  struct statx st {};
  if (::statx(dirfd, path, flags | AT_STATX_SYNC_AS_STAT,
              STATX_TYPE | STATX_INO | STATX_SIZE | STATX_MTIME | STATX_UID | STATX_BTIME, &st) != 0)
    return std::nullopt;
  CFileIdentity id;
  id.device = makedev(st.stx_dev_major, st.stx_dev_minor);
  id.inode = st.stx_ino;
  // statx succeeds even where no birth time is kept; only the returned mask tells.
  id.born = (st.stx_mask & STATX_BTIME) != 0;
  if (id.born) {
    id.bornSeconds = st.stx_btime.tv_sec;
    id.bornNanoseconds = st.stx_btime.tv_nsec;
  }
  id.size = st.stx_size;
  id.modifiedSeconds = st.stx_mtime.tv_sec;
  id.modifiedNanoseconds = st.stx_mtime.tv_nsec;
  id.owner = st.stx_uid;
  id.regular = S_ISREG(st.stx_mode);
  return id;
}

bool SameInode(const CFileIdentity& a, const CFileIdentity& b) { return a.device == b.device && a.inode == b.inode; }

bool SameBirth(const CFileIdentity& a, const CFileIdentity& b) {
  // Two snapshots that both lack a birth time count as equal here, which is why IsSameBorn tests
  // made.born itself.
  return a.born == b.born && (!a.born || (a.bornSeconds == b.bornSeconds && a.bornNanoseconds == b.bornNanoseconds));
}

}  // namespace

// The empty path with AT_EMPTY_PATH makes statx describe fd itself.
std::optional<CFileIdentity> FileIdentityOf(int fd) { return IdentityAt(fd, "", AT_EMPTY_PATH); }

std::optional<CFileIdentity> FileIdentityAt(const std::string& path) {
  return IdentityAt(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW);
}

bool IsSameBorn(const CFileIdentity& made, const CFileIdentity& now) {
  return made.born && SameInode(made, now) && SameBirth(made, now);
}

bool IsUnchanged(const CFileIdentity& made, const CFileIdentity& now) {
  return SameInode(made, now) && SameBirth(made, now) && made.size == now.size &&
         made.modifiedSeconds == now.modifiedSeconds && made.modifiedNanoseconds == now.modifiedNanoseconds;
}
