#pragma once
// The module's application object, shared by its two windows (the file-box
// list and the search window), and the texts both use.
#include "ModuleApp.h"

class CDragTempFiles;

// Window titles (the templates' names) and help contexts.
inline constexpr const char* kHarnelListName = "ファイルボックスリスト";
inline constexpr const char* kSearchName = "検索";
inline constexpr int kHarnelListHelpContext = 113;
inline constexpr int kSearchHelpContext = 96;

class CHarnelApp : public CModuleApp {
 public:
  CHarnelApp();
  int ExitInstance() override;
  // Files handed out by drags and context menus: other programs read them
  // after the drop, so they stay until the module unloads.
  CDragTempFiles& HandedOutFiles();
};

// The module's one application object.
CHarnelApp& HarnelApp();
