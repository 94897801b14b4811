/*
 * Prepares the process before the first input: Qt's messages are dropped, and the environment is
 * pointed at a fresh folder removed at exit.
 */
#include "KcfFuzzProcess.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Global because the exit handler is a plain function pointer and can capture nothing.
std::string g_folder;

}  // namespace

void PrepareKcfFuzzProcess(int* argc, char*** argv) {
  static QCoreApplication application(*argc, *argv);
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  setenv("TZ", "JST-9", 1);
  // Each input makes two databases: in memory, their syncs cost nothing.
  std::string folder = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/korv-kcf-fuzz-XXXXXX");
  // mkdtemp fills in the X's in place, so the path is copied only afterwards.
  if (!mkdtemp(folder.data())) std::abort();
  g_folder = folder;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
  });
  setenv("KORVASTEL_DATA_DIR", (folder + "/data").c_str(), 1);
  setenv("KORVASTEL_REGISTRY", (folder + "/registry.ini").c_str(), 1);
}
