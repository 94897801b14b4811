/*
 * Runs the engine's loop: Poll accepts links and lets Drain read their frames, Handle answers each
 * by its code, and TakeDeliveries then queues outgoing texts. Data blocks go to the store through
 * HandOver, or to the link-up simulation while one is active on that link. Outgoing text is cut by
 * Chunk, and SendNextChunk publishes one piece at a time in shared memory, request 5 asking for
 * the next. Start runs the loop on its own thread and Run on the caller's. The other public
 * methods reach it only through flags, two mutexes and a pipe that wakes the poll.
 */
#include "SyndrelEngine.h"

#include "SharedBlock.h"
#include "SydSocket.h"
#include "SydWire.h"
#include "SyndrelSetUp.h"

#include "Registry.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Caps a plain data block at 64 MiB; command lines of a link-up are read with the smaller
// SydWire::kMaxChunk.
constexpr size_t kMaxRequestBlock = 64u * 1024 * 1024;

}  // namespace

struct CSyndrelEngine::Impl {
  bool keptSettings = false;
  struct CChunk {
    std::string bytes;
    bool last = false;  // the end of its text
  };
  struct CClient {
    int fd = -1;
    uint32_t handle = 0;  // 0 until the hello
    bool open = false;
    // Set when a chunk is announced and cleared by request 5. The block's name depends on the
    // handle alone, so two chunks of one link cannot be out at once.
    bool inFlight = false;
    bool linkUp = false;  // the organizer sent its login line on this link
    bool midText = false;  // a chunk of a text went out, its last not yet
    std::deque<CChunk> chunks;
    std::unique_ptr<CSharedBlock> reply;
    // A data block read but not yet handed to the organizer: the requests
    // that came with it are read first (an abort among them stops it).
    std::optional<std::string> sending;
    // A request read as the loop stopped (PauseOnRequest): handled first
    // when it runs again.
    std::optional<SydWire::Frame> held;
  };

  Options options;
  int listenFd = -1;
  // A byte written to wake[1] ends a poll early, so Stop, Pause and Deliver need not wait out its
  // timeout.
  int wake[2] = {-1, -1};
  std::atomic<bool> stop{false};
  std::thread thread;
  // Guards what callers read or add while the loop runs. The clients and nextConnection belong to
  // the loop and are used without it.
  mutable std::mutex mutex;
  std::vector<std::string> pendingDeliveries;  // under mutex
  std::vector<std::string> received, connections;
  std::vector<std::pair<int32_t, int32_t>> controls;
  std::vector<int> requests;
  std::vector<CClient> clients;
  uint32_t nextConnection = 1;
  CSimLinkUp sim{options.organizer};  // under mutex

  // The stop of a test (Pause): the loop waits at its top while paused.
  std::mutex pauseMutex;
  std::condition_variable pauseChanged;
  bool paused = false;   // under pauseMutex
  bool parked = false;   // under pauseMutex: the loop is waiting
  // -1 means no request is waited for.
  std::atomic<int> pauseOnRequest{-1};

  bool IsPaused() {
    std::lock_guard lock(pauseMutex);
    return paused;
  }
  void ParkWhilePaused() {
    std::unique_lock lock(pauseMutex);
    if (!paused) return;
    // Pause waits for this flag, so it returns only when the loop is between two passes.
    parked = true;
    pauseChanged.notify_all();
    pauseChanged.wait(lock, [this] { return !paused || stop; });
    parked = false;
  }

  bool Listen() {
    const std::string path = options.socketPath.empty() ? SydWire::SocketPath() : options.socketPath;
    listenFd = SydSocket::Listen(path);
    if (listenFd < 0) return false;
    // Non-blocking, so that the loop emptying the pipe in Poll ends once nothing is left instead
    // of hanging there.
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    return true;
  }

  void Reply(CClient& c, uint32_t code, uint32_t result, uint32_t value) {
    if (options.fault == Fault::Silent || c.fd < 0) return;
    const uint32_t from = options.fault == Fault::ForeignReply ? options.handle + 1 : options.handle;
    SydSocket::SendFrame(c.fd, {SydWire::kTagRequest, from, SydWire::Pack(code, result, value)});
  }

  // Queues the text without sending it. With a chunkSize of 65,535 a text of 70,000 bytes becomes
  // chunks of 65,535 and 4,465, the second marked last. An empty text queues nothing.
  void Chunk(CClient& c, const std::string& text) {
    for (size_t at = 0; at < text.size(); at += options.chunkSize)
      c.chunks.push_back({text.substr(at, options.chunkSize), at + options.chunkSize >= text.size()});
  }

