#include "TxBackupReader.h"

#include <algorithm>
#include <cstring>

size_t TxBodySize(const unsigned char* header) {
  const size_t size = size_t(header[20]) | size_t(header[21]) << 8 | size_t(header[22]) << 16;
  return size == 0x80000 ? 0x60000 : size;
}

CTxBackupReader::Outcome CTxBackupReader::Take(const unsigned char* block, size_t size, uint32_t number,
                                               uint32_t* next) {
  ++m_steps;
  uint32_t n = number;
  if (!m_recordRead && n == 1) {
    if (size != kTxHeader || std::memcmp(block, "BFH", 3) != 0) return kRefused;
    // A body of part of a block could be neither taken whole nor sent back.
    if (TxBodySize(block) % kTxBlock != 0) return kRefused;
    // The buffer the header announces (at most 16 MiB) is no work of the
    // blocks': only what they bring is counted.
    m_text.assign(TxBodySize(block) + kTxBody, 0);
    m_steps += size;
    std::copy(block, block + size, m_text.begin());
    ++n;
  } else if (!m_recordRead) {
    if (m_text.empty() || size != kTxRecord || std::memcmp(block, "BFE", 3) != 0) return kRefused;
    m_steps += size;
    std::copy(block, block + size, m_text.begin() + kTxHeader);
    m_recordRead = true;
  } else if (n == kTxEnd) {
    *next = n;
    return kEnded;
  } else {
    // The block's place comes from the peer: it must lie in the body and
    // the block must fill it.
    const size_t at = kTxBody + size_t((n - 1) / 2) * kTxBlock;
    if (n == 0 || size < kTxBlock || at + kTxBlock > m_text.size()) return kRefused;
    m_steps += kTxBlock;
    std::copy(block, block + kTxBlock, m_text.begin() + static_cast<long>(at));
    ++n;
  }
  *next = n;
  return kGoOn;
}

bool IsWholeTxBackup(const unsigned char* data, size_t size, uint64_t* steps) {
  if (steps) *steps = 1;
  if (size < kTxBody || std::memcmp(data, "BFH", 3) != 0 || std::memcmp(data + kTxHeader, "BFE", 3) != 0)
    return false;
  const size_t body = TxBodySize(data);
  return size == kTxBody + body && body % kTxBlock == 0;
}
