#pragma once
// Which window shows a stored record: the exact rule by which the file-box
// list opens each record in the window of its kind, and the coarser one by
// the kind's group that the link lists, the information board and the
// one-day view open records by; and which window kinds show one record.
#include <cstdint>

// The window kind for a record kind (tip flag); 0 for a kind that no window
// shows. A file (0xF00) goes to the document list, which also needs the
// document's path.
int32_t WindowKindOfTipFlag(uint16_t tipFlag);

// The window a record opens in by its kind's group alone (0x100 plans,
// 0x200 schedules, ... 0xF00 files): every plan kind opens the plan window,
// every file the document list; 0 for a group no window shows.
int32_t WindowKindOfGroup(uint16_t tipFlag);

// The kinds whose windows show one record: asked for with a record-id list
// (the host's OpenWindow), one of them opens per record.
bool IsOneRecordWindowKind(int32_t windowKind);
