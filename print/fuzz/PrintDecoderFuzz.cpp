// An organizer memo decoder's fuzz target (libFuzzer): each input through
// the decoder the build names (KORV_PRINT_DECODER), as PrintDecoderFeed.h
// says. An input that breaks a rule aborts with the rule it broke. What the
// font library keeps for the process's life is no leak of the decoder's.
#include "LeakSuppressions.h"
#include "PrintDecoderFeed.h"

#include <QGuiApplication>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The ink's typed text is measured and drawn with the suite's fonts.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication application(*argc, *argv);
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string verdict = FeedPrintDecoder(EPrintDecoder::KORV_PRINT_DECODER, data, size);
  if (!verdict.empty()) {
    std::fprintf(stderr, "print decoder: %s\n", verdict.c_str());
    std::abort();
  }
  return 0;
}
