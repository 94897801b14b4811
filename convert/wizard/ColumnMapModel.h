#pragma once
// The pairing of the import's column-mapping page: which column of the file
// goes into which field of the chosen record kind.
//
// Rows are the columns of the file's first record; each holds a paired field
// number or -1. Candidates are the kind's fields not yet paired, always kept in
// the order of the kind's field table. Pairing a row that is already paired
// gives its old field back to the candidates at its table position. A
// template pairs row i with its i-th value; values naming no field of the kind
// are ignored, as are values beyond the last row (their field stays a
// candidate); a field named twice is paired twice and comes back once.
#include <cstdint>
#include <string>
#include <vector>

struct SImportField {
  int field;  // number in the plain CSV field-name table
  bool required;
};

// The field table of an import record kind (attribute 0-5), empty otherwise.
const std::vector<SImportField>& GetImportFieldTable(int attribute);

class CColumnMapModel {
 public:
  void Reset(int attribute, int rowCount);

  int GetRowCount() const { return static_cast<int>(m_rows.size()); }
  int GetRowField(int row) const { return m_rows[static_cast<size_t>(row)]; }
  const std::vector<int>& GetCandidates() const { return m_candidates; }
  bool IsRequired(int field) const;

  // Pairs row with the candidate at candidateIndex. Returns false when either
  // index is out of range. nextRow/nextCandidate receive the selection the
  // page moves to.
  bool Pair(int row, int candidateIndex, int* nextRow = nullptr, int* nextCandidate = nullptr);
  // Releases a paired row; returns the candidate index of the freed field or -1.
  int Release(int row);
  void ReleaseAll();
  void ApplyTemplate(const std::vector<int32_t>& values);

  // Required fields still among the candidates, in candidate order.
  std::vector<int> GetMissingRequired() const;
  // One 16-bit word per row: the field number or 0xFFFF.
  std::vector<uint16_t> GetColumnMap() const;

 private:
  int InsertCandidate(int field);
  int TablePosition(int field) const;

  int m_attribute = -1;
  std::vector<int> m_rows;
  std::vector<int> m_candidates;
};

// The message when required fields are missing (CP932).
std::string BuildMissingRequiredMessage(const std::vector<int>& fields);
