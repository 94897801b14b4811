/*
 * Maps a record's flag to a window kind by switches: one function tries the whole value before its
 * group bits (mask 0xF00), the other uses the group bits alone.
 */
#include "WindowKind.h"

#include "HostIds.h"

int32_t WindowKindOfTipFlag(uint16_t tipFlag) {
  switch (tipFlag) {
    case 0x101: return WindowKind_Plan;
    case 0x102: return WindowKind_Milestone;
    case 0x103: return WindowKind_DetailPlan;
    case 0xF00: return WindowKind_DocumentList;
    default: break;
  }
  // 0x203 masks to 0x200 and gives the schedule window. 0x104 masks to 0x100, which has no case
  // here, so an unlisted plan kind gives WindowKind_None.
  switch (tipFlag & 0xF00) {
    case 0x200: return WindowKind_ScheduleEntry;
    case 0x300: return WindowKind_ActionItem;
    case 0x400: return WindowKind_AddressCard;
    case 0x500: return WindowKind_Memo;
    default: return WindowKind_None;
  }
}

int32_t WindowKindOfGroup(uint16_t tipFlag) {
  // 0x102 masks to 0x100 and gives the plan window, where the exact rule gives the milestone
  // window.
  switch (tipFlag & 0xF00) {
    case 0x100: return WindowKind_Plan;
    case 0x200: return WindowKind_ScheduleEntry;
    case 0x300: return WindowKind_ActionItem;
    case 0x400: return WindowKind_AddressCard;
    case 0x500: return WindowKind_Memo;
    case 0xF00: return WindowKind_DocumentList;
    default: return WindowKind_None;
  }
}

bool IsOneRecordWindowKind(int32_t windowKind) {
  switch (windowKind) {
    case WindowKind_ScheduleEntry: case WindowKind_ActionItem: case WindowKind_AddressCard:
    case WindowKind_Memo: case WindowKind_Plan: case WindowKind_Milestone:
    case WindowKind_DetailPlan: case WindowKind_DocumentList:
      return true;
    default:
      return false;
  }
}
