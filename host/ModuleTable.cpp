#include "ModuleTable.h"

#include "HostIds.h"

const CModuleTable& SuiteModuleTable() {
  // No window shows a plan, a plan list, a milestone or a detail plan by
  // itself (kinds 17 to 20): the planning window asks for them, and the host
  // answers that the window is missing rather than opening a second
  // planning window.
  static const CModuleTable table = {
      {WindowKind_OneDay, "tolven", "OneSch", "OneSch"},
      {WindowKind_Planning, "planning", "Planer", "Planer"},
      {WindowKind_Board, "nembra", "CBoard", "CBoard"},
      {WindowKind_Calendar, "calendar", "Calnder", "Calnder"},
      {WindowKind_ScheduleEntry, "tamrel", "Tamrel", "Tamrel"},
      {WindowKind_ScheduleList, "tamrel", "TamrelList", "Tamrel"},
      {WindowKind_ActionItem, "dovrel", "Action", "Action"},
      {WindowKind_ActionList, "dovrel", "ActionList", "Action"},
      {WindowKind_AddressCard, "address", "Address", "Address"},
      {WindowKind_AddressList, "address", "AddressList", "Address"},
      {WindowKind_Memo, "memo", "Memo", "Memo"},
      {WindowKind_MemoList, "memo", "MemoList", "Memo"},
      {WindowKind_Cabinet, "sarnet", "Sarnet", "Sarnet"},
      {WindowKind_FileBoxList, "harnel", "HarnelList", "Harnel"},
      {WindowKind_DocumentList, "rivmel", "Document", "Document"},
      {WindowKind_Search, "harnel", "Search", "Harnel"},
      {WindowKind_Launcher, "morvit", "Morvit", "Morvit"},
      {WindowKind_DupCheck, "astrel", "Astrel", "Astrel"},
  };
  return table;
}

const CModuleEntry* FindModuleEntry(const CModuleTable& table, int32_t windowKind) {
  for (const auto& e : table)
    if (e.windowKind == windowKind) return &e;
  return nullptr;
}
