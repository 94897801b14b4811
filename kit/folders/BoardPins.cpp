#include "BoardPins.h"

#include "EngineStatus.h"
#include "Fukuro.h"
#include "KitStatus.h"
#include "StepsBatch.h"
#include "ULDAObj.h"

CBoardPins PinRecordsToBoard(CULDAObj& obj, int32_t db, const CSelectTips& ids, const RecordSteps& steps) {
  CBoardPins pins;
  if (ids.IsEmpty()) return pins;
  const int count = ids.GetSize();
  CStepsBatch batch(obj, db, FUKURO_BOARD, steps, count);
  if (!batch.IsOpen()) {
    pins.status = batch.Status();
    return pins;
  }
  int put = 0;
  for (; put < count; ++put) {
    pins.stopped = !batch.Next(put);
    if (pins.stopped) return pins;
    // A pin the board refuses (full, or a record gone) writes nothing: the
    // pins before it land. A write that fails throws the command's pins
    // away, so that a failure said is no pin made.
    if (const int32_t status = obj.NotePut(db, static_cast<int32_t>(ids.GetAt(put))); status != KIT_OK) {
      pins.status = status;
      if (status != KITERR_BOARDFULL && status != ENGERR_NOTIP) {
        batch.Abandon();
        return pins;
      }
      break;
    }
  }
  if (const int32_t closed = batch.Close(); closed != KIT_OK) {
    // The batch did not land: none of its pins did.
    pins.status = closed;
    return pins;
  }
  pins.pinned = put;
  return pins;
}
