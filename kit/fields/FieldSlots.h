#pragma once
// Small helpers of the field accessors on the current-record buffer: which
// slot a kind keeps a field in, reading a slot's value and storing one. Only
// the accessor sources of the database object include this.
#include "FieldAttr.h"
#include "FieldForms.h"
#include "KitStatus.h"
#include "PIMTime.h"
#include "TipFieldTable.h"
#include "TipFlag.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace FieldSlots {

inline CTipFieldTable& Buffer() { return CTipFieldTable::Current(); }
inline uint16_t Kind() { return Buffer().GetTipFlag(); }

// A run of kinds and the slot where they keep a field.
struct Place {
  uint16_t first;
  uint16_t last;
  int slot;
};

// The slot of the current kind among places; -1 when the kind has none.
inline int SlotOf(std::initializer_list<Place> places) {
  const uint16_t kind = Kind();
  for (const Place& p : places) {
    if (kind >= p.first && kind <= p.last) return p.slot;
  }
  return -1;
}

// A slot of the address part (kinds 0x401 to 0x404); -1 for other kinds.
inline int AddressSlot(int slot) { return SlotOf({{TIPFLAG_ADDRESS, TIPFLAG_ADDRESS_LAST, slot}}); }

inline bool IsGroup(uint16_t group) { return (Kind() & TIPFLAG_GROUPMASK) == group; }

// Kinds with the common part (slots 1 to 4): every kind with a schema but
// the board and preferences.
inline bool HasCommonPart() {
  const uint16_t kind = Kind();
  return kind != TIPFLAG_BOARD && kind != TIPFLAG_PREFERENCE && CTipFieldTable::SlotCount(kind) > 0;
}

// The value bytes of a slot; empty for no slot (-1) or no value.
inline std::string_view Value(int slot) { return slot < 0 ? std::string_view{} : Buffer().SlotValue(slot); }

// True when the slot has a value that is not empty (its first byte not NUL).
inline bool HasText(int slot) {
  const std::string_view v = Value(slot);
  return !v.empty() && v[0] != '\0';
}

// Sets the slot's attribute and stores bytes. A value over 65535 bytes is
// refused before anything changes.
inline bool Store(int slot, uint32_t attribute, std::string_view bytes) {
  if (slot < 0 || bytes.size() > CTipFieldTable::kValueMax) return false;
  Buffer().SetSlotAttribute(slot, attribute);
  return Buffer().SetSlotData(bytes.data(), bytes.size(), slot) == KIT_OK;
}

// A text stored with its NUL.
inline bool StoreText(int slot, uint32_t attribute, std::string_view text) {
  if (slot < 0 || text.size() + 1 > CTipFieldTable::kValueMax) return false;
  std::string bytes(text);
  bytes.push_back('\0');
  return Store(slot, attribute, bytes);
}

// A flag or number text as its decimal value; 0 and false when the slot
// has no text.
inline bool GetNumber(int slot, int* out) {
  if (!out) return false;
  *out = 0;
  if (!HasText(slot)) return false;
  *out = static_cast<int>(FieldForms::Decimal(FieldForms::FirstText(Value(slot))));
  return true;
}

// A date-time text; when stays as it was when the slot has no text.
inline bool GetDateTime(int slot, CPIMTime& when) {
  if (!HasText(slot)) return false;
  when = FieldForms::ReadDateTime(Value(slot));
  return true;
}

inline bool StoreDateTime(int slot, const CPIMTime& when) {
  return StoreText(slot, FIELDATTR_DATETIME, FieldForms::DateTimeText(when));
}

// The text of a slot copied as it is (no organizer-code conversion).
inline bool GetPlainText(int slot, std::string& out) {
  out.clear();
  if (!HasText(slot)) return false;
  out = FieldForms::FirstText(Value(slot));
  return true;
}

}  // namespace FieldSlots
