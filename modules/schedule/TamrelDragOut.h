#pragma once
// Handing schedule entries out of the list as a file: the entries go into
// a new temporary file of the suite CSV form. A drag offers that file
// beside a drop record of the entries' ids (records of one database); a
// cancelled drag removes the file, a taken one leaves it to the target.
// The entries themselves are never changed, not even by a move. The files
// that left the module's hands (taken drags, context menus) are listed and
// removed when the module unloads.
#include "SelectTips.h"

#include <cstdint>
#include <string>

class CDragTempFiles;
class CULDAObj;
class QWidget;

// 0 when nothing was selected or the drag ran (whatever its end), -1 when
// the file could not be written (then no drag starts). hideSecret is the
// view's secret mode, passed on to the CSV writing.
int DragTamrelEntriesOut(QWidget* owner, CULDAObj* database, int32_t databaseId, const CSelectTips& ids,
                         int hideSecret);

// Writes the entries into a new temporary file; 0 with its full path in
// path, else the conversion's failure (and no file).
int WriteTamrelEntriesToTempFile(QWidget* owner, CULDAObj* database, int32_t databaseId, const CSelectTips& ids,
                                 int hideSecret, std::string& path);

// The module's list of files handed out.
CDragTempFiles& TamrelHandedOutFiles();
