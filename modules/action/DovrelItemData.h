#pragma once
// One action item as the item window edits it, and its reading and writing
// through the kit.
//
// The write goes from the record as it was loaded: the last-modified stamp
// read at load (or at the last store) is compared with the stored one under
// the folder lock right before the write, so an item another window changed
// in the meantime answers 407 (nothing written, nothing reported) and the
// caller asks the user; Store(…, true) then writes over it. A write that
// fails changes nothing here, so the window keeps the user's edits.
#include "PIMTime.h"
#include "SelectTips.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CULDAObj;

struct CDovrelItem {
  int32_t id = 0;
  bool hasEntryDate = false;
  CPIMTime entryDate;
  bool hasStart = false;
  CPIMTime start;
  bool hasDue = false;
  CPIMTime due;
  int priority = 2;  // 1 to 4
  int secret = 0;
  int done = 0;
  CPIMTime doneDate;
  std::string memo;  // CP932
  CSelectTips links;
  std::string stamp;  // the last-modified time when loaded ("%Y%m%d%H%M%S")
};

class CDovrelItemData {
 public:
  using ErrorSink = std::function<void(int message, int location, int32_t status)>;

  CDovrelItemData(CULDAObj& obj, int32_t db);
  void SetErrorSink(ErrorSink sink) { m_sink = std::move(sink); }
  int32_t Database() const { return m_db; }

  // Reads the item; false when it cannot be read (785, step 2, reported)
  // or is a record of another kind (silently).
  bool Load(int32_t id, CDovrelItem& item);

  // Writes the item (a new one gets its id). KIT_OK; KITERR_CHANGED when
  // the stored record changed since it was loaded (nothing written, nothing
  // reported); or another failure (reported), the stored item untouched.
  int32_t Store(CDovrelItem& item, bool overwrite = false);

  // The stored done mark of item id, as a change notice brings it; false
  // when it cannot be read (reported).
  bool ReadDone(int32_t id, int* done, CPIMTime* doneDate);

  // A copy entered now and not done; its id, or 0 (reported).
  int32_t Duplicate(int32_t id);
  bool Delete(int32_t id);
  bool PutOnBoard(int32_t id);

  // The links of an item as the link list shows them: shown gets the ids of
  // the readable records that the secret mode lets through, in link order.
  // Links whose records no longer exist (the engine's "no such record")
  // leave links; a link whose read fails for another reason stays, unshown.
  // True when links changed.
  bool ListLinks(CSelectTips& links, int secretMode, std::vector<int32_t>& shown);

 private:
  void Report(int message, int step, int32_t status);

  CULDAObj& m_obj;
  int32_t m_db;
  int m_base = 1800;
  ErrorSink m_sink;
};
