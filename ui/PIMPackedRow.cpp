/*
 * Makes a list row and its texts in a single allocation: the texts are measured first, then packed
 * behind the row.
 */
#include "PIMPackedRow.h"

CPIMPackedRow::CPIMPackedRow(int check, int32_t tipID, int32_t data) {
  m_check = check;
  m_tipID = tipID;
  m_data = data;
}

std::unique_ptr<CPIMListCtrl::CPIMListCtrlDataType> CPIMPackedRow::Make(std::initializer_list<std::string_view> texts,
                                                                        int check, int32_t tipID, int32_t data) {
  // For "ab" and "c" this is 1 + 3 * 1 + 3 = 7 bytes; no texts give 0.
  const size_t bytes = CPIMPackedTexts::BlockBytes(texts.begin(), texts.size());
  std::unique_ptr<CPIMPackedRow> row(new (CTrailing{bytes}) CPIMPackedRow(check, tipID, data));
  // The texts' storage begins right after the row object.
  if (bytes > 0) row->m_packed.PackInto(reinterpret_cast<char*>(row.get() + 1), texts.begin(), texts.size());
  return row;
}
