#pragma once
// "Another database": the suite's database selection, asked inside the
// window's modal bracket, offering first the databases that already show a
// window of the kind.
#include <cstdint>

class COstra;
class CULDAObj;
class QWidget;

// The database the user chose (non-zero), or 0 when nothing was chosen;
// status, when given, receives the selection's own answer (0 when chosen,
// the kit's status otherwise: a cancel is 3006).
int32_t ChooseDatabase(COstra& ostra, CULDAObj& database, QWidget* owner, int32_t windowKind, int32_t currentDb,
                       int32_t* status = nullptr);
