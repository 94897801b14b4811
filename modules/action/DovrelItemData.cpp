/*
 * Moves action items between CDovrelItem and the current record held by m_obj. GetTip fills that
 * record, the getters and setters work on it, and PutTip stores it, so no other use of m_obj may
 * come between those steps. Store and Duplicate write under the folder lock, and changes are
 * announced with BeginAdviseData only after they succeeded. The stamp that Load takes is what
 * Store later compares to notice a change made elsewhere.
 */
#include "DovrelItemData.h"

#include "DovrelRules.h"
#include "EditStamp.h"
#include "EngineStatus.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "TipFlag.h"
#include "ULDAObj.h"

CDovrelItemData::CDovrelItemData(CULDAObj& obj, int32_t db) : m_obj(obj), m_db(db) {}

// The location combines the step with m_base, which the calling operation must set first;
// otherwise the error would carry the base of the previous operation. Without a sink the error is
// dropped.
void CDovrelItemData::Report(int message, int step, int32_t status) {
  if (m_sink) m_sink(message, ErrorLocation(step, m_base), status);
}

// Values are gathered in a local item and copied out at the end, so a failed load leaves the
// caller's item as it was. The getters run after the folder scope has ended because they read the
// current record in m_obj.
bool CDovrelItemData::Load(int32_t id, CDovrelItem& item) {
  m_base = 1805;
  int32_t status = KIT_OK;
  {
    CFukuroScope open(m_obj, m_db, FUKURO_ACTION);
    if (!open.IsOpen()) {
      Report(785, 0, open.Status());
      return false;
    }
    status = m_obj.GetTip(m_db, FUKURO_ACTION, id);
  }
  if (status != KIT_OK) {
    Report(785, 2, status);
    return false;
  }
  uint16_t kind = 0;
  if (!m_obj.GetTipFlag(&kind) || kind != TIPFLAG_ACTION) return false;
  CDovrelItem out;
  out.id = id;
  out.hasEntryDate = m_obj.GetEntryDay(out.entryDate) && IsShownDate(out.entryDate);
  out.hasStart = m_obj.GetDisplayStart(out.start) && IsShownDate(out.start);
  out.hasDue = m_obj.GetLimitDay(out.due) && IsShownDate(out.due);
  // Without a usable due date the field still gets a defined value; hasDue tells the two cases
  // apart.
  if (!out.hasDue) out.due = NotDoneDate();
  if (!m_obj.GetCheckDate(out.doneDate) || !IsShownDate(out.doneDate)) out.doneDate = NotDoneDate();
  // A priority that is unreadable or outside 1 to 4 becomes 2, so a stored 0 or 7 loads as 2.
  if (!m_obj.GetPriority(&out.priority) || out.priority < 1 || out.priority > 4) out.priority = 2;
  if (!m_obj.GetSecret(&out.secret)) out.secret = 0;
  if (!m_obj.GetCheck(&out.done)) out.done = 0;
  out.done = out.done != 0 ? 1 : 0;
  // An unreadable memo is reported, but the load goes on with an empty one.
  if (!m_obj.GetMemo(out.memo)) {
    out.memo.clear();
    Report(785, 14, 0);
  }
  if (!m_obj.GetLinkData(out.links)) out.links.RemoveAll();
  out.stamp = EditStampOf(m_obj);
  item = out;
  return true;
}

int32_t CDovrelItemData::Store(CDovrelItem& item, bool overwrite) {
  m_base = 1810;
  // PutTip works on this local id, so a failed write of a new item leaves item.id at 0.
  int32_t id = item.id;
  {
    CFukuroScope lock(m_obj, m_db, FUKURO_ACTION, CFukuroScope::kLock);
    if (!lock.IsOpen()) {
      Report(758, 0, lock.Status());
      return lock.Status();
    }
    if (id != 0) {
      // The stored record, to write over; its stamp must still be the one
      // the window loaded or last wrote.
      const int32_t status = m_obj.GetTip(m_db, FUKURO_ACTION, id);
      if (status != KIT_OK) {
        Report(758, 2, status);
        return status;
      }
      // The comparison happens under the lock, so no other writer can get in between it and
      // PutTip. With overwrite set the stamp is ignored.
      if (!overwrite && EditStampOf(m_obj) != item.stamp) return KITERR_CHANGED;
    } else {
      // A new item has no stored record to start from, so the current record is given id 0 and the
      // action kind here.
      if (!m_obj.SetTipID(0)) {
        Report(758, 6, KITERR_BADARG);
        return KITERR_BADARG;
      }
      if (!m_obj.SetTipFlag(TIPFLAG_ACTION)) {
        Report(758, 7, KITERR_BADARG);
        return KITERR_BADARG;
      }
    }
    // An item without a start date (an imported one) stays without one.
    const std::pair<bool, int> writes[] = {
        {item.hasStart ? m_obj.SetDisplayStart(item.start) : m_obj.SetDisplayStart(), 10},
        {item.hasDue ? m_obj.SetLimitDay(item.due) : m_obj.SetLimitDay(), 11},
        {m_obj.SetSecret(item.secret), 12},
        {m_obj.SetPriority(item.priority), 13},
        {m_obj.SetMemo(item.memo), 14},
        {m_obj.SetLinkData(item.links), 15},
        {m_obj.SetCheck(item.done ? 1 : 0), 16},
        {m_obj.SetCheckDate(item.done ? item.doneDate : NotDoneDate()), 17},
    };
    // All setters have already run, in list order, when this loop starts; only the first failure
    // is reported. If steps 12 and 14 both failed, step 12 is told and nothing is put.
    for (const auto& [ok, step] : writes)
      if (!ok) {
        Report(758, step, KITERR_BADARG);
        return KITERR_BADARG;
      }
    int32_t status = m_obj.PutTip(m_db, FUKURO_ACTION, &id);
    // Closing explicitly lets a failure at this point count as a failed store, before item is
    // touched.
    if (status == KIT_OK) status = lock.Close();
    if (status != KIT_OK) {
      Report(758, 3, status);
      return status;
    }
  }
  item.id = id;
  if (!item.done) item.doneDate = NotDoneDate();
  m_obj.BeginAdviseData();
  // The write gave the record a new stamp. Without this reread, the next Store would compare
  // against the old one and answer KITERR_CHANGED to the window's own change.
  if (m_obj.GetTip(m_db, 0, id) == KIT_OK) {
    item.stamp = EditStampOf(m_obj);
    item.hasEntryDate = m_obj.GetEntryDay(item.entryDate) && IsShownDate(item.entryDate);
  }
  return KIT_OK;
}

