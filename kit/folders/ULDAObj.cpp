// The database object: lifecycle, whole databases, passwords, versions and
// the administration calls. Folders and records are in ULDAObjRecords.cpp,
// notices and settings in ULDAObjAdvise.cpp and ULDAObjSettings.cpp.
#include "ULDAObj.h"

#include "TipFieldTable.h"

#include "ModuleVersion.h"
#include "Registry.h"

#include <QObject>

#include <cstring>
#include <filesystem>

namespace {

constexpr const char* kSuiteKey = "Software\\Velto\\KORVSTL";
constexpr size_t kRootDirMax = 260;
constexpr size_t kVersionBlockSize = 148;
constexpr const char* kEngineLibrary = "libuldaengine.so";

int32_t Word(const uint8_t* block, int index) {
  int32_t v;
  std::memcpy(&v, block + index * 4, 4);
  return v;
}

// Any address inside this library, to find the library's own file.
void KitAnchor() {}

}  // namespace

CULDAObj::CULDAObj() = default;

CULDAObj::~CULDAObj() { QObject::disconnect(m_ownerGone); }

bool CULDAObj::Init(QObject* owner) {
  m_initStatus = KITERR_MEMORY;
  if (!m_ulda.CreateControl()) return false;
  QObject::disconnect(m_ownerGone);
  // The engine posts to owner; it must not outlive it.
  if (owner) m_ownerGone = QObject::connect(owner, &QObject::destroyed, [this] { m_ulda.DestroyControl(); });
  // An engine that cannot reach its folder or catalogue is no engine.
  m_initStatus = m_ulda.Init(owner);
  if (m_initStatus != KIT_OK) {
    End();
    return false;
  }
  return true;
}

bool CULDAObj::End() {
  QObject::disconnect(m_ownerGone);
  return m_ulda.DestroyControl();
}

int32_t CULDAObj::NeedsUpgrade(int32_t db, bool* needed) { return m_ulda.NeedsUpgrade(db, needed); }

int32_t CULDAObj::UpgradeDatabase(int32_t db, const std::function<void(int64_t, int64_t)>& progress) {
  return m_ulda.UpgradeDatabase(db, progress);
}

int32_t CULDAObj::Open(int32_t db) {
  int16_t scratch = 0;
  return m_ulda.Open(db, &scratch);
}

int32_t CULDAObj::LockOpen(int32_t db) {
  int16_t scratch = 0;
  return m_ulda.LockOpen(db, &scratch);
}

int32_t CULDAObj::Close(int32_t db) { return m_ulda.Close(db); }

int32_t CULDAObj::Create(std::string& name, int32_t* db) {
  // Whole or nothing: the engine lists the database only once it is seeded;
  // a failed seeding deletes it, and a crash leaves it to the next start,
  // which removes it.
  if (db) *db = 0;
  int32_t newDb = 0;
  int32_t status = m_ulda.CreatePending(name.c_str(), &newDb);
  if (status != KIT_OK) return status;
  status = SeedNewDatabase(newDb);
  if (status == KIT_OK) status = m_ulda.FinishCreate(newDb);
  if (status != KIT_OK) {
    m_ulda.Delete(newDb);
    return status;
  }
  if (db) *db = newDb;
  return KIT_OK;
}

int32_t CULDAObj::Delete(int32_t db, int mode) {
  switch (mode) {
    case 0: return m_ulda.Delete(db);
    case 1: return m_ulda.DeleteMode1(db);
    case 2: {
      const int32_t status = m_ulda.DeleteMode1(db);
      return status != KIT_OK ? status : m_ulda.Delete(db);
    }
    default: return KITERR_BADARG;
  }
}

int32_t CULDAObj::GetAllFukuroID(int32_t db, CDWordArray& ids) {
  const int32_t* list = nullptr;
  const int32_t status = m_ulda.GetAllFukuroID(db, &list);
  if (status != KIT_OK) return status;
  for (; list && *list; ++list) ids.Add(static_cast<uint32_t>(*list));
  return KIT_OK;
}

int32_t CULDAObj::SetPasswd(int32_t db, const PASSWD_INF* passwd) {
  if (!passwd) return KITERR_BADARG;
  return m_ulda.SetPasswd(db, std::string_view(reinterpret_cast<const char*>(passwd), sizeof(PASSWD_INF)));
}

