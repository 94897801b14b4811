#pragma once
// The line reading every importer of CKcfReader shares: the record line's
// fields column by column; surplus fields are skipped to the end of their
// line; a line that the text or its end mark ends inside stores nothing and
// is said to be cut. And the items of a sub-record, one by one to its end.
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
  std::string value;
  for (int field : m_columns) {
    if (!scan.ReadField(value)) {
      if (scan.ConsumeLineEnd()) return m_lineDone = true;
      m_refusal = Refusal::kCut;
      // The end mark between the line's fields: the record stops before
      // its last column, whatever kind it is, and what it would store
      // without the rest is not what was sent. The end mark is left for
      // the next call.
      if (scan.AtEndMark()) m_lineDone = true;
      return false;  // else the text ends inside the line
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

