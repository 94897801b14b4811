// The stand-in adapter: one line to a simulated organizer that keeps its
// whole data in one file (KORVASTEL_ORGANIZER_DATA; a file not there yet is
// an empty organizer). Without that variable there is no organizer on the
// line and the line does not open.
//
// The run decides which way the data goes, as the person at the device
// does: when the line opens the organizer says that its data is ready
// (0x8002, then 0x8020). A receive that comes before any send takes that
// data (a full backup): the organizer sends it item by item, each item
// through its 0x1A, in blocks of at most 51,199 bytes; the data ends in
// 0x1A. Data that begins with "BFH" is the block-numbered form instead: a
// 28-byte header (body size in bytes 20 to 22, little-endian) as block 1, a
// 16-byte "BFE" record as block 0xFFFF, the body in 512-byte blocks
// numbered 1, 3, 5, ..., and an empty block 0xFFFF at the end; what the PC
// sends back meanwhile (answers) is taken and dropped. A send that comes
// before any receive makes the organizer take the data (a restore): it
// answers every block with "OK" (double quote, O, K, double quote, 0x1A;
// the open's "data waiting" tells of the first answer, a notification
// each tells of the others), keeps the next block number (the one after
// the block's, or 0xFFFF after a block 0xFFFF) and, when the line closes,
// keeps what it took as its new data (written beside the file and renamed
// over it). A cancel (control 23) drops what it took: a restore that did
// not end keeps the organizer's data as it was.
//
// Notifications are made at once, on the caller's thread.
#include "QlaAdapter.h"
#include "QlaSim.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

namespace {

constexpr size_t kBlock = 51199;
constexpr uint32_t kConnected = 0x8002, kClosed = 0x8004, kDataWaiting = 0x8020, kLineFault = 0x8100;

enum class Direction { Undecided, Sending, Taking };

struct CLine {
  std::mutex mutex;
  QlaWindow window{nullptr, nullptr};
  std::string path;
  bool open = false;
  Direction direction = Direction::Undecided;
  bool cancelled = false;
  bool answered = false;  // a restore's first block has been answered
  std::deque<std::string> outgoing;
  std::deque<uint32_t> numbers;  // of the blocks in outgoing, when numbered
  std::string incoming;
  uint32_t block = 0;
  // What a test set to happen (qlaSimAfter): blocks moved in this run,
  // the moment it waits for, and whether the organizer has stopped.
  int moved = 0;
  int after = -1;
  int what = kQlaSimTell;
  QlaSimReached reached = nullptr;
  void* reachedContext = nullptr;
  bool stopped = false;
};

CLine& Line() {
  static CLine line;
  return line;
}

void Notify(const QlaWindow& w, uint32_t event) {
  if (w.notify) w.notify(w.context, 1, event);
}

// The organizer's data cut into the blocks it sends (under the line's lock).
void OfferData(CLine& l) {
  std::ifstream in(l.path, std::ios::binary);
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
    return;
  }
  if (data.empty() || data.back() != '\x1A') data += '\x1A';
  for (size_t at = 0; at < data.size();) {
    const size_t mark = data.find('\x1A', at);
    const size_t itemEnd = mark == std::string::npos ? data.size() : mark + 1;
    const size_t end = std::min(itemEnd, at + kBlock);
    l.outgoing.push_back(data.substr(at, end - at));
    at = end;
  }
}

// Whether the moment the test waits for has come, with every block the
// organizer may move moved (under the line's lock). Held or gone, the
// organizer stops.
bool MomentNow(CLine& l) {
  if (l.stopped || l.after < 0 || l.moved < l.after) return false;
  l.after = -1;  // once: the runs after go on as usual
  l.stopped = l.what != kQlaSimTell;
  return true;
}

struct CMoment {
  int what = kQlaSimTell;
  QlaSimReached reached = nullptr;
  void* context = nullptr;
};

// Gone, the line reports a fault; then the test hears of the moment.
void Reach(const QlaWindow& w, const CMoment& moment) {
  if (moment.what == kQlaSimGone) Notify(w, kLineFault);
  if (moment.reached) moment.reached(moment.context);
}

