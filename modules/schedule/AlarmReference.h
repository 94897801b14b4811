#pragma once
// A schedule's entry in the alarm folder, which the alarm service reads to
// know what to ring: present when the schedule has its alarm on, absent when
// not. Written inside the batch that writes the schedule itself, so that the
// record and its entry land together or not at all; a caller whose entry
// fails throws the batch away and says the save failed.
#include <cstdint>

class CULDAObj;

// Lock-opens the alarm folder (nested in the caller's batch) and puts id in
// it (alarm on) or takes it out (off): 0, or the engine's status.
int32_t WriteAlarmReference(CULDAObj& obj, int32_t db, int32_t id, int alarm);
