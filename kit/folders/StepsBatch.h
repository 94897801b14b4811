#pragma once
// CStepsBatch: one command's writes over many records (a selection's copies,
// check marks or board pins) as one batch of a folder's lock-open
// (FukuroScope.h), with the person's 中止 heard between two records
// (RecordSteps.h). Next asks the steps before each record: once they say
// stop, the batch is thrown away, so that a stopped command leaves every
// record as it was. A failure the caller meets is thrown away with Abandon,
// or kept up to there with Close, as the command promises.
#include "FukuroScope.h"
#include "RecordSteps.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class CULDAObj;

class CStepsBatch {
 public:
  // total: how many records the command goes over, for the steps' count.
  CStepsBatch(CULDAObj& obj, int32_t db, int32_t folder, RecordSteps steps, int64_t total);

  bool IsOpen() const { return m_scope.IsOpen(); }
  // The lock-open's status (0: open).
  int32_t Status() const { return m_scope.Status(); }
  // Before the record at done: true to go on; false once the steps said
  // stop, and then the batch is thrown away (Stopped).
  bool Next(int64_t done);
  bool Stopped() const { return m_stopped; }
  // Throws the batch away (FukuroScope.h), when it is still open.
  void Abandon();
  // Commits the batch; the close's status.
  int32_t Close() { return m_scope.Close(); }

 private:
  CFukuroScope m_scope;
  RecordSteps m_steps;
  int64_t m_total;
  bool m_stopped = false;
};

// The order in which a command writes many records it changes (their marks):
// the order they are stored in, by id. Written in the order a list shows
// them, a batch of a million marks changed the file's pages in no order, so
// that some page the batch had written early was written again late; SQLite
// then writes its log again from that page on at the commit, which held the
// window's thread for a second and a half. In stored order each page is
// written once as the batch goes, and the commit finds its log on the disk.
// idOf gives an item's record id; items of one id keep their order.
template <class Item, class IdOf>
std::vector<Item> InStoredOrder(std::vector<Item> items, IdOf idOf) {
  std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) { return idOf(a) < idOf(b); });
  return items;
}
