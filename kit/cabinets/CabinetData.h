#pragma once
// The cabinet buffer: the one list record of a thread that is being read or
// written, either the cabinet list (the one record of folder 0x3011, 40
// entries) or the file-box list of one cabinet (the one record of the
// cabinet's own folder, 100 entries). CabinetData.cpp gives the record's
// format; CabinetDataTables.h holds what a move or a removal does to the
// tables. One per thread, shared by every database object used on that
// thread, like the current-record buffer (TipFieldTable.cpp).
#include "TipField.h"

#include <array>
#include <cstdint>
#include <vector>

class CCabinetData {
 public:
  // Table sizes by mode: 1 the cabinet list, 2 a cabinet's file-box list.
  static constexpr int kCabinetEntries = 40;
  static constexpr int kBoxEntries = 100;
  static constexpr int EntriesOf(int mode) { return mode == 1 ? kCabinetEntries : kBoxEntries; }

  CCabinetData();
  virtual ~CCabinetData();
  CCabinetData(const CCabinetData&) = delete;
  CCabinetData& operator=(const CCabinetData&) = delete;

  // The calling thread's buffer.
  static CCabinetData& Current();

  // Empties the buffer for a new record of mode: count 0, position 0, ids 0,
  // order entries -1. Where the record came from is left as it was.
  void Init(int mode);
  // Takes the four list fields from a record handed out by the engine. A
  // slot whose code is not the expected one leaves the count or position at
  // -1, or the table absent; a table shorter than mode's size is filled up
  // with free entries. Never reads past a slot's length.
  void LoadFromEngine(const TIPFIELD* const* record, int mode);
  // The null-terminated slot-pointer array of the buffer as a mode record,
  // valid until the next build. An absent table is written as a free one.
  TIPFIELD* const* BuildSlotArray(int mode);

  // The batch the buffer's record was read under (CULDAObj::BatchSerial;
  // 0: read outside any): a list goes back only in the batch it came from.
  void SetReadBatch(uint64_t batch) { m_readBatch = batch; }
  uint64_t GetReadBatch() const { return m_readBatch; }
  void SetDBID(int32_t db) { m_db = db; }
  void SetFukuroID(int32_t folder) { m_fukuro = folder; }
  void SetTipID(int32_t id) { m_tip = id; }
  void SetCount(int32_t count) { m_count = count; }
  void SetDspPos(int32_t pos) { m_dsp = pos; }
  int32_t GetDBID() const { return m_db; }
  int32_t GetFukuroID() const { return m_fukuro; }
  int32_t GetTipID() const { return m_tip; }
  int32_t GetCount() const { return m_count; }
  int32_t GetDspPos() const { return m_dsp; }

  // Table copies in and out: 40 entries while the buffer's folder is the
  // cabinet list, 100 otherwise (set the folder first). Get answers false,
  // leaving out as it was, when the table is absent.
  void SetIDTable(const std::vector<int32_t>& table) { CopyIn(m_ids, table); }
  void SetOrderTable(const std::vector<int32_t>& table) { CopyIn(m_order, table); }
  bool GetIDTable(std::vector<int32_t>& out) const { return CopyOut(m_ids, out); }
  bool GetOrderTable(std::vector<int32_t>& out) const { return CopyOut(m_order, out); }

 private:
  int TableEntries() const;
  void CopyIn(std::vector<int32_t>& to, const std::vector<int32_t>& from) const;
  bool CopyOut(const std::vector<int32_t>& from, std::vector<int32_t>& to) const;

  std::array<TIPFIELD, 4> m_slots{};
  std::array<TIPFIELD*, 5> m_slotArray{};
  std::array<std::vector<uint8_t>, 4> m_values;  // the bytes of the last build
  uint64_t m_readBatch = 0;
  int32_t m_db = 0, m_fukuro = 0, m_tip = 0;
  int32_t m_count = 0, m_dsp = 0;
  std::vector<int32_t> m_ids, m_order;  // empty: absent
};

// The thread's buffer, as the database object's cabinet calls reach it (one
// definition for the sources that share it, so they can be compiled together).
inline CCabinetData& Cab() { return CCabinetData::Current(); }

