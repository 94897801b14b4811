#pragma once
// IAlarmNoticeOwner: what an alarm notice (CAlarmDialog) hands its answer
// to. The notice only knows that someone keeps the alarm it shows; the
// alarm service implements this, so the notice never reaches back into the
// service that made it.
#include <cstdint>

class IAlarmNoticeOwner {
 public:
  // OK on the notice of databaseId's record recordId; the notice's choice
  // is read from the notice itself, which the owner may then close.
  virtual void OnOKFromDialog(int32_t databaseId, int32_t recordId) = 0;

 protected:
  ~IAlarmNoticeOwner() = default;
};
