/*
 * Moves one memo between the CMemo the window edits and the kit's current-record buffer in m_obj.
 * The getters and setters work on the record that buffer holds, so GetTip has to come before them,
 * and each later GetTip replaces what was there. Store and Duplicate write inside a locked scope
 * and announce the change with BeginAdviseData once the scope has closed. Failures go through
 * Report to the sink, except a kind that is no memo and a changed stamp, which only the return
 * value tells.
 */
#include "MemoData.h"

#include "EditStamp.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "MemoRules.h"
#include "TipFlag.h"
#include "ULDAObj.h"

namespace {

// The bytes are copied out, so the picture no longer depends on the pointer the kit gave; a null
// pointer gives an empty vector.
std::vector<uint8_t> Bytes(const void* data, uint16_t length) {
  const auto* p = static_cast<const uint8_t*>(data);
  return p ? std::vector<uint8_t>(p, p + length) : std::vector<uint8_t>();
}

}  // namespace

CMemoData::CMemoData(CULDAObj& obj, int32_t db) : m_obj(obj), m_db(db) {}

void CMemoData::Report(int message, int context, int32_t status) {
  if (m_sink) m_sink(message, context, status);
}

// Everything is gathered in a local memo and moved into m at the end, so a false return leaves the
// caller's memo as it was.
bool CMemoData::Load(int32_t id, CMemo& m) {
  const int32_t status = m_obj.GetTip(m_db, FUKURO_MEMO, id);
  if (status != KIT_OK) {
    Report(785, 1100, status);
    return false;
  }
  uint16_t kind = 0;
  if (!m_obj.GetTipFlag(&kind) || !IsMemoKind(kind)) return false;
  CMemo out;
  out.id = id;
  out.kind = kind;
  m_obj.GetFilename(out.title);
  void* data = nullptr;
  uint16_t length = 0;
  // Only the member that fits the kind is filled; the other stays empty, as both do when the kit
  // has no data.
  switch (kind) {
    case kMemoText:
    case kMemoText2: m_obj.GetMemo(out.text); break;
    case kMemoBitmap:
      if (m_obj.GetBitmapData(&data, &length)) out.picture = Bytes(data, length);
      break;
    case kMemoHandwritten:
      if (m_obj.GetImageData(&data, &length)) out.picture = Bytes(data, length);
      break;
    case kMemoInk:
      if (m_obj.GetInkData(&data, &length)) out.picture = Bytes(data, length);
      break;
    default: break;
  }
  if (!m_obj.GetCheck(&out.check)) out.check = 0;
  m_obj.GetCheckDate(out.checkDate);
  out.hasEntryDate = m_obj.GetEntryDay(out.entryDate);
  if (!m_obj.GetSecret(&out.secret)) out.secret = 0;
  if (!m_obj.GetLinkData(out.links)) out.links.RemoveAll();
  // Taken from the same read as the fields above, so it dates exactly the content the window now
  // holds.
  out.stamp = EditStampOf(m_obj);
  m = std::move(out);
  return true;
}

