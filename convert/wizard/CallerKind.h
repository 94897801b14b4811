#pragma once
// What a caller's window kind says about the records it deals with: the
// record kind (attribute, see ExportWays.h) the import wizard starts on, and
// the name an export file is given before the user names it.
#include <string>

// The attribute of a caller's window kind: 0 one-day schedules (schedule,
// one-day and calendar windows), 2 memos, 3 action items, 4 addresses,
// 5 plans; -1 for a window of no one kind.
int AttributeOfCallerKind(int callerKind);

// The name (CP932, without folder or extension) an export file starts with:
// the chosen kind's for ways 1 and 2, the caller's for ways 3 and 4.
std::string ExportFileStem(int way, int attribute, int callerKind);
