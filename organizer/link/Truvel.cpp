/*
 * Plain functions through which the host drives the link: the handle is checked, then the call
 * goes to the comm window behind it. InitTruvel comes first and OpenTruvel before a send; a
 * successful TerminateTruvel ends the window's life. Backup and restore need no handle: they read
 * the settings afresh and build a family object that lives only for that call.
 */
#include "Truvel.h"

#include "BackupLinkWnd.h"
#include "LoginLine.h"
#include "TruvelProp.h"
#include "TruvelCommWnd.h"

#include "Registry.h"
#include "ULDAObj.h"

#include <QWidget>

namespace {
// Null for a null handle as well as for one whose window is already terminated, so callers need a
// single test.
CTruvelCommWnd* Window(CTruvelCommWnd** handle) { return handle ? *handle : nullptr; }
}  // namespace

int InitTruvel(QWidget* host, CULDAObj* database, CTruvelCommWnd** handle) {
  if (!handle) return CSydLinkWnd::kErrMemory;
  auto* window = new CTruvelCommWnd(host, database);
  // Should the host be destroyed first, Qt deletes the window with it.
  window->setParent(host);
  *handle = window;
  // Initialising can wait in a nested event loop; with the handle already filled in, a call that
  // comes in meanwhile finds the window.
  return window->Initialise();
}

int TerminateTruvel(CTruvelCommWnd** handle) {
  CTruvelCommWnd* window = Window(handle);
  if (!window) return CSydLinkWnd::kErrFailed;
  // Whatever the failure code, the caller gets -3 and the window lives on, so the call can be
  // repeated.
  if (window->Terminate() != 0) return CSydLinkWnd::kErrFailed;
  delete window;
  *handle = nullptr;
  return 0;
}

int OpenTruvel(CTruvelCommWnd** handle) {
  CTruvelCommWnd* window = Window(handle);
  return window ? window->OpenLine() : CSydLinkWnd::kErrNoEngine;
}

int CloseTruvel(CTruvelCommWnd** handle) {
  CTruvelCommWnd* window = Window(handle);
  return window ? window->Close() : CSydLinkWnd::kErrFailed;
}

int SendTruvel(CTruvelCommWnd** handle, long databaseId, CSelectTips* ids, int flag) {
  CTruvelCommWnd* window = Window(handle);
  if (!window) return CSydLinkWnd::kErrNoEngine;
  return window->SendRecords(databaseId, ids, flag);
}

int SetReceiveDB(CTruvelCommWnd** handle, long databaseId) {
  if (CTruvelCommWnd* window = Window(handle)) window->SetReceiveDB(databaseId);
  return 0;
}

void ReadCommPartnerNameFromEST(CULDAObj* database, long databaseId, std::string& name) {
  name.clear();
  if (database) database->EstFileReadStr(static_cast<int32_t>(databaseId), "PDAInfo", "UserName", "", name);
}

void ReadCommPartnerPasswdFromEST(CULDAObj* database, long databaseId, std::string& password) {
  password.clear();
  if (!database) return;
  std::string data, code;
  const auto db = static_cast<int32_t>(databaseId);
  if (!database->EstFileReadStr(db, "Korvastel", "SetData", "", data) ||
      !database->EstFileReadStr(db, "Korvastel", "SetCode", "", code))
    return;
  const auto machine = Registry::ReadString("Software\\Velto\\syd3\\Syndrel", "MyMachineID");
  // A missing identity, or one longer than 100 characters, leaves the password empty as cleared
  // above.
  if (!machine || machine->size() > 100) return;
  password = UnscramblePartnerPasswd(data, code, *machine);
}

namespace {
std::unique_ptr<CBackupLinkWnd> FamilyFor(QWidget* host) {
  TRUVELPROP prop;
  GetCommProp(&prop);
  return CBackupLinkWnd::MakeFamily(prop.BupTarget, host);
}
}  // namespace

uint64_t BackupFamilyLargest() {
  TRUVELPROP prop;
  GetCommProp(&prop);
  return CBackupLinkWnd::FamilyLargest(prop.BupTarget);
}

std::string BackupFamilyPrefix() {
  TRUVELPROP prop;
  GetCommProp(&prop);
  return CBackupLinkWnd::FamilyPrefix(prop.BupTarget);
}

int Backup(QWidget* host, int* writeError) {
  // Cleared first, so that the early return without a family also leaves 0.
  if (writeError) *writeError = 0;
  auto family = FamilyFor(host);
  if (!family) return -15;
  const int result = family->RunBackup();
  if (writeError && result == kBackupFileNotWritten) *writeError = family->WriteError();
  return result;
}

int Restore(QWidget* host, const std::string* path, const int32_t* backupTime) {
  if (!path) return -11;
  auto family = FamilyFor(host);
  // A restore without a given time is run with time 0.
  return family ? family->RunRestore(*path, backupTime ? *backupTime : 0) : -15;
}
