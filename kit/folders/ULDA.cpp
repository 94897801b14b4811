/*
 * Passes database calls on to one engine object that the control owns, with arguments and results
 * unchanged. CreateControl makes the engine and DestroyControl drops it, so the other calls do
 * work only between the two. Outside that time a status call answers ENGERR_BADARG, a yes-or-no
 * call false, BatchSerial 0, and FreeAdviseData does nothing. No output argument is written then,
 * so callers test the result before they use one. The wrapper keeps no state besides the engine
 * pointer.
 */
#include "ULDA.h"

#include "EngineStatus.h"
#include "ULDAEngine.h"

#include <new>

// Without an engine a call reaches nothing; see ULDA.h.
#define ULDA_STATUS(call) return m_engine ? m_engine->call : ENGERR_BADARG
// The argument is the whole member call: ULDA_BOOL(DBLock(db)) becomes return m_engine ?
// m_engine->DBLock(db) : false. Commas inside the call's own parentheses do not split the macro
// argument.
#define ULDA_BOOL(call) return m_engine ? m_engine->call : false
// Expands to an if without braces or else, so use it only as the single statement of a body; an
// else written after it would attach to this if.
#define ULDA_VOID(call) \
  if (m_engine) m_engine->call

CULDA::CULDA() = default;
// Releases an engine that is still there, so DestroyControl need not be called first. It is
// defined in this file because the full engine type is included here.
CULDA::~CULDA() = default;

// Calling it again keeps the engine there is and answers true. The nothrow form turns a failed
// allocation into false with m_engine still null; an exception from the engine's own constructor
// would still pass through.
bool CULDA::CreateControl() {
  if (!m_engine) m_engine.reset(new (std::nothrow) CULDAEngine);
  return m_engine != nullptr;
}

// False means there was no engine to drop, as on a second call in a row. A later CreateControl
// makes a new engine, and nothing is carried over to it from here.
bool CULDA::DestroyControl() {
  if (!m_engine) return false;
  m_engine.reset();
  return true;
}

