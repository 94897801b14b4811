/*
 * Puts each block through the size bound, the optional copy and the family's Read, in that order;
 * the restore check drives the same path.
 */
#include "BackupReader.h"

#include "BackupBlocks.h"

#include <new>

CBackupReader::Outcome CBackupReader::Take(const unsigned char* block, size_t size) {
  ++m_steps;
  // Subtracting avoids a sum that could wrap; m_taken grows only by sizes that passed here.
  if (size > Largest() - m_taken) return kTooLarge;
  m_taken += size;
  if (m_keep) {
    try {
      m_text.insert(m_text.end(), block, block + size);
    } catch (const std::bad_alloc&) {
      return kNoMemory;
    }
  }
  const Outcome outcome = Read(block, size);
  if (outcome == kStartOver) {
    m_taken = 0;
    m_text.clear();
  }
  return outcome;
}

bool IsWholeAsSent(CBackupReader& reader, const unsigned char* data, size_t size, size_t block, uint64_t* steps) {
  uint64_t cut = 0;
  bool whole = false;
  for (size_t at = 0; at < size;) {
    const size_t end = BackupBlockEnd(data, size, at, block);
    cut += end - at;
    const CBackupReader::Outcome outcome = reader.Take(data + at, end - at);
    at = end;
    if (outcome != CBackupReader::kGoOn) {
      // A backup completed before the last byte leaves at short of size and is not whole.
      whole = outcome == CBackupReader::kWhole && at == size;
      break;
    }
  }
  if (steps) *steps = cut + reader.Steps();
  return whole;
}
