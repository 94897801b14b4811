// Field accessors of the database object: the common fields, the record
// text (MEMO) and the period (TIME). The rules every accessor follows are in
// ULDAObj.h; the stored forms in FieldForms.h.
#include "ULDAObj.h"

#include "FieldAttr.h"
#include "FieldForms.h"
#include "FieldSlots.h"
#include "PIMTime.h"

#include <algorithm>
#include <cstring>

using namespace FieldSlots;
using FieldForms::FirstText;

namespace {

constexpr int kSecretSlot = 1, kEntryDaySlot = 2, kCheckSlot = 3, kCheckDateSlot = 4;
// The date of checking of a record whose mark was never set.
constexpr std::string_view kNeverChecked = "20301231";

// Summary-layout slots read by the getters whatever the kind.
constexpr int kSummaryTime = 5, kSummaryMemo = 7, kSummaryModified = 18;

int MemoSlot() {
  return SlotOf({{TIPFLAG_PLAN, TIPFLAG_DETAILPLAN, 5},
                 {TIPFLAG_DAYSCHEDULE, TIPFLAG_ANNIVERSARY, 5},
                 {TIPFLAG_ACTION, TIPFLAG_ACTION, 5},
                 {0x501, 0x501, 5},
                 {0x505, 0x505, 5}});
}

int TimeSlot() {
  return SlotOf({{TIPFLAG_PLAN, TIPFLAG_PLAN, 6},
                 {TIPFLAG_DETAILPLAN, TIPFLAG_DETAILPLAN, 6},
                 {TIPFLAG_DAYSCHEDULE, TIPFLAG_PERIODSCHEDULE, 6}});
}

int ModifiedSlot() {
  return SlotOf({{TIPFLAG_PLAN, TIPFLAG_PLAN, 11},
                 {TIPFLAG_DETAILPLAN, TIPFLAG_DETAILPLAN, 11},
                 {TIPFLAG_DOCUMENT, TIPFLAG_DOCUMENT, 11},
                 {TIPFLAG_MILESTONE, TIPFLAG_MILESTONE, 10},
                 {TIPFLAG_ACTION, TIPFLAG_ACTION, 10},
                 {TIPFLAG_DAYSCHEDULE, TIPFLAG_PERIODSCHEDULE, 12},
                 {TIPFLAG_MEMO, TIPFLAG_MEMO_LAST, 12},
                 {TIPFLAG_HOLIDAY, TIPFLAG_HOLIDAY, 8},
                 {TIPFLAG_ANNIVERSARY, TIPFLAG_ANNIVERSARY, 9},
                 {TIPFLAG_ADDRESS, TIPFLAG_ADDRESS_LAST, 34},
                 {TIPFLAG_BOARD, TIPFLAG_BOARD, 3},
                 {TIPFLAG_PREFERENCE, TIPFLAG_PREFERENCE, 3}});
}

// The text of a period bound: 8 digits for mode 1, 14 for mode 2.
bool BoundText(const CPIMTime& when, int mode, std::string& text) {
  if (mode == 1) {
    text = FieldForms::DateText(when);
  } else if (mode == 2) {
    text = FieldForms::DateTimeText(when);
  } else {
    return false;
  }
  return true;
}

// A period bound laid over a template of 14 characters and read.
void ReadBound(std::string_view bound, const char (&pattern)[15], CPIMTime& when, int* mode) {
  char text[14];
  std::memcpy(text, pattern, sizeof text);
  std::memcpy(text, bound.data(), std::min(bound.size(), sizeof text));
  when = FieldForms::ReadDateTime(std::string_view(text, sizeof text));
  if (mode) *mode = bound.size() == 8 ? 1 : 2;
}

}  // namespace

// ---- common fields

bool CULDAObj::SetSecret(int secret) {
  if (m_layoutFlag == 1 || !HasCommonPart()) return false;
  return StoreText(kSecretSlot, FIELDATTR_FLAG, FieldForms::Number(secret));
}

bool CULDAObj::GetSecret(int* secret) {
  if (secret) *secret = 0;
  return HasCommonPart() && GetNumber(kSecretSlot, secret);
}

