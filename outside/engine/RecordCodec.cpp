#include "RecordCodec.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

void PutU16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void PutU32(std::string& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

// The same slot written into room made for it (every record written passes
// here): at returns past it.
char* PutU16At(char* at, uint32_t v) {
  at[0] = static_cast<char>(v & 0xFF);
  at[1] = static_cast<char>((v >> 8) & 0xFF);
  return at + 2;
}

char* PutSlotAt(char* at, const char* code, std::string_view label, bool hasLabel, uint32_t attribute, bool hasData,
                std::string_view value) {
  std::memcpy(at, code, 4);
  at[4] = hasLabel ? 1 : 0;
  at = PutU16At(at + 5, static_cast<uint32_t>(label.size()));
  if (!label.empty()) std::memcpy(at, label.data(), label.size());
  at = PutU16At(at + label.size(), attribute & 0xFFFF);
  at = PutU16At(at, attribute >> 16);
  at[0] = hasData ? 1 : 0;
  at = PutU16At(at + 1, static_cast<uint32_t>(value.size()));
  if (!value.empty()) std::memcpy(at, value.data(), value.size());
  return at + value.size();
}

void PutSlot(std::string& out, std::string_view code, const char* label, uint32_t attribute, bool hasData,
             std::string_view value) {
  out.append(code.substr(0, 4));
  out.append(4 - std::min<size_t>(4, code.size()), '\0');
  out.push_back(label ? 1 : 0);
  const std::string_view l = label ? std::string_view(label) : std::string_view();
  PutU16(out, static_cast<uint32_t>(l.size()));
  out.append(l);
  PutU32(out, attribute);
  out.push_back(hasData ? 1 : 0);
  PutU16(out, static_cast<uint32_t>(value.size()));
  out.append(value);
}

}  // namespace

bool FieldsHave(TIPFIELD* const* fields, std::string_view code) {
  for (size_t i = 0; fields && fields[i]; ++i)
    if (fields[i]->code && code == fields[i]->code) return true;
  return false;
}

std::optional<std::string> EncodeFields(TIPFIELD* const* fields, std::string_view replaceCode,
                                        const std::string* replacement) {
  if (!fields) return std::nullopt;
  // Sized first, then written in place: no byte appended one at a time.
  size_t n = 0, size = 2;
  size_t replaceAt = SIZE_MAX;
  for (; fields[n]; ++n) {
    const TIPFIELD& f = *fields[n];
    if (!f.code || std::strlen(f.code) != 4 || n >= 0xFFFF) return std::nullopt;
    const bool replaces = replacement && replaceAt == SIZE_MAX && replaceCode == f.code;
    if (replaces) replaceAt = n;
    size += 14 + (f.label ? std::strlen(f.label) : 0) + (replaces ? replacement->size() : f.length);
  }
  std::string out(size, '\0');
  char* at = PutU16At(out.data(), static_cast<uint32_t>(n));
  for (size_t i = 0; i < n; ++i) {
    const TIPFIELD& f = *fields[i];
    const std::string_view label = f.label ? std::string_view(f.label) : std::string_view();
    if (i == replaceAt) {
      at = PutSlotAt(at, f.code, label, f.label != nullptr, f.attribute, true, *replacement);
      continue;
    }
    const std::string_view value =
        f.data && f.length ? std::string_view(reinterpret_cast<const char*>(f.data), f.length) : std::string_view();
    at = PutSlotAt(at, f.code, label, f.label != nullptr, f.attribute, f.data != nullptr, value);
  }
  return out;
}

std::optional<std::string> ReplaceEncodedValue(std::string_view body, std::string_view code,
                                               const std::string& value) {
  auto record = DecodeRecord(body);
  if (!record) return std::nullopt;
  if (CStoredSlot* slot = FindSlot(*record, code)) {
    slot->value = value;
    slot->hasData = true;
  }
  return EncodeRecord(*record);
}

std::string EncodeRecord(const CStoredRecord& record) {
  std::string out;
  PutU16(out, static_cast<uint32_t>(record.size()));
  for (const CStoredSlot& s : record)
    PutSlot(out, s.code, s.label ? s.label->c_str() : nullptr, s.attribute, s.hasData, s.value);
  return out;
}

namespace {

// The walk itself, inlined into each user (a record is walked on every read),
// reading the slots in place: code (4), label flag (1), label length (2),
// label, attribute (4), data flag (1), value length (2), value.
template <class Visit>
bool Walk(std::string_view body, Visit&& visit) {
  constexpr size_t kFixed = 14;
  const auto* in = reinterpret_cast<const unsigned char*>(body.data());
  const size_t size = body.size();
  if (size < 2) return false;
  const size_t count = in[0] | (static_cast<size_t>(in[1]) << 8);
  size_t pos = 2;
  for (size_t i = 0; i < count; ++i) {
    if (size - pos < kFixed) return false;
    const unsigned char* p = in + pos;
    const unsigned hasLabel = p[4];
    const size_t labelLen = p[5] | (static_cast<size_t>(p[6]) << 8);
    if (size - pos - kFixed < labelLen) return false;
    const unsigned char* q = p + 7 + labelLen;
    const unsigned hasData = q[4];
    const size_t valueLen = q[5] | (static_cast<size_t>(q[6]) << 8);
    pos += kFixed + labelLen;
    if (size - pos < valueLen) return false;
    if (hasLabel > 1 || hasData > 1 || (!hasLabel && labelLen)) return false;
    CEncodedSlot s;
    s.code = body.substr(pos - kFixed - labelLen, 4);
    s.hasLabel = hasLabel == 1;
    s.label = body.substr(pos - kFixed - labelLen + 7, labelLen);
    s.attribute = q[0] | (static_cast<uint32_t>(q[1]) << 8) | (static_cast<uint32_t>(q[2]) << 16) |
                  (static_cast<uint32_t>(q[3]) << 24);
    s.hasData = hasData == 1;
    s.value = body.substr(pos, valueLen);
    pos += valueLen;
    if (!visit(s)) return true;
  }
  return pos == size;
}

}  // namespace

