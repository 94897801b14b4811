#pragma once
// The wire between the organizer link and the synchronisation engine.
//
// Meaning (kept bit for bit): a request is the message
// "KRVSMSG_PIMDE_RAWREQUEST" sent to the engine with wParam = the link's
// window handle and lParam = request code (bits 0-7), argument (bits 8-15)
// and connection number (bits 16-31); a reply is the same message sent back
// with wParam = the engine's handle and lParam = reply code (bits 0-7),
// result (bits 8-15) and a value (bits 16-31). Larger arguments lie in
// shared memory: "SYD_RAW_F_%08X" (made by the link, the link's handle in
// eight upper-case hexadecimal digits) for requests, "SYD_RAW_B_%08X" (made
// by the engine) for received data. A data block in either is a 32-bit
// big-endian length followed by that many bytes.
//
// Carrier on Linux: the engine's "window" is a Unix-domain socket of type
// SOCK_SEQPACKET in the user's runtime folder ($XDG_RUNTIME_DIR/korvastel/
// syndrel.sock, folder 0700; KORVASTEL_SYNDREL_SOCKET may name another
// absolute path). Every message is one 16-byte packet of four little-endian
// 32-bit words: tag, wParam, lParam, 0. The first packet each way is a
// hello (tag kTagHello) whose wParam is the sender's handle; the link's
// handle is its process id shifted left by 8 with a per-process counter in
// the low byte, so two links never share a name. Each side checks its peer
// with SO_PEERCRED: only a process of the same user is served. The shared
// memory blocks are POSIX shared memory objects named
// "/korv<uid>.SYD_RAW_F_%08X" (the user id keeps users apart), mode 0600;
// the reader checks their owner and mode and that a block's length lies
// inside the mapping before it copies anything.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace SydWire {

inline constexpr uint32_t kTagHello = 0x4F4C4548;    // "HELO"
inline constexpr uint32_t kTagRequest = 0x51574152;  // "RAWQ": KRVSMSG_PIMDE_RAWREQUEST
inline constexpr size_t kFrameSize = 16;
// The largest chunk the engine delivers at once; the link's receive buffer.
inline constexpr size_t kMaxChunk = 65535;

struct Frame {
  uint32_t tag = 0;
  uint32_t wParam = 0;
  uint32_t lParam = 0;
};

void EncodeFrame(const Frame& frame, unsigned char out[kFrameSize]);
std::optional<Frame> DecodeFrame(const unsigned char* data, size_t size);

// lParam of a request (code, argument, connection) or a reply (code,
// result, value).
constexpr uint32_t Pack(uint32_t code, uint32_t arg, uint32_t value) {
  return (code & 0xFF) | ((arg & 0xFF) << 8) | ((value & 0xFFFF) << 16);
}
constexpr uint32_t CodeOf(uint32_t lParam) { return lParam & 0xFF; }
constexpr uint32_t ArgOf(uint32_t lParam) { return (lParam >> 8) & 0xFF; }
constexpr uint32_t ValueOf(uint32_t lParam) { return lParam >> 16; }

// A data block: big-endian length, then the bytes.
std::vector<unsigned char> EncodeBlock(const void* data, size_t length);
// The 12-byte control record: code big-endian, the number 4 big-endian, the
// value as it lies in memory (little-endian here).
std::vector<unsigned char> EncodeControl(int32_t code, int32_t value);
// "%08X" of the handle with the prefix ("SYD_RAW_F_" or "SYD_RAW_B_").
std::string BlockName(const char* prefix, uint32_t handle);

// The six quoted texts of a connection string, joined by one blank each.
std::string JoinConnection(const std::vector<std::string>& texts);
// The six texts; none when the string is not six quoted texts.
std::optional<std::vector<std::string>> SplitConnection(const std::string& text);

// The engine's socket path; empty when there is no runtime folder.
std::string SocketPath();
// A handle for a new link of this process.
uint32_t NewLinkHandle();

}  // namespace SydWire
