#include "RecordSend.h"

#include "Ostra.h"
#include "QuenbyApp.h"
#include "SelectTips.h"

void SendRecordToOrganizer(COstra& host, int32_t databaseId, int32_t recordId) {
  CQuenbyApp* app = GetPartsApp();
  app->SetSendProtocol(app->GetLineType() == 1 ? app->GetSendType() : 1);
  const CSelectTips one{static_cast<uint32_t>(recordId)};
  host.SendToOrganizer(databaseId, &one);
}
