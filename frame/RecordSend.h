#pragma once
// Handing records to the organizer link. The link speaks the protocol the
// settings hold (SendProtocol), which each send sets first: over a cable
// the protocol of the user's send type, over any other line the first.
#include <cstdint>

class COstra;
class CSelectTips;
class QWidget;

// Sets protocol (none when negative: the one stored stays) and has the host
// send ids. A protocol other than the one stored that the settings file
// does not take is told over over, and nothing is sent: the link would
// speak the one stored. False then.
bool SendRecordsToOrganizer(COstra& host, QWidget* over, int32_t databaseId, const CSelectTips& ids, int protocol);

// A record window's "send one record" command.
void SendRecordToOrganizer(COstra& host, int32_t databaseId, int32_t recordId);
