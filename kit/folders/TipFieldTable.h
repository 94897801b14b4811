#pragma once
// The current-record buffer: the one record of a thread that is being read,
// changed and written. See TipFieldTable.cpp for who owns it and the rule
// that governs its use.
#include "TipField.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CTipFieldTable {
 public:
  static constexpr int kSlotMax = 40;
  static constexpr size_t kStampLength = 15;  // YYYYMMDDhhmmss and a NUL
  static constexpr size_t kValueMax = 65535;  // a slot's length is 16 bits

  CTipFieldTable();
  virtual ~CTipFieldTable();
  CTipFieldTable(const CTipFieldTable&) = delete;
  CTipFieldTable& operator=(const CTipFieldTable&) = delete;

  // The calling thread's buffer, shared by every database object used on
  // that thread.
  static CTipFieldTable& Current();

  // Slot count of a kind's schema, -1 for a kind without one.
  static int SlotCount(uint16_t kind);

  // Starts a new record of kind: tip id 0, slots cleared, then the kind's
  // schema with its starting values. False for a kind without schema (the
  // kind stays recorded, every slot empty) or when memory runs out.
  bool LayoutSchema(uint16_t kind);
  // Replaces the slots by copies of a record handed out by the engine (at
  // most 40 slots), taking the kind from slot 0 and the stamp from a 15-byte
  // LMTM. False when memory ran out; the slots copied so far stay.
  bool LoadFromEngine(const TIPFIELD* const* record);
  // Takes a record handed out to keep as the buffer's record without copying
  // it: the slots point into it (at most 40), and the buffer holds it until
  // the next load, layout or Clear, so it outlives the engine that read it.
  // The kind and stamp as LoadFromEngine takes them.
  void LoadShared(CSharedTip record);
  // The null-terminated slot-pointer array of the current kind for a write,
  // null for a kind without schema. Valid until the next build.
  TIPFIELD* const* BuildSlotArray();
  // True when the stored record (re-read by id before a write) may be
  // overwritten; a differing stamp is adopted and answers false.
  bool IsStampUnchanged(const TIPFIELD* const* stored);

  // Replaces one slot's value by a copy of length bytes. KITERR_BADARG for a
  // slot outside 0..39, a null data with a length, or a length over 65535
  // (the slot is left as it was); KITERR_MEMORY when the copy cannot be made
  // (the slot is then left without a value). Code, label and attribute stay.
  int32_t SetSlotData(const void* data, size_t length, int slot);
  void SetSlotAttribute(int slot, uint32_t attribute);

  void SetTipID(int32_t id) { m_tipId = id; }
  int32_t GetTipID() const { return m_tipId; }
  uint16_t GetTipFlag() const { return m_kind; }

  // Frees every slot's code, label and value and empties the stamp; the tip
  // id and the kind stay.
  void Clear();

  const TIPFIELD& Slot(int slot) const { return m_slots[slot]; }
  // The value bytes of a slot (empty when it has none).
  std::string_view SlotValue(int slot) const;
  // The first slot whose code is code, -1 when none.
  int FindSlot(std::string_view code) const;
  // The stamp as loaded: 15 bytes, or empty.
  const std::string& Stamp() const { return m_stamp; }

  // For tests: how many records the buffers of the process (every thread's)
  // have taken in from the engine (every read and get by id), the measure
  // of a read's work.
  static uint64_t LoadCount();

 private:
  // A block the buffer owns, kept when its slot is cleared so that reading
  // record after record into the buffer reuses the same memory.
  class CBlock {
   public:
    CBlock() = default;
    CBlock(const CBlock&) = delete;
    CBlock& operator=(const CBlock&) = delete;
    ~CBlock() { delete[] m_bytes; }
    // A copy of n bytes in the block (src may lie inside it); null when n is
    // 0 or memory ran out.
    uint8_t* Fill(const void* src, size_t n);
    // Room for n bytes, the old content dropped; null when memory ran out.
    uint8_t* Reserve(size_t n);
    // Gives back a block bigger than keep bytes.
    void Trim(size_t keep) {
      if (m_capacity <= keep) return;
      delete[] m_bytes;
      m_bytes = nullptr;
      m_capacity = 0;
    }

   private:
    uint8_t* m_bytes = nullptr;
    size_t m_capacity = 0;
  };
  struct CSlotBlocks {
    CBlock code, label, data;
  };
  void ClearSlot(int slot);
  char* CopyText(CBlock& block, const char* text);

  TIPFIELD m_slots[kSlotMax] = {};
  CSlotBlocks m_blocks[kSlotMax];  // what LayoutSchema and SetSlotData copy
  CBlock m_loaded;                 // one block for every part of a loaded record
  CSharedTip m_record;             // the kept record the slots point into
  int m_used = 0;                  // slots at or past this one are clear
  std::vector<TIPFIELD*> m_slotArray;
  int32_t m_tipId = 0;
  uint16_t m_kind = 0;
  std::string m_stamp;
};
