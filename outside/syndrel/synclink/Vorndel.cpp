// The stand-in synchronisation manager (libvorndel.so). It talks to the
// organizer through the link library that the comm window loaded beside it
// (liboplcomm.so for mode 0, libtplcomm.so for mode 1, looked up in this
// library's own folder and only when already loaded), with the command
// lines of SyncCommand.h.
//
// Pairing: the identity of the organizer last synchronised is kept in the
// file "vorndel.pair" of the suite's data folder (KORVASTEL_DATA_DIR, else
// $XDG_DATA_HOME/Korvastel/Korvastel, else ~/.local/share/Korvastel/
// Korvastel), mode 0600. cmd_default answers 1 when there is none, 4 when
// it names the organizer on the line and 2 when it names another one.
//
// Synchronising (cmd_dosync) takes the organizer's record list and puts
// back a mark of what was synchronised: "SYNC LIST", then "SYNC PUT" with
// "synced <count>". Nothing asks the user, so cmd_query always goes on.
#include "SyncCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int g_mode = -1;
const SyncWindow* g_window = nullptr;

std::string OwnFolder() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&OwnFolder), &info) || !info.dli_fname || info.dli_fname[0] != '/') return {};
  const std::string path = info.dli_fname;
  return path.substr(0, path.rfind('/') + 1);
}

// The link library's window, when that library is loaded from this folder.
const SyncWindow* FindLinkWindow(int mode) {
  const std::string folder = OwnFolder();
  if (folder.empty()) return nullptr;
  const std::string file = folder + (mode == 0 ? "liboplcomm.so" : "libtplcomm.so");
  void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!library) return nullptr;
  auto* raw = reinterpret_cast<const SyncWindow* (*)()>(dlsym(library, "SyncRawWindow"));
  const SyncWindow* window = raw ? raw() : nullptr;
  dlclose(library);  // only the reference taken above
  return window;
}

std::string DataFolder() {
  if (const char* dir = std::getenv("KORVASTEL_DATA_DIR"); dir && dir[0] == '/') return dir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return std::string(xdg) + "/Korvastel/Korvastel";
  if (const char* home = std::getenv("HOME"); home && home[0] == '/')
    return std::string(home) + "/.local/share/Korvastel/Korvastel";
  return {};
}

std::string PairFile() {
  const std::string folder = DataFolder();
  return folder.empty() ? std::string() : folder + "/vorndel.pair";
}

std::string ReadPair() {
  const std::string path = PairFile();
  std::string text;
  if (FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rb")) {
    char buffer[128];
    const size_t n = std::fread(buffer, 1, sizeof buffer, f);
    text.assign(buffer, n);
    std::fclose(f);
  }
  return text;
}

bool WritePair(const std::string& identity) {
  const std::string path = PairFile();
  if (path.empty()) return false;
  const std::string temp = path + ".new";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = write(fd, identity.data(), identity.size()) == static_cast<ssize_t>(identity.size()) &&
                       fsync(fd) == 0;
  close(fd);
  if (!written || rename(temp.c_str(), path.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  return true;
}

const char* Message() { return g_mode == 0 ? kSyncAddinMessage : kSyncPartnerMessage; }

std::string OrganizerIdentity() {
  std::string answer;
  if (SyncCommand(g_window, Message(), "ID\n", &answer) != 0) return {};
  const auto fields = OkFields(answer);
  return fields && fields->size() == 1 ? (*fields)[0] : std::string();
}

}  // namespace

extern "C" {

int cmd_init(int mode, void*) {
  if (mode != 0 && mode != 1) return 0;
  g_mode = mode;
  g_window = FindLinkWindow(mode);
  return g_window ? 1 : 0;
}

int cmd_default(void*) {
  const std::string identity = OrganizerIdentity();
  if (identity.empty()) return -1;
  const std::string paired = ReadPair();
  if (paired.empty()) return 1;
  return paired == identity ? 4 : 2;
}

int cmd_save_syncinfo(void*) {
  const std::string identity = OrganizerIdentity();
  return !identity.empty() && WritePair(identity) ? 0 : 1;
}

int cmd_delete_syncinfo(void*) {
  const std::string path = PairFile();
  return path.empty() || (unlink(path.c_str()) != 0 && errno != ENOENT) ? 1 : 0;
}

int cmd_dosync(void*) {
  std::string answer;
  if (SyncCommand(g_window, Message(), "SYNC LIST\n", &answer) != 0) return 1;
  const auto records = OkFields(answer);
  if (!records) return 1;
  if (SyncCommand(g_window, Message(), "SYNC PUT synced " + std::to_string(records->size()) + "\n", &answer) != 0)
    return 1;
  return OkFields(answer) ? 0 : 1;
}

int cmd_query(void) { return 1; }

int cmd_term(void) {
  g_window = nullptr;
  g_mode = -1;
  return 1;
}
}
