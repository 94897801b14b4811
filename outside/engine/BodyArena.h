#pragma once
// Copies of record bodies kept for a while in a few fixed blocks, so that a
// list of a few hundred records costs a few allocations rather than one a
// record, and no single buffer grows and is copied (or gets big enough for
// the allocator to map and unmap it on every list).
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

class CBodyArena {
 public:
  // A copy of bytes that stays where it is until Clear.
  std::string_view Add(std::string_view bytes) {
    if (bytes.empty()) return {};
    char* at = nullptr;
    if (bytes.size() > kBlockSize / 4) {
      // A large body gets a block of its own; the shared block stays current.
      at = m_outsized.emplace_back(std::make_unique_for_overwrite<char[]>(bytes.size())).get();
    } else {
      if (m_blocks.empty() || kBlockSize - m_used < bytes.size()) {
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
        m_used = 0;
      }
      at = m_blocks.back().get() + m_used;
      m_used += bytes.size();
    }
    std::memcpy(at, bytes.data(), bytes.size());
    m_held += bytes.size();
    return {at, bytes.size()};
  }
  void Clear() {
    m_blocks.clear();
    m_outsized.clear();
    m_used = 0;
    m_held = 0;
  }
  // The bytes of the copies made since the last Clear.
  size_t Held() const { return m_held; }

 private:
  static constexpr size_t kBlockSize = 16384;
  std::vector<std::unique_ptr<char[]>> m_blocks;
  std::vector<std::unique_ptr<char[]>> m_outsized;
  size_t m_used = 0;  // bytes taken in the last block
  size_t m_held = 0;
};
