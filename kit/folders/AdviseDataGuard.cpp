/*
 * Hands a notice's list back on destruction; the database object must outlive the guard.
 */
#include "AdviseDataGuard.h"

#include "ULDAObj.h"

CAdviseDataGuard::~CAdviseDataGuard() { m_obj->FreeAdviseData(m_kind); }
