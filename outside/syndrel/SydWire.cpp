/*
 * Turns the values of the engine wire into bytes and back, and derives the names and handles by
 * which the two sides find each other. Frame words are little-endian, while block lengths and
 * control codes are big-endian, so the byte-order helpers are not interchangeable. The decoders
 * return none for input that does not fit, never a partial result. The handle counter is the only
 * state kept between calls.
 */
#include "SydWire.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace SydWire {

namespace {
void PutLe(unsigned char* p, uint32_t v) {
  // The low byte goes first: 0x12345678 is stored as 78 56 34 12.
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
uint32_t GetLe(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void PutBe(std::vector<unsigned char>& out, uint32_t v) {
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
}  // namespace

void EncodeFrame(const Frame& frame, unsigned char out[kFrameSize]) {
  PutLe(out, frame.tag);
  PutLe(out + 4, frame.wParam);
  PutLe(out + 8, frame.lParam);
  PutLe(out + 12, 0);
}

std::optional<Frame> DecodeFrame(const unsigned char* data, size_t size) {
  // The size is tested first, so the words are read only when all 16 bytes are there.
  if (size != kFrameSize || GetLe(data + 12) != 0) return std::nullopt;
  Frame f{GetLe(data), GetLe(data + 4), GetLe(data + 8)};
  if (f.tag != kTagHello && f.tag != kTagRequest) return std::nullopt;
  return f;
}

std::vector<unsigned char> EncodeBlock(const void* data, size_t length) {
  std::vector<unsigned char> out;
  out.reserve(length + 4);
  PutBe(out, static_cast<uint32_t>(length));
  const auto* p = static_cast<const unsigned char*>(data);
  out.insert(out.end(), p, p + length);
  return out;
}

// Code 1 with value 2 gives 00 00 00 01, 00 00 00 04, 02 00 00 00; only the value is
// little-endian.
std::vector<unsigned char> EncodeControl(int32_t code, int32_t value) {
  std::vector<unsigned char> out;
  PutBe(out, static_cast<uint32_t>(code));
  PutBe(out, 4);
  const auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
  return out;
}

std::string BlockName(const char* prefix, uint32_t handle) {
  char name[40];
  std::snprintf(name, sizeof name, "%s%08X", prefix, handle);
  return name;
}

// Quotes within a text are not escaped, so SplitConnection gives the texts back only when they
// contain none.
std::string JoinConnection(const std::vector<std::string>& texts) {
  std::string out;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i) out += ' ';
    out += '"' + texts[i] + '"';
  }
  return out;
}

std::optional<std::vector<std::string>> SplitConnection(const std::string& text) {
  std::vector<std::string> texts;
  size_t i = 0;
  while (i < text.size()) {
    if (!texts.empty()) {
      // Each text after the first needs exactly one blank before it. A blank at the very end is
      // refused too, since no quote follows.
      if (text[i] != ' ') return std::nullopt;
      ++i;
    }
    if (i >= text.size() || text[i] != '"') return std::nullopt;
    const size_t close = text.find('"', i + 1);
    if (close == std::string::npos) return std::nullopt;
    // Two quotes side by side give an empty text, which still counts towards the six.
    texts.push_back(text.substr(i + 1, close - i - 1));
    i = close + 1;
  }
  if (texts.size() != 6) return std::nullopt;
  return texts;
}

std::string SocketPath() {
  // A value that is not an absolute path is ignored, and the runtime folder is used instead.
  if (const char* own = std::getenv("KORVASTEL_SYNDREL_SOCKET"); own && own[0] == '/') return own;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || runtime[0] != '/') return {};
  return std::string(runtime) + "/korvastel/syndrel.sock";
}

uint32_t NewLinkHandle() {
  static std::atomic<uint32_t> counter{0};
  // Process id 0x1234 gives 0x00123401 for its first link. The id in the upper bits keeps the
  // handle from being zero, which ReadHello would refuse.
  return (static_cast<uint32_t>(getpid()) << 8) | ((counter.fetch_add(1) + 1) & 0xFF);
}

}  // namespace SydWire