int32_t CULDA::Open(int32_t db, int16_t* scratch) { ULDA_STATUS(Open(db, scratch)); }
int32_t CULDA::LockOpen(int32_t db, int16_t* scratch) { ULDA_STATUS(LockOpen(db, scratch)); }
// Without an engine *newDb keeps its old value, so the id counts only after the status has been
// tested.
int32_t CULDA::Create(const char* name, int32_t* newDb) { ULDA_STATUS(Create(name, newDb)); }
int32_t CULDA::CreatePending(const char* name, int32_t* newDb) { ULDA_STATUS(CreatePending(name, newDb)); }
int32_t CULDA::FinishCreate(int32_t db) { ULDA_STATUS(FinishCreate(db)); }
int32_t CULDA::Close(int32_t db) { ULDA_STATUS(Close(db)); }
int32_t CULDA::Delete(int32_t db) { ULDA_STATUS(Delete(db)); }
int32_t CULDA::DBCheck(int32_t db) { ULDA_STATUS(DBCheck(db)); }
int32_t CULDA::DBBackup(int32_t db) { ULDA_STATUS(DBBackup(db)); }
int32_t CULDA::DBRestore(int32_t db) { ULDA_STATUS(DBRestore(db)); }
int32_t CULDA::DeleteMode1(int32_t db) { ULDA_STATUS(DeleteMode1(db)); }
int32_t CULDA::CheckAPID(int32_t db) { ULDA_STATUS(CheckAPID(db)); }
int32_t CULDA::DeleteAPID(int32_t db, bool flag) { ULDA_STATUS(DeleteAPID(db, flag)); }
int32_t CULDA::CreateAPID(int32_t db) { ULDA_STATUS(CreateAPID(db)); }
int32_t CULDA::GarbageAPID(int32_t db) { ULDA_STATUS(GarbageAPID(db)); }
int32_t CULDA::CheckBKFlg(int32_t db) { ULDA_STATUS(CheckBKFlg(db)); }
int32_t CULDA::CheckRestore(int32_t db) { ULDA_STATUS(CheckRestore(db)); }
// On false for want of an engine, out is not cleared and still holds what the caller had in it.
bool CULDA::GetBackupDate(int32_t db, std::string& out) { ULDA_BOOL(GetBackupDate(db, out)); }
bool CULDA::DBLock(int32_t db) { ULDA_BOOL(DBLock(db)); }
bool CULDA::DBUnLock(int32_t db) { ULDA_BOOL(DBUnLock(db)); }
// The view goes on with its length and without a copy made here; its bytes must stay valid during
// the call and need not end in a NUL.
int32_t CULDA::SetPasswd(int32_t db, std::string_view block) { ULDA_STATUS(SetPasswd(db, block)); }
// Only a bare pointer goes through, with no length, so providing a block of the size the engine
// fills is up to the caller.
int32_t CULDA::GetPasswd(int32_t db, uint8_t* block96) { ULDA_STATUS(GetPasswd(db, block96)); }
int32_t CULDA::SetAccount(int32_t db, std::string_view block) { ULDA_STATUS(SetAccount(db, block)); }
int32_t CULDA::SetSecretPasswd(int32_t db, std::string_view secret) { ULDA_STATUS(SetSecretPasswd(db, secret)); }
int32_t CULDA::GetSecretPasswd(int32_t db, std::string& out) { ULDA_STATUS(GetSecretPasswd(db, out)); }
int32_t CULDA::GetDllVersionInfo(uint8_t* block148) { ULDA_STATUS(GetDllVersionInfo(block148)); }
int32_t CULDA::GetDBVersionInfo(int32_t db, uint8_t* block148) { ULDA_STATUS(GetDBVersionInfo(db, block148)); }
// The engine sets the caller's pointer to a list; nothing is copied here. Without an engine the
// pointer is not set, so start it at null.
int32_t CULDA::GetAllFukuroID(int32_t db, const int32_t** ids) { ULDA_STATUS(GetAllFukuroID(db, ids)); }
// False also stands for a missing engine. A caller that must tell this from a plain no has to know
// that CreateControl succeeded.
bool CULDA::IsSyncFukuro(int32_t db) { ULDA_BOOL(IsSyncFukuro(db)); }
bool CULDA::CancelAllSync(int32_t db) { ULDA_BOOL(CancelAllSync(db)); }
int32_t CULDA::FukuroOpen(int32_t db, int32_t folder) { ULDA_STATUS(FukuroOpen(db, folder)); }
int32_t CULDA::FukuroLockOpen(int32_t db, int32_t folder) { ULDA_STATUS(FukuroLockOpen(db, folder)); }
int32_t CULDA::FukuroTryLockOpen(int32_t db, int32_t folder) { ULDA_STATUS(FukuroTryLockOpen(db, folder)); }
// Written out because its fallback is 0: through ULDA_STATUS a missing engine would return an
// error code that reads as a serial.
uint64_t CULDA::BatchSerial(int32_t db) const { return m_engine ? m_engine->BatchSerial(db) : 0; }
int32_t CULDA::FukuroCreate(int32_t db, int32_t* newFolder, const char* name, int32_t mode) { ULDA_STATUS(FukuroCreate(db, newFolder, name, mode)); }
int32_t CULDA::FukuroClose(int32_t db, int32_t folder) { ULDA_STATUS(FukuroClose(db, folder)); }
int32_t CULDA::AbandonBatch(int32_t db) { ULDA_STATUS(AbandonBatch(db)); }
int32_t CULDA::FukuroDelete(int32_t db, int32_t folder) { ULDA_STATUS(FukuroDelete(db, folder)); }
int32_t CULDA::SetFukuroName(int32_t db, int32_t folder, const char* name) { ULDA_STATUS(SetFukuroName(db, folder, name)); }
int32_t CULDA::GetFukuroName(int32_t db, int32_t folder, std::string& out) { ULDA_STATUS(GetFukuroName(db, folder, out)); }
int32_t CULDA::FukuroSort(int32_t db, int32_t folder, const uint8_t* sortCnd29) { ULDA_STATUS(FukuroSort(db, folder, sortCnd29)); }
int32_t CULDA::GetFukuroSortCnd(int32_t db, int32_t folder, uint8_t* sortCnd29) { ULDA_STATUS(GetFukuroSortCnd(db, folder, sortCnd29)); }
int32_t CULDA::GetFukuroSize(int32_t db, int32_t folder, int32_t* count) { ULDA_STATUS(GetFukuroSize(db, folder, count)); }
// Both ids and *count stay untouched without an engine, so do not loop over *count before testing
// the status.
int32_t CULDA::GetTipList(int32_t db, int32_t folder, int32_t* ids, int32_t* count) { ULDA_STATUS(GetTipList(db, folder, ids, count)); }
int32_t CULDA::PutTipToFukuro(int32_t db, int32_t folder, const int32_t* ids) { ULDA_STATUS(PutTipToFukuro(db, folder, ids)); }
int32_t CULDA::RemoveTipFromFukuro(int32_t db, int32_t folder, const int32_t* ids) { ULDA_STATUS(RemoveTipFromFukuro(db, folder, ids)); }
int32_t CULDA::EmptyFukuro(int32_t db, int32_t folder) { ULDA_STATUS(EmptyFukuro(db, folder)); }
int32_t CULDA::HoldFolder(int32_t db, int32_t folder) { ULDA_STATUS(HoldFolder(db, folder)); }
int32_t CULDA::ReleaseFolder(int32_t db, int32_t folder) { ULDA_STATUS(ReleaseFolder(db, folder)); }
int32_t CULDA::FukuroSeek(int32_t db, int32_t folder, int32_t position, int32_t origin, int32_t* result) { ULDA_STATUS(FukuroSeek(db, folder, position, origin, result)); }
int32_t CULDA::PutKFl(int32_t db, int32_t* newFolder, const char* name) { ULDA_STATUS(PutKFl(db, newFolder, name)); }
int32_t CULDA::TipSearch(int32_t db, int32_t folder, const char* filter, int32_t mode) { ULDA_STATUS(TipSearch(db, folder, filter, mode)); }
int32_t CULDA::TipSearchFromIndex(int32_t db, int32_t folder, const char* filter) { ULDA_STATUS(TipSearchFromIndex(db, folder, filter)); }
int32_t CULDA::ReadTip(int32_t db, int32_t folder, int32_t step, int32_t* id, TIPRECORD* record) { ULDA_STATUS(ReadTip(db, folder, step, id, record)); }
// Must come before DestroyControl: afterwards the call no longer reaches the engine that read the
// record and answers ENGERR_BADARG.
int32_t CULDA::ReleaseTip(int32_t db, TIPRECORD record) { ULDA_STATUS(ReleaseTip(db, record)); }
int32_t CULDA::GetTip(int32_t db, int32_t folder, int32_t id, TIPRECORD* record) { ULDA_STATUS(GetTip(db, folder, id, record)); }
// Gives the record as a CSharedTip, the form CTipFieldTable::LoadShared keeps without copying.
// Such a record has memory of its own and may outlive the engine, so it needs no ReleaseTip before
// DestroyControl.
int32_t CULDA::ReadTipShared(int32_t db, int32_t folder, int32_t step, int32_t* id, CSharedTip* record) { ULDA_STATUS(ReadTipShared(db, folder, step, id, record)); }
int32_t CULDA::GetTipShared(int32_t db, int32_t folder, int32_t id, CSharedTip* record) { ULDA_STATUS(GetTipShared(db, folder, id, record)); }
int32_t CULDA::ReadTipWithin(int32_t db, int32_t folder, int32_t step, const CReadBudget& budget, int32_t* id, CSharedTip* record) { ULDA_STATUS(ReadTipWithin(db, folder, step, budget, id, record)); }
int32_t CULDA::NeedsUpgrade(int32_t db, bool* needed) { ULDA_STATUS(NeedsUpgrade(db, needed)); }
// Without an engine progress is never called, so a caller showing progress must finish on the
// returned status, not on a last report.
int32_t CULDA::UpgradeDatabase(int32_t db, const std::function<void(int64_t, int64_t)>& progress) { ULDA_STATUS(UpgradeDatabase(db, progress)); }
// The slots may be the null-terminated array of CTipFieldTable::BuildSlotArray. That array is
// valid only until the next build, and is null for a kind without schema; a null is passed on
// unchecked here.
int32_t CULDA::PutTip(int32_t db, int32_t folder, int32_t* id, TIPFIELD* const* slots) { ULDA_STATUS(PutTip(db, folder, id, slots)); }
// The test has the shape of CTipFieldTable::IsStampUnchanged, which gets the stored record and
// answers whether it may be overwritten. That method also adopts a differing stamp, so asking it
// twice gives a different answer. Without an engine it is not asked and the buffer's stamp stays.
int32_t CULDA::PutTipIfUnchanged(int32_t db, int32_t folder, int32_t* id, TIPFIELD* const* slots,
                                 const std::function<bool(const TIPFIELD* const*)>& unchanged) {
  ULDA_STATUS(PutTipIfUnchanged(db, folder, id, slots, unchanged));
}
int32_t CULDA::RemoveTip(int32_t db, int32_t folder, const int32_t* ids) { ULDA_STATUS(RemoveTip(db, folder, ids)); }
int32_t CULDA::RemoveTip(int32_t db, int32_t folder, const int32_t* ids,
                         const std::function<void(int64_t, int64_t)>& progress) {
  ULDA_STATUS(RemoveTip(db, folder, ids, progress));
}
int32_t CULDA::UndoTip(int32_t db, const int32_t* ids) { ULDA_STATUS(UndoTip(db, ids)); }
// *stored is neither cleared nor sorted here. Without an engine it keeps its old content, so a
// failure status must not be read as "none stored".
int32_t CULDA::FindTips(int32_t db, const std::vector<int32_t>& ids, std::vector<int32_t>* stored) {
  ULDA_STATUS(FindTips(db, ids, stored));
}
int32_t CULDA::AdviseRemoved(int32_t db, int32_t folder, const int32_t* ids) {
  ULDA_STATUS(AdviseRemoved(db, folder, ids));
}
int32_t CULDA::DupTip(int32_t db, int32_t folder, int32_t* newId, int32_t id) { ULDA_STATUS(DupTip(db, folder, newId, id)); }
int32_t CULDA::ModifyTip(int32_t db, int32_t folder, int32_t id, TIPFIELD* const* slots) { ULDA_STATUS(ModifyTip(db, folder, id, slots)); }
bool CULDA::IsSummaryLayout() { ULDA_BOOL(IsSummaryLayout()); }
// No nesting is counted here and no guard object ends the read: the caller matches this with
// EndRead on its early returns too, and before DestroyControl.
int32_t CULDA::BeginRead(int32_t db) { ULDA_STATUS(BeginRead(db)); }
int32_t CULDA::EndRead(int32_t db) { ULDA_STATUS(EndRead(db)); }
int32_t CULDA::LeaveSnapshot(int32_t db) { ULDA_STATUS(LeaveSnapshot(db)); }
bool CULDA::GetAllDBID(int32_t* ids, int32_t* count) { ULDA_BOOL(GetAllDBID(ids, count)); }
// Answers a status where the overload above answers a bool, so a caller that changes from one to
// the other must change its test as well.
int32_t CULDA::GetAllDBID(std::vector<int32_t>* ids) { ULDA_STATUS(GetAllDBID(ids)); }
bool CULDA::SetDBName(int32_t db, const char* name) { ULDA_BOOL(SetDBName(db, name)); }
bool CULDA::GetDBName(int32_t db, std::string& out) { ULDA_BOOL(GetDBName(db, out)); }
bool CULDA::SetDefaultDBID(int32_t db) { ULDA_BOOL(SetDefaultDBID(db)); }
bool CULDA::GetDefaultDBID(int32_t* db) { ULDA_BOOL(GetDefaultDBID(db)); }
bool CULDA::SetDBColor(int32_t db, int32_t colour) { ULDA_BOOL(SetDBColor(db, colour)); }
// A status, although SetDBColor answers a bool; the two results cannot be tested the same way.
int32_t CULDA::GetDBColor(int32_t db, int32_t* colour) { ULDA_STATUS(GetDBColor(db, colour)); }
bool CULDA::GetDBLocation(int32_t db, int32_t kind, std::string& out) { ULDA_BOOL(GetDBLocation(db, kind, out)); }
bool CULDA::SetDBID(const char* text, int32_t* id) { ULDA_BOOL(SetDBID(text, id)); }
bool CULDA::EstFileWriteLong(int32_t db, const char* section, const char* key, int32_t value) { ULDA_BOOL(EstFileWriteLong(db, section, key, value)); }
// The default is only handed to the engine. Without one, def is not put into *value, so a caller
// that relies on it must set *value itself when the answer is false.
bool CULDA::EstFileReadLong(int32_t db, const char* section, const char* key, int32_t def, int32_t* value) { ULDA_BOOL(EstFileReadLong(db, section, key, def, value)); }
bool CULDA::EstFileWriteStr(int32_t db, const char* section, const char* key, const char* value) { ULDA_BOOL(EstFileWriteStr(db, section, key, value)); }
bool CULDA::EstFileReadStr(int32_t db, const char* section, const char* key, const char* def, std::string& out) { ULDA_BOOL(EstFileReadStr(db, section, key, def, out)); }
// Reaches only the engine that exists now. After DestroyControl and CreateControl the new engine
// has not been given the owner, so call it again.
int32_t CULDA::Init(QObject* owner) { ULDA_STATUS(Init(owner)); }
// The registration is not remembered here, so one made with an earlier engine has to be made again
// after a new CreateControl.
int32_t CULDA::SetAdviseData(const CTipIDList* registration) { ULDA_STATUS(SetAdviseData(registration)); }
int32_t CULDA::DelAdviseData(const CTipIDList* registration) { ULDA_STATUS(DelAdviseData(registration)); }
int32_t CULDA::SetAdviseCategory() { ULDA_STATUS(SetAdviseCategory()); }
int32_t CULDA::DelAdviseCategory() { ULDA_STATUS(DelAdviseCategory()); }
int32_t CULDA::SetAdviseFree() { ULDA_STATUS(SetAdviseFree()); }
int32_t CULDA::DelAdviseFree() { ULDA_STATUS(DelAdviseFree()); }
int32_t CULDA::BeginAdviseData() { ULDA_STATUS(BeginAdviseData()); }
// Has no result, so a caller cannot learn from it whether an engine was there.
void CULDA::FreeAdviseData(int32_t kind) { ULDA_VOID(FreeAdviseData(kind)); }
bool CULDA::Set1DayView(int32_t db, int32_t value) { ULDA_BOOL(Set1DayView(db, value)); }
bool CULDA::Set1DayMode(int32_t db, int32_t value) { ULDA_BOOL(Set1DayMode(db, value)); }
bool CULDA::SetPBMode(int32_t db, int32_t value) { ULDA_BOOL(SetPBMode(db, value)); }
bool CULDA::Get1DayView(int32_t db, int32_t* value) { ULDA_BOOL(Get1DayView(db, value)); }
bool CULDA::Get1DayMode(int32_t db, int32_t* value) { ULDA_BOOL(Get1DayMode(db, value)); }
bool CULDA::GetPBMode(int32_t db, int32_t* value) { ULDA_BOOL(GetPBMode(db, value)); }
