/*
 * Moves one address record between CAddressCard and the record buffer m_obj: GetTip fills the
 * buffer, the getters and setters work on it, and PutTip stores it. The methods share that one
 * buffer, so a call replaces what an earlier one left there. Store and Duplicate keep their steps
 * together in a locked batch and send the change notices only after it has closed well. Failures
 * go through Report to the sink, and are dropped when none is set.
 */
#include "AddressCardData.h"

#include "AddressAppInfo.h"
#include "AddressCardRules.h"
#include "EditStamp.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "TipFlag.h"
#include "ULDAObj.h"

CAddressCardData::CAddressCardData(CULDAObj& obj, int32_t db, CQuenbyApp* app) : m_obj(obj), m_db(db), m_app(app) {}

void CAddressCardData::Report(int message, int context, int32_t status) {
  if (m_sink) m_sink(message, context, status);
}

int32_t CAddressCardData::Load(int32_t id, CAddressCard& card, const BufferHook& readPages, int context) {
  const int32_t status = m_obj.GetTip(m_db, FUKURO_ADDRESS, id);
  if (status != KIT_OK) {
    Report(785, context, status);
    return status;
  }
  // The record is gathered aside and handed over at the end, so card still has its former contents
  // while readPages runs. A field that cannot be read gets a default instead of failing the load.
  CAddressCard out;
  out.id = id;
  if (!m_obj.GetName(out.name)) out.name.clear();
  if (!m_obj.GetNameYomi(out.reading)) out.reading.clear();
  out.hasEntryDate = m_obj.GetEntryDay(out.entryDate);
  if (!m_obj.GetCheck(&out.check)) out.check = 0;
  if (!m_obj.GetSecret(&out.secret)) out.secret = 0;
  if (!m_obj.GetCheckDate(out.checkDate)) out.checkDate = CPIMTime::GetTickCount();
  if (!m_obj.GetLinkData(out.links)) out.links.RemoveAll();
  void* data = nullptr;
  uint16_t length = 0;
  if (m_obj.GetPortrait(&data, &length) && data && length > 0) {
    // The bytes are copied, so the card's portrait does not depend on the buffer when another
    // record is read into it.
    const auto* p = static_cast<const uint8_t*>(data);
    out.portrait.assign(p, p + length);
  }
  int c = 0;
  // Only the slot numbers are loaded. categoryNames stays empty, and the caller must fill it in
  // before Store, which otherwise refuses a card that has a category.
  out.categories[0] = m_obj.GetCategory1(&c) ? c : 0;
  out.categories[1] = m_obj.GetCategory2(&c) ? c : 0;
  out.categories[2] = m_obj.GetCategory3(&c) ? c : 0;
  out.stamp = EditStampOf(m_obj);
  if (readPages) readPages(m_obj);
  card = std::move(out);
  return KIT_OK;
}

// Sets only what the card edits. The entry date is left alone, and without writeFace so is the
// portrait, so for a stored record both stay as GetTip read them.
void CAddressCardData::WriteFields(CULDAObj& obj, const CAddressCard& card, bool writeFace) {
  obj.SetCheck(card.check);
  obj.SetCheckDate(card.checkDate);
  obj.SetSecret(card.secret);
  obj.SetLinkData(card.links);
  obj.SetCategory1(card.categories[0]);
  obj.SetCategory2(card.categories[1]);
  obj.SetCategory3(card.categories[2]);
  // The kit writes name and reading together: the name first.
  obj.SetName(card.name);
  obj.SetNameYomi(card.reading);
  if (writeFace) obj.SetPortrait(card.portrait.data(), card.portrait.size());
}

