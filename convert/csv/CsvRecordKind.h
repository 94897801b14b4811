#pragma once
// Which records a plain CSV file can hold. Each kind of the plain form writes
// one record type (a period line takes the period schedule): a one-day
// schedule, a period schedule, a text memo, an action item, an address of
// any of its four types, a plan. Everything else has no line: memos that are
// not text (pictures, handwriting, ink, the second text type, hidden ones),
// holidays and anniversaries (kept apart from the schedules, they go out in
// the suite form only), milestones and detail plans (they travel inside
// their plan's line), documents, board notes.
#include <cstdint>

// The plain kind (CsvKind) whose line writes a record of this 16-bit type;
// -1 when the plain form has no line for it.
int CsvKindOfRecordType(uint16_t type);
