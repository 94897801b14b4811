// Field accessors of the database object: the fields of plans, milestones,
// schedules, holidays, anniversaries and action items (colour, row, parent
// plan folder, due date, pending and alarm flags, coded dates, priority).
#include "ULDAObj.h"

#include "FieldAttr.h"
#include "FieldForms.h"
#include "FieldSlots.h"
#include "PIMTime.h"

using namespace FieldSlots;
using FieldForms::FirstText;

namespace {

constexpr uint32_t kNoColour = 0xFF0000;

// Summary-layout slots.
constexpr int kSummaryLimit = 6, kSummaryPriority = 13, kSummaryPosition = 14, kSummaryColour = 15,
              kSummaryParent = 16, kSummaryPending = 17;

int ColourSlot() {
  return SlotOf({{TIPFLAG_PLAN, TIPFLAG_PLAN, 9},
                 {TIPFLAG_DETAILPLAN, TIPFLAG_DETAILPLAN, 9},
                 {TIPFLAG_MILESTONE, TIPFLAG_MILESTONE, 8},
                 {TIPFLAG_DAYSCHEDULE, TIPFLAG_PERIODSCHEDULE, 10}});
}

int PositionSlot() { return SlotOf({{TIPFLAG_PLAN, TIPFLAG_PLAN, 7}, {TIPFLAG_DETAILPLAN, TIPFLAG_DETAILPLAN, 7}}); }

int ParentSlot() {
  return SlotOf({{TIPFLAG_PLAN, TIPFLAG_PLAN, 8},
                 {TIPFLAG_DETAILPLAN, TIPFLAG_DETAILPLAN, 8},
                 {TIPFLAG_MILESTONE, TIPFLAG_MILESTONE, 7}});
}

int LimitSlot() { return SlotOf({{TIPFLAG_MILESTONE, TIPFLAG_MILESTONE, 6}, {TIPFLAG_ACTION, TIPFLAG_ACTION, 6}}); }

// A slot of the schedule part (0x201, 0x202).
int ScheduleSlot(int slot) { return SlotOf({{TIPFLAG_DAYSCHEDULE, TIPFLAG_PERIODSCHEDULE, slot}}); }

// A slot of the holiday or anniversary part.
int DaySlot(int slot) { return SlotOf({{TIPFLAG_HOLIDAY, TIPFLAG_ANNIVERSARY, slot}}); }

int ActionSlot(int slot) { return SlotOf({{TIPFLAG_ACTION, TIPFLAG_ACTION, slot}}); }

// Under the summary layout a getter reads the summary slot, still only for
// its own kinds when ownSlot says the kind has the field.
int SummaryOr(int layoutFlag, int summarySlot, int ownSlot) {
  if (layoutFlag != 1) return ownSlot;
  return ownSlot >= 0 ? summarySlot : -1;
}

}  // namespace

// ---- colour, row, parent plan folder

bool CULDAObj::SetColor(uint32_t colour) {
  if (m_layoutFlag == 1) return false;
  return Store(ColourSlot(), FIELDATTR_COLOR, FieldForms::Long32(colour));
}

bool CULDAObj::GetColor(uint32_t* colour) {
  if (!colour) return false;
  *colour = kNoColour;
  const int slot = m_layoutFlag == 1 ? kSummaryColour : ColourSlot();
  if (Value(slot).empty()) return false;
  uint32_t value = 0;
  if (FieldForms::ReadLong32(Value(slot), &value)) *colour = value;
  return true;
}

bool CULDAObj::SetDisplayPosition(int row) {
  if (m_layoutFlag == 1 || row < 0 || row > 99) return false;
  return StoreText(PositionSlot(), FIELDATTR_NUMBER, FieldForms::Number2(row));
}

bool CULDAObj::GetDisplayPosition(int* row) {
  if (!GetNumber(SummaryOr(m_layoutFlag, kSummaryPosition, PositionSlot()), row)) return false;
  if (*row < 0 || *row > 99) *row = 0;
  return true;
}

bool CULDAObj::SetParentPlanFukuro(int32_t folder) {
  if (m_layoutFlag == 1) return false;
  return Store(ParentSlot(), FIELDATTR_LONG, FieldForms::Long32(static_cast<uint32_t>(folder)));
}

bool CULDAObj::GetParentPlanFukuro(int32_t* folder) {
  uint32_t value = 0;
  if (!folder || !FieldForms::ReadLong32(Value(m_layoutFlag == 1 ? kSummaryParent : ParentSlot()), &value)) {
    return false;
  }
  *folder = static_cast<int32_t>(value);
  return true;
}

// ---- due date

bool CULDAObj::SetLimitDay(const CPIMTime& when) { return m_layoutFlag != 1 && StoreDateTime(LimitSlot(), when); }

