#pragma once
// The plain CSV field-name table and the columns the export writes per record
// kind. Field numbers 0-67 are shared with the import's column map, so their
// order never changes. Names are CP932 bytes.
#include <string>
#include <vector>

inline constexpr int kCsvFieldCount = 68;
inline constexpr int kCsvKindCount = 6;

// Record kinds of the plain form (also the attribute numbers of the wizards).
enum CsvKind {
  CSVKIND_ONEDAY = 0,
  CSVKIND_PERIOD = 1,
  CSVKIND_MEMO = 2,
  CSVKIND_ACTION = 3,
  CSVKIND_ADDRESS = 4,
  CSVKIND_PLAN = 5,
};

// The name of a field number; an empty text for a number outside 0-67.
const std::string& CsvFieldName(int field);
// The field numbers the export writes for a kind, in column order; empty for
// an unknown kind.
const std::vector<int>& CsvKindColumns(int kind);
