#pragma once
// CPIMPackedRow: a list row that carries its packed texts right behind
// itself, in the one heap block of the row: a list of a million rows (the
// schedule list's folder read whole) then asks malloc for one block a row
// instead of two, which saves the second block's overhead and rounding
// (about 16 bytes a row). It is made only by Make, and behaves as any row:
// Text reads the texts, EditTexts moves them into strings, a Clone is a
// plain row. Its texts must never be moved out of it (m_packed stays with
// the row).
#include "PIMListCtrl.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>

class CPIMPackedRow final : public CPIMListCtrl::CPIMListCtrlDataType {
 public:
  static std::unique_ptr<CPIMListCtrl::CPIMListCtrlDataType> Make(std::initializer_list<std::string_view> texts,
                                                                  int check, int32_t tipID, int32_t data = 0);

  // The row and its texts go as the one block they were made in.
  static void operator delete(void* block) { ::operator delete(block); }

 private:
  struct CTrailing {
    size_t bytes;
  };
  static void* operator new(size_t size, CTrailing trailing) { return ::operator new(size + trailing.bytes); }
  static void operator delete(void* block, CTrailing) { ::operator delete(block); }

  CPIMPackedRow(int check, int32_t tipID, int32_t data);
};
