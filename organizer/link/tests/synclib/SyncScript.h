#pragma once
// The scriptable test versions of the synchronisation manager and the two
// link libraries: one source, built once under each library's name into a
// folder of the test tree. A test opens each library itself (so that its
// state outlives the runs that load and free it), sets what every entry
// point answers through sync_script() and reads back the calls made.
#include "SyncLink.h"

extern "C" {

struct SyncScript {
  // What each call answers.
  int initResult = 1;
  int defaultState = 1;
  int saveResult = 0;
  int deleteResult = 0;
  int dosyncResult = 0;
  int termResult = 1;
  int queryCancelAfter = -1;  // cmd_query answers 1 this many times, then 0; -1: never cancels
  int queryCalls = 0;
  int userResult = 0;
  char user[3][64] = {};
  int tableResult = 0;
  char table[20][20] = {};
  int passwdResult = 0;
  char passwd[16] = {};
  int sendPasswordResult = 0;
  int dispResult = 0;

  // Command lines cmd_dosync sends through the link library's window (the
  // script of that library), under the message of cmd_init's mode; their
  // results and answers.
  SyncScript* link = nullptr;
  const char* dosyncLines[4] = {};
  int dosyncResults[4] = {};
  char dosyncAnswers[4][64] = {};
  int mode = -1;

  // Filled in by the link library.
  SyncWindow window = {};
  int hasWindow = 0;

  // Every call, in order ("cmd_init 0", "OPLQuit 1", "TPLSendPassword x").
  void (*log)(void* context, const char* call) = nullptr;
  void* logContext = nullptr;
};

SyncScript* sync_script(void);
}
