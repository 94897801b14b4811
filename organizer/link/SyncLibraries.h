#pragma once
// CSyncLibraries: the synchronisation manager (libvorndel.so) and one link
// library (liboplcomm.so for the add-in, libtplcomm.so for a partner) of
// one link-up run, with their entry points (SyncLink.h). They are loaded
// afresh for every run and freed at its end, from one folder: the absolute
// folder of the setting Software\Velto\KORVSTL\Truvel "SyncLibraryPath"
// when it is set, else the suite's library folder; never from a relative
// path or the current folder.
#include "SyncLink.h"

#include <string>

class CSyncLibraries {
 public:
  enum class Link { Addin, Partner };

  CSyncLibraries() = default;
  ~CSyncLibraries() { Free(); }
  CSyncLibraries(const CSyncLibraries&) = delete;
  CSyncLibraries& operator=(const CSyncLibraries&) = delete;

  // Both libraries with every entry point; false (nothing kept) otherwise.
  bool Load(Link link);
  void Free();
  bool Loaded() const { return m_manager != nullptr; }

  // The folder the libraries are loaded from, ending in '/'.
  static std::string Folder();

  // The manager.
  decltype(&::cmd_init) cmd_init = nullptr;
  decltype(&::cmd_term) cmd_term = nullptr;
  decltype(&::cmd_default) cmd_default = nullptr;
  decltype(&::cmd_save_syncinfo) cmd_save_syncinfo = nullptr;
  decltype(&::cmd_delete_syncinfo) cmd_delete_syncinfo = nullptr;
  decltype(&::cmd_dosync) cmd_dosync = nullptr;
  decltype(&::cmd_query) cmd_query = nullptr;
  // Both link libraries.
  decltype(&::SetRawHWnd) SetRawHWnd = nullptr;
  // The add-in's.
  decltype(&::SetSyncAddrApp) SetSyncAddrApp = nullptr;
  decltype(&::OPLReceiveUSER) OPLReceiveUSER = nullptr;
  decltype(&::OPLReceiveFileTable) OPLReceiveFileTable = nullptr;
  decltype(&::OPLQuit) OPLQuit = nullptr;
  // The partner's.
  decltype(&::TPLReceivePasswd) TPLReceivePasswd = nullptr;
  decltype(&::TPLSendPassword) TPLSendPassword = nullptr;
  decltype(&::TPLSendDisp) TPLSendDisp = nullptr;
  decltype(&::TPLQuit) TPLQuit = nullptr;
  decltype(&::TPLReset) TPLReset = nullptr;

 private:
  void Clear();

  void* m_manager = nullptr;
  void* m_link = nullptr;
};
