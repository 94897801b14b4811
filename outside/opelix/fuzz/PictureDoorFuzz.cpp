// The door's fuzz target (libFuzzer): each input through every way in,
// the forecast taken or skipped as the input's last byte says, so that
// both are explored and a finding replays as it was found. An input that
// makes a decoder pass the bound aborts with what it did; libFuzzer's own
// limits (-timeout, -rss_limit_mb) catch a decode that runs long or holds
// much without counting it. README.md says how to run it.
#include "PictureDoorFeed.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The image reader's plug-ins (JPEG, GIF, icons) are found through the
  // application; its complaints about every broken picture say nothing
  // here.
  static QCoreApplication application(*argc, *argv);
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const bool skipped = size > 0 && (data[size - 1] & 1) != 0;
  const std::string verdict = FeedPictureDoor(data, size, skipped);
  if (!verdict.empty()) {
    std::fprintf(stderr, "picture door: %s (forecast %s)\n", verdict.c_str(), skipped ? "skipped" : "taken");
    std::abort();
  }
  return 0;
}
