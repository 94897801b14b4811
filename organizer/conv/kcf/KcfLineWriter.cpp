/*
 * Builds the text by appending to a string the caller owns; the writer itself keeps just the
 * output form and its quote rule. Nothing here checks the order of calls. The caller writes a
 * box's heading group, then for each record BeginLine, one AppendValue per column and EndLine, and
 * after the last box the trailer, if due, and the end mark.
 */
#include "KcfLineWriter.h"

#include <cstdio>

#include "KcfTables.h"
#include "PIMTime.h"

CKcfLineWriter::CKcfLineWriter(int target)
    : m_target(target), m_doubleQuotes(KcfTargetDoublesQuotes(target) != FALSE) {}

void CKcfLineWriter::BeginLine(char kind, std::string& out) const {
  out.push_back('"');
  out.push_back(kind);
  out.push_back('"');
}

// With doubling on, a"b becomes ,"a""b" and with it off ,"a"b". A CR or LF outside a CR LF pair is
// copied as it is.
void CKcfLineWriter::AppendQuoted(std::string_view value, std::string& out) const {
  out.push_back(',');
  out.push_back('"');
  for (size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') {
      out.push_back(kKcfLineBreak);
      ++i;
      continue;
    }
    out.push_back(c);
    if (c == '"' && m_doubleQuotes) out.push_back('"');
  }
  out.push_back('"');
}

// The comma must stay for an empty value, or every later value of the record would move one column
// to the left.
void CKcfLineWriter::AppendValue(std::string_view value, std::string& out) const {
  if (value.empty())
    out.push_back(',');
  else
    AppendQuoted(value, out);
}

void CKcfLineWriter::AppendHeadingValue(std::string_view value, std::string& out) const {
  AppendQuoted(value, out);
}

void CKcfLineWriter::EndLine(std::string& out) const { out.append("\r\n"); }

// Works on a copy, so the shared layout table stays whole. Use the returned list for the headings
// and the records alike, so that their columns match.
std::vector<int> CKcfLineWriter::BoxColumns(int layout, bool withPictures) {
  std::vector<int> columns = KcfLayout(layout);
  // The kind is judged from the codes: layout 12 loses its last column, while layout 13 also holds
  // IMJG but has no NAME and keeps it.
  if (!withPictures && KcfKindOfCodes(columns) == KCFKIND_ADDRESS) std::erase(columns, KCF_IMJG);
  return columns;
}

void CKcfLineWriter::WriteBoxHeader(int kind, int box, unsigned count, std::string& out) const {
  char buf[16];
  // The mask holds the number to four digits, so a larger count wraps: 70000 is written as "1170".
  std::snprintf(buf, sizeof buf, "%04x", count & 0xFFFFu);
  BeginLine(KCFLINE_BOX, out);
  AppendHeadingValue("0D", out);
  AppendHeadingValue(kKcfSourceName, out);
  AppendHeadingValue(buf, out);
  if (m_target == 1) {
    // An unknown box gives empty quoted fields, which keeps the number of fields on the line the
    // same.
    const KcfBox* b = KcfBoxAt(kind, box);
    AppendHeadingValue(b ? b->typeCode : "", out);
    AppendHeadingValue("BOXFILE", out);
    AppendHeadingValue(b ? b->fileName : "", out);
    AppendHeadingValue("1.1", out);
  }
  EndLine(out);
}

void CKcfLineWriter::WriteFieldLine(char kind, const std::vector<int>& columns, int what,
                                    std::string& out) const {
  BeginLine(kind, out);
  for (int field : columns) {
    const KcfField* f = KcfFieldAt(field);
    // A number outside the table, such as -1 for an unknown code, writes no field at all, so the
    // line gets shorter than the column list.
    if (!f) continue;
    AppendHeadingValue(what == 0 ? f->code : what == 1 ? f->type : f->title, out);
  }
  EndLine(out);
}

void CKcfLineWriter::WriteHeadingGroup(int kind, int box, unsigned count, const std::vector<int>& columns,
                                       std::string& out) const {
  if (m_target == 1) {
    WriteBoxHeader(kind, box, count, out);
    WriteFieldLine(KCFLINE_CODES, columns, 0, out);
    WriteFieldLine(KCFLINE_TYPES, columns, 1, out);
  } else {
    WriteFieldLine(KCFLINE_CODES, columns, 0, out);
    if (m_target != 2) WriteBoxHeader(kind, box, count, out);
  }
  WriteFieldLine(KCFLINE_TITLES, columns, 2, out);
}

void CKcfLineWriter::WriteTrailer(const CPIMTime& written, unsigned boxes, unsigned long records,
                                  std::string& out) const {
  char stamp[32], nboxes[16], nrecords[16];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", written.GetYear(), written.GetMonth(),
                written.GetDay(), written.GetHour(), written.GetMinute(), written.GetSecond());
  std::snprintf(nboxes, sizeof nboxes, "%04x", boxes & 0xFFFFu);
  // unsigned long may have 64 bits; the mask keeps the sum to eight digits, 18 records giving
  // "00000012".
  std::snprintf(nrecords, sizeof nrecords, "%08lx", records & 0xFFFFFFFFul);
  BeginLine(KCFLINE_TRAILER, out);
  AppendHeadingValue("0D", out);
  AppendHeadingValue(kKcfSourceName, out);
  AppendHeadingValue(stamp, out);
  AppendHeadingValue(nboxes, out);
  AppendHeadingValue(nrecords, out);
  EndLine(out);
}

// Must be the last call: the scanner takes the first 0x1A outside a quoted value as the end of the
// text.
void CKcfLineWriter::WriteEndMark(std::string& out) const { out.push_back(kKcfEndMark); }
