#include "WindowTitles.h"

#include "HostIds.h"

#include <QString>

QString WindowKindTitle(int32_t kind) {
  switch (kind) {
    case WindowKind_OneDay: return QStringLiteral("One-day schedule");
    case WindowKind_Planning: return QStringLiteral("Planning");
    case WindowKind_Board: return QStringLiteral("Information board");
    case WindowKind_Calendar: return QStringLiteral("Calendar");
    case WindowKind_ScheduleEntry: return QStringLiteral("New schedule entry");
    case WindowKind_ScheduleList: return QStringLiteral("Schedule list");
    case WindowKind_ActionItem: return QStringLiteral("New action item");
    case WindowKind_ActionList: return QStringLiteral("Action list");
    case WindowKind_AddressCard: return QStringLiteral("New address card");
    case WindowKind_AddressList: return QStringLiteral("Address list");
    case WindowKind_Memo: return QStringLiteral("New memo");
    case WindowKind_MemoList: return QStringLiteral("Memo list");
    case WindowKind_Cabinet: return QStringLiteral("File cabinet");
    case WindowKind_FileBoxList: return QStringLiteral("File-box list");
    case WindowKind_DocumentList: return QStringLiteral("Document list");
    case WindowKind_Search: return QStringLiteral("Search");
    case WindowKind_Launcher: return QStringLiteral("Application launcher");
    case WindowKind_DupCheck: return QStringLiteral("Duplicate check");
    default: return QStringLiteral("Window kind %1").arg(kind);
  }
}

bool IsListedKind(int32_t kind) {
  switch (kind) {
    case WindowKind_Plan: case WindowKind_PlanList: case WindowKind_Milestone:
    case WindowKind_DetailPlan: case WindowKind_Alarm:
      return false;
    default:
      return true;
  }
}
