#include "KcfFuzzProcess.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <cstdlib>
#include <string>

void PrepareKcfFuzzProcess(int* argc, char*** argv) {
  static QCoreApplication application(*argc, *argv);
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  setenv("TZ", "JST-9", 1);
  char folder[] = "/tmp/korv-kcf-fuzz-XXXXXX";
  if (!mkdtemp(folder)) std::abort();
  const std::string data = std::string(folder) + "/data";
  setenv("KORVASTEL_DATA_DIR", data.c_str(), 1);
  setenv("KORVASTEL_REGISTRY", (std::string(folder) + "/registry.ini").c_str(), 1);
}