bool CULDAObj::SetEntryDay(const CPIMTime& when) {
  if (m_layoutFlag == 1 || !HasCommonPart()) return false;
  return StoreDateTime(kEntryDaySlot, when);
}

bool CULDAObj::GetEntryDay(CPIMTime& when) { return HasCommonPart() && GetDateTime(kEntryDaySlot, when); }

bool CULDAObj::SetCheck(int check) {
  if (m_layoutFlag == 1 || !HasCommonPart()) return false;
  // Taking the mark off forgets when it was set, before the mark changes.
  if (check == 0 && !StoreText(kCheckDateSlot, FIELDATTR_DATETIME, kNeverChecked)) return false;
  return StoreText(kCheckSlot, FIELDATTR_FLAG, FieldForms::Number(check));
}

bool CULDAObj::GetCheck(int* check) {
  if (check) *check = 0;
  return HasCommonPart() && GetNumber(kCheckSlot, check);
}

bool CULDAObj::SetCheckDate(const CPIMTime& when) {
  if (m_layoutFlag == 1 || !HasCommonPart()) return false;
  return StoreDateTime(kCheckDateSlot, when);
}

bool CULDAObj::GetCheckDate(CPIMTime& when) { return HasCommonPart() && GetDateTime(kCheckDateSlot, when); }

bool CULDAObj::GetLastModifiedTime(CPIMTime& when) {
  return GetDateTime(m_layoutFlag == 1 ? kSummaryModified : ModifiedSlot(), when);
}

// ---- record text

bool CULDAObj::SetMemo(const std::string& text) {
  if (m_layoutFlag == 1) return false;
  return StoreText(MemoSlot(), FIELDATTR_TEXT, text);
}

bool CULDAObj::GetMemo(std::string& text) {
  return GetConvertedText(m_layoutFlag == 1 ? kSummaryMemo : MemoSlot(), text);
}

bool CULDAObj::GetListMemo(std::string& text) {
  text.clear();
  const int slot = m_layoutFlag == 1 ? kSummaryMemo : MemoSlot();
  std::string line;
  if (Value(slot).empty() || !CutCRLF(Value(slot), line)) return false;
  text = FirstText(line);
  return true;
}

// ---- period

bool CULDAObj::SetStartTime(const CPIMTime& when, int mode) {
  std::string start;
  if (m_layoutFlag == 1 || TimeSlot() < 0 || !BoundText(when, mode, start)) return false;
  if (!Store(TimeSlot(), FIELDATTR_PERIOD, start + std::string(2, '\0'))) return false;
  m_keptText = start;
  return true;
}

// The start that SetEndTime writes before the end. The kept start belongs to
// this record (it is forgotten whenever another record is read or laid out);
// without one the record keeps its own stored start; a period without any
// start is refused.
bool CULDAObj::PeriodStart(std::string& start) const {
  start = m_keptText.empty() ? std::string(FirstText(Value(TimeSlot()))) : m_keptText;
  return !start.empty();
}

bool CULDAObj::SetEndTime(const CPIMTime& when, int mode) {
  std::string end;
  std::string start;
  if (m_layoutFlag == 1 || TimeSlot() < 0 || !BoundText(when, mode, end) || !PeriodStart(start)) return false;
  return Store(TimeSlot(), FIELDATTR_PERIOD, start + '\0' + end + '\0');
}

bool CULDAObj::SetEndTime() {
  std::string start;
  if (m_layoutFlag == 1 || TimeSlot() < 0 || !PeriodStart(start)) return false;
  return Store(TimeSlot(), FIELDATTR_PERIOD, start + std::string(2, '\0'));
}

bool CULDAObj::GetStartTime(CPIMTime& when, int* mode) {
  const int slot = m_layoutFlag == 1 ? kSummaryTime : TimeSlot();
  if (!HasText(slot)) return false;
  ReadBound(FirstText(Value(slot)), "00000000000000", when, mode);
  return true;
}

bool CULDAObj::GetEndTime(CPIMTime& when, int* mode) {
  const int slot = m_layoutFlag == 1 ? kSummaryTime : TimeSlot();
  if (!HasText(slot)) return false;
  const std::string_view end = FieldForms::SecondText(Value(slot));
  if (end.empty()) return false;
  ReadBound(end, "00000000235959", when, mode);
  return true;
}