int32_t CAddressCardData::Store(CAddressCard& card, bool writeFace, const BufferHook& writePages, bool overwrite,
                                std::vector<std::string>* gone) {
  int32_t id = card.id;
  {
    // The category list's edits lock-open this folder too: the names read
    // here stand until the card is written.
    CFukuroScope lock(m_obj, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    if (!lock.IsOpen()) {
      Report(758, 1903, lock.Status());
      return lock.Status();
    }
    // The categories are weighed before the record is read or changed, so a refusal leaves nothing
    // to undo.
    if (const int32_t status = WeighCategories(card, gone); status != KIT_OK) return status;
    if (id != 0) {
      const int32_t status = m_obj.GetTip(m_db, FUKURO_ADDRESS, id);
      if (status != KIT_OK) {
        Report(785, 1902, status);
        return status;
      }
      // With overwrite the stamp is not compared, but the record has still been read, so fields
      // that are not set below keep their stored values.
      if (!overwrite && EditStampOf(m_obj) != card.stamp) return KITERR_CHANGED;
    } else {
      m_obj.SetTipID(0);
      m_obj.SetTipFlag(TIPFLAG_ADDRESS);
    }
    WriteFields(m_obj, card, writeFace);
    if (writePages) writePages(m_obj);
    int32_t status = m_obj.PutTip(m_db, FUKURO_ADDRESS, &id);
    // The write counts only once the batch has closed, so a failure of Close is reported like one
    // of PutTip.
    if (status == KIT_OK) status = lock.Close();
    if (status != KIT_OK) {
      Report(758, 1903, status);
      return status;
    }
  }
  // The id reaches the card only after success. A new card whose save failed keeps id 0, and the
  // next try is again a new record.
  card.id = id;
  m_obj.BeginAdviseData();
  // The write gives the record a new stamp. Without reading it back, the next save would take this
  // one for another writer's change. If the reading fails, the save still counts as done.
  if (m_obj.GetTip(m_db, FUKURO_ADDRESS, id) == KIT_OK) {
    card.stamp = EditStampOf(m_obj);
    card.hasEntryDate = m_obj.GetEntryDay(card.entryDate);
  }
  return KIT_OK;
}

// Compares names as well as slots. If the card chose slot 2 as 友人 and the list now has another
// name there, 友人 goes into gone and the card is refused. The loop goes on after a mismatch, so
// gone receives every lost name.
int32_t CAddressCardData::WeighCategories(const CAddressCard& card, std::vector<std::string>* gone) {
  // A card without categories needs no list, so it can be saved even without an application
  // object.
  if (card.categories[0] == 0 && card.categories[1] == 0 && card.categories[2] == 0) return KIT_OK;
  CAddressAppInfo info(&m_obj, m_db, m_app);
  bool failed = m_app == nullptr;
  if (!failed) info.LoadCategories(&failed);
  if (failed) {
    Report(785, 1912, KITERR_MEMORY);
    return KITERR_MEMORY;
  }
  const std::vector<std::string>& names = info.Categories();
  bool stands = true;
  for (int i = 0; i < 3; ++i) {
    const int slot = card.categories[i];
    if (slot == 0) continue;
    // The test for an empty name matters: a cleared slot would otherwise match a card whose own
    // categoryNames entry is empty.
    if (slot > 0 && static_cast<size_t>(slot) < names.size() && !names[static_cast<size_t>(slot)].empty() &&
        names[static_cast<size_t>(slot)] == card.categoryNames[i])
      continue;
    stands = false;
    if (gone) gone->push_back(card.categoryNames[i]);
  }
  return stands ? KIT_OK : CARDERR_CATEGORY;
}

bool CAddressCardData::ReadCheck(int32_t id, int* check, CPIMTime* date) {
  const int32_t status = m_obj.GetTip(m_db, FUKURO_ADDRESS, id);
  if (status != KIT_OK) {
    Report(785, 1900, status);
    return false;
  }
  if (!m_obj.GetCheck(check)) *check = 0;
  if (!m_obj.GetCheckDate(*date)) *date = CPIMTime::GetTickCount();
  return true;
}

// DupTip makes the plain copy; the copy is then read into the buffer, given a new entry date and a
// cleared check mark, and written back under its own id, all in one batch.
int32_t CAddressCardData::Duplicate(int32_t id) {
  int32_t copy = 0;
  {
    CFukuroScope lock(m_obj, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    if (!lock.IsOpen()) {
      Report(761, 1904, lock.Status());
      return 0;
    }
    m_obj.SetTipID(id);
    int32_t status = m_obj.DupTip(m_db, FUKURO_ADDRESS, &copy, id);
    if (status != KIT_OK) {
      Report(761, 1904, status);
      return 0;
    }
    status = m_obj.GetTip(m_db, FUKURO_ADDRESS, copy);
    if (status != KIT_OK) {
      lock.Abandon();
      Report(761, 1905, status);  // every failure of a copy is said as the copy's
      return 0;
    }
    m_obj.SetEntryDay(CPIMTime::GetTickCount());
    m_obj.SetCheck(0);
    status = m_obj.PutTip(m_db, FUKURO_ADDRESS, &copy);
    // A copy half made (old entry date, old check mark) goes with its batch.
    if (status != KIT_OK) lock.Abandon();
    if (status == KIT_OK) status = lock.Close();
    if (status != KIT_OK) {
      Report(761, 1906, status);
      return 0;
    }
  }
  m_obj.BeginAdviseData();
  return copy;
}

bool CAddressCardData::Delete(int32_t id) {
  // Reading first lets a record that cannot be read be told apart from a removal that fails.
  int32_t status = m_obj.GetTip(m_db, FUKURO_ADDRESS, id);
  if (status != KIT_OK) {
    Report(785, 1907, status);
    return false;
  }
  status = m_obj.RemoveTip(m_db, FUKURO_ADDRESS, CSelectTips{static_cast<uint32_t>(id)});
  if (status != KIT_OK) {
    Report(784, 1908, status);
    return false;
  }
  m_obj.BeginAdviseData();
  return true;
}

bool CAddressCardData::PutOnBoard(int32_t id) {
  const int32_t status = m_obj.NotePut(m_db, id);
  if (status != KIT_OK) {
    Report(758, 1903, status);
    return false;
  }
  m_obj.BeginAdviseData();
  return true;
}

// For links 5, 8 and 9, where 5 no longer exists, 8 is locked and 9 is secret under mode 1, links
// becomes 8 and 9 while shown is empty. Hiding a record must not drop its link from the card.
void CAddressCardData::RebuildLinks(CSelectTips& links, int secretMode, CSelectTips* shown) {
  CSelectTips kept;
  CSelectTips visible;
  CFukuroScope folder(m_obj, m_db, FUKURO_BOARD);
  for (uint32_t one : links) {
    const int32_t status = m_obj.GetTip(m_db, 0, static_cast<int32_t>(one));
    if (CardLinkGone(status)) continue;
    kept.Add(one);
    if (status != KIT_OK) continue;  // kept for the next save; the list cannot show it now
    int secret = 0;
    if (secretMode == 1 && m_obj.GetSecret(&secret) && secret == 1) continue;
    visible.Add(one);
  }
  links = kept;
  if (shown) *shown = visible;
}

void CAddressCardData::LinkUnread(int32_t status) { Report(785, 1910, status); }

int32_t CAddressCardData::LinkKind(int32_t id, uint16_t* kind) {
  int32_t status = m_obj.GetTip(m_db, 0, id);
  // A record whose kind cannot be told counts as a failure, so that the caller does not use an
  // unset kind.
  if (status == KIT_OK && !m_obj.GetTipFlag(kind)) status = KITERR_MEMORY;
  return status;
}