// Writes the data taken in a restore as the organizer's new data.
void KeepTaken(const CLine& l) {
  const std::string temp = l.path + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << l.incoming;
    out.flush();
    if (!out) {
      std::remove(temp.c_str());
      return;
    }
  }
  if (std::rename(temp.c_str(), l.path.c_str()) != 0) std::remove(temp.c_str());
}

}  // namespace

extern "C" {

int qlaInit(const char*) { return 0; }
int qlaInfo(int, void*) { return 0; }
int qlaOpen(int) { return 0; }
int qlaListen(int) { return 0; }
int qlaAccept(int) { return 0; }
int qlaDefPeer(int, void*) { return 0; }

void qlaSimAfter(int blocks, int what, QlaSimReached reached, void* context) {
  CLine& l = Line();
  std::lock_guard lock(l.mutex);
  l.after = blocks;
  l.what = what;
  l.reached = reached;
  l.reachedContext = context;
}

int qlaOpenLow(int line, const QlaWindow* window, const char*, const char*, const char*) {
  if (line != 1 || !window) return 1;
  CLine& l = Line();
  const char* path = std::getenv("KORVASTEL_ORGANIZER_DATA");
  if (!path || !*path) {
    // No organizer on the line; the close that follows is still told.
    std::lock_guard lock(l.mutex);
    l.window = *window;
    l.open = false;
    return 1;
  }
  QlaWindow w;
  {
    std::lock_guard lock(l.mutex);
    l.window = *window;
    l.path = path;
    l.open = true;
    l.direction = Direction::Undecided;
    l.cancelled = false;
    l.answered = false;
    l.incoming.clear();
    l.outgoing.clear();
    l.numbers.clear();
    l.block = 0;
    l.moved = 0;
    l.stopped = false;
    w = l.window;
  }
  Notify(w, kConnected);
  Notify(w, kDataWaiting);
  return 0;
}

int qlaCtrl(int line, int code, void* argument) {
  if (line != 1) return 1;
  CLine& l = Line();
  std::lock_guard lock(l.mutex);
  switch (code) {
    case 23:
      l.cancelled = true;
      l.incoming.clear();
      l.outgoing.clear();
      l.numbers.clear();
      return 0;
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
  CMoment moment;
  bool more = false, reached = false;
  int n = 0;
  {
    std::lock_guard lock(l.mutex);
    if (l.stopped) return 0;
    if (l.direction == Direction::Undecided) {
      l.direction = Direction::Sending;
      OfferData(l);
    }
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
    if (l.direction == Direction::Sending) {
      ++l.moved;
      reached = more && MomentNow(l);
    }
    w = l.window;
    moment = {l.what, l.reached, l.reachedContext};
  }
  if (more && !(reached && moment.what != kQlaSimTell)) Notify(w, kDataWaiting);
  if (reached) Reach(w, moment);
  return n;
}

int qlaSend(int line, const void* data, int length) {
  if (line != 1 || length < 0) return 0;
  CLine& l = Line();
  QlaWindow w;
  CMoment moment;
  bool reached = false, notify = false;
  {
    std::lock_guard lock(l.mutex);
    if (l.direction == Direction::Undecided) l.direction = Direction::Taking;
    if (l.direction == Direction::Sending) return -1;  // answers to what it sends
    if (l.stopped) return 0;                           // never done
    reached = MomentNow(l);
    if (!l.stopped) {
      ++l.moved;
      if (data && length > 0) l.incoming.append(static_cast<const char*>(data), static_cast<size_t>(length));
      l.block = l.block == 0xFFFF ? 0xFFFF : l.block + 1;
      l.outgoing.push_back("\"OK\"\x1A");
      // The first answer is told by the open's "data waiting".
      notify = l.answered;
      l.answered = true;
    }
    w = l.window;
    moment = {l.what, l.reached, l.reachedContext};
  }
  if (notify) Notify(w, kDataWaiting);
  if (reached) Reach(w, moment);
  return reached && moment.what != kQlaSimTell ? 0 : -1;  // a stopped organizer never takes it
}

int qlaClose(int line) {
  if (line != 1) return 1;
  CLine& l = Line();
  QlaWindow w;
  {
    std::lock_guard lock(l.mutex);
    if (l.open && l.direction == Direction::Taking && !l.cancelled && !l.stopped && !l.incoming.empty())
      KeepTaken(l);
    l.open = false;
    w = l.window;
  }
  Notify(w, kClosed);
  return 0;
}
}
