/*
 * Carries wire frames over Unix-domain sockets that preserve packet boundaries. Listen opens the
 * serving end; Connect runs Dial, waits, and then lets ReadHello complete the exchange. Functions
 * that open a descriptor close it when a later step fails and return -1; on success it belongs to
 * the caller. The peer's user id comes from the kernel and is compared with our effective one.
 */
#include "SydSocket.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace SydSocket {

namespace {
// A folder that only this user can reach: another user who owns it, or may
// write into it, could put a socket of theirs in place of ours or read
// what ours is sent. A link to a folder is not taken either.
bool IsPrivateFolder(const std::string& folder) {
  struct stat st {};
  return lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
         (st.st_mode & 077) == 0;
}

bool FillAddress(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  // The path must be shorter than the array, so that at least one zero from memset remains as its
  // end.
  if (path.empty() || path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.data(), path.size());
  return true;
}
}  // namespace

int Listen(const std::string& path) {
  sockaddr_un addr;
  if (!FillAddress(path, addr)) return -1;
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    const std::string folder = path.substr(0, slash);
    // Only the last folder is made, so a missing parent fails here. One that already exists goes
    // on to the ownership and mode check.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return -1;
    if (!IsPrivateFolder(folder)) return -1;
  }
  const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // bind fails when a file already lies at the path, so an old socket file has to go first.
  unlink(path.c_str());
  // The mask in force during bind decides the socket file's mode. It belongs to the whole process,
  // so it is put back before any return.
  const mode_t old = umask(077);
  const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  umask(old);
  if (!bound || listen(fd, 8) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool PeerIsSameUser(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  return cred.uid == geteuid();
}

bool SendFrame(int fd, const SydWire::Frame& frame) {
  unsigned char buf[SydWire::kFrameSize];
  SydWire::EncodeFrame(frame, buf);
  // MSG_NOSIGNAL turns a closed peer into a failed send instead of a SIGPIPE that could end the
  // process.
  return send(fd, buf, sizeof buf, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof buf);
}

std::optional<SydWire::Frame> ReceiveFrame(int fd) {
  // The spare byte exposes long packets: with 16 bytes a longer one would be cut to a valid size,
  // with 17 DecodeFrame sees the wrong size and refuses it.
  unsigned char buf[SydWire::kFrameSize + 1];
  const ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
  if (n <= 0) return std::nullopt;
  return SydWire::DecodeFrame(buf, static_cast<size_t>(n));
}

bool WaitReadable(int fd, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  // A hang-up counts as readable, so the caller's next receive notices the end of the stream. A
  // timeout and a poll error both give false.
  return poll(&p, 1, timeoutMs) > 0 && (p.revents & (POLLIN | POLLHUP));
}

int Dial(const std::string& path, uint32_t ownHandle) {
  sockaddr_un addr;
  if (!FillAddress(path, addr)) return -1;
  const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // The order matters: our handle is sent only after the peer's user has been checked.
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || !PeerIsSameUser(fd) ||
      !SendFrame(fd, {SydWire::kTagHello, ownHandle, 0})) {
    close(fd);
    return -1;
  }
  return fd;
}

bool ReadHello(int fd, uint32_t* peer) {
  const auto hello = ReceiveFrame(fd);
  if (!hello || hello->tag != SydWire::kTagHello || hello->wParam == 0) return false;
  if (peer) *peer = hello->wParam;
  return true;
}

int Connect(const std::string& path, uint32_t ownHandle, uint32_t* peer, int timeoutMs) {
  const int fd = Dial(path, ownHandle);
  if (fd < 0) return -1;
  // The timeout covers the wait for the engine's hello, not the connect inside Dial.
  if (!WaitReadable(fd, timeoutMs) || !ReadHello(fd, peer)) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace SydSocket
