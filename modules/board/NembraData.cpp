#include "NembraData.h"

#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "StoredTips.h"
#include "TipFlag.h"
#include "ULDAObj.h"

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

bool CNembraData::Save(const CBoardChange& change, CSelectTips& content, int32_t* boardId) {
  CFukuroScope board(m_obj, m_db, FUKURO_BOARD, CFukuroScope::kLock);
  if (!board.IsOpen()) {
    Report(758, kBoardCtxSaveOpen, board.Status());
    return false;
  }
  int32_t reached = 0;
  int32_t status = m_obj.FukuroSeek(m_db, FUKURO_BOARD, 0, 0, &reached);
  if (status != KIT_OK) {
    board.Close();
    Report(785, kBoardCtxSaveSeek, status);
    return false;
  }
  int32_t id = 0;
  CSelectTips stored;
  if (!FindBoard(&id, &status)) {
    board.Close();
    Report(785, kBoardCtxSaveRead, status);
    return false;
  }
  // No board record to change (it went away since the load, or the folder
  // could not be read through): nothing is written, and the reload that
  // follows makes one when the folder truly holds none.
  if (id == 0 || !m_obj.GetLinkData(stored)) {
    board.Close();
    Report(785, kBoardCtxSaveRead, status != KIT_OK ? status : KITERR_MEMORY);
    return false;
  }
  CSelectTips result = ApplyBoardChange(stored, change);
  DropGoneTips(m_obj, m_db, result, kBoardLimit);
  if (!m_obj.SetLinkData(result)) {
    board.Close();
    Report(758, kBoardCtxSaveStore, KITERR_MEMORY);
    return false;
  }
  status = m_obj.PutTipNoEntryDay(m_db, FUKURO_BOARD, &id);
  const int32_t closed = board.Close();
  if (status == KIT_OK) status = closed;
  if (status != KIT_OK) {
    Report(758, kBoardCtxSaveStore, status);
    return false;
  }
  content = result;
  *boardId = id;
  return true;
}
