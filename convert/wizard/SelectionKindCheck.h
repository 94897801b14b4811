#pragma once
// Whether the records of a selection share one record kind (the whole
// 16-bit kind), and which, read a slice at a time: a selection can hold
// every record of a folder of a million, and the wizard's first page shows
// at once and learns the answer between events. Each slice reads its
// records in one read scope of the database; a record that cannot be read
// (gone meanwhile) ends the reading with "unreadable", since nothing can be
// said of the kinds then. A selection of one record is read too: its kind
// decides whether a plain CSV file can hold it.
#include <cstddef>
#include <cstdint>

class CULDAObj;
class CSelectTips;

// What one slice between events reads at most: a few milliseconds' worth.
inline constexpr size_t kKindCheckSlice = 2048;
inline constexpr int kKindCheckSliceMs = 8;

class CSelectionKindCheck {
 public:
  enum class EState { Reading, OneKind, Mixed, Unreadable };

  // The selection must outlive the check. No ids are one kind (of none).
  CSelectionKindCheck(CULDAObj* database, int32_t databaseId, const CSelectTips& ids);

  // Reads on for at most maxRecords records or budgetMs milliseconds
  // (whichever comes first; at least one record), stopping at the first
  // record of another kind; the state after it.
  EState Step(size_t maxRecords, int budgetMs);
  EState State() const { return m_state; }
  // The record kind every record shares, once the state is OneKind; 0 for
  // no ids.
  uint16_t Kind() const { return m_first; }
  // How many records are read so far, of how many.
  int ReadCount() const { return m_next; }
  int Total() const;

 private:
  CULDAObj* m_database;
  int32_t m_databaseId;
  const CSelectTips& m_ids;
  int m_next = 0;  // the next id to read
  uint16_t m_first = 0;
  EState m_state = EState::Reading;
};
