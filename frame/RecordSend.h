#pragma once
// A record window's "send one record" command: the host hands the record
// to the organizer link. Over a cable the link speaks the protocol of the
// user's send type; over any other line the first protocol.
#include <cstdint>

class COstra;

void SendRecordToOrganizer(COstra& host, int32_t databaseId, int32_t recordId);
