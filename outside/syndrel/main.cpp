// syndrel: the stand-in synchronisation engine as a program of its own.
//   syndrel [--socket PATH] [--store FILE] [--deliver FILE]
//           [--organizer FILE] [--idle-exit SECONDS] [--max-seconds SECONDS]
// --store keeps what the simulated organizer receives; --deliver sends a
// file's text to the first link once its line is open (given more than
// once, each file is a text of its own, sent in turn). --organizer sets
// what the organizer answers in a link-up, one "key=value" a line: user,
// password, identity, file (once per name of the file table),
// partner-password and record (once per record). The program ends
// after --idle-exit seconds without a link (default 30) and after
// --max-seconds in all (default 600), so a run never outlives its use.
#include "SyndrelEngine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool ReadOrganizer(const char* path, CSimOrganizer& organizer) {
  std::ifstream in(path);
  if (!in) return false;
  organizer.files.clear();
  organizer.records.clear();
  std::string line;
  while (std::getline(in, line)) {
    const size_t equal = line.find('=');
    if (equal == std::string::npos) continue;
    const std::string key = line.substr(0, equal), value = line.substr(equal + 1);
    if (key == "user") organizer.user = value;
    else if (key == "password") organizer.password = value;
    else if (key == "identity") organizer.identity = value;
    else if (key == "file") organizer.files.push_back(value);
    else if (key == "partner-password") organizer.partnerPasswd = value;
    else if (key == "record") organizer.records.push_back(value);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CSyndrelEngine::Options options;
  std::vector<std::string> deliver;
  int idle = 30, maxSeconds = 600;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--socket" && hasValue) options.socketPath = argv[++i];
    else if (arg == "--store" && hasValue) options.storeFile = argv[++i];
    else if (arg == "--deliver" && hasValue) deliver.push_back(argv[++i]);
    else if (arg == "--organizer" && hasValue) {
      if (!ReadOrganizer(argv[++i], options.organizer)) {
        std::fprintf(stderr, "syndrel: cannot read %s\n", argv[i]);
        return 1;
      }
    }
    else if (arg == "--idle-exit" && hasValue) idle = std::atoi(argv[++i]);
    else if (arg == "--max-seconds" && hasValue) maxSeconds = std::atoi(argv[++i]);
    else {
      std::fprintf(stderr, "syndrel: unknown argument %s\n", arg.c_str());
      return 2;
    }
  }
  CSyndrelEngine engine(options);
  for (const std::string& file : deliver) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "syndrel: cannot read %s\n", file.c_str());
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
