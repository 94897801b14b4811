#include "NembraData.h"

#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "StoredTips.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <algorithm>
#include <unordered_set>

void CNembraData::Report(int message, int context, int32_t status) const {
  if (m_sink) m_sink(message, context, status);
}

bool CNembraData::FindBoard(int32_t* boardId, int32_t* status) {
  *boardId = 0;
  for (;;) {
    *status = m_obj.ReadTip(m_db, FUKURO_BOARD, 1);
    if (*status != KIT_OK) return false;
    int32_t id = 0;
    uint16_t kind = 0;
    if (!m_obj.GetTipID(&id) || !m_obj.GetTipFlag(&kind)) {
      *status = KITERR_MEMORY;
      return false;
    }
    if (id == 0) return true;
    // The first board record counts; any later one is ignored.
    if (kind == TIPFLAG_BOARD) {
      *boardId = id;
      return true;
    }
  }
}

bool CNembraData::CreateBoard(int32_t* boardId) {
  CFukuroScope board(m_obj, m_db, FUKURO_BOARD, CFukuroScope::kLock);
  if (!board.IsOpen()) {
    Report(785, kBoardCtxOpen, board.Status());
    return false;
  }
  // Another window may have made it since the read: the first one stays.
  int32_t status = KIT_OK;
  if (!FindBoard(boardId, &status)) {
    Report(785, kBoardCtxRead, status);
    return false;
  }
  if (*boardId != 0) return true;
  m_obj.SetTipID(0);
  if (!m_obj.SetTipFlag(TIPFLAG_BOARD) || !m_obj.SetLinkData(CSelectTips())) {
    Report(758, kBoardCtxSaveStore, KITERR_MEMORY);
    return false;
  }
  status = m_obj.PutTipNoEntryDay(m_db, FUKURO_BOARD, boardId);
  const int32_t closed = board.Close();
  if (status == KIT_OK) status = closed;
  if (status != KIT_OK) {
    *boardId = 0;
    Report(758, kBoardCtxSaveStore, status);
    return false;
  }
  return true;
}

bool CNembraData::Load(int32_t* boardId, CSelectTips& content, bool* wrote) {
  content.RemoveAll();
  *boardId = 0;
  if (wrote) *wrote = false;
  {
    CFukuroScope board(m_obj, m_db, FUKURO_BOARD);
    if (!board.IsOpen()) {
      Report(785, kBoardCtxOpen, board.Status());
      return false;
    }
    int32_t status = KIT_OK;
    if (!FindBoard(boardId, &status)) {
      board.Close();
      Report(785, kBoardCtxRead, status);
      return false;
    }
    if (*boardId != 0) {
      // An unreadable list is said so: keeping quiet would show an empty
      // board that the next change could be taken to be.
      if (!m_obj.GetLinkData(content)) {
        board.Close();
        *boardId = 0;
        Report(785, kBoardCtxRead, KITERR_MEMORY);
        return false;
      }
    }
  }
  if (*boardId == 0) return CreateBoard(boardId);
  // References to records deleted since the list was written leave it now,
  // so that the board never counts them against its limit.
  CSelectTips live = content;
  if (DropGoneTips(m_obj, m_db, live, kBoardLimit) == 0) return true;
  CSelectTips tidied;
  int32_t tidiedId = *boardId;
  if (Save(CBoardChange{}, tidied, &tidiedId)) {
    content = tidied;
    *boardId = tidiedId;
    if (wrote) *wrote = true;
  } else {
    // Told already; the board still shows only what is there.
    content = live;
  }
  return true;
}

bool CNembraData::ReadStored(int32_t* boardId, CSelectTips& stored) {
  int32_t reached = 0;
  int32_t status = m_obj.FukuroSeek(m_db, FUKURO_BOARD, 0, 0, &reached);
  if (status != KIT_OK) {
    Report(785, kBoardCtxSaveSeek, status);
    return false;
  }
  if (!FindBoard(boardId, &status)) {
    Report(785, kBoardCtxSaveRead, status);
    return false;
  }
  // No board record to change (it went away since the load, or the folder
  // could not be read through): nothing is written, and the reload that
  // follows makes one when the folder truly holds none.
  if (*boardId == 0 || !m_obj.GetLinkData(stored)) {
    Report(785, kBoardCtxSaveRead, status != KIT_OK ? status : KITERR_MEMORY);
    return false;
  }
  return true;
}

