#pragma once
// Which window shows a stored record: the rule by which the file-box list and
// the information board open each record in the window of its kind, and the
// coarser one of a record window's link list.
#include <cstdint>

// The window kind for a record kind (tip flag); 0 for a kind that no window
// shows. A file (0xF00) goes to the document list, which also needs the
// document's path.
int32_t WindowKindOfTipFlag(uint16_t tipFlag);

// The window a record window's link list opens a linked record in, by the
// kind's group alone (0x100 plans, 0x200 schedules, ... 0xF00 files): every
// plan kind opens the plan window, every file the document list; 0 for a
// group no window shows.
int32_t LinkWindowKindOf(uint16_t tipFlag);
