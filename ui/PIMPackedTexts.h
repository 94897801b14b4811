#pragma once
// CPIMPackedTexts: a row's column texts in one heap block (a count, the end
// of each text, then the bytes), in place of a string per column. A list of
// a million rows keeps some 130 bytes a row less this way: no string
// objects, no block per text, and a head of one byte a number for short
// texts. Copies are deep (and own their block); an empty set holds no
// block. A block may also live in storage of its owner's (a row that
// carries its texts right behind itself, PIMPackedRow.h): such a block is
// marked in its head and never freed here.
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

  // The bytes a block of these texts takes.
  static size_t BlockBytes(const std::string_view* texts, size_t count);
  // Packs texts into storage of BlockBytes bytes, which the caller keeps
  // for as long as this set holds it (it is not freed here).
  void PackInto(char* storage, const std::string_view* texts, size_t count);

  size_t size() const;
  bool empty() const { return size() == 0; }
  // The text at index; empty past the last.
  std::string_view at(size_t index) const;
  std::vector<std::string> Unpack() const;

 private:
  // Frees a block unless it lives in its owner's storage.
  struct CBlockFree {
    void operator()(char* block) const;
  };

  void Pack(const std::string_view* texts, size_t count);
  static void Write(char* block, const std::string_view* texts, size_t count, size_t width);
  size_t BlockSize() const;
  size_t Width() const;  // bytes a number of the head takes
  size_t End(size_t index) const;

  std::unique_ptr<char[], CBlockFree> m_block;
};
