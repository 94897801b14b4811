#include "TolvenSendData.h"

#include "DaySendTable.h"
#include "EngineStatus.h"
#include "Fukuro.h"
#include "FolderRead.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "PeriodFilter.h"
#include "ReadScope.h"
#include "TipFlag.h"
#include "TolvenRules.h"
#include "ULDAObj.h"

#include <vector>

namespace {

// One folder read in its date order (0x3004 and 0x3005 are kept by start),
// from the first record whose period ends on or after from.
int32_t CollectFolder(CULDAObj& obj, int32_t db, int32_t folder, const CPIMTime& from, const CPIMTime& to,
                      int secretMode, CSelectTips& ids, const std::function<bool()>& goOn) {
  CFukuroScope open(obj, db, folder);
  if (!open.IsOpen()) return open.Status();
  const int32_t searched = obj.TipSearch(db, folder, PeriodEndFilter(from).c_str(), 1);
  if (searched != KIT_OK) return searched;
  for (;;) {
    int32_t read = KIT_OK;
    bool stopped = false;
    const int32_t id = ReadNextAsking(obj, db, folder, goOn, &read, &stopped);
    if (stopped) return KITERR_CANCELLED;
    if (read != KIT_OK) return read;
    if (id == 0) break;  // the end of the folder
    int secret = 0;
    if (!obj.GetSecret(&secret)) return ENGERR_IO;
    if (secretMode == 1 && secret != 0) continue;
    uint16_t kind = 0;
    if (!obj.GetTipFlag(&kind) || (kind != TIPFLAG_DAYSCHEDULE && kind != TIPFLAG_PERIODSCHEDULE)) continue;
    CPIMTime start;
    int startMode = 0;
    if (!obj.GetStartTime(start, &startMode)) return ENGERR_IO;
    if (start > to) break;
    ids.Add(static_cast<uint32_t>(id));
  }
  return open.Close();
}

}  // namespace

int32_t CollectTolvenSend(CULDAObj& obj, int32_t db, int sendCode, const CPIMTime& shown, int startDayOfWeek,
                          int secretMode, CSelectTips& ids, const std::function<bool()>& goOn) {
  ids.RemoveAll();
  const int32_t folder = TolvenSendFolder(sendCode);
  CPIMTime from, to;
  if (folder == 0 || !DaySendRange(TolvenSendPeriod(sendCode), shown, startDayOfWeek, &from, &to))
    return KITERR_BADARG;
  // The schedule box holds both kinds in the order they were stored, not by
  // date, so a walk through it could stop before a period schedule that
  // belongs in the range: both are read from their own date-ordered
  // folders instead.
  std::vector<int32_t> folders{folder};
  if (folder == FUKURO_SCHEDULE) folders = {FUKURO_DAYSCHEDULE, FUKURO_PERIODSCHEDULE};
  CReadScope snapshot(obj, db);
  for (int32_t one : folders) {
    const int32_t status = CollectFolder(obj, db, one, from, to, secretMode, ids, goOn);
    if (status != KIT_OK) {
      ids.RemoveAll();
      return status;
    }
  }
  return KIT_OK;
}
