#pragma once
// "Another database": the suite's database selection, asked inside the
// window's modal bracket, offering first the databases that already show a
// window of the kind. A database list that cannot be read is said here, in
// one box of words, and is never taken for a list with nothing to choose.
#include <cstdint>

class CDWordArray;
class COstra;
class CULDAObj;
class QWidget;

// The database the user chose (non-zero), or 0 when nothing was chosen;
// status, when given, receives the selection's own answer (0 when chosen,
// 3006 when nothing was chosen; any other: the list could not be read, and
// the user has been told so).
int32_t ChooseDatabase(COstra& ostra, CULDAObj& database, QWidget* owner, int32_t windowKind, int32_t currentDb,
                       int32_t* status = nullptr);

// The selection itself for a window that names what to leave out (ids, as
// CULDAObj::DBSelect takes them), inside the modal bracket: DBSelect's
// answer, with ids as it leaves them. A list that cannot be read is told
// to the user here.
int32_t SelectDatabase(COstra& ostra, CULDAObj& database, QWidget* owner, CDWordArray& ids);
