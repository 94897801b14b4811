#pragma once
// Socket helpers of the engine wire (see SydWire.h): listening, connecting
// with the hello exchange, one packet in and out, and the peer check.
#include "SydWire.h"

#include <optional>
#include <string>

namespace SydSocket {

// A listening socket at path (its folder made 0700 when missing; a stale
// socket file replaced); -1 on failure, and when the folder is owned by
// another user, open to others (group or world bits) or not a folder.
int Listen(const std::string& path);
// Connects to path and exchanges hellos; the engine's handle in *peer.
// -1 when no engine answers (within timeoutMs) or the peer is another user.
int Connect(const std::string& path, uint32_t ownHandle, uint32_t* peer, int timeoutMs);
// The same in two steps, for a caller that waits for the answer between
// its own events: Dial connects and says hello (-1 when nothing listens or
// the peer is another user); ReadHello takes the engine's hello once fd is
// readable (false when what came is none).
int Dial(const std::string& path, uint32_t ownHandle);
bool ReadHello(int fd, uint32_t* peer);
// True when the peer of fd runs as this user.
bool PeerIsSameUser(int fd);
bool SendFrame(int fd, const SydWire::Frame& frame);
// One packet; none on end of stream, error or a malformed packet.
std::optional<SydWire::Frame> ReceiveFrame(int fd);
// Waits up to timeoutMs for fd to be readable.
bool WaitReadable(int fd, int timeoutMs);

}  // namespace SydSocket
