#include "HarnelApp.h"

#include "DragTempFiles.h"

CHarnelApp::CHarnelApp() { SetHelpFilePath("Brelodan.hlp"); }

int CHarnelApp::ExitInstance() {
  const int result = CModuleApp::ExitInstance();
  // Targets had the module's time to read the files handed to them.
  HandedOutFiles().RemoveAll();
  return result;
}

CDragTempFiles& CHarnelApp::HandedOutFiles() {
  static CDragTempFiles files;
  return files;
}

CHarnelApp& HarnelApp() {
  // Made on first use, so the entry points of every file of the module find
  // it whatever the order in which the files' statics start.
  static CHarnelApp app;
  return app;
}
