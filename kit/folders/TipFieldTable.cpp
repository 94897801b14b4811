// The current-record buffer.
//
// Ownership: there is one buffer per thread (Current()), made at the
// thread's first record operation and destroyed when the thread ends. It
// belongs to the kit, not to any database object: every CULDAObj used on a
// thread reads into that thread's buffer and writes from it, and the record
// id and kind in it belong to the buffer. The code, label and value of every
// slot are blocks the buffer owns, or parts of a record the engine handed out
// to keep (LoadShared), which the buffer holds while a slot may point into
// it: a record read is laid out once, by the engine, and no longer copied.
// Such a record is read-only and lives in memory of its own, shared with the
// engine instance that read it, so the buffer may outlive that instance, and
// a thread's buffer ending with its thread lets go of its share and nothing
// else. A setter gives its slot a block of the buffer's own. A write hands the
// engine pointers to the buffer's slots, which the engine only reads. Nothing
// outside the kit keeps a pointer into it.
//
// Why one per thread: the window's thread reads records all the time (a
// list's rows are read on timers, whatever box or wizard is up), while an
// import, an export or a removal works on a thread of its own. With one
// buffer between them, a read landing between a worker's layout and its
// write handed the worker another record's id to write over, and two loads
// at once tore the buffer's blocks. Each thread's buffer keeps the meaning
// the one buffer had: on a thread, one read-change-write at a time.
//
// The rule: one read-change-write at a time on a thread. A read by any
// database object replaces the record another one on the same thread was
// editing, and there is no lock. So a caller reads (ReadTip, GetTip) or lays
// out (SetTipFlag), changes fields and writes (PutTip) without any other
// record operation of its thread in between.
//
// Last-modified check: the buffer keeps the LMTM of the record as it was
// loaded (the stamp). A write re-reads the stored record by id and compares;
// a different stored stamp refuses the write (407) and is adopted, so writing
// the same buffer again goes through. The engine stores a new LMTM on every
// write; the kit never writes LMTM of a loaded record itself.
#include "TipFieldTable.h"

#include "FieldAttr.h"
#include "KitStatus.h"
#include "TipSchema.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

namespace {

constexpr std::string_view kStampCode = "LMTM";

std::atomic<uint64_t> g_loads{0};

// Blocks bigger than these are not kept for the next record: a slot value,
// and a whole loaded record.
constexpr size_t kKeptSlotBlock = 4096;
constexpr size_t kKeptRecordBlock = 65536;

bool HasCode(const TIPFIELD* slot, std::string_view code) {
  if (!slot || !slot->code) return false;
  // Byte by byte up to the first difference: a code ends at its NUL, so no
  // byte past it is read.
  const char* c = slot->code;
  for (char want : code)
    if (*c++ != want) return false;
  return *c == '\0';
}

uint16_t KindOf(const TIPFIELD* slot0) {
  if (!slot0 || !slot0->data || slot0->length < 2) return 0;
  return static_cast<uint16_t>(slot0->data[0] | (slot0->data[1] << 8));
}

}  // namespace

uint64_t CTipFieldTable::LoadCount() { return g_loads.load(std::memory_order_relaxed); }

CTipFieldTable::CTipFieldTable() = default;

CTipFieldTable::~CTipFieldTable() = default;

CTipFieldTable& CTipFieldTable::Current() {
  thread_local CTipFieldTable buffer;
  return buffer;
}

int CTipFieldTable::SlotCount(uint16_t kind) { return TipSchemaSlotCount(kind); }

uint8_t* CTipFieldTable::CBlock::Fill(const void* src, size_t n) {
  if (n == 0) return nullptr;
  if (n > m_capacity) {
    auto* bigger = new (std::nothrow) uint8_t[n];
    if (!bigger) return nullptr;
    std::memcpy(bigger, src, n);  // before the old block goes: src may lie in it
    delete[] m_bytes;
    m_bytes = bigger;
    m_capacity = n;
    return m_bytes;
  }
  std::memmove(m_bytes, src, n);
  return m_bytes;
}

