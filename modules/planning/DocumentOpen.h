#pragma once
// Opening a document record of the picture pane in the host's document
// window. Only the file that the record names inside the database's
// document folder is ever opened (DocumentFilePath): a record whose name
// leads anywhere else, or whose file is gone, opens nothing and a box says
// so; a record another program removed is told, and leaves the pane as
// after a delete made here (RecordsToOpen.h). A shortcut (".lnk") opens its target, or the shortcut itself when the
// target cannot be read.
#include <cstdint>

class COstra;
class CULDAObj;
class QWidget;

enum class CDocumentOpenResult { kOpened, kUnreadable, kNoSafeFile, kHostRefused };

CDocumentOpenResult OpenDocumentRecord(CULDAObj& obj, int32_t db, int32_t id, COstra& host, QWidget* boxOwner);
