/*
 * Opens module windows on request. Open has Load find or load the shared library, binds the entry
 * points by name, runs that entry's Init if it has not run yet, then calls its Open. The record
 * Load keeps in m_modules carries the bound functions and the finished Inits from one call to the
 * next.
 */
#include "ModuleLoader.h"

#include "ModuleSymbols.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <algorithm>
#include <cstdlib>

std::string CModuleLoader::DefaultModuleDir() {
  if (const char* env = std::getenv("KORVASTEL_MODULE_DIR"); env && *env) return env;
  // The folder comes from the program's own place, not the working directory: a program in
  // /opt/k/bin looks in /opt/k/lib. Qt needs the application object to exist for this.
  const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../lib");
  return QDir::cleanPath(dir).toStdString();
}

CModuleLoader::CModuleLoader(std::string moduleDir)
    : m_dir(moduleDir.empty() ? DefaultModuleDir() : std::move(moduleDir)) {}

CModuleLoader::~CModuleLoader() {
  // Last loaded first: a module may use windows of one loaded before it.
  while (!m_modules.empty()) {
    // Destroying a QLibrary does not unload it, so the unload must be asked for before the record
    // goes.
    m_modules.back()->handle->unload();
    m_modules.pop_back();
  }
}

std::string CModuleLoader::LibraryPath(const std::string& library) const {
  return m_dir + "/lib" + library + ".so";
}

bool CModuleLoader::LibraryExists(const std::string& library) const {
  return QFileInfo(QString::fromStdString(LibraryPath(library))).isFile();
}

bool CModuleLoader::HasEntry(const CModuleEntry& entry) const {
  if (!LibraryExists(entry.library)) return false;
  const std::string path = LibraryPath(entry.library);
  return ModuleExportsSymbol(path, entry.entry + "Init") && ModuleExportsSymbol(path, entry.entry + "Open");
}

CLoadedModule* CModuleLoader::Load(const std::string& library, std::string* error) {
  for (auto& m : m_modules)
    if (m->library == library) return m.get();
  const std::string path = LibraryPath(library);
  auto module = std::make_unique<CLoadedModule>();
  module->library = library;
  module->handle = std::make_unique<QLibrary>(QString::fromStdString(path));
  // When the file is absent load() is not tried, which is why the reason is added below only for a
  // library that is there.
  if (!LibraryExists(library) || !module->handle->load()) {
    if (error) {
      *error = "モジュール " + library + "（" + path + "）を読み込めません。";
      const std::string why = module->handle->errorString().toStdString();
      if (LibraryExists(library) && !why.empty()) *error += "\n理由: " + why;
      *error += "\nKorvastel をインストールし直してください。";
    }
    return nullptr;
  }
  module->version = reinterpret_cast<ModuleVersionFn>(module->handle->resolve("GetVersionInfo"));
  // The vector holds pointers, so a CLoadedModule* handed out earlier stays good when the vector
  // grows.
  m_modules.push_back(std::move(module));
  return m_modules.back().get();
}

ModuleOpenStatus CModuleLoader::Open(const CModuleEntry& entry, std::string* error) {
  CLoadedModule* module = Load(entry.library, error);
  if (!module) return ModuleOpenStatus::ModuleMissing;
  // Bound once per library, from the first entry opened, so entries sharing a library must share a
  // prefix: Tamrel and TamrelList both use Tamrelfm. A missing function stays null and does not
  // stop the window.
  if (!module->message)
    module->message =
        reinterpret_cast<ModuleMessageFn>(module->handle->resolve((entry.prefix + "fm").c_str()));
  if (!module->idle)
    module->idle =
        reinterpret_cast<ModuleIdleFn>(module->handle->resolve((entry.prefix + "Idle").c_str()));
  auto init = reinterpret_cast<ModuleInitFn>(module->handle->resolve((entry.entry + "Init").c_str()));
  auto open = reinterpret_cast<ModuleOpenFn>(module->handle->resolve((entry.entry + "Open").c_str()));
  if (!init || !open) {
    if (error)
      *error = "モジュール " + entry.library + " に入口 " + entry.entry + (init ? "Open" : "Init") +
               " がありません。モジュールの版が Korvastel と合っていません。インストールし直してください。";
    return ModuleOpenStatus::EntryMissing;
  }
  // Kept by entry, not by library: opening TamrelList after Tamrel still runs TamrelListInit.
  auto& done = module->initialised;
  if (std::find(done.begin(), done.end(), entry.entry) == done.end()) {
    init();
    done.push_back(entry.entry);
  }
  return open() ? ModuleOpenStatus::Opened : ModuleOpenStatus::NotOpened;
}
