#include "PIMPackedTexts.h"

#include <cstring>

// The block: a uint32 head (bit 31: ends are uint32, else uint16; the rest
// the count), the end of each text counted from the start of the bytes, then
// the bytes. Narrow ends serve whenever all the bytes fit in 65,535.
namespace {
constexpr uint32_t kWideBit = 0x80000000u;
}

CPIMPackedTexts::CPIMPackedTexts(std::initializer_list<std::string_view> texts) { Pack(texts.begin(), texts.size()); }

CPIMPackedTexts::CPIMPackedTexts(const std::vector<std::string>& texts) {
  std::vector<std::string_view> views(texts.begin(), texts.end());
  Pack(views.data(), views.size());
}

CPIMPackedTexts::CPIMPackedTexts(const CPIMPackedTexts& other) { *this = other; }

CPIMPackedTexts& CPIMPackedTexts::operator=(const CPIMPackedTexts& other) {
  if (this == &other) return *this;
  if (!other.m_block) {
    m_block.reset();
    return *this;
  }
  const size_t bytes = other.BlockSize();
  auto block = std::make_unique_for_overwrite<char[]>(bytes);
  std::memcpy(block.get(), other.m_block.get(), bytes);
  m_block = std::move(block);
  return *this;
}

void CPIMPackedTexts::Pack(const std::string_view* texts, size_t count) {
  m_block.reset();
  if (count == 0) return;
  size_t total = 0;
  for (size_t i = 0; i < count; ++i) total += texts[i].size();
  const bool wide = total > 0xFFFFu;
  const size_t endBytes = wide ? 4 : 2;
  const size_t head = 4 + count * endBytes;
  auto block = std::make_unique_for_overwrite<char[]>(head + total);
  const uint32_t word = static_cast<uint32_t>(count) | (wide ? kWideBit : 0u);
  std::memcpy(block.get(), &word, 4);
  size_t end = 0;
  for (size_t i = 0; i < count; ++i) {
    // An empty view may hold no pointer at all: nothing is copied for it.
    if (!texts[i].empty()) std::memcpy(block.get() + head + end, texts[i].data(), texts[i].size());
    end += texts[i].size();
    if (wide) {
      const uint32_t e = static_cast<uint32_t>(end);
      std::memcpy(block.get() + 4 + i * 4, &e, 4);
    } else {
      const uint16_t e = static_cast<uint16_t>(end);
      std::memcpy(block.get() + 4 + i * 2, &e, 2);
    }
  }
  m_block = std::move(block);
}

size_t CPIMPackedTexts::size() const {
  if (!m_block) return 0;
  uint32_t word = 0;
  std::memcpy(&word, m_block.get(), 4);
  return word & ~kWideBit;
}

bool CPIMPackedTexts::Wide() const {
  uint32_t word = 0;
  std::memcpy(&word, m_block.get(), 4);
  return (word & kWideBit) != 0;
}

size_t CPIMPackedTexts::End(size_t index) const {
  if (Wide()) {
    uint32_t e = 0;
    std::memcpy(&e, m_block.get() + 4 + index * 4, 4);
    return e;
  }
  uint16_t e = 0;
  std::memcpy(&e, m_block.get() + 4 + index * 2, 2);
  return e;
}

size_t CPIMPackedTexts::BlockSize() const {
  const size_t count = size();
  return 4 + count * (Wide() ? 4 : 2) + End(count - 1);
}

std::string_view CPIMPackedTexts::at(size_t index) const {
  const size_t count = size();
  if (index >= count) return {};
  const char* bytes = m_block.get() + 4 + count * (Wide() ? 4 : 2);
  const size_t begin = index == 0 ? 0 : End(index - 1);
  return std::string_view(bytes + begin, End(index) - begin);
}

std::vector<std::string> CPIMPackedTexts::Unpack() const {
  std::vector<std::string> out;
  out.reserve(size());
  for (size_t i = 0; i < size(); ++i) out.emplace_back(at(i));
  return out;
}
