#pragma once
// The edit stamp of a record: what a record window keeps of the record it
// loaded so that it writes only over that same record. Before a write the
// window reads the stored record again under the folder lock and compares
// stamps; a record changed meanwhile elsewhere has another stamp, and the
// user is asked instead of the change being overwritten.
#include <string>

class CULDAObj;

// The stamp of the record in obj's buffer: its last-modified time as
// "%Y%m%d%H%M%S"; empty when the buffer has no last-modified time.
std::string EditStampOf(CULDAObj& obj);
