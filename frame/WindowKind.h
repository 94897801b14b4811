#pragma once
// Which window shows a stored record: the rule by which the file-box list and
// the information board open each record in the window of its kind.
#include <cstdint>

// The window kind for a record kind (tip flag); 0 for a kind that no window
// shows. A file (0xF00) goes to the document list, which also needs the
// document's path.
int32_t WindowKindOfTipFlag(uint16_t tipFlag);
