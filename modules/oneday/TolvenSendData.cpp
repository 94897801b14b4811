#include "TolvenSendData.h"

#include "DaySendTable.h"
#include "EngineStatus.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "PeriodFilter.h"
#include "ReadScope.h"
#include "TipFlag.h"
#include "TolvenRules.h"
#include "ULDAObj.h"

int32_t CollectTolvenSend(CULDAObj& obj, int32_t db, int sendCode, const CPIMTime& shown, int startDayOfWeek,
                          int secretMode, CSelectTips& ids) {
  ids.RemoveAll();
  const int32_t folder = TolvenSendFolder(sendCode);
  CPIMTime from, to;
  if (folder == 0 || !DaySendRange(TolvenSendPeriod(sendCode), shown, startDayOfWeek, &from, &to))
    return KITERR_BADARG;

  CReadScope snapshot(obj, db);
  CFukuroScope open(obj, db, folder);
  if (!open.IsOpen()) return open.Status();
  const int32_t searched = obj.TipSearch(db, folder, PeriodEndFilter(from).c_str(), 1);
  if (searched != KIT_OK) return searched;
  const auto fail = [&ids](int32_t status) {
    ids.RemoveAll();
    return status;
  };
  for (;;) {
    obj.SetTipID(0);
    const int32_t read = obj.ReadTip(db, folder, 1);
    if (read != KIT_OK) return fail(read);
    int32_t id = 0;
    if (!obj.GetTipID(&id)) return fail(ENGERR_IO);
    if (id == 0) break;  // the end of the folder
    int secret = 0;
    if (!obj.GetSecret(&secret)) return fail(ENGERR_IO);
    if (secretMode == 1 && secret != 0) continue;
    uint16_t kind = 0;
    if (!obj.GetTipFlag(&kind) || (kind != TIPFLAG_DAYSCHEDULE && kind != TIPFLAG_PERIODSCHEDULE)) continue;
    CPIMTime start;
    int startMode = 0;
    if (!obj.GetStartTime(start, &startMode)) return fail(ENGERR_IO);
    if (start > to) break;
    ids.Add(static_cast<uint32_t>(id));
  }
  const int32_t closed = open.Close();
  if (closed != KIT_OK) return fail(closed);
  return KIT_OK;
}
