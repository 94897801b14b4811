#include "DocRedater.h"

#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "Ostra.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"
#include "WaitCursor.h"

#include <memory>

namespace {

constexpr long kContext = 20;

}  // namespace

CDocRedater::CDocRedater(COstra* host, int32_t db, CULDAObj* obj, CPIMMoveNotice notice, QWidget* boxOwner)
    : m_db(db), m_obj(obj), m_host(host), m_notice(std::move(notice)), m_boxOwner(boxOwner) {}

void CDocRedater::ShowFailure(int number, int32_t status) {
  std::unique_ptr<CModalBracket> bracket;
  if (m_host) bracket = std::make_unique<CModalBracket>(*m_host, m_boxOwner);
  // With the status: a write another program's batch kept out says so
  // (VAVARaraze.h), as every save does.
  VAVARaraze(m_boxOwner).UldaErrMsgDisp(status, number, kContext);
}

int CDocRedater::Redate(int32_t id, const CPIMTime& date) {
  if (!m_obj) return 0;
  CWaitCursorScope wait;
  int32_t status = KIT_OK;
  {
    CFukuroScope lock(*m_obj, m_db, FUKURO_DOCUMENT, CFukuroScope::kLock);
    if (!lock.IsOpen()) {
      // A folder held by another window is a failed write to the user.
      const int32_t held = lock.Status();
      lock.Close();
      wait.Restore();
      ShowFailure(758, held);
      return 0;
    }
    status = m_obj->GetTip(m_db, FUKURO_DOCUMENT, id);
    if (status != KIT_OK) {
      lock.Close();
      wait.Restore();
      ShowFailure(771, status);
      return 0;
    }
    int32_t written = id;
    if (!m_obj->SetDisplayDate(date)) {
      status = KITERR_BADARG;
    } else {
      status = m_obj->PutTip(m_db, FUKURO_DOCUMENT, &written);
    }
    if (status != KIT_OK) {
      lock.Abandon();
    } else {
      // The write lands at the close: only then is it done.
      status = lock.Close();
    }
  }
  wait.Restore();
  if (status != KIT_OK) {
    ShowFailure(758, status);
    return 0;
  }
  if (m_notice) m_notice(FUKURO_DOCUMENT, CSelectTips{static_cast<uint32_t>(id)});
  m_obj->BeginAdviseData();
  return 1;
}
