// The cabinet buffer.
//
// Format of a list record (the cabinet list in folder 0x3011, the file-box
// list of a cabinet in the cabinet's folder): four slots in this order, each
// with attribute 0xA (bytes) and no label; numbers are 32-bit little-endian.
//   0 "@CNT"  4 bytes          entries in use (0-40 cabinets, 0-100 boxes)
//   1 "@DSP"  4 bytes          display position of the entry shown, signed
//   2 "@FID"  160 / 400 bytes  id table: 40 / 100 folder ids, 0 = free entry
//   3 "@TBL"  160 / 400 bytes  order table: entry p = index into the id
//                              table of the item at position p; -1 at and
//                              after the count
// An item keeps its id entry for life; moves change only the order table.
#include "CabinetData.h"

#include "FieldAttr.h"
#include "Fukuro.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kCodes[4] = {"@CNT", "@DSP", "@FID", "@TBL"};

int32_t ReadWord(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

void PutWord(std::vector<uint8_t>& out, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(u >> shift));
}

bool HasCode(const TIPFIELD* slot, const char* code) {
  return slot && slot->code && std::strncmp(slot->code, code, 5) == 0;
}

// The first entries of a table slot; shorter values are filled up with fill.
std::vector<int32_t> TableOf(const TIPFIELD* slot, int entries, int32_t fill) {
  std::vector<int32_t> table(static_cast<size_t>(entries), fill);
  const int stored = slot->data ? std::min<int>(entries, slot->length / 4) : 0;
  for (int i = 0; i < stored; ++i) table[static_cast<size_t>(i)] = ReadWord(slot->data + 4 * i);
  return table;
}

}  // namespace

CCabinetData::CCabinetData() {
  for (size_t i = 0; i < m_slots.size(); ++i) {
    m_slots[i].code = const_cast<char*>(kCodes[i]);  // the engine only reads codes
    m_slots[i].label = nullptr;
    m_slots[i].attribute = FIELDATTR_BYTES;
  }
}

CCabinetData::~CCabinetData() = default;

CCabinetData& CCabinetData::Current() {
  thread_local CCabinetData buffer;
  return buffer;
}

int CCabinetData::TableEntries() const { return m_fukuro == FUKURO_CABINETLIST ? kCabinetEntries : kBoxEntries; }

void CCabinetData::Init(int mode) {
  const auto n = static_cast<size_t>(EntriesOf(mode));
  m_count = 0;
  m_dsp = 0;
  m_ids.assign(n, 0);
  m_order.assign(n, -1);
}

void CCabinetData::LoadFromEngine(const TIPFIELD* const* record, int mode) {
  const int entries = EntriesOf(mode);
  const TIPFIELD* slots[4] = {};
  for (int i = 0; record && i < 4 && record[i]; ++i) slots[i] = record[i];
  auto word = [](const TIPFIELD* slot) { return slot->data && slot->length >= 4 ? ReadWord(slot->data) : -1; };
  m_count = HasCode(slots[0], kCodes[0]) ? word(slots[0]) : -1;
  m_dsp = HasCode(slots[1], kCodes[1]) ? word(slots[1]) : -1;
  m_ids = HasCode(slots[2], kCodes[2]) ? TableOf(slots[2], entries, 0) : std::vector<int32_t>{};
  m_order = HasCode(slots[3], kCodes[3]) ? TableOf(slots[3], entries, -1) : std::vector<int32_t>{};
}

TIPFIELD* const* CCabinetData::BuildSlotArray(int mode) {
  const auto entries = static_cast<size_t>(EntriesOf(mode));
  for (auto& v : m_values) v.clear();
  PutWord(m_values[0], m_count);
  PutWord(m_values[1], m_dsp);
  for (size_t i = 0; i < entries; ++i) {
    PutWord(m_values[2], i < m_ids.size() ? m_ids[i] : 0);
    PutWord(m_values[3], i < m_order.size() ? m_order[i] : -1);
  }
  for (size_t i = 0; i < m_slots.size(); ++i) {
    m_slots[i].data = m_values[i].data();
    m_slots[i].length = static_cast<uint16_t>(m_values[i].size());
    m_slotArray[i] = &m_slots[i];
  }
  m_slotArray[4] = nullptr;
  return m_slotArray.data();
}

void CCabinetData::CopyIn(std::vector<int32_t>& to, const std::vector<int32_t>& from) const {
  const auto n = static_cast<size_t>(TableEntries());
  to.assign(n, &to == &m_ids ? 0 : -1);
  std::copy_n(from.begin(), std::min(n, from.size()), to.begin());
}

bool CCabinetData::CopyOut(const std::vector<int32_t>& from, std::vector<int32_t>& to) const {
  if (from.empty()) return false;
  const auto n = static_cast<size_t>(TableEntries());
  to.assign(n, &from == &m_ids ? 0 : -1);
  std::copy_n(from.begin(), std::min(n, from.size()), to.begin());
  return true;
}