bool CNembraData::Fits(const CSelectTips& list, int more) {
  if (more > kBoardLimit) return false;
  // Counted only as far as the limit: a longer list is full whatever else it holds.
  CSelectTips live = list;
  DropGoneTips(m_obj, m_db, live, kBoardLimit - more + 1);
  return live.GetSize() + more <= kBoardLimit;
}

bool CNembraData::Write(int32_t id, const CSelectTips& stored, const CBoardChange& change, CSelectTips& content) {
  const CSelectTips result = ApplyBoardChange(stored, change);
  // A change that pins weighs the limit against the list as stored now:
  // another window or program may have pinned since this one last read it.
  const std::unordered_set<uint32_t> held(stored.begin(), stored.end());
  const bool pins = std::any_of(change.added.begin(), change.added.end(), [&](uint32_t id) { return held.count(id) == 0; });
  if (pins && !Fits(result, 0)) {
    Report(789, kBoardCtxSaveStore, KITERR_BOARDFULL);
    return false;
  }
  CSelectTips written = result;
  DropGoneTips(m_obj, m_db, written, kBoardLimit);
  // The board record into the buffer again: a drop's copies went through it.
  int32_t status = m_obj.GetTip(m_db, FUKURO_BOARD, id);
  if (status != KIT_OK) {
    Report(785, kBoardCtxSaveRead, status);
    return false;
  }
  if (!m_obj.SetLinkData(written)) {
    Report(758, kBoardCtxSaveStore, KITERR_MEMORY);
    return false;
  }
  status = m_obj.PutTipNoEntryDay(m_db, FUKURO_BOARD, &id);
  if (status != KIT_OK) {
    Report(758, kBoardCtxSaveStore, status);
    return false;
  }
  content = written;
  return true;
}

bool CNembraData::Save(const CBoardChange& change, CSelectTips& content, int32_t* boardId) {
  CFukuroScope board(m_obj, m_db, FUKURO_BOARD, CFukuroScope::kLock);
  if (!board.IsOpen()) {
    Report(758, kBoardCtxSaveOpen, board.Status());
    return false;
  }
  int32_t id = 0;
  CSelectTips stored, result;
  if (!ReadStored(&id, stored) || !Write(id, stored, change, result)) {
    board.Abandon();
    return false;
  }
  if (const int32_t closed = board.Close(); closed != KIT_OK) {
    Report(758, kBoardCtxSaveStore, closed);
    return false;
  }
  content = result;
  *boardId = id;
  return true;
}

bool CNembraData::Drop(const CSelectTips& linked, int made, const Paster& paste, CSelectTips& content,
                       int32_t* boardId, int32_t* pasteStatus) {
  *pasteStatus = KIT_OK;
  CFukuroScope board(m_obj, m_db, FUKURO_BOARD, CFukuroScope::kLock);
  if (!board.IsOpen()) {
    Report(758, kBoardCtxSaveOpen, board.Status());
    return false;
  }
  int32_t id = 0;
  CSelectTips stored;
  if (!ReadStored(&id, stored)) return false;
  // Weighed before anything is made: records of this database already on
  // the board add nothing, every other one adds one.
  const CSelectTips linkedAfter = ApplyBoardChange(stored, CBoardChange{{}, linked});
  if (!Fits(linkedAfter, made)) {
    Report(789, kBoardCtxSaveStore, KITERR_BOARDFULL);
    return false;
  }
  CSelectTips added, result;
  *pasteStatus = paste(&added);
  // What the paste made before a failure is pinned; nothing made, nothing written.
  if (added.IsEmpty()) {
    board.Abandon();
    return false;
  }
  if (!Write(id, stored, CBoardChange{{}, added}, result)) {
    board.Abandon();  // the copies go with the pin
    return false;
  }
  if (const int32_t closed = board.Close(); closed != KIT_OK) {
    Report(758, kBoardCtxSaveStore, closed);
    return false;
  }
  content = result;
  *boardId = id;
  return true;
}