  // Can be called at any time: it does nothing while the line is closed, a chunk is out or the
  // queue is empty. That is why opening, request 5 and new texts all simply call it.
  void SendNextChunk(CClient& c) {
    if (c.inFlight || !c.open || c.chunks.empty()) return;
    const CChunk next = std::move(c.chunks.front());
    c.chunks.pop_front();
    c.midText = !next.last;
    const std::string& chunk = next.bytes;
    auto block = std::make_unique<CSharedBlock>();
    const auto bytes = SydWire::EncodeBlock(chunk.data(), chunk.size());
    if (!block->Create(SydWire::BlockName("SYD_RAW_B_", c.handle), bytes.size())) return;
    std::copy(bytes.begin(), bytes.end(), block->Data());
    if (options.fault == Fault::OversizeBlock) block->Data()[0] = 0x7F;  // length far past the mapping
    c.reply = std::move(block);
    c.inFlight = true;
    Reply(c, 5, 1, 0);
  }

  bool ReadRequestBlock(uint32_t handle, std::vector<unsigned char>& out, size_t capacity) {
    CSharedBlock block;
    return block.Open(SydWire::BlockName("SYD_RAW_F_", handle)) && block.ReadBlock(out, capacity);
  }

  // The first frame must be a hello with a handle other than 0, as 0 marks a link that has not
  // said hello. After a refusal fd is -1, and Poll removes the client later.
  void Handle(CClient& c, const SydWire::Frame& f) {
    if (c.handle == 0) {
      if (f.tag != SydWire::kTagHello || f.wParam == 0) {
        close(c.fd);
        c.fd = -1;
        return;
      }
      c.handle = f.wParam;
      SydSocket::SendFrame(c.fd, {SydWire::kTagHello, options.handle, 0});
      return;
    }
    // A request must come from the window that said hello on this line.
    if (f.tag != SydWire::kTagRequest || f.wParam != c.handle) return;
    const uint32_t code = SydWire::CodeOf(f.lParam);
    {
      std::lock_guard lock(mutex);
      requests.push_back(static_cast<int>(code));
    }
    switch (code) {
      case 0: Reply(c, 0, 1, 0); break;
      case 1:
        // Chunks still queued stay, and go out after the next open.
        c.open = false;
        Reply(c, 1, 1, 0);
        break;
      case 2: {
        CSharedBlock block;
        std::optional<std::vector<std::string>> texts;
        if (block.Open(SydWire::BlockName("SYD_RAW_F_", c.handle))) {
          const auto* p = block.Data();
          // The connection string must end in a zero byte inside the block; without one the open
          // is refused. A string that ends properly is recorded even when its second field then
          // refuses the open.
          size_t n = 0;
          while (n < block.Size() && p[n] != 0) ++n;
          if (n < block.Size()) {
            const std::string text(reinterpret_cast<const char*>(p), n);
            texts = SydWire::SplitConnection(text);
            std::lock_guard lock(mutex);
            connections.push_back(text);
          }
        }
        if (!texts || (*texts)[1] != "always") {
          Reply(c, 2, 0, 0);
          break;
        }
        c.open = true;
        // The reply to the open goes out before the first chunk, so the link knows its connection
        // number before data arrives. Numbers count up over all links.
        Reply(c, 2, 1, nextConnection++);
        SendNextChunk(c);
        break;
      }
      case 3:
        c.open = false;
        Reply(c, 3, 1, 0);
        break;
      case 4: {
        if (c.linkUp) {
          LinkUpCommand(c);
          break;
        }
        if (options.fault == Fault::CloseOnSend) {
          close(c.fd);
          c.fd = -1;
          break;
        }
        std::vector<unsigned char> data;
        if (!ReadRequestBlock(c.handle, data, kMaxRequestBlock)) {
          Reply(c, 4, 0, 0);
          break;
        }
        if (c.sending) HandOver(c);  // blocks go on in the order they came
        // No reply yet: reply 4 comes from HandOver with result 1, or from an abort with result 0.
        c.sending.emplace(data.begin(), data.end());
        break;
      }
      case 5:
        // The request's argument is not looked at: the chunk is released and the next one follows
        // either way.
        c.reply.reset();
        c.inFlight = false;
        if (options.fault == Fault::StallAfterFirstChunk) break;
        SendNextChunk(c);
        break;
      case 7: {
        std::vector<unsigned char> data;
        CSharedBlock block;
        if (!block.Open(SydWire::BlockName("SYD_RAW_F_", c.handle)) || block.Size() < 12) {
          Reply(c, 7, 0, 0);
          break;
        }
        const unsigned char* p = block.Data();
        // The code is big-endian in bytes 0 to 3 and the value little-endian in bytes 8 to 11, so
        // 12 bytes are needed. Bytes 00 00 00 17 give code 23, and 05 00 00 00 give value 5.
        const int32_t ctl = static_cast<int32_t>(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
        const int32_t value = static_cast<int32_t>(uint32_t(p[8]) | uint32_t(p[9]) << 8 | uint32_t(p[10]) << 16 |
                                                   uint32_t(p[11]) << 24);
        {
          std::lock_guard lock(mutex);
          controls.emplace_back(ctl, value);
        }
        Reply(c, 7, 1, 0);
        break;
      }
      case 8:
        if (c.sending) {  // not handed over: the organizer never gets it
          c.sending.reset();
          Reply(c, 4, 0, 0);
        }
        // The rest of the text being delivered stays here; a later text
        // is no part of what was stopped.
        while (c.midText && !c.chunks.empty()) {
          // When the first of three chunks is out, this drops the second (not last, so go on) and
          // the third (last, so stop). A text queued behind them is untouched.
          c.midText = !c.chunks.front().last;
          c.chunks.pop_front();
        }
        c.midText = false;
        Reply(c, 8, 1, 0);
        break;
      default: break;
    }
  }

  // The block read from the line goes to the organizer.
  void HandOver(CClient& c) {
    std::string text = std::move(*c.sending);
    // Moving the string out leaves the optional engaged; without the reset an empty block would be
    // handed over on the next pass.
    c.sending.reset();
    if (!options.storeFile.empty()) {
      std::ofstream out(options.storeFile, std::ios::binary | std::ios::app);
      out << text;
    }
    {
      std::lock_guard lock(mutex);
      received.push_back(std::move(text));
    }
    // Sent last, so whoever sees the receipt finds the block already in Received.
    Reply(c, 4, 1, 0);
  }

  // Reads every request waiting on the client's line, then hands over a
  // block read among them; a stop of the loop ends the reading at once and
  // leaves the block waiting with the requests not read yet.
  void Drain(CClient& c) {
    // This frame was read before those still in the socket, so it must be handled before them to
    // keep the order.
    if (c.held && !IsPaused()) {
      const SydWire::Frame frame = *c.held;
      c.held.reset();
      Handle(c, frame);
    }
    // The timeout of 0 takes only what has already arrived. The descriptor is tested each time
    // because Handle may close it.
    while (c.fd >= 0 && !IsPaused() && SydSocket::WaitReadable(c.fd, 0)) {
      const auto frame = SydSocket::ReceiveFrame(c.fd);
      if (!frame) {
        close(c.fd);
        c.fd = -1;
        break;
      }
      int code = static_cast<int>(SydWire::CodeOf(frame->lParam));
      // On a match the trigger goes back to -1, so it works once. On a mismatch the exchange
      // overwrites code, which is why code is read afresh for each frame. A hello never matches.
      if (frame->tag == SydWire::kTagRequest && c.handle != 0 && pauseOnRequest.compare_exchange_strong(code, -1)) {
        c.held = frame;
        std::lock_guard lock(pauseMutex);
        paused = true;
        break;
      }
      Handle(c, *frame);
    }
    // A closed line hands its block over even while paused, because Poll is about to remove the
    // client and the block with it.
    if (c.sending && (c.fd < 0 || !IsPaused())) HandOver(c);
  }

  void LinkUpCommand(CClient& c) {
    std::vector<unsigned char> data;
    if (!ReadRequestBlock(c.handle, data, SydWire::kMaxChunk)) {
      Reply(c, 4, 0, 0);
      return;
    }
    std::optional<std::string> answer;
    std::string kept;
    {
      std::lock_guard lock(mutex);
      const size_t before = sim.Kept().size();
      answer = sim.Answer(std::string(data.begin(), data.end()));
      // Once the simulation is no longer active, the next request 4 on this link is a plain data
      // block again.
      c.linkUp = sim.Active();
      // A longer list means this command made the organizer keep a text; only that newest one goes
      // to the store.
      if (sim.Kept().size() > before) kept = sim.Kept().back();
    }
    // The line is taken before its receipt is told: a sender that waits
    // only for the receipt (a reset) finds the organizer's state already
    // changed.
    if (options.linkUpFault != Fault::Silent) Reply(c, 4, 1, 0);
    // What a synchronisation put on the organizer lands in its store too.
    if (!kept.empty() && !options.storeFile.empty()) {
      std::ofstream out(options.storeFile, std::ios::binary | std::ios::app);
      out << kept << "\n";
    }
    if (!answer) return;
    switch (options.linkUpFault) {
      case Fault::Silent: return;
      case Fault::ForeignReply:
      // Built by hand because Reply and SendNextChunk look at options.fault, not at linkUpFault.
      // The whole answer goes in one block and skips the queue.
      case Fault::OversizeBlock: {
        auto block = std::make_unique<CSharedBlock>();
        const auto bytes = SydWire::EncodeBlock(answer->data(), answer->size());
        if (!block->Create(SydWire::BlockName("SYD_RAW_B_", c.handle), bytes.size())) return;
        std::copy(bytes.begin(), bytes.end(), block->Data());
        if (options.linkUpFault == Fault::OversizeBlock) block->Data()[0] = 0x7F;
        c.reply = std::move(block);
        c.inFlight = true;
        const uint32_t from = options.linkUpFault == Fault::ForeignReply ? options.handle + 1 : options.handle;
        SydSocket::SendFrame(c.fd, {SydWire::kTagRequest, from, SydWire::Pack(5, 1, 0)});
        return;
      }
      default:
        Chunk(c, *answer);
        SendNextChunk(c);
    }
  }

  void TakeDeliveries() {
    std::vector<std::string> texts;
    {
      std::lock_guard lock(mutex);
      // Taking the whole list at once frees the lock before anything is sent, so Deliver is not
      // held up by the sockets.
      texts.swap(pendingDeliveries);
    }
    if (texts.empty()) return;
    const bool anyLink = std::any_of(clients.begin(), clients.end(), [](const CClient& c) { return c.handle != 0; });
    if (!anyLink) {  // kept for the first link that says hello
      std::lock_guard lock(mutex);
      // Put back at the front, so texts delivered meanwhile stay behind these.
      pendingDeliveries.insert(pendingDeliveries.begin(), texts.begin(), texts.end());
      return;
    }
    for (std::string& t : texts) {
      // An empty text becomes a lone 0x1A and so still goes out as one chunk.
      if (t.empty() || t.back() != '\x1A') t += '\x1A';
      bool login = false;
      {
        std::lock_guard lock(mutex);
        login = sim.BeginWith(t);
      }
      for (CClient& c : clients) {
        if (c.handle == 0) continue;
        if (login) c.linkUp = true;
        Chunk(c, t);
        SendNextChunk(c);
      }
    }
  }

  // One pass of the loop; false when the listening socket failed.
  bool Poll(int timeoutMs) {
    // Entry 0 is the listener, entry 1 the wake pipe, and entry i from 2 on belongs to clients[i -
    // 2].
    std::vector<pollfd> fds{{listenFd, POLLIN, 0}, {wake[0], POLLIN, 0}};
    for (const CClient& c : clients) fds.push_back({c.fd, POLLIN, 0});
    // A failed poll, for instance one interrupted by a signal, only ends this pass.
    if (poll(fds.data(), fds.size(), timeoutMs) < 0) return true;
    if (fds[1].revents & POLLIN) {
      char drain[64];
      while (read(wake[0], drain, sizeof drain) > 0) {
      }
    }
    if (IsPaused()) return true;
    if (fds[0].revents & POLLIN) {
      const int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0 && SydSocket::PeerIsSameUser(fd)) {
        CClient c;
        c.fd = fd;
        // Added at the end, so the indexes of the polled clients still match; the new one is first
        // polled in the next pass.
        clients.push_back(std::move(c));
      } else if (fd >= 0) {
        close(fd);
      }
    }
    for (size_t i = 2; i < fds.size(); ++i) {
      CClient& c = clients[i - 2];
      if (IsPaused()) break;
      // Work left over from a pause has no event on the socket to announce it, so it is looked for
      // here.
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)) && !c.sending && !c.held) continue;
      Drain(c);
    }
    // Removed only after the loop above, which relies on the positions in the list.
    std::erase_if(clients, [](const CClient& c) { return c.fd < 0; });
    if (!IsPaused()) TakeDeliveries();
    return true;
  }

  // Descriptors are set to -1 and the list is emptied, so a second call, as when the destructor
  // follows Stop, closes nothing twice.
  void CloseAll() {
    for (CClient& c : clients) close(c.fd);
    clients.clear();
    if (listenFd >= 0) close(listenFd);
    for (int& fd : wake)
      if (fd >= 0) close(fd), fd = -1;
    listenFd = -1;
  }
};

