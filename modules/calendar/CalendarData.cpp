/*
 * Walks one folder of the database record by record and keeps the tip numbers of those that pass
 * the filters; the folder count is a separate, single call.
 */
#include "CalendarData.h"

#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "PIMTime.h"
#include "ULDAObj.h"

CCalendarData::Result CCalendarData::CollectAnniversaries(int mode, int secretMode, CSelectTips& ids,
                                                          int32_t* status) {
  ids.RemoveAll();
  if (status) *status = KIT_OK;
  const auto fail = [&](int32_t s) {
    ids.RemoveAll();
    if (status) *status = s;
    return Failed;
  };
  CFukuroScope open(m_obj, m_db, FUKURO_ANNIVERSARY);
  if (!open.IsOpen()) return fail(open.Status());
  for (;;) {
    const int32_t s = m_obj.ReadTip(m_db, FUKURO_ANNIVERSARY, 1);
    if (s != KIT_OK) return fail(s);
    int32_t id = 0;
    if (!m_obj.GetTipID(&id)) return fail(KITERR_BADARG);
    // Tip number 0 marks the end of the folder; it is the loop's only way out other than a
    // failure.
    if (id == 0) break;
    int secret = 0;
    if (!m_obj.GetSecret(&secret)) secret = 0;
    if (mode != 2) {
      CPIMTime date;
      if (!m_obj.GetDate(date)) continue;
    }
    if (secretMode == 1 && secret == 1) continue;
    ids.Add(static_cast<uint32_t>(id));
  }
  // Empty also covers a folder whose records were all filtered out.
  return ids.IsEmpty() ? Empty : Collected;
}

int32_t CCalendarData::FolderSize(int32_t folder) {
  int32_t count = 0;
  return m_obj.GetFukuroSize(m_db, folder, &count) == KIT_OK ? count : -1;
}
