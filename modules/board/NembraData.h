#pragma once
// The board record of one database: the first record of kind 0x800 in the
// board folder, whose link list names the records on the board in board
// order. The window reads it whole and writes it only as a change: the
// list is read again inside the write, the window's own change (ids taken
// off, ids pasted) is applied to it and that is stored, so a reference
// pasted meanwhile by another window or program is never written over,
// and a list that could not be read is never written at all.
//
// A deleted record leaves its reference in the list (StoredTips.h): every
// write takes the references to records no longer stored out, and so does
// a load that finds any, so that what the board shows and counts against
// its limit are records that exist. Only the references up to the 90th
// record that exists are asked after: the rest of a longer list is never
// shown.
//
// Failures go to the error sink as (message, context, status) and the call
// answers false.
#include "NembraRules.h"
#include "SelectTips.h"

#include <cstdint>
#include <functional>

class CULDAObj;

// Contexts of the error reports.
inline constexpr int kBoardCtxDatabaseName = 6040000;
inline constexpr int kBoardCtxOpen = 6060000;
inline constexpr int kBoardCtxRead = 6080000;
inline constexpr int kBoardCtxSaveOpen = 6100000;
inline constexpr int kBoardCtxSaveSeek = 6110000;
inline constexpr int kBoardCtxSaveRead = 6120000;
inline constexpr int kBoardCtxSaveStore = 6130000;
inline constexpr int kBoardCtxOpenRecord = 6020000;

class CNembraData {
 public:
  using ErrorSink = std::function<void(int message, int context, int32_t status)>;

  CNembraData(CULDAObj& obj, int32_t db) : m_obj(obj), m_db(db) {}
  void SetErrorSink(ErrorSink sink) { m_sink = std::move(sink); }

  // Reads the board record's id and its whole link list; a database
  // without a board record gets one with an empty list. References to
  // records no longer stored are taken out of the stored list (*wrote: it
  // was written, and its notice waits for BeginAdviseData); a failure to
  // write that is told and leaves them out of content only.
  bool Load(int32_t* boardId, CSelectTips& content, bool* wrote = nullptr);
  // Applies change to the list as stored now, without the references to
  // records no longer stored, and stores the result, which comes back in
  // content. Nothing is written when the stored list cannot be read.
  // A change that pins is refused (789, nothing written) when the list as
  // stored now would hold more than the limit's worth of records that exist.
  bool Save(const CBoardChange& change, CSelectTips& content, int32_t* boardId);

  // A drop onto the board, weighed inside the batch that writes it: the
  // list as stored now, with the records of this database dropped (linked)
  // and the records the drop makes (made: copies from another database,
  // files), must stay within the limit, else nothing is made or written
  // and the drop is refused (789). paste then makes the records inside that
  // batch and hands the ids to pin; its status comes back in *pasteStatus,
  // and what it made before a failure is pinned. The records made and the
  // pin land together or not at all.
  using Paster = std::function<int32_t(CSelectTips* added)>;
  bool Drop(const CSelectTips& linked, int made, const Paster& paste, CSelectTips& content, int32_t* boardId,
            int32_t* pasteStatus);

 private:
  // Steps to the first board record of the open folder: true with its id
  // (0 when the folder has none), false with *status on a read failure.
  bool FindBoard(int32_t* boardId, int32_t* status);
  bool CreateBoard(int32_t* boardId);
  // Inside the board's batch: the board record's id and its list as stored
  // now; false (reported) when they cannot be read.
  bool ReadStored(int32_t* boardId, CSelectTips& stored);
  // Whether list, with more records besides, stays within the limit
  // counting only the records that exist.
  bool Fits(const CSelectTips& list, int more);
  // Inside the board's batch: change applied to stored and written to the
  // board record id; the list written into content.
  bool Write(int32_t id, const CSelectTips& stored, const CBoardChange& change, CSelectTips& content);
  void Report(int message, int context, int32_t status) const;

  CULDAObj& m_obj;
  int32_t m_db;
  ErrorSink m_sink;
};