CSyndrelEngine::CSyndrelEngine(Options options) : m(std::make_unique<Impl>()) { m->options = std::move(options); }

CSyndrelEngine::~CSyndrelEngine() { Stop(); }

bool CSyndrelEngine::KeptSettings() const { return m->keptSettings; }

bool CSyndrelEngine::Start() {
  // Failing to write the settings does not keep the engine from serving; KeptSettings tells of it.
  m->keptSettings = SyndrelSetUp::Keep();
  if (!m->Listen()) {
    m->CloseAll();
    return false;
  }
  m->thread = std::thread([this] {
    while (!m->stop) {
      m->ParkWhilePaused();
      // Tested again because Stop also ends the parking.
      if (!m->stop) m->Poll(100);
    }
  });
  return true;
}

void CSyndrelEngine::Stop() {
  {
    std::lock_guard lock(m->pauseMutex);
    // Set under pauseMutex, so a parked loop cannot miss it between testing its condition and
    // going to sleep.
    m->stop = true;
    m->paused = false;
  }
  m->pauseChanged.notify_all();
  if (m->wake[1] >= 0) (void)!write(m->wake[1], "x", 1);
  // The thread must have ended before CloseAll takes away the descriptors and clients it uses.
  if (m->thread.joinable()) m->thread.join();
  m->CloseAll();
}

