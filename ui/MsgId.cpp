/*
 * Registers the 64 shared message names, numbered 00 to 63, from a file-local object's constructor
 * during static initialization.
 */
#include "MsgId.h"

#include "WindowMessages.h"

#include <cstdio>

int MsgId[kMsgIdCount];

namespace {
struct CMsgIdFiller {
  CMsgIdFiller() {
    for (int n = 0; n < kMsgIdCount; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "QUENBY_MSGID_%02d", n);
      MsgId[n] = static_cast<int>(RegisterWindowMessage(name));
    }
  }
};
const CMsgIdFiller filler;
}  // namespace
