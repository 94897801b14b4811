#pragma once
// The drop-copy buffer: what a drop on a record list brought, kept in the
// receiving view between the drop notice and the posted paste. The list's
// DropDataCopy fills it and its PasteBordCopyTips reads it.
#include "SelectTips.h"

#include <cstdint>
#include <string>
#include <vector>

class CPIMDropCopy {
 public:
  // What the drop holds (one of kNothing..kFiles) and from where.
  enum Kind : int32_t { kNothing = 0, kSameDB = 1, kOtherDB = 2, kFiles = 3 };

  int32_t m_lValue = kNothing;
  int32_t m_lSourceDB = 0;
  std::vector<std::string> m_aFiles;  // local paths of dropped files
  CSelectTips m_Tips;                 // dropped record ids (of m_lSourceDB)

  void Clear() {
    m_lValue = kNothing;
    m_lSourceDB = 0;
    m_aFiles.clear();
    m_Tips.RemoveAll();
  }
};