int CSyndrelEngine::Run(int idleSeconds, int maxSeconds) {
  m->keptSettings = SyndrelSetUp::Keep();
  if (!m->keptSettings)
    std::fprintf(stderr, "syndrel: cannot write its machine identity and path into the settings (%s)\n",
                 Registry::FilePath().c_str());
  if (!m->Listen()) {
    m->CloseAll();
    return 1;
  }
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto lastBusy = start;
  while (!m->stop) {
    m->ParkWhilePaused();
    m->Poll(100);
    const auto now = Clock::now();
    // Any connected client counts as busy, even before its hello. With none from the start, the
    // idle time runs from the start.
    if (!m->clients.empty()) lastBusy = now;
    if (idleSeconds > 0 && now - lastBusy >= std::chrono::seconds(idleSeconds)) break;
    if (maxSeconds > 0 && now - start >= std::chrono::seconds(maxSeconds)) break;
  }
  m->CloseAll();
  return 0;
}

// May be called before the loop starts: there is no pipe to write to then, and the text waits for
// the first pass that finds a link.
void CSyndrelEngine::Deliver(const std::string& text) {
  {
    std::lock_guard lock(m->mutex);
    m->pendingDeliveries.push_back(text);
  }
  if (m->wake[1] >= 0) (void)!write(m->wake[1], "x", 1);
}

