#pragma once
// CDocRedater: gives one document record (folder 0x300D) a new display day,
// the work behind dropping a picture on another day. The write lands whole
// or not at all; on success the owner's receiver hears which record moved
// and the kit sends its change notices. A failure shows a box and leaves
// the record as it was:
//   - the folder cannot be locked (another window holds it) or the record
//     cannot be written: 758, context 20;
//   - the record cannot be read (deleted meanwhile): 771, context 20.
#include "PIMMoveNotice.h"
#include "PIMTime.h"

#include <cstdint>

class COstra;
class CULDAObj;
class QWidget;

class CDocRedater {
 public:
  // host: brackets the boxes (may be null: no bracket); boxOwner: the
  // boxes' parent window.
  CDocRedater(COstra* host, int32_t db, CULDAObj* obj, CPIMMoveNotice notice, QWidget* boxOwner = nullptr);

  // 1 when the record was moved, 0 otherwise.
  int Redate(int32_t id, const CPIMTime& date);

 private:
  void ShowFailure(int number, int32_t status);

  int32_t m_db;
  CULDAObj* m_obj;
  COstra* m_host;
  CPIMMoveNotice m_notice;
  QWidget* m_boxOwner;
};
