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
  bool Save(const CBoardChange& change, CSelectTips& content, int32_t* boardId);

 private:
  // Steps to the first board record of the open folder: true with its id
  // (0 when the folder has none), false with *status on a read failure.
  bool FindBoard(int32_t* boardId, int32_t* status);
  bool CreateBoard(int32_t* boardId);
  void Report(int message, int context, int32_t status) const;

  CULDAObj& m_obj;
  int32_t m_db;
  ErrorSink m_sink;
};
