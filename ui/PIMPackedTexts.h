#pragma once
// CPIMPackedTexts: a row's column texts in one heap block (a count, the end
// of each text, then the bytes), in place of a string per column. A list of
// a million rows keeps some 130 bytes a row less this way: no string
// objects, no block per text, and a head of one byte a number for short
// texts. Copies are deep; an empty set holds no block.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CPIMPackedTexts {
 public:
  CPIMPackedTexts() = default;
  CPIMPackedTexts(std::initializer_list<std::string_view> texts);
  explicit CPIMPackedTexts(const std::vector<std::string>& texts);
  CPIMPackedTexts(const CPIMPackedTexts& other);
  CPIMPackedTexts& operator=(const CPIMPackedTexts& other);
  CPIMPackedTexts(CPIMPackedTexts&&) noexcept = default;
  CPIMPackedTexts& operator=(CPIMPackedTexts&&) noexcept = default;

  size_t size() const;
  bool empty() const { return size() == 0; }
  // The text at index; empty past the last.
  std::string_view at(size_t index) const;
  std::vector<std::string> Unpack() const;

 private:
  void Pack(const std::string_view* texts, size_t count);
  size_t BlockSize() const;
  size_t Width() const;  // bytes a number of the head takes
  size_t End(size_t index) const;

  std::unique_ptr<char[]> m_block;
};