bool CDovrelItemData::ReadDone(int32_t id, int* done, CPIMTime* doneDate) {
  m_base = 1825;
  int32_t status = KIT_OK;
  {
    CFukuroScope open(m_obj, m_db, FUKURO_ACTION);
    if (!open.IsOpen()) {
      Report(785, 0, open.Status());
      return false;
    }
    status = m_obj.GetTip(m_db, FUKURO_ACTION, id);
  }
  if (status != KIT_OK) {
    Report(785, 2, status);
    return false;
  }
  if (!m_obj.GetCheck(done)) {
    Report(785, 16, 0);
    return false;
  }
  *done = *done != 0 ? 1 : 0;
  // A missing or unshowable date is replaced and does not fail the call; only the done mark is
  // required.
  if (!m_obj.GetCheckDate(*doneDate) || !IsShownDate(*doneDate)) *doneDate = NotDoneDate();
  return true;
}

int32_t CDovrelItemData::Duplicate(int32_t id) {
  m_base = 1815;
  int32_t copy = 0;
  {
    CFukuroScope lock(m_obj, m_db, FUKURO_ACTION, CFukuroScope::kLock);
    if (!lock.IsOpen()) {
      Report(761, 0, lock.Status());
      return 0;
    }
    int32_t status = m_obj.DupTip(m_db, FUKURO_ACTION, &copy, id);
    if (status != KIT_OK) {
      Report(761, 4, status);
      return 0;
    }
    // The copy has to become the current record before the setters run, since they change whatever
    // record m_obj holds.
    status = m_obj.GetTip(m_db, FUKURO_ACTION, copy);
    if (status != KIT_OK) {
      Report(761, 2, status);
      lock.Abandon();
      return 0;
    }
    // These three fields are what sets the copy apart: entered now, not done, no done date. The
    // other fields stay as DupTip left them.
    const std::pair<bool, int> writes[] = {{m_obj.SetEntryDay(CPIMTime::GetTickCount()), 18},
                                           {m_obj.SetCheck(0), 16},
                                           {m_obj.SetCheckDate(NotDoneDate()), 17}};
    for (const auto& [ok, step] : writes)
      if (!ok) {
        Report(761, step, KITERR_BADARG);
        lock.Abandon();
        return 0;
      }
    status = m_obj.PutTip(m_db, FUKURO_ACTION, &copy);
    if (status == KIT_OK) status = lock.Close();
    if (status != KIT_OK) {
      Report(761, 3, status);
      return 0;
    }
  }
  m_obj.BeginAdviseData();
  return copy;
}

bool CDovrelItemData::Delete(int32_t id) {
  m_base = 1820;
  const CSelectTips one{static_cast<uint32_t>(id)};
  const int32_t status = m_obj.RemoveTip(m_db, FUKURO_ACTION, one);
  if (status != KIT_OK) {
    Report(784, 5, status);
    return false;
  }
  m_obj.BeginAdviseData();
  return true;
}

bool CDovrelItemData::PutOnBoard(int32_t id) {
  m_base = 1830;
  const int32_t status = m_obj.NotePut(m_db, id);
  if (status != KIT_OK) {
    Report(761, 8, status);
    return false;
  }
  m_obj.BeginAdviseData();
  return true;
}

// Two lists are built: kept for links whose records still exist, shown for those to display. With
// links 5, 6, 7 where 6 is gone and 7 is secret in mode 1, links becomes 5, 7, shown is 5 and the
// result is true.
bool CDovrelItemData::ListLinks(CSelectTips& links, int secretMode, std::vector<int32_t>& shown) {
  shown.clear();
  CSelectTips kept;
  {
    CFukuroScope open(m_obj, m_db, FUKURO_BOARD);
    for (int i = 0; i < links.GetSize(); ++i) {
      const auto id = static_cast<int32_t>(links.GetAt(i));
      const int32_t status = m_obj.GetTip(m_db, 0, id);
      if (status == ENGERR_NOTIP) continue;  // the record is gone
      kept.Add(static_cast<uint32_t>(id));
      if (status != KIT_OK) {
        // A passing failure keeps the link, and the list reads it again (a failure there is told).
        shown.push_back(id);
        continue;
      }
      int secret = 0;
      // A secret record is hidden but its link is already in kept, so hiding never removes a link.
      // An unreadable secret mark counts as secret here, whereas Load treats it as 0.
      if (secretMode == 1 && (!m_obj.GetSecret(&secret) || secret != 0)) continue;
      shown.push_back(id);
    }
  }
  // The loop only ever drops links, so equal sizes mean nothing changed.
  if (kept.GetSize() == links.GetSize()) return false;
  links = kept;
  return true;
}
