#pragma once
// Loads application modules by name from the module folder, binds their
// entry points by name and calls them. Each library is loaded once, when a
// window of it is first asked for, and stays loaded until the loader goes;
// each Init entry point is called once per load. A missing library or entry
// point is an error value with a message for the user, never a crash.
#include "ModuleEntry.h"
#include "ModuleTable.h"

#include <memory>
#include <string>
#include <vector>

class QLibrary;

enum class ModuleOpenStatus {
  Opened,         // the open entry point answered 1
  NotOpened,      // it answered 0
  ModuleMissing,  // the library is not there or does not load
  EntryMissing,   // the library lacks an entry point
};

struct CLoadedModule {
  std::string library;
  std::unique_ptr<QLibrary> handle;
  ModuleMessageFn message = nullptr;
  ModuleIdleFn idle = nullptr;
  ModuleVersionFn version = nullptr;
  std::vector<std::string> initialised;  // entry prefixes whose Init ran
};

class CModuleLoader {
 public:
  // moduleDir empty: KORVASTEL_MODULE_DIR when set, else ../lib beside the program.
  explicit CModuleLoader(std::string moduleDir = {});
  ~CModuleLoader();  // unloads every module (their windows close with them)
  CModuleLoader(const CModuleLoader&) = delete;
  CModuleLoader& operator=(const CModuleLoader&) = delete;

  const std::string& ModuleDir() const { return m_dir; }
  std::string LibraryPath(const std::string& library) const;
  bool LibraryExists(const std::string& library) const;
  // True when the library exists and exports the entry's Init and Open
  // points (read from the file, without loading it).
  bool HasEntry(const CModuleEntry& entry) const;

  // Loads (once) and gives the module; null with *error set when it cannot.
  CLoadedModule* Load(const std::string& library, std::string* error);
  // Loads the module, runs <entry>Init once and <entry>Open; *error (when
  // given) says what went wrong for the last two statuses.
  ModuleOpenStatus Open(const CModuleEntry& entry, std::string* error);

  // The loaded modules, in loading order.
  const std::vector<std::unique_ptr<CLoadedModule>>& Modules() const { return m_modules; }

  // The default module folder (the rule of the constructor).
  static std::string DefaultModuleDir();

 private:
  std::string m_dir;
  std::vector<std::unique_ptr<CLoadedModule>> m_modules;
};