uint8_t* CTipFieldTable::CBlock::Reserve(size_t n) {
  if (n <= m_capacity) return m_bytes;
  auto* bigger = new (std::nothrow) uint8_t[n];
  if (!bigger) return nullptr;
  delete[] m_bytes;
  m_bytes = bigger;
  m_capacity = n;
  return m_bytes;
}

char* CTipFieldTable::CopyText(CBlock& block, const char* text) {
  if (!text) return nullptr;
  return reinterpret_cast<char*>(block.Fill(text, std::strlen(text) + 1));
}

void CTipFieldTable::ClearSlot(int slot) {
  m_slots[slot] = TIPFIELD{};
  m_blocks[slot].data.Trim(kKeptSlotBlock);
}

void CTipFieldTable::Clear() {
  for (int i = 0; i < m_used; ++i) ClearSlot(i);
  m_used = 0;
  m_loaded.Trim(kKeptRecordBlock);
  m_record.reset();  // no slot points into it any more
  m_stamp.clear();
}

bool CTipFieldTable::LayoutSchema(uint16_t kind) {
  m_tipId = 0;
  m_kind = kind;
  Clear();
  const int count = SlotCount(kind);
  if (count < 0) return false;
  m_used = count;
  for (int i = 0; i < count; ++i) {
    const CTipSlotDef& slotDef = *TipSchemaSlotAt(kind, i);
    TIPFIELD& slot = m_slots[i];
    slot.code = CopyText(m_blocks[i].code, slotDef.code);
    slot.label = CopyText(m_blocks[i].label, TipSchemaLabel(slotDef).c_str());
    slot.attribute = slotDef.attribute;
    if (!slot.code || !slot.label) return false;
    const std::string start = TipSchemaStartValue(slotDef, kind);
    if (!start.empty()) {
      slot.data = m_blocks[i].data.Fill(start.data(), start.size());
      if (!slot.data) return false;
      slot.length = static_cast<uint16_t>(start.size());
    }
  }
  m_slots[0].attribute = FIELDATTR_KIND;
  return true;
}

bool CTipFieldTable::LoadFromEngine(const TIPFIELD* const* record) {
  Clear();
  if (!record) return true;
  g_loads.fetch_add(1, std::memory_order_relaxed);
  // Every code, label and value of the record goes into one block, sized
  // first: a list read record after record copies without allocating.
  size_t codeLength[kSlotMax], labelLength[kSlotMax];
  size_t total = 0;
  int n = 0;
  for (; n < kSlotMax && record[n]; ++n) {
    const TIPFIELD& from = *record[n];
    codeLength[n] = from.code ? std::strlen(from.code) + 1 : 0;
    labelLength[n] = from.label ? std::strlen(from.label) + 1 : 0;
    total += codeLength[n] + labelLength[n] + (from.data ? from.length : 0);
  }
  uint8_t* at = m_loaded.Reserve(total);
  if (total != 0 && !at) return false;
  auto put = [&at](const void* src, size_t length) {
    std::memcpy(at, src, length);
    uint8_t* copy = at;
    at += length;
    return copy;
  };
  m_used = n;
  for (int i = 0; i < n; ++i) {
    const TIPFIELD& from = *record[i];
    TIPFIELD& slot = m_slots[i];
    if (from.code) slot.code = reinterpret_cast<char*>(put(from.code, codeLength[i]));
    if (from.label) slot.label = reinterpret_cast<char*>(put(from.label, labelLength[i]));
    slot.attribute = from.attribute;
    if (from.length != 0 && from.data) {
      slot.data = put(from.data, from.length);
      slot.length = from.length;
    }
    if (HasCode(&from, kStampCode) && slot.length == kStampLength) {
      m_stamp.assign(reinterpret_cast<const char*>(slot.data), kStampLength);
    }
  }
  if (record[0] && record[0]->data && record[0]->length >= 2) m_kind = KindOf(record[0]);
  return true;
}