void CSyndrelEngine::Pause() {
  std::unique_lock lock(m->pauseMutex);
  m->paused = true;
  // Without a thread there is nothing to wait for; the flag stays set, and a loop started later
  // parks at once.
  if (!m->thread.joinable()) return;
  if (m->wake[1] >= 0) (void)!write(m->wake[1], "x", 1);
  m->pauseChanged.wait(lock, [this] { return m->parked || m->stop; });
}

void CSyndrelEngine::Resume() {
  {
    std::lock_guard lock(m->pauseMutex);
    m->paused = false;
  }
  m->pauseChanged.notify_all();
}

bool CSyndrelEngine::Paused() const { return m->IsPaused(); }

void CSyndrelEngine::PauseOnRequest(int code) { m->pauseOnRequest = code; }

// Returns a copy made under the lock, as the accessors below do, since the loop may be adding to
// the original.
std::vector<std::string> CSyndrelEngine::Received() const {
  std::lock_guard lock(m->mutex);
  return m->received;
}
std::vector<std::string> CSyndrelEngine::Connections() const {
  std::lock_guard lock(m->mutex);
  return m->connections;
}
std::vector<std::pair<int32_t, int32_t>> CSyndrelEngine::Controls() const {
  std::lock_guard lock(m->mutex);
  return m->controls;
}
std::vector<int> CSyndrelEngine::Requests() const {
  std::lock_guard lock(m->mutex);
  return m->requests;
}
std::vector<std::string> CSyndrelEngine::LinkUpLines() const {
  std::lock_guard lock(m->mutex);
  return m->sim.Lines();
}
std::vector<std::string> CSyndrelEngine::LinkUpKept() const {
  std::lock_guard lock(m->mutex);
  return m->sim.Kept();
}
