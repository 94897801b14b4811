#pragma once
// CPIMPlanMover: moves or re-dates a plan, a detail plan or a milestone. A
// plan takes its milestones and detail plans with it (the records of its own
// folder, field PPLN).
//
// A plan move is one batch: the plan folder 0x3000 stays lock-opened from
// the plan's write until the last child is written, so the plan and every
// child land together or, on the first failure, the batch is abandoned and
// the database is as it was. Every failure is shown (box 758 with the
// detail code) and every call, failed or not, sends its notices so that the
// views re-read the records and a dragged bar returns to its stored dates.
//
// Detail codes: 371 opening the plan folder or reading the record, 372 the
// plan's own folder, 373 a re-dating's record or the child extent, 374
// reading or writing a field or storing the record.
#include "PIMMoveNotice.h"
#include "PIMTime.h"
#include "PIMTimeSpan.h"
#include "SelectTips.h"

#include <cstdint>

class COstra;
class CULDAObj;

class CPIMPlanMover {
 public:
  CPIMPlanMover(COstra* host, int32_t db, CULDAObj* obj, CPIMMoveNotice notice);

  // Each new date is the old date - span; plans and detail plans go to
  // display row row (-1 keeps the row). folder: 0x3000 plan, 0x3001 detail
  // plan, anything else a milestone.
  bool Move(int32_t id, CPIMTimeSpan span, int32_t folder, int row);
  // A plan (folder 0x3000) or detail plan (any other folder) gets new dates;
  // its row and children stay.
  bool SetDates(int32_t id, const CPIMTime& start, const CPIMTime& end, int32_t folder);
  // Widens latest and earliest (the plan's start and end on entry) by the
  // dates of the plan folder's milestones and detail plans.
  bool GetChildExtent(int32_t planFolder, CPIMTime* latest, CPIMTime* earliest);

  int DetailCode() const { return m_detail; }
  int32_t Status() const { return m_status; }
  const CSelectTips& Plans() const { return m_plans; }
  const CSelectTips& Milestones() const { return m_milestones; }
  const CSelectTips& DetailPlans() const { return m_details; }

 private:
  bool ReadPlanFolder(int32_t folder, int32_t id);
  bool MovePlan(int32_t id, CPIMTimeSpan span, int row);
  bool MoveDetailPlanRecord(int32_t id, CPIMTimeSpan span, int row);
  bool MoveMilestone(int32_t id, CPIMTimeSpan span);
  bool MoveMilestoneRecord(int32_t id, CPIMTimeSpan span);
  bool SetPlanDates(int32_t id, const CPIMTime& start, const CPIMTime& end);
  bool SetDetailPlanDates(int32_t id, const CPIMTime& start, const CPIMTime& end);
  bool Fail(int detail, int32_t status = 0);
  static void Note(CSelectTips& list, int32_t id);
  void ShowFailure();
  void Announce(bool milestones);

  COstra* m_host;
  int32_t m_db;
  CULDAObj* m_obj;
  CPIMMoveNotice m_notice;
  int m_detail = 0;
  int32_t m_status = 0;
  bool m_collision = false;
  int32_t m_planFolder = 0;
  CSelectTips m_milestones;
  CSelectTips m_plans;
  CSelectTips m_details;
};