bool WalkEncoded(std::string_view body, const std::function<bool(const CEncodedSlot&)>& visit) {
  return Walk(body, visit);
}

std::optional<std::string_view> EncodedValue(std::string_view body, std::string_view code) {
  std::optional<std::string_view> found;
  Walk(body, [&](const CEncodedSlot& s) {
    if (s.code != code) return true;
    found = s.value;
    return false;
  });
  return found;
}

std::optional<CStoredRecord> DecodeRecord(std::string_view body) {
  CStoredRecord record;
  const bool ok = Walk(body, [&](const CEncodedSlot& e) {
    CStoredSlot s;
    s.code = std::string(e.code);
    if (e.hasLabel) s.label = std::string(e.label);
    s.attribute = e.attribute;
    s.hasData = e.hasData;
    s.value = std::string(e.value);
    record.push_back(std::move(s));
    return true;
  });
  if (!ok) return std::nullopt;
  return record;
}

const CStoredSlot* FindSlot(const CStoredRecord& record, std::string_view code) {
  for (const CStoredSlot& s : record)
    if (s.code == code) return &s;
  return nullptr;
}

CStoredSlot* FindSlot(CStoredRecord& record, std::string_view code) {
  for (CStoredSlot& s : record)
    if (s.code == code) return &s;
  return nullptr;
}

std::string_view TextPart(std::string_view value) {
  const size_t nul = value.find('\0');
  return nul == std::string_view::npos ? value : value.substr(0, nul);
}

std::optional<CHandedRecord> CHandedRecord::FromBody(std::string_view body) {
  CHandedRecord handed;
  if (!handed.LayOut(body)) return std::nullopt;
  return handed;
}

bool CHandedRecord::LayOut(std::string_view body) {
  m_pointers = nullptr;
  // Every record handed out passes here, so the slots are read in place with
  // the same checks as Walk: a slot is code (4), label flag (1), label length
  // (2), label, attribute (4), data flag (1), value length (2), value.
  constexpr size_t kFixed = 14;
  const auto* in = reinterpret_cast<const unsigned char*>(body.data());
  const size_t size = body.size();
  if (size < 2) return false;
  const size_t n = in[0] | (static_cast<size_t>(in[1]) << 8);
  if ((size - 2) / kFixed < n) return false;  // too short for its slots
  // The block: the pointers, the slots, each code with its NUL, then the
  // body copied whole, in which each label and value gets its NUL by
  // writing over the byte after it, a byte already read (the attribute's
  // first, the next slot's code, which lives above), and the last value
  // over one byte more. One copy of the body instead of one a part.
  const size_t head = (n + 1) * sizeof(TIPFIELD*) + n * sizeof(TIPFIELD);
  const size_t need = head + 5 * n + size + 1;
  if (need > m_capacity) {
    m_block = std::make_unique_for_overwrite<unsigned char[]>(need);
    m_capacity = need;
  }
  auto** ptrs = reinterpret_cast<TIPFIELD**>(m_block.get());
  auto* slotArray = reinterpret_cast<TIPFIELD*>(m_block.get() + (n + 1) * sizeof(TIPFIELD*));
  unsigned char* codes = m_block.get() + head;
  unsigned char* copy = codes + 5 * n;
  std::memcpy(copy, in, size);
  size_t pos = 2;
  for (size_t i = 0; i < n; ++i) {
    if (size - pos < kFixed) return false;
    const unsigned char* p = in + pos;
    const unsigned hasLabel = p[4];
    const size_t labelLen = p[5] | (static_cast<size_t>(p[6]) << 8);
    if (hasLabel > 1 || (!hasLabel && labelLen) || size - pos - kFixed < labelLen) return false;
    const size_t labelAt = pos + 7;
    const unsigned char* q = p + 7 + labelLen;
    const uint32_t attribute = q[0] | (static_cast<uint32_t>(q[1]) << 8) | (static_cast<uint32_t>(q[2]) << 16) |
                               (static_cast<uint32_t>(q[3]) << 24);
    const unsigned hasData = q[4];
    const size_t valueLen = q[5] | (static_cast<size_t>(q[6]) << 8);
    pos += kFixed + labelLen;
    if (hasData > 1 || size - pos < valueLen) return false;
    const size_t valueAt = pos;
    pos += valueLen;

    TIPFIELD& f = slotArray[i];
    unsigned char* code = codes + 5 * i;
    std::memcpy(code, p, 4);
    code[4] = 0;
    f.code = reinterpret_cast<char*>(code);
    f.label = nullptr;
    if (hasLabel) {
      f.label = reinterpret_cast<char*>(copy + labelAt);
      copy[labelAt + labelLen] = 0;  // the attribute's first byte
    }
    f.attribute = attribute;
    f.length = static_cast<uint16_t>(valueLen);
    f.data = nullptr;
    if (hasData) {
      f.data = copy + valueAt;
      copy[valueAt + valueLen] = 0;  // the next slot's first code byte, or the byte past the body
    }
    ptrs[i] = &f;
  }
  if (pos != size) return false;
  ptrs[n] = nullptr;
  m_pointers = ptrs;
  return true;
}
