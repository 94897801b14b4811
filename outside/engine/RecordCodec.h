#pragma once
// The stored form of a record. A record is kept verbatim, slot by slot:
//
//   u16 slot count, then per slot:
//     4 bytes  field code (the four characters, no NUL)
//     u8       1 when the slot has a label, 0 for a null label
//     u16      label length, then the label bytes (without its NUL)
//     u32      attribute
//     u8       1 when the slot has a data pointer, 0 for null data
//     u16      value length, then the value bytes
//   all little-endian.
//
// A null label stays distinct from an empty one, and a value keeps every byte
// (embedded NULs included). Decoding is strict: a truncated or overlong body
// is refused, never half read.
#include "TipField.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CStoredSlot {
  std::string code;                  // four bytes
  std::optional<std::string> label;  // without its NUL
  uint32_t attribute = 0;
  bool hasData = false;
  std::string value;
  bool operator==(const CStoredSlot&) const = default;
};

using CStoredRecord = std::vector<CStoredSlot>;

inline constexpr size_t kMaxValueLength = 65535;

// Encodes a caller's null-terminated slot array (a slot's length field caps a
// value at 65535 bytes), giving the first slot named replaceCode the value
// *replacement instead of its own when both are given. Fails (nullopt) on a
// null array or a slot without a four-character code.
std::optional<std::string> EncodeFields(TIPFIELD* const* fields, std::string_view replaceCode = {},
                                        const std::string* replacement = nullptr);
// The same on an encoded body; nullopt when the body is malformed.
std::optional<std::string> ReplaceEncodedValue(std::string_view body, std::string_view code,
                                               const std::string& value);
// True when the array has a slot with the code.
bool FieldsHave(TIPFIELD* const* fields, std::string_view code);

std::string EncodeRecord(const CStoredRecord& record);
std::optional<CStoredRecord> DecodeRecord(std::string_view body);

// The first slot with the code; null when there is none.
const CStoredSlot* FindSlot(const CStoredRecord& record, std::string_view code);
CStoredSlot* FindSlot(CStoredRecord& record, std::string_view code);

// Value bytes of a slot seen as text: up to its first NUL.
std::string_view TextPart(std::string_view value);

// One slot seen in place inside an encoded body.
struct CEncodedSlot {
  std::string_view code;
  bool hasLabel = false;
  std::string_view label;
  uint32_t attribute = 0;
  bool hasData = false;
  std::string_view value;
};
// Walks the slots of an encoded body without copying; visit returns false to
// stop. False when the body is malformed (whatever was visited before).
bool WalkEncoded(std::string_view body, const std::function<bool(const CEncodedSlot&)>& visit);
// The value of the first slot with the code, straight from the encoded body.
std::optional<std::string_view> EncodedValue(std::string_view body, std::string_view code);

// A record handed out to a caller: one allocation holding the pointer array,
// the slots (contiguous, in order) and their bytes. The caller sees Record().
// Moving it keeps Record() where it is.
class CHandedRecord {
 public:
  CHandedRecord() = default;  // no record until LayOut
  // Laid out from an encoded body (as strictly as DecodeRecord reads it);
  // nullopt when the body is malformed.
  static std::optional<CHandedRecord> FromBody(std::string_view body);
  // Lays out another body in the same memory when it fits (a released record
  // handed out again); false, and no record, when the body is malformed.
  bool LayOut(std::string_view body);
  TIPRECORD Record() const { return m_pointers; }
  size_t Capacity() const { return m_capacity; }

 private:
  std::unique_ptr<unsigned char[]> m_block;
  size_t m_capacity = 0;
  TIPRECORD m_pointers = nullptr;
};
