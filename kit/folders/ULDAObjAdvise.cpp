// Change notices. A window registers through its database object for the
// folders it shows; a writer asks for delivery after a batch of changes; the
// engine posts ULDA_ON_ADVISE_DATA to every registered window, on that
// window's thread, and each receiver hands its list back with
// FreeAdviseData(wParam) before its handler returns.
#include "ULDAObj.h"

int32_t CULDAObj::SetAdviseData(const CTipIDList* list) { return m_ulda.SetAdviseData(list); }
int32_t CULDAObj::DelAdviseData(const CTipIDList* list) { return m_ulda.DelAdviseData(list); }
int32_t CULDAObj::SetAdviseCategory() { return m_ulda.SetAdviseCategory(); }
int32_t CULDAObj::DelAdviseCategory() { return m_ulda.DelAdviseCategory(); }
int32_t CULDAObj::SetAdviseFree() { return m_ulda.SetAdviseFree(); }
int32_t CULDAObj::DelAdviseFree() { return m_ulda.DelAdviseFree(); }
int32_t CULDAObj::BeginAdviseData() { return m_ulda.BeginAdviseData(); }
void CULDAObj::FreeAdviseData(int32_t kind) { m_ulda.FreeAdviseData(kind); }
