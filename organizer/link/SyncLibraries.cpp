/*
 * Picks the folder, opens the two shared libraries in it and resolves their entry points by name
 * into typed function pointers. Load starts from an empty state and ends with either everything
 * resolved or everything released, so Loaded needs to test only the manager's handle. A pointer
 * copied out must not be used after Free, which also runs at the next Load and in the destructor.
 */
#include "SyncLibraries.h"

#include "LinkLibraryFolder.h"

#include "Registry.h"

#include <dlfcn.h>

#include <type_traits>

std::string CSyncLibraries::Folder() {
  const auto configured = Registry::ReadString("Software\\Velto\\KORVSTL\\Truvel", "SyncLibraryPath");
  if (configured && !configured->empty()) {
    // A folder that is not absolute is not used at all.
    if ((*configured)[0] != '/') return {};
    // The slash is added only when missing: "/opt/sync" and "/opt/sync/" both give "/opt/sync/".
    return configured->back() == '/' ? *configured : *configured + "/";
  }
  return SuiteLibraryFolder();
}

bool CSyncLibraries::Load(Link link) {
  Free();
  const std::string folder = Folder();
  m_manager = OpenLibraryIn(folder, "libvorndel.so");
  m_link = OpenLibraryIn(folder, link == Link::Addin ? "liboplcomm.so" : "libtplcomm.so");
  bool all = m_manager && m_link;
  auto get = [&all](void* library, auto& slot, const char* name) {
    // A library that did not open must not reach dlsym: on Linux a null handle searches the whole
    // process and could find the name elsewhere.
    slot = library ? reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(library, name)) : nullptr;
    all = all && slot;
  };
  get(m_manager, cmd_init, "cmd_init");
  get(m_manager, cmd_term, "cmd_term");
  get(m_manager, cmd_default, "cmd_default");
  get(m_manager, cmd_save_syncinfo, "cmd_save_syncinfo");
  get(m_manager, cmd_delete_syncinfo, "cmd_delete_syncinfo");
  get(m_manager, cmd_dosync, "cmd_dosync");
  get(m_manager, cmd_query, "cmd_query");
  get(m_link, SetRawHWnd, "SetRawHWnd");
  if (link == Link::Addin) {
    get(m_link, SetSyncAddrApp, "SetSyncAddrApp");
    get(m_link, OPLReceiveUSER, "OPLReceiveUSER");
    get(m_link, OPLReceiveFileTable, "OPLReceiveFileTable");
    get(m_link, OPLQuit, "OPLQuit");
  } else {
    get(m_link, TPLReceivePasswd, "TPLReceivePasswd");
    get(m_link, TPLSendPassword, "TPLSendPassword");
    get(m_link, TPLSendDisp, "TPLSendDisp");
    get(m_link, TPLQuit, "TPLQuit");
    get(m_link, TPLReset, "TPLReset");
  }
  if (!all) Free();
  return all;
}

void CSyncLibraries::Clear() {
  cmd_init = nullptr;
  cmd_term = nullptr;
  cmd_default = nullptr;
  cmd_save_syncinfo = nullptr;
  cmd_delete_syncinfo = nullptr;
  cmd_dosync = nullptr;
  cmd_query = nullptr;
  SetRawHWnd = nullptr;
  SetSyncAddrApp = nullptr;
  OPLReceiveUSER = nullptr;
  OPLReceiveFileTable = nullptr;
  OPLQuit = nullptr;
  TPLReceivePasswd = nullptr;
  TPLSendPassword = nullptr;
  TPLSendDisp = nullptr;
  TPLQuit = nullptr;
  TPLReset = nullptr;
}

void CSyncLibraries::Free() {
  // The pointers lead into the libraries' code, so they are cleared before it can be unloaded.
  Clear();
  if (m_link) dlclose(m_link);
  if (m_manager) dlclose(m_manager);
  m_link = nullptr;
  m_manager = nullptr;
}
