#pragma once
// One address record as the card edits it, and its reading and writing
// through the kit.
//
// A save writes from the record as it was shown: the last-modified stamp
// read at load (or at the last save) must still be the stored one, else the
// write answers 407 and the card asks the user; overwrite then writes over
// it. The stored record is read again under the lock only to carry what the
// card does not write. A failed write changes nothing here, so the card
// keeps the user's edits. The pages' fields go through the hooks while the
// record buffer holds the record.
#include "PIMTime.h"
#include "SelectTips.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CULDAObj;
class CQuenbyApp;

// A category the card chose no longer holds the name it was chosen by:
// another window or program deleted or renamed it (or gave its slot to a
// new name) since the card read the list. Nothing is written.
inline constexpr int32_t CARDERR_CATEGORY = 1911;

struct CAddressCard {
  int32_t id = 0;
  std::string name;     // CP932
  std::string reading;  // CP932, at most 16 bytes
  int check = 0;
  CPIMTime checkDate;   // written on every save
  int secret = 0;
  CSelectTips links;
  int categories[3] = {0, 0, 0};
  // The names the card chose the categories by (CP932): a slot is written
  // only while it still holds that name.
  std::string categoryNames[3];
  bool hasEntryDate = false;
  CPIMTime entryDate;
  std::vector<uint8_t> portrait;  // IMJG as stored (empty: none)
  std::string stamp;    // the last-modified time when read ("%Y%m%d%H%M%S")
};

class CAddressCardData {
 public:
  using ErrorSink = std::function<void(int message, int context, int32_t status)>;
  using BufferHook = std::function<void(CULDAObj& obj)>;

  // app reads the category list (none: a card with categories is refused
  // as one whose list cannot be read).
  CAddressCardData(CULDAObj& obj, int32_t db, CQuenbyApp* app);
  void SetErrorSink(ErrorSink sink) { m_sink = std::move(sink); }
  int32_t Database() const { return m_db; }

  // Reads the record; readPages runs while the buffer holds it. The kit's
  // status (a failure is reported as 785 with context).
  int32_t Load(int32_t id, CAddressCard& card, const BufferHook& readPages, int context);

  // Writes the card (a new one gets its id and entry date); writePages puts
  // the pages' fields into the buffer; the face goes out only when
  // writeFace. KIT_OK; KITERR_CHANGED when another writer stored the record
  // since it was read (nothing written, nothing reported); another failure
  // (reported: 785/1903 the folder, 785/1902 the stored record gone, 758/1903
  // the write). The categories are weighed inside the batch that writes
  // the card: CARDERR_CATEGORY (nothing written, nothing reported, the
  // names that no longer stand in *gone when given) when a slot no longer
  // holds the name the card chose it by; 785/1912 when the list cannot be
  // read.
  int32_t Store(CAddressCard& card, bool writeFace, const BufferHook& writePages, bool overwrite = false,
                std::vector<std::string>* gone = nullptr);

  // The card's own fields into the buffer, in the card's order.
  static void WriteFields(CULDAObj& obj, const CAddressCard& card, bool writeFace);

  // The stored check mark and its date (a change notice); false on failure
  // (785, 1900, reported).
  bool ReadCheck(int32_t id, int* check, CPIMTime* date);

  // A copy of the stored record, entered now and unchecked, whole or not at
  // all; its id, or 0 (reported: 761/1904, 785/1905, 758/1906).
  int32_t Duplicate(int32_t id);
  // Removes the record; false on failure (reported: 785/1907 when it cannot
  // be read, 784/1908 when the removal fails).
  bool Delete(int32_t id);
  // Pins the record to the information board; false on failure (758, 1903).
  bool PutOnBoard(int32_t id);

  // The links after a deletion notice: an id whose record no longer exists
  // goes; one that cannot be read for another reason (a lock, say) stays.
  // shown receives the ids to list (secret records left out with secret
  // mode 1).
  void RebuildLinks(CSelectTips& links, int secretMode, CSelectTips* shown);

  // The kind of a linked record; the kit's status, not reported: the link
  // list tells the first failure of an opening through LinkUnread.
  int32_t LinkKind(int32_t id, uint16_t* kind);
  // Reports that a linked record could not be read (785, 1910).
  void LinkUnread(int32_t status);

 private:
  void Report(int message, int context, int32_t status);
  // Inside the card's batch: KIT_OK when every chosen slot still holds the
  // name the card chose it by.
  int32_t WeighCategories(const CAddressCard& card, std::vector<std::string>* gone);

  CULDAObj& m_obj;
  int32_t m_db;
  CQuenbyApp* m_app;
  ErrorSink m_sink;
};
