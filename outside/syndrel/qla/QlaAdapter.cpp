// The stand-in adapter: one line to a simulated organizer that keeps its
// whole data in one file (KORVASTEL_ORGANIZER_DATA). With
// KORVASTEL_ORGANIZER_MODE "send" the organizer sends that data once the
// line is open (a full backup pressed on the device): item by item, each
// item through its 0x1A, in blocks of at most 51,199 bytes; the data ends
// in 0x1A. Data that begins with "BFH" is the block-numbered form instead:
// a 28-byte header (body size in bytes 20 to 22, little-endian) as block 1,
// a 16-byte "BFE" record as block 0xFFFF, the body in 512-byte blocks
// numbered 1, 3, 5, ..., and an empty block 0xFFFF at the end. With
// "receive" it takes what is sent, answers every block with "OK" (double
// quote, O, K, double quote, 0x1A), keeps the next block number (the one
// after the block's, or 0xFFFF after a block 0xFFFF) and keeps what it took
// as its new data when the line closes (a restore).
// Notifications are made at once, on the caller's thread.
#include "QlaAdapter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

namespace {

constexpr size_t kBlock = 51199;

struct CLine {
  std::mutex mutex;
  QlaWindow window{nullptr, nullptr};
  bool open = false;
  bool sending = false;
  std::deque<std::string> outgoing;
  std::deque<uint32_t> numbers;  // of the blocks in outgoing, when numbered
  std::string incoming;
  uint32_t block = 0;
};

CLine& Line() {
  static CLine line;
  return line;
}

void Notify(const QlaWindow& w, uint32_t event) {
  if (w.notify) w.notify(w.context, 1, event);
}

std::string DataPath() {
  const char* path = std::getenv("KORVASTEL_ORGANIZER_DATA");
  return path ? path : "";
}

}  // namespace

extern "C" {

int qlaInit(const char*) { return 0; }
int qlaInfo(int, void*) { return 0; }
int qlaOpen(int) { return 0; }
int qlaListen(int) { return 0; }
int qlaAccept(int) { return 0; }
int qlaDefPeer(int, void*) { return 0; }

int qlaOpenLow(int line, const QlaWindow* window, const char*, const char*, const char*) {
  if (line != 1 || !window) return 1;
  CLine& l = Line();
  QlaWindow w;
  {
    std::lock_guard lock(l.mutex);
    l.window = *window;
    l.open = true;
    l.incoming.clear();
    l.outgoing.clear();
    l.numbers.clear();
    l.block = 0;
    const char* mode = std::getenv("KORVASTEL_ORGANIZER_MODE");
    l.sending = mode && std::strcmp(mode, "send") == 0;
    if (l.sending) {
      std::ifstream in(DataPath(), std::ios::binary);
      std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (data.size() >= 44 && data.compare(0, 3, "BFH") == 0) {
        l.outgoing.push_back(data.substr(0, 28));
        l.numbers.push_back(1);
        l.outgoing.push_back(data.substr(28, 16));
        l.numbers.push_back(0xFFFF);
        uint32_t n = 1;
        for (size_t at = 44; at < data.size(); at += 512, n += 2) {
          l.outgoing.push_back(data.substr(at, 512));
          l.numbers.push_back(n);
        }
        l.outgoing.push_back("");
        l.numbers.push_back(0xFFFF);
        data.clear();
      } else if (data.empty() || data.back() != '\x1A') {
        data += '\x1A';
      }
      for (size_t at = 0; at < data.size();) {
        const size_t mark = data.find('\x1A', at);
        const size_t itemEnd = mark == std::string::npos ? data.size() : mark + 1;
        const size_t end = std::min(itemEnd, at + kBlock);
        l.outgoing.push_back(data.substr(at, end - at));
        at = end;
      }
    }
    w = l.window;
  }
  Notify(w, 0x8002);
  if (l.sending) Notify(w, 0x8020);
  return 0;
}

int qlaCtrl(int line, int code, void* argument) {
  if (line != 1) return 1;
  CLine& l = Line();
  std::lock_guard lock(l.mutex);
  switch (code) {
    case 23:
    case 103: return 0;
    case 104:
      if (!argument) return 1;
      *static_cast<uint16_t*>(argument) = static_cast<uint16_t>(l.block);
      return 0;
    case 105:
      if (!argument) return 1;
      l.block = *static_cast<uint32_t*>(argument);
      return 0;
    default: return 1;
  }
}

int qlaRecv(int line, void* buffer, int capacity) {
  if (line != 1 || !buffer || capacity <= 0) return 0;
  CLine& l = Line();
  QlaWindow w;
  bool more = false;
  int n = 0;
  {
    std::lock_guard lock(l.mutex);
    if (l.outgoing.empty()) return 0;
    if (!l.numbers.empty()) {
      l.block = l.numbers.front();
      l.numbers.pop_front();
    }
    std::string& front = l.outgoing.front();
    n = static_cast<int>(std::min(front.size(), static_cast<size_t>(capacity)));
    std::memcpy(buffer, front.data(), static_cast<size_t>(n));
    front.erase(0, static_cast<size_t>(n));
    if (front.empty()) l.outgoing.pop_front();
    more = !l.outgoing.empty();
    w = l.window;
  }
  if (more) Notify(w, 0x8020);
  return n;
}

int qlaSend(int line, const void* data, int length) {
  if (line != 1 || length < 0) return 0;
  CLine& l = Line();
  QlaWindow w;
  bool answer = false;
  {
    std::lock_guard lock(l.mutex);
    if (l.sending) return -1;
    if (data && length > 0) l.incoming.append(static_cast<const char*>(data), static_cast<size_t>(length));
    l.block = l.block == 0xFFFF ? 0xFFFF : l.block + 1;
    l.outgoing.push_back("\"OK\"\x1A");
    answer = true;
    w = l.window;
  }
  if (answer) Notify(w, 0x8020);
  return -1;
}

int qlaClose(int line) {
  if (line != 1) return 1;
  CLine& l = Line();
  QlaWindow w;
  {
    std::lock_guard lock(l.mutex);
    if (l.open && !l.sending && !l.incoming.empty()) {
      std::ofstream out(DataPath(), std::ios::binary | std::ios::trunc);
      out << l.incoming;
    }
    l.open = false;
    w = l.window;
  }
  Notify(w, 0x8004);
  return 0;
}
}
