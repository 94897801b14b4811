#pragma once
// The suite CSV text ("kcf") and how its lines are written.
//
// The text is CP932 bytes: lines ended by CR LF, then exactly one end mark
// 0x1A and nothing after it (in memory a NUL follows; files hold none). A line
// is a list of fields separated by commas; the first is the line kind, one
// character in double quotes. A field with a value is a comma, a quote, the
// value and a quote; a record line writes an empty value as the comma alone,
// heading lines always quote. Inside a value CR LF is written as 0x1F; a quote
// is doubled in output forms 1, 3 and 4 and written once in forms 0 and 2.
//
// Line kinds:
//   "M" box header: "0D", the source name, the record count ("%04x"); in form
//       1 also the box's type code, "BOXFILE", its box file name and "1.1";
//   "I" the field codes of the box's layout; "C" their conversion types (form
//       1 only); "T" their titles;
//   "D" one record, one field per layout field;
//   "H" trailer (form 1, two boxes or more): "0D", the source name, the time
//       of writing "%Y%m%d%H%M%S", the number of boxes ("%04x") and the sum
//       of their counts ("%08x").
// Boxes follow in kind order and box order, each its heading group and then
// its records. The heading group is M I C T in form 1, I M T in forms 0, 3
// and 4, I T in form 2. The trailer, if any, follows the last box; then the
// end mark. Value forms are in KcfValues.h, the tables in KcfTables.h, the
// reading rules in KcfScanner.h.
#include <string>
#include <string_view>
#include <vector>

class CPIMTime;

// Kinds of line, by their kind character.
enum KcfLineKind : char {
  KCFLINE_BOX = 'M',
  KCFLINE_CODES = 'I',
  KCFLINE_TYPES = 'C',
  KCFLINE_TITLES = 'T',
  KCFLINE_RECORD = 'D',
  KCFLINE_TRAILER = 'H',
};

inline constexpr char kKcfEndMark = 0x1A;
inline constexpr char kKcfLineBreak = 0x1F;    // a CR LF inside a value
inline constexpr char kKcfItemEnd = 0x1E;      // ends an item of a sub-record
inline constexpr char kKcfSubRecordEnd = 0x0C; // ends a sub-record
inline constexpr const char* kKcfSourceName = "Korvastelv3.0";

class CKcfLineWriter {
 public:
  // target: the output form 0-4.
  explicit CKcfLineWriter(int target);

  int GetTarget() const { return m_target; }

  // Starts a line with its kind field.
  void BeginLine(char kind, std::string& out) const;
  // A value of a record line (empty: the comma alone).
  void AppendValue(std::string_view value, std::string& out) const;
  // A value of a heading line (always quoted).
  void AppendHeadingValue(std::string_view value, std::string& out) const;
  void EndLine(std::string& out) const;

  // The columns of a box's layout; without pictures an address layout loses
  // its IMJG column.
  static std::vector<int> BoxColumns(int layout, bool withPictures);
  // The "M" line of a box.
  void WriteBoxHeader(int kind, int box, unsigned count, std::string& out) const;
  // The heading group of a box in this form's order.
  void WriteHeadingGroup(int kind, int box, unsigned count, const std::vector<int>& columns,
                         std::string& out) const;
  void WriteTrailer(const CPIMTime& written, unsigned boxes, unsigned long records, std::string& out) const;
  void WriteEndMark(std::string& out) const;

 private:
  void AppendQuoted(std::string_view value, std::string& out) const;
  void WriteFieldLine(char kind, const std::vector<int>& columns, int what, std::string& out) const;

  int m_target;
  bool m_doubleQuotes;
};