// The id is worked on in a local and m is touched only after the scope has closed well; until then
// each return leaves the caller's memo unchanged.
int32_t CMemoData::Store(CMemo& m, bool writeBitmap, bool overwrite) {
  int32_t id = m.id;
  {
    CFukuroScope lock(m_obj, m_db, FUKURO_MEMO, CFukuroScope::kLock);
    if (!lock.IsOpen()) {
      Report(758, 1404, lock.Status());
      return lock.Status();
    }
    if (id != 0) {
      const int32_t status = m_obj.GetTip(m_db, FUKURO_MEMO, id);
      if (status != KIT_OK) {
        Report(785, 1405, status);
        return status;
      }
      // The stamp is compared inside the scope that also writes. This return comes before the
      // first setter, so nothing has been put.
      if (!overwrite && EditStampOf(m_obj) != m.stamp) return KITERR_CHANGED;
    } else {
      // Id 0 marks a new record, and PutTip hands its id back through &id. A new memo is a bitmap
      // or plain text by writeBitmap alone; m.kind is not asked.
      m_obj.SetTipID(0);
      m_obj.SetTipFlag(writeBitmap ? kMemoBitmap : kMemoText);
    }
    m_obj.SetSecret(m.secret);
    m_obj.SetFilename(m.title);
    // An ink or handwritten memo stored without writeBitmap takes neither branch: its picture goes
    // back as GetTip read it, while title, secret, links and check come from m.
    if (IsTextMemoKind(m.kind) && !writeBitmap) {
      m_obj.SetMemo(m.text);
    } else if (writeBitmap) {
      m_obj.SetBitmapData(m.picture.data(), m.picture.size());
    }
    m_obj.SetLinkData(m.links);
    m_obj.SetCheck(m.check);
    if (m.check) m_obj.SetCheckDate(m.checkDate);
    if (id == 0) m_obj.SetEntryDay(CPIMTime::GetTickCount());
    int32_t status = m_obj.PutTip(m_db, FUKURO_MEMO, &id);
    // The write counts only once Close succeeds, so its status decides as much as PutTip's.
    if (status == KIT_OK) status = lock.Close();
    if (status != KIT_OK) {
      Report(758, 6, status);
      return status;
    }
  }
  m.id = id;
  if (writeBitmap) m.kind = kMemoBitmap;
  // The notice and the reread follow the scope's end. The reread fetches the stamp this write
  // produced; with the old one the next Store would answer KITERR_CHANGED to the window's own
  // save.
  m_obj.BeginAdviseData();
  if (m_obj.GetTip(m_db, FUKURO_MEMO, id) == KIT_OK) {
    m.stamp = EditStampOf(m_obj);
    m.hasEntryDate = m_obj.GetEntryDay(m.entryDate);
    uint16_t kind = 0;
    if (m_obj.GetTipFlag(&kind)) m.kind = kind;
  }
  return KIT_OK;
}

bool CMemoData::ReadCheck(int32_t id, int* check, CPIMTime* date) {
  const int32_t status = m_obj.GetTip(m_db, FUKURO_MEMO, id);
  if (status != KIT_OK) {
    Report(785, 7, status);
    return false;
  }
  if (!m_obj.GetCheck(check)) *check = 0;
  m_obj.GetCheckDate(*date);
  return true;
}

// DupTip stores the copy first; it is then read into the buffer, given its new entry date and
// cleared check, and put again under the same id.
int32_t CMemoData::Duplicate(int32_t id) {
  int32_t copy = 0;
  {
    CFukuroScope lock(m_obj, m_db, FUKURO_MEMO, CFukuroScope::kLock);
    if (!lock.IsOpen()) {
      Report(761, 12, lock.Status());
      return 0;
    }
    int32_t status = m_obj.DupTip(m_db, FUKURO_MEMO, &copy, id);
    if (status != KIT_OK) {
      Report(761, 12, status);
      return 0;
    }
    status = m_obj.GetTip(m_db, FUKURO_MEMO, copy);
    if (status != KIT_OK) {
      // DupTip has already made the copy in this batch, so the batch must be thrown away or an
      // unfinished copy could stay.
      lock.Abandon();
      Report(761, 13, status);  // every failure of a copy is said as the copy's
      return 0;
    }
    m_obj.SetEntryDay(CPIMTime::GetTickCount());
    m_obj.SetCheck(0);
    status = m_obj.PutTip(m_db, FUKURO_MEMO, &copy);
    // A copy half made goes with its batch.
    if (status != KIT_OK) lock.Abandon();
    if (status == KIT_OK) status = lock.Close();
    if (status != KIT_OK) {
      Report(761, 14, status);
      return 0;
    }
  }
  m_obj.BeginAdviseData();
  return copy;
}

bool CMemoData::Delete(int32_t id) {
  const CSelectTips one{static_cast<uint32_t>(id)};
  const int32_t status = m_obj.RemoveTip(m_db, FUKURO_MEMO, one);
  if (status != KIT_OK) {
    Report(785, 3, status);
    return false;
  }
  m_obj.BeginAdviseData();
  return true;
}

bool CMemoData::PutOnBoard(int32_t id) {
  const int32_t status = m_obj.NotePut(m_db, id);
  if (status != KIT_OK) {
    Report(785, 10, status);
    return false;
  }
  m_obj.BeginAdviseData();
  return true;
}