int32_t CULDAObj::GetPasswd(int32_t db, PASSWD_INF* passwd) {
  uint8_t block[sizeof(PASSWD_INF)] = {};
  const int32_t status = m_ulda.GetPasswd(db, block);
  if (status != KIT_OK) return status;
  // Each string keeps its own zero: a full 32 bytes of text is cut to 31.
  for (int i = 0; i < 3; ++i) {
    const char* from = reinterpret_cast<const char*>(block + 32 * i);
    const size_t n = strnlen(from, 31);
    std::memset(passwd->passwd[i], 0, 32);
    std::memcpy(passwd->passwd[i], from, n);
  }
  return KIT_OK;
}

int32_t CULDAObj::SetAccount(int32_t db, const ACCOUNT* account) {
  if (!account) return KITERR_BADARG;
  return m_ulda.SetAccount(db, std::string_view(reinterpret_cast<const char*>(account->data), sizeof account->data));
}

int32_t CULDAObj::SetSecretPasswd(int32_t db, const std::string& passwd) { return m_ulda.SetSecretPasswd(db, passwd); }

int32_t CULDAObj::GetSecretPasswd(int32_t db, std::string& passwd) {
  std::string text;
  const int32_t status = m_ulda.GetSecretPasswd(db, text);
  if (status == KIT_OK) passwd = text;
  return status;
}

int32_t CULDAObj::GetDllVersionInfo(_VERSIONINF& info) {
  uint8_t block[kVersionBlockSize] = {};
  if (m_ulda.GetDllVersionInfo(block) != KIT_OK) return KITERR_VERSION;
  info = {VERSIONKIND_ENGINELIB, Word(block, 1), Word(block, 2), 0, 0};
  return KIT_OK;
}

int32_t CULDAObj::GetDBVersionInfo(_VERSIONINF& info, int32_t db) {
  uint8_t block[kVersionBlockSize] = {};
  if (m_ulda.GetDBVersionInfo(db, block) != KIT_OK) return KITERR_VERSION;
  info = {VERSIONKIND_DATABASE, Word(block, 1), Word(block, 2), 0, 0};
  return KIT_OK;
}

// The engine's file is its shared library. It is looked up beside the kit's
// own file, where the build and an installation both put it and where the
// loader found the engine this process runs; the suite's folder (ROOTDIR)
// holds data, not libraries. ROOTDIR is still read first: a suite without it
// is not set up, and answers 3002 as before.
int32_t CULDAObj::GetULDAVersionInfo(_VERSIONINF& info) {
  info = {VERSIONKIND_ENGINEFILE, 0, 0, 0, 0};
  const std::optional<std::string> root = Registry::ReadString(kSuiteKey, "ROOTDIR");
  if (!root || root->empty() || root->size() > kRootDirMax) return KITERR_MEMORY;
  const std::optional<std::string> kitFile = ModuleFileOf(reinterpret_cast<const void*>(&KitAnchor));
  if (!kitFile) return KITERR_MEMORY;
  const std::string engineFile = (std::filesystem::path(*kitFile).parent_path() / kEngineLibrary).string();
  const std::optional<CModuleVersion> version = ReadModuleVersion(engineFile);
  if (!version) return KITERR_MEMORY;
  info = {VERSIONKIND_ENGINEFILE, version->major, version->minor, version->build, version->revision};
  return KIT_OK;
}

int32_t CULDAObj::GetKeldraVersionInfo(_VERSIONINF& info) {
  info = {VERSIONKIND_KIT, 3, 0, 0, 39};
  return KIT_OK;
}

int32_t CULDAObj::DBCheck(int32_t db) { return m_ulda.DBCheck(db); }
int32_t CULDAObj::DBBackup(int32_t db) { return m_ulda.DBBackup(db); }
int32_t CULDAObj::DBRestore(int32_t db) { return m_ulda.DBRestore(db); }
int32_t CULDAObj::CheckAPID(int32_t db) { return m_ulda.CheckAPID(db); }
int32_t CULDAObj::DeleteAPID(int32_t db, bool flag) { return m_ulda.DeleteAPID(db, flag); }
int32_t CULDAObj::CreateAPID(int32_t db) { return m_ulda.CreateAPID(db); }
int32_t CULDAObj::GarbageAPID(int32_t db) { return m_ulda.GarbageAPID(db); }
int32_t CULDAObj::CheckBKFlg(int32_t db) { return m_ulda.CheckBKFlg(db); }
int32_t CULDAObj::CheckRestore(int32_t db) { return m_ulda.CheckRestore(db); }
bool CULDAObj::DBLock(int32_t db) { return m_ulda.DBLock(db); }
bool CULDAObj::DBUnLock(int32_t db) { return m_ulda.DBUnLock(db); }
bool CULDAObj::IsSyncFukuro(int32_t db) { return m_ulda.IsSyncFukuro(db); }
bool CULDAObj::CancelAllSync(int32_t db) { return m_ulda.CancelAllSync(db); }
