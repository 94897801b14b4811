/*
 * Both commands end in one function that stores the protocol first, so the host is handed the ids
 * only once that store has succeeded or been skipped.
 */
#include "RecordSend.h"

#include "Ostra.h"
#include "QuenbyApp.h"
#include "SelectTips.h"
#include "SettingNotStored.h"

#include <QApplication>

bool SendRecordsToOrganizer(COstra& host, QWidget* over, int32_t databaseId, const CSelectTips& ids, int protocol) {
  if (protocol >= 0 && !GetPartsApp()->SetSendProtocol(protocol)) {
    CModalBracket bracket(host, QApplication::focusWidget());
    TellSendNotMade(over);
    return false;
  }
  host.SendToOrganizer(databaseId, &ids);
  return true;
}

void SendRecordToOrganizer(COstra& host, int32_t databaseId, int32_t recordId) {
  CQuenbyApp* app = GetPartsApp();
  // With line type 1 a send type of 2 is passed on as protocol 2; with another line type the
  // protocol is 1.
  SendRecordsToOrganizer(host, nullptr, databaseId, CSelectTips{static_cast<uint32_t>(recordId)},
                         app->GetLineType() == 1 ? app->GetSendType() : 1);
}
