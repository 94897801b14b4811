#pragma once
// Handing records of one database out of a window as files, for every
// module's lists and entry windows alike. A drag offers the files beside a
// drop record of the records' ids: copies of the document files when every
// record is a document, else one new temporary file of the suite CSV form
// holding the records. A cancelled drag removes what it made at once; the
// files of a taken drag are the target's to read after the drag returns,
// so they go into the calling module's keeper list, which the module
// empties when it unloads. The records themselves are never changed, not
// even by a move: what a move means is the caller's business.
//
// The files are made on the window's thread before the drag starts (the
// platform's drag offers them from its first move), a record at a time:
// work that runs past a moment (a selection of many thousands) shows the
// suite's wait box (WorkSteps.h) over the owner from then on, whose 中止
// ends it there with no drag and no file left.
#include "SelectTips.h"

#include <cstdint>
#include <memory>
#include <string>

class CDragTempFiles;
class CDropTake;
struct CDropMove;
class CULDAObj;
class CWorkSteps;
class QWidget;

// The communication settings' output form ("Target") a file is written
// in: as the user stored it, or one the caller names (3 writes every kind
// of record with the records it links).
inline constexpr int kStoredCommTarget = -1;

// Writes the records into a new temporary suite CSV file (the
// communication settings as stored, in the output form target unless that
// is kStoredCommTarget, hideSecret handed on: 1 leaves secret records out),
// a record at a time behind the wait box over owner. 0 with the file's full
// path in path, else the conversion's failure (PELMAR_ERR_CANCELLED after
// 中止), and then no file and path untouched.
int WriteRecordsToTempFile(QWidget* owner, CULDAObj* database, int32_t databaseId, const CSelectTips& ids,
                           int hideSecret, std::string& path, int target = kStoredCommTarget);
// What a window says when such a file was not made (rc its result): the
// private temporary folder refused or full (CP932); empty for any other
// result, which the conversion says itself or which is no failure.
std::string RecordFileFailureWords(int rc);
// The same, asking the caller's steps (its box) as it goes.
int WriteRecordsToTempFile(CWorkSteps& steps, QWidget* owner, CULDAObj* database, int32_t databaseId,
                           const CSelectTips& ids, int hideSecret, std::string& path, int target = kStoredCommTarget);

// Runs the drag of ids, offering copy and move. 0 when nothing was
// selected, the drag ran (whatever its end) or the user stopped the making
// of its files (no drag then); -1, with no drag, when the files could not
// be made (the CSV file not written, no document copied).
// A document that cannot be copied is left out of a drag that still has
// others.
int DragRecordsOut(QWidget* owner, CULDAObj* database, int32_t databaseId, const CSelectTips& ids, int hideSecret,
                   CDragTempFiles& keeper);

// How a drag ended, for a window that takes its items away after a move:
// the effect the target reported, the target's copied flag (1 when the
// records went into another database, so a move leaves the source as it
// was), and the take the target promised for after the drag: the items go
// only once it has landed (DropTake.h).
struct CRecordDragEnd {
  uint32_t effect = 0;
  int32_t copied = -1;
  std::shared_ptr<CDropTake> take;

  // A move that takes the items from the source (the effect move, the
  // records not copied into another database), with the take to wait for.
  CDropMove Move() const;
};
// The same drag, with the drop record's move-allowed flag (listOrigin 1:
// the source takes its items away after a move), how it ended in *end
// (may be null), and the output form of its file (WriteRecordsToTempFile).
int DragRecordsOut(QWidget* owner, CULDAObj* database, int32_t databaseId, const CSelectTips& ids, int hideSecret,
                   CDragTempFiles& keeper, int32_t listOrigin, CRecordDragEnd* end, int target = kStoredCommTarget);

// The drag of a record's linked records (an entry window's link list): as
// the drag above with the move-allowed flag set, except that when the files
// cannot be made the records still go, alone (drop kind 4), without a file
// (but not after 中止).
int DragLinkedRecordsOut(QWidget* owner, CULDAObj* database, int32_t databaseId, const CSelectTips& ids,
                         int hideSecret, CDragTempFiles& keeper, CRecordDragEnd* end, int target = kStoredCommTarget);