bool CULDAObj::SetLimitDay() { return m_layoutFlag != 1 && StoreText(LimitSlot(), FIELDATTR_DATETIME, ""); }

bool CULDAObj::GetLimitDay(CPIMTime& when) {
  return GetDateTime(m_layoutFlag == 1 ? kSummaryLimit : LimitSlot(), when);
}

// ---- schedules

bool CULDAObj::SetPending(int pending) {
  return m_layoutFlag != 1 && StoreText(ScheduleSlot(7), FIELDATTR_FLAG, FieldForms::Number(pending));
}

bool CULDAObj::GetPending(int* pending) {
  return GetNumber(SummaryOr(m_layoutFlag, kSummaryPending, ScheduleSlot(7)), pending);
}

bool CULDAObj::SetAlarm(int alarm) {
  return m_layoutFlag != 1 && StoreText(ScheduleSlot(8), FIELDATTR_FLAG, FieldForms::Number(alarm));
}

bool CULDAObj::GetAlarm(int* alarm) { return GetNumber(ScheduleSlot(8), alarm); }

bool CULDAObj::SetAlarmTime(const CPIMTime& when) { return m_layoutFlag != 1 && StoreDateTime(ScheduleSlot(9), when); }

bool CULDAObj::GetAlarmTime(CPIMTime& when) { return GetDateTime(ScheduleSlot(9), when); }

// ---- holidays and anniversaries

// A holiday keeps its fixed date "Z" + "%Y%m%d" + "000000"; an anniversary
// its yearly date "Z" + four blanks + "%m%d" + "000000"; both 15 characters.
bool CULDAObj::SetDate(const CPIMTime& when) {
  if (m_layoutFlag == 1 || DaySlot(6) < 0) return false;
  const std::string date = Kind() == TIPFLAG_HOLIDAY ? FieldForms::DateText(when) : "    " + when.Format("%m%d");
  return StoreText(DaySlot(6), FIELDATTR_CODEDDATE, "Z" + date + "000000");
}

bool CULDAObj::SetDate() { return m_layoutFlag != 1 && StoreText(DaySlot(6), FIELDATTR_CODEDDATE, ""); }

bool CULDAObj::GetDate(CPIMTime& when) {
  const std::string_view text = FirstText(Value(DaySlot(6)));
  if (text.empty() || text[0] != 'Z') return false;
  int p[6];
  FieldForms::ReadDateTimeParts(text.substr(1), p);
  // The yearly date is read in a leap year, so that 29 February stands.
  if (Kind() == TIPFLAG_ANNIVERSARY) p[0] = 1980;
  when = CPIMTime(p[0], p[1], p[2], p[3], p[4], p[5]);
  return true;
}

bool CULDAObj::SetDayofWeek(const std::string& rule) {
  if (m_layoutFlag == 1 || (rule.size() != 6 && !rule.empty())) return false;
  return StoreText(DaySlot(7), FIELDATTR_CODEDDATE, rule.empty() ? std::string() : "Y    " + rule);
}

bool CULDAObj::GetDayofWeek(std::string& rule) {
  rule.clear();
  const std::string_view text = FirstText(Value(DaySlot(7)));
  if (text.empty() || text[0] != 'Y') return false;
  if (text.size() > 5) rule = text.substr(5);
  return true;
}

// Whether an anniversary is a day off is set even on a summary record.
bool CULDAObj::SetHoliday(int dayOff) {
  if (Kind() != TIPFLAG_ANNIVERSARY) return false;
  return StoreText(8, FIELDATTR_FLAG, FieldForms::Number(dayOff));
}

bool CULDAObj::GetHoliday(int* dayOff) {
  return GetNumber(SlotOf({{TIPFLAG_ANNIVERSARY, TIPFLAG_ANNIVERSARY, 8}}), dayOff);
}

// ---- action items

bool CULDAObj::SetPriority(int priority) {
  if (m_layoutFlag == 1 || priority < 1 || priority > 10) return false;
  return StoreText(ActionSlot(7), FIELDATTR_NUMBER, FieldForms::Number(priority));
}

bool CULDAObj::GetPriority(int* priority) {
  return GetNumber(SummaryOr(m_layoutFlag, kSummaryPriority, ActionSlot(7)), priority);
}

bool CULDAObj::SetDisplayStart(const CPIMTime& when) { return m_layoutFlag != 1 && StoreDateTime(ActionSlot(8), when); }

bool CULDAObj::SetDisplayStart() { return m_layoutFlag != 1 && StoreText(ActionSlot(8), FIELDATTR_DATETIME, ""); }

bool CULDAObj::GetDisplayStart(CPIMTime& when) { return GetDateTime(ActionSlot(8), when); }