void CTipFieldTable::LoadShared(CSharedTip record) {
  if (!record) {
    Clear();
    return;
  }
  g_loads.fetch_add(1, std::memory_order_relaxed);
  // Every list reads record after record here, so the slots the record
  // fills are written over whole rather than cleared first; only those it
  // leaves empty are cleared.
  const TIPFIELD* const* fields = record.get();
  m_stamp.clear();
  int n = 0;
  for (; n < kSlotMax && fields[n]; ++n) {
    TIPFIELD& slot = m_slots[n];
    slot = *fields[n];
    if (slot.length == 0 || !slot.data) {
      slot.data = nullptr;
      slot.length = 0;
    }
    m_blocks[n].data.Trim(kKeptSlotBlock);
    if (slot.length == kStampLength && HasCode(&slot, kStampCode))
      m_stamp.assign(reinterpret_cast<const char*>(slot.data), kStampLength);
  }
  for (int i = n; i < m_used; ++i) ClearSlot(i);
  m_used = n;
  m_loaded.Trim(kKeptRecordBlock);
  if (fields[0] && fields[0]->data && fields[0]->length >= 2) m_kind = KindOf(fields[0]);
  m_record = std::move(record);  // the slots no longer point into the one before
}

TIPFIELD* const* CTipFieldTable::BuildSlotArray() {
  m_slotArray.clear();
  const int count = SlotCount(m_kind);
  if (count < 0) return nullptr;
  m_slotArray.reserve(static_cast<size_t>(count) + 1);
  for (int i = 0; i < count; ++i) m_slotArray.push_back(&m_slots[i]);
  m_slotArray.push_back(nullptr);
  return m_slotArray.data();
}

bool CTipFieldTable::IsStampUnchanged(const TIPFIELD* const* stored) {
  if (!stored || !stored[0]) return false;
  const int count = SlotCount(KindOf(stored[0]));
  if (count < 0) return false;
  const TIPFIELD* stamp = nullptr;
  for (int i = 0; i < count && stored[i]; ++i) {
    if (HasCode(stored[i], kStampCode) && stored[i]->length == kStampLength && stored[i]->data) {
      stamp = stored[i];
      break;
    }
  }
  if (!stamp) return true;
  const std::string_view storedStamp(reinterpret_cast<const char*>(stamp->data), kStampLength);
  if (m_stamp.empty()) {
    m_stamp = storedStamp;
    return true;
  }
  if (storedStamp == m_stamp) return true;
  m_stamp = storedStamp;
  return false;
}

int32_t CTipFieldTable::SetSlotData(const void* data, size_t length, int slot) {
  if (slot < 0 || slot >= kSlotMax || length > kValueMax || (length != 0 && !data)) return KITERR_BADARG;
  TIPFIELD& s = m_slots[slot];
  m_used = std::max(m_used, slot + 1);
  uint8_t* copy = m_blocks[slot].data.Fill(data, length);
  s.data = copy;
  s.length = copy ? static_cast<uint16_t>(length) : 0;
  return (length != 0 && !copy) ? KITERR_MEMORY : KIT_OK;
}

void CTipFieldTable::SetSlotAttribute(int slot, uint32_t attribute) {
  if (slot < 0 || slot >= kSlotMax) return;
  m_slots[slot].attribute = attribute;
  m_used = std::max(m_used, slot + 1);
}

std::string_view CTipFieldTable::SlotValue(int slot) const {
  if (slot < 0 || slot >= kSlotMax || !m_slots[slot].data) return {};
  return {reinterpret_cast<const char*>(m_slots[slot].data), m_slots[slot].length};
}

int CTipFieldTable::FindSlot(std::string_view code) const {
  for (int i = 0; i < kSlotMax; ++i) {
    if (HasCode(&m_slots[i], code)) return i;
  }
  return -1;
}
