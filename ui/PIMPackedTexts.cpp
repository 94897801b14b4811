#include "PIMPackedTexts.h"

#include <cstring>

// The block: a byte giving the width w (1, 2 or 4) of the numbers that
// follow, the count as w bytes, the end of each text (counted from the start
// of the bytes) as w bytes, then the bytes. The narrowest width that holds
// both the count and the bytes' total serves: a list row's few short texts
// take one byte a number, which keeps such a block in a smaller malloc size.
// The width's byte also carries kBorrowed for a block in its owner's
// storage.
namespace {
constexpr unsigned char kBorrowed = 0x80;

size_t PackedWidth(size_t count, size_t total) {
  const size_t largest = count > total ? count : total;
  if (largest <= 0xFFu) return 1;
  if (largest <= 0xFFFFu) return 2;
  return 4;
}

size_t ReadPackedNumber(const char* at, size_t width) {
  if (width == 1) return static_cast<unsigned char>(*at);
  if (width == 2) {
    uint16_t n = 0;
    std::memcpy(&n, at, 2);
    return n;
  }
  uint32_t n = 0;
  std::memcpy(&n, at, 4);
  return n;
}

void WritePackedNumber(char* at, size_t width, size_t value) {
  if (width == 1) {
    *at = static_cast<char>(static_cast<unsigned char>(value));
  } else if (width == 2) {
    const uint16_t n = static_cast<uint16_t>(value);
    std::memcpy(at, &n, 2);
  } else {
    const uint32_t n = static_cast<uint32_t>(value);
    std::memcpy(at, &n, 4);
  }
}
}  // namespace

CPIMPackedTexts::CPIMPackedTexts(std::initializer_list<std::string_view> texts) { Pack(texts.begin(), texts.size()); }

CPIMPackedTexts::CPIMPackedTexts(const std::vector<std::string>& texts) {
  std::vector<std::string_view> views(texts.begin(), texts.end());
  Pack(views.data(), views.size());
}

CPIMPackedTexts::CPIMPackedTexts(const CPIMPackedTexts& other) { *this = other; }

void CPIMPackedTexts::CBlockFree::operator()(char* block) const {
  if (!(static_cast<unsigned char>(block[0]) & kBorrowed)) delete[] block;
}

CPIMPackedTexts& CPIMPackedTexts::operator=(const CPIMPackedTexts& other) {
  if (this == &other) return *this;
  if (!other.m_block) {
    m_block.reset();
    return *this;
  }
  const size_t bytes = other.BlockSize();
  std::unique_ptr<char[], CBlockFree> block(new char[bytes]);
  std::memcpy(block.get(), other.m_block.get(), bytes);
  block[0] = static_cast<char>(other.Width());  // the copy's own
  m_block = std::move(block);
  return *this;
}

size_t CPIMPackedTexts::BlockBytes(const std::string_view* texts, size_t count) {
  if (count == 0) return 0;
  size_t total = 0;
  for (size_t i = 0; i < count; ++i) total += texts[i].size();
  return 1 + (count + 1) * PackedWidth(count, total) + total;
}

void CPIMPackedTexts::Pack(const std::string_view* texts, size_t count) {
  m_block.reset();
  if (count == 0) return;
  const size_t bytes = BlockBytes(texts, count);
  std::unique_ptr<char[], CBlockFree> block(new char[bytes]);
  size_t total = 0;
  for (size_t i = 0; i < count; ++i) total += texts[i].size();
  Write(block.get(), texts, count, PackedWidth(count, total));
  m_block = std::move(block);
}

void CPIMPackedTexts::PackInto(char* storage, const std::string_view* texts, size_t count) {
  m_block.reset();
  if (count == 0) return;
  size_t total = 0;
  for (size_t i = 0; i < count; ++i) total += texts[i].size();
  Write(storage, texts, count, PackedWidth(count, total));
  storage[0] = static_cast<char>(static_cast<unsigned char>(storage[0]) | kBorrowed);
  m_block.reset(storage);
}

void CPIMPackedTexts::Write(char* block, const std::string_view* texts, size_t count, size_t width) {
  const size_t head = 1 + (count + 1) * width;
  block[0] = static_cast<char>(width);
  WritePackedNumber(block + 1, width, count);
  size_t end = 0;
  for (size_t i = 0; i < count; ++i) {
    // An empty view may hold no pointer at all: nothing is copied for it.
    if (!texts[i].empty()) std::memcpy(block + head + end, texts[i].data(), texts[i].size());
    end += texts[i].size();
    WritePackedNumber(block + 1 + (i + 1) * width, width, end);
  }
}

size_t CPIMPackedTexts::size() const {
  if (!m_block) return 0;
  return ReadPackedNumber(m_block.get() + 1, Width());
}

size_t CPIMPackedTexts::Width() const { return static_cast<unsigned char>(m_block[0]) & (kBorrowed - 1u); }

size_t CPIMPackedTexts::End(size_t index) const {
  return ReadPackedNumber(m_block.get() + 1 + (index + 1) * Width(), Width());
}

size_t CPIMPackedTexts::BlockSize() const {
  const size_t count = size();
  return 1 + (count + 1) * Width() + End(count - 1);
}

std::string_view CPIMPackedTexts::at(size_t index) const {
  const size_t count = size();
  if (index >= count) return {};
  const char* bytes = m_block.get() + 1 + (count + 1) * Width();
  const size_t begin = index == 0 ? 0 : End(index - 1);
  return std::string_view(bytes + begin, End(index) - begin);
}

std::vector<std::string> CPIMPackedTexts::Unpack() const {
  std::vector<std::string> out;
  out.reserve(size());
  for (size_t i = 0; i < size(); ++i) out.emplace_back(at(i));
  return out;
}
