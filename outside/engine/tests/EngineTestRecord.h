#pragma once
// Records for engine tests: slots built from plain values, handed to the
// engine as a null-terminated slot array, and read back from engine records.
#include "RecordCodec.h"
#include "TipField.h"
#include "ULDAEngine.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CTestRecord {
 public:
  CTestRecord() = default;
  explicit CTestRecord(CStoredRecord record) : m_record(std::move(record)) {}

  // A slot with a label (use NoLabel for a null one) and value bytes.
  CTestRecord& Add(const std::string& code, const std::string& value, uint32_t attribute = 1,
                   std::optional<std::string> label = std::string("label")) {
    CStoredSlot s;
    s.code = code;
    s.label = std::move(label);
    s.attribute = attribute;
    s.hasData = true;
    s.value = value;
    m_record.push_back(std::move(s));
    return *this;
  }
  CTestRecord& Text(const std::string& code, const std::string& text) { return Add(code, text + std::string(1, '\0')); }
  CTestRecord& Kind(uint16_t kind) {
    return Add("TAFL", std::string{static_cast<char>(kind & 0xFF), static_cast<char>(kind >> 8)}, 0x4000);
  }
  CTestRecord& Period(const std::string& start, const std::string& end) {
    return Add("TIME", start + std::string(1, '\0') + end + std::string(1, '\0'), 7);
  }
  CTestRecord& Stamp(const std::string& stamp = "20000101000000") {
    return Add("LMTM", stamp + std::string(1, '\0'), 6);
  }

  // The slot array for a write; valid while this object lives unchanged.
  TIPFIELD* const* Fields() {
    m_fields.clear();
    m_fields.resize(m_record.size());
    m_pointers.clear();
    for (size_t i = 0; i < m_record.size(); ++i) {
      CStoredSlot& s = m_record[i];
      TIPFIELD& f = m_fields[i];
      f.code = s.code.data();
      f.label = s.label ? s.label->data() : nullptr;
      f.attribute = s.attribute;
      f.data = s.hasData ? reinterpret_cast<uint8_t*>(s.value.data()) : nullptr;
      f.length = static_cast<uint16_t>(s.value.size());
      m_pointers.push_back(&f);
    }
    m_pointers.push_back(nullptr);
    return m_pointers.data();
  }
  const CStoredRecord& Stored() const { return m_record; }

 private:
  CStoredRecord m_record;
  std::vector<TIPFIELD> m_fields;
  std::vector<TIPFIELD*> m_pointers;
};

inline CStoredRecord FromEngine(TIPRECORD record) {
  CStoredRecord out;
  for (size_t i = 0; record && record[i]; ++i) {
    const TIPFIELD& f = *record[i];
    CStoredSlot s;
    s.code = f.code;
    if (f.label) s.label = std::string(f.label);
    s.attribute = f.attribute;
    s.hasData = f.data != nullptr;
    if (f.data) s.value.assign(reinterpret_cast<const char*>(f.data), f.length);
    out.push_back(std::move(s));
  }
  return out;
}

// Reads a record by id (folder 0) and returns its slots; nullopt on a status.
inline std::optional<CStoredRecord> ReadById(CULDAEngine& engine, int32_t db, int32_t id, int32_t folder = 0) {
  TIPRECORD record = nullptr;
  if (engine.GetTip(db, folder, id, &record) != 0) return std::nullopt;
  CStoredRecord out = FromEngine(record);
  engine.ReleaseTip(db, record);
  return out;
}

inline std::string ValueOf(const CStoredRecord& record, const std::string& code) {
  const CStoredSlot* s = FindSlot(record, code);
  return s ? s->value : std::string();
}

// A schedule entry of the given kind with a memo text and a period.
inline CTestRecord Schedule(const std::string& memo, const std::string& start, const std::string& end,
                            uint16_t kind = 0x201) {
  CTestRecord r;
  r.Kind(kind).Text("MEMO", memo).Period(start, end).Stamp();
  return r;
}

// Writes a new record into folder; returns its id (0 on failure).
inline int32_t Store(CULDAEngine& engine, int32_t db, int32_t folder, CTestRecord record) {
  int32_t id = 0;
  return engine.PutTip(db, folder, &id, record.Fields()) == 0 ? id : 0;
}

// Reads the folder from its start to its end and gives the ids in order.
inline std::vector<int32_t> ReadAll(CULDAEngine& engine, int32_t db, int32_t folder, int32_t step = 1) {
  std::vector<int32_t> ids;
  for (;;) {
    int32_t id = 0;
    TIPRECORD record = nullptr;
    if (engine.ReadTip(db, folder, step, &id, &record) != 0 || id == 0) break;
    ids.push_back(id);
    engine.ReleaseTip(db, record);
  }
  return ids;
}
