// syndrel: the stand-in synchronisation engine as a program of its own.
//   syndrel [--socket PATH] [--store FILE] [--deliver FILE]
//           [--idle-exit SECONDS] [--max-seconds SECONDS]
// --store keeps what the simulated organizer receives; --deliver sends a
// file's text to the first link once its line is open. The program ends
// after --idle-exit seconds without a link (default 30) and after
// --max-seconds in all (default 600), so a run never outlives its use.
#include "SyndrelEngine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
  CSyndrelEngine::Options options;
  std::string deliver;
  int idle = 30, maxSeconds = 600;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--socket" && hasValue) options.socketPath = argv[++i];
    else if (arg == "--store" && hasValue) options.storeFile = argv[++i];
    else if (arg == "--deliver" && hasValue) deliver = argv[++i];
    else if (arg == "--idle-exit" && hasValue) idle = std::atoi(argv[++i]);
    else if (arg == "--max-seconds" && hasValue) maxSeconds = std::atoi(argv[++i]);
    else {
      std::fprintf(stderr, "syndrel: unknown argument %s\n", arg.c_str());
      return 2;
    }
  }
  CSyndrelEngine engine(options);
  if (!deliver.empty()) {
    std::ifstream in(deliver, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "syndrel: cannot read %s\n", deliver.c_str());
      return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    engine.Deliver(text.str());
  }
  const int rc = engine.Run(idle, maxSeconds);
  if (rc != 0) std::fprintf(stderr, "syndrel: cannot listen on the engine socket\n");
  return rc;
}
