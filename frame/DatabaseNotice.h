#pragma once
// The two notices about a window's database itself rather than its records.
// Its colour changed: the frame's title-bar mark takes the new colour. Its
// name changed: retitle gives the window its new title, and the mark is
// drawn again with it (a title set anew may take the mark with it).
#include <cstdint>
#include <functional>

class CULDAObj;
class QWidget;

// True when message was one of the two and is answered.
bool AnswerDatabaseNotice(int message, QWidget* frame, CULDAObj& database, int32_t databaseId,
                          const std::function<void()>& retitle);
