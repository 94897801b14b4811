#pragma once
// Records pinned to the information board in turn, as a record list's board
// command pins its selection: one board reference a record
// (CULDAObj::NotePut), in the selection's order, until the first the board
// refuses (full at its ninety links, a record gone): the pins before that
// one stay. The pins of one command are one batch of the board, asking the
// steps before each record: a stop (the person's 中止) throws the batch
// away, so that a stopped command leaves the board as it was, and so does
// a write that fails (the storage's failure, not the board's refusal).
#include "RecordSteps.h"
#include "SelectTips.h"

#include <cstdint>

class CULDAObj;

struct CBoardPins {
  int pinned = 0;       // the pins that landed (none after a failure)
  int32_t status = 0;   // the refusal or failure that ended it (0: none)
  bool stopped = false; // steps said stop: nothing landed
};

CBoardPins PinRecordsToBoard(CULDAObj& obj, int32_t db, const CSelectTips& ids, const RecordSteps& steps = {});
