#pragma once
// CSyndrelEngine: the stand-in synchronisation engine with a simulated
// organizer behind its line. It speaks the wire of SydWire.h to any number
// of links of this user: every request of codes 0, 1, 2, 3, 4, 7 and 8 gets
// exactly one reply; data from the organizer goes out as reply 5 in chunks
// of at most 65,535 bytes, the next only after request 5 with argument 1
// (argument 10 drops the chunk), the last chunk of a text ending in 0x1A.
//
// The abort (request 8) stops what is under way on its line: a data block
// (request 4) not yet handed to the organizer is dropped and answered as
// not sent (reply 4 with result 0, before reply 8), and the rest of a text
// being delivered is not sent (a chunk already on its way still comes;
// texts delivered after it come whole). A block is handed to the organizer
// once every request already waiting on its line has been read, so an
// abort that reached the engine with its block stops it; an abort that
// comes after the block was handed over finds nothing to stop.
//
// The simulated organizer keeps what it receives (request 4) in its store
// file, block after block, and sends what Deliver hands it once a line is
// open. When what it sends is a login line, the blocks that follow are
// command lines of a link-up, answered by CSimLinkUp (SimLinkUp.h) until
// "SYSTEM RESET"; what a synchronisation puts on the organizer is added to
// the store file, a line each. A fault may be set for tests of the link's refusals:
// replies from a foreign handle, a reply block whose length passes its
// mapping, or no reply at all, or a line that stops after the first chunk
// of a text, or a line closed where a send's reply was due (an engine that
// ends in the middle); the link-up fault does the same to the answers of
// command lines only.
//
// The engine runs its own poll loop (Start: on a thread of its own; Run: on
// the caller's thread, as the program does); both loops end by themselves.
// A test may stop the loop as a stopped process is stopped (nothing read,
// nothing sent; requests wait in the socket) and let it run again.
#include "SimLinkUp.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CSyndrelEngine {
 public:
  enum class Fault { None, ForeignReply, OversizeBlock, Silent, StallAfterFirstChunk, CloseOnSend };
  struct Options {
    std::string socketPath;  // empty: SydWire::SocketPath()
    std::string storeFile;   // the organizer's records; empty: kept in memory only
    uint32_t handle = 0x5359444E;
    size_t chunkSize = 65535;
    Fault fault = Fault::None;
    Fault linkUpFault = Fault::None;
    CSimOrganizer organizer;
  };

  explicit CSyndrelEngine(Options options);
  ~CSyndrelEngine();
  CSyndrelEngine(const CSyndrelEngine&) = delete;
  CSyndrelEngine& operator=(const CSyndrelEngine&) = delete;

  // Both first set the engine up (SyndrelSetUp.h: its identity and path in
  // the user's settings).
  // Listens and serves on a thread of its own until Stop; false when the
  // socket cannot be made.
  bool Start();
  void Stop();
  // Serves on this thread; ends after idleSeconds without any link (0: no
  // such end) or maxSeconds in all. 0 when it ended by itself, 1 on failure.
  int Run(int idleSeconds, int maxSeconds);

  // Whether the last set-up wrote its settings.
  bool KeptSettings() const;

  // Text for the PC, sent on every open line (0x1A appended when missing).
  void Deliver(const std::string& text);

  // The loop stops, as a process stopped with SIGSTOP does, once the call
  // returns; Resume lets it run on. Only for a loop started with Start.
  void Pause();
  void Resume();
  bool Paused() const;
  // The loop stops by itself, as Pause stops it, when the next request of
  // this code comes (4: a data block; 5: a chunk taken): the request is
  // read, and handled once the loop runs again.
  void PauseOnRequest(int code);

  // What the organizer received, in order (request 4 blocks).
  std::vector<std::string> Received() const;
  // The connection strings of the opens, and the control records seen
  // (code, value).
  std::vector<std::string> Connections() const;
  std::vector<std::pair<int32_t, int32_t>> Controls() const;
  // Request codes in the order they came.
  std::vector<int> Requests() const;
  // The command lines of link-ups (passwords left out), and the texts the
  // organizer kept from them.
  std::vector<std::string> LinkUpLines() const;
  std::vector<std::string> LinkUpKept() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m;
};
