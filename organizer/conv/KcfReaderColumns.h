#pragma once
// The line reading every importer of CKcfReader shares: the record line's
// fields column by column; surplus fields are skipped to the end of their
// line; a line that the text ends inside stores nothing. And the items of
// a sub-record, one by one to its end.
#include "KcfReader.h"
#include "KcfScanner.h"

// The items of the sub-record at pos, each through store(key, value); false
// when one is malformed or store refuses it.
template <class Store>
bool ReadSubRecordItems(std::string_view text, size_t& pos, Store&& store) {
  std::string key, value;
  for (;;) {
    const int r = CKcfReader::ReadItem(text, pos, key, value);
    if (r == 0) return true;
    if (r < 0 || !store(key, value)) return false;
  }
}

template <class F>
bool CKcfReader::ReadColumns(F&& handle) {
  CKcfScanner& scan = *m_scan;
  m_lineDone = false;
  m_lineCut = false;
  std::string value;
  for (int field : m_columns) {
    if (!scan.ReadField(value)) {
      if (scan.ConsumeLineEnd()) return m_lineDone = true;
      // The end mark before the line's last field: the columns it has are
      // given to the importer, and should it store nothing the line is
      // said to be cut.
      if (scan.AtEndMark()) {
        m_lineCut = true;
        return m_lineDone = true;
      }
      m_refusal = Refusal::kCut;  // the text ends inside the line
      return false;
    }
    if (field < 0) continue;
    NoteStoredSize(field, value.size());
    if (!handle(field, value)) {
      m_refusal = Refusal::kBadValue;
      m_refusedField = field;
      return false;
    }
  }
  // Surplus fields belong to this line, whatever they look like.
  scan.SkipLine();
  if (scan.AtEnd()) {
    m_refusal = Refusal::kCut;
    return false;
  }
  scan.ConsumeLineEnd();
  return m_lineDone = true;
}

