// The record list's plan services: copying a plan with its members into
// another database, and finding a free display row for a plan's period.
#include "PIMList.h"

#include "EngineStatus.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "PIMTime.h"
#include "PlanFolderRead.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <array>
#include <string>
#include <utility>

namespace {

constexpr int kRows = 10;

// The records of a kind that the plan's own folder lists as its own; a
// member that cannot be read fails the whole (it would be left out of the
// copy unseen).
int32_t MembersOf(CULDAObj& obj, int32_t db, uint16_t kind, int32_t planFolder, CSelectTips& out) {
  return ReadPlanFolder(obj, db, planFolder, kind, [&out](int32_t id) {
    out.Add(static_cast<uint32_t>(id));
    return true;
  });
}

// Copies one record and points it at the new plan folder.
int32_t CopyMember(CULDAObj& obj, int32_t dstDb, int32_t srcDb, int32_t id, int32_t folder, int32_t planFolder,
                   int32_t* newId) {
  int32_t status = obj.CopyTip(dstDb, newId, srcDb, id);
  if (status != KIT_OK) return status;
  CFukuroScope scope(obj, dstDb, folder, CFukuroScope::kLock);
  if (!scope.IsOpen()) return scope.Status();
  status = obj.GetTip(dstDb, folder, *newId);
  if (status == KIT_OK && !obj.SetParentPlanFukuro(planFolder)) status = KITERR_MEMORY;
  int32_t same = 0;
  if (status == KIT_OK) status = obj.PutTipNoEntryDay(dstDb, folder, &same);
  const int32_t closed = scope.Close();
  return status != KIT_OK ? status : closed;
}

// The writes of a plan's copy: a plan folder named folderName, the plan
// and its members pointing at it, the folder listing them all.
int32_t CopyPlanInto(CULDAObj& obj, int32_t dstDb, int32_t srcDb, int32_t srcPlan, const std::string& folderName,
                     const CSelectTips& milestones, const CSelectTips& details, int32_t* plan) {
  int32_t planFolder = 0;
  int32_t status = obj.FukuroCreate(dstDb, &planFolder, folderName, 0);
  if (status != KIT_OK) return status;
  CSelectTips copied;
  status = CopyMember(obj, dstDb, srcDb, srcPlan, FUKURO_PLAN, planFolder, plan);
  if (status != KIT_OK) return status;
  copied.Add(static_cast<uint32_t>(*plan));
  for (const auto& [ids, folder] : {std::pair{&milestones, FUKURO_MILESTONE}, std::pair{&details, FUKURO_DETAILPLAN}}) {
    for (uint32_t tip : *ids) {
      int32_t member = 0;
      status = CopyMember(obj, dstDb, srcDb, static_cast<int32_t>(tip), folder, planFolder, &member);
      if (status != KIT_OK) return status;
      copied.Add(static_cast<uint32_t>(member));
    }
  }
  CFukuroScope scope(obj, dstDb, planFolder, CFukuroScope::kLock);
  if (!scope.IsOpen()) return scope.Status();
  status = obj.PutTipToFukuro(dstDb, planFolder, copied);
  const int32_t closed = scope.Close();
  return status != KIT_OK ? status : closed;
}

}  // namespace

int32_t CPIMList::CopyPlan(CULDAObj* obj, int32_t dstDb, int32_t* newId, int32_t srcDb, int32_t srcPlan,
                           int /*mode*/) {
  if (newId) *newId = 0;
  if (!obj) return KITERR_BADARG;
  int32_t status = obj->GetTip(srcDb, 0, srcPlan);
  if (status != KIT_OK) return status;
  uint16_t kind = 0;
  int32_t srcFolder = 0;
  if (!obj->GetTipFlag(&kind) || kind != TIPFLAG_PLAN) return KITERR_BADARG;
  const bool hasFolder = obj->GetParentPlanFukuro(&srcFolder) && srcFolder != 0;

  CSelectTips milestones;
  CSelectTips details;
  std::string folderName;
  if (hasFolder) {
    status = MembersOf(*obj, srcDb, TIPFLAG_MILESTONE, srcFolder, milestones);
    if (status == KIT_OK) status = MembersOf(*obj, srcDb, TIPFLAG_DETAILPLAN, srcFolder, details);
    if (status == KIT_OK) status = obj->GetFukuroName(srcDb, srcFolder, folderName);
    if (status == ENGERR_NOFOLDER) status = KIT_OK;  // a plan whose folder is gone: its copy gets a new one
    if (status != KIT_OK) return status;
  }
  if (folderName.empty()) folderName = "PLAN";

  // The copy is one batch: its plan folder, the plan and every member land
  // together, or (a step failing) nothing of them does. Inside a caller's
  // batch the whole of that batch goes with it, as the caller must know.
  CFukuroScope batch(*obj, dstDb, FUKURO_PLAN, CFukuroScope::kLock);
  if (!batch.IsOpen()) return batch.Status();
  int32_t plan = 0;
  status = CopyPlanInto(*obj, dstDb, srcDb, srcPlan, folderName, milestones, details, &plan);
  if (status != KIT_OK) {
    batch.Abandon();
    return status;
  }
  status = batch.Close();
  if (status != KIT_OK) return status;
  if (newId) *newId = plan;
  return KIT_OK;
}

int32_t CPIMList::GetMostPosition(CULDAObj* obj, int32_t db, int32_t /*reserved*/, int32_t position,
                                  const CPIMTime& start, const CPIMTime& end, int32_t /*flags*/) {
  if (!obj) return kNoRow;
  CSelectTips plans;
  {
    CFukuroScope scope(*obj, db, FUKURO_PLAN);
    if (!scope.IsOpen() || obj->GetTipList(db, FUKURO_PLAN, plans) != KIT_OK) return kNoRow;
  }
  std::array<bool, kRows> taken{};
  for (uint32_t tip : plans) {
    uint16_t kind = 0;
    CPIMTime from;
    CPIMTime to;
    int mode = 0;
    int row = 0;
    if (obj->GetTip(db, 0, static_cast<int32_t>(tip)) != KIT_OK || !obj->GetTipFlag(&kind) || kind != TIPFLAG_PLAN) {
      continue;
    }
    if (!obj->GetStartTime(from, &mode) || !obj->GetDisplayPosition(&row) || row < 0 || row >= kRows) continue;
    if (!obj->GetEndTime(to, &mode)) to = from;
    if (from <= end && start <= to) taken[static_cast<size_t>(row)] = true;
  }
  if (position >= 0 && position < kRows && !taken[static_cast<size_t>(position)]) return kKeepRow;
  for (int row = 0; row < kRows; ++row) {
    if (!taken[static_cast<size_t>(row)]) return row;
  }
  return kNoRow;
}
