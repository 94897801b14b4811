#pragma once
// CBackupReader: the backup side of a family whose organizer sends its data
// as 0x1A-ended items (BackupBlocks.h): it takes the blocks as they come,
// says when they make a whole backup, and keeps the text the backup file
// gets. The family's rule (Read) decides each block; what every family
// shares is here: the text kept from the backup's (last) start, the bound
// on its size, and the count of the work done, which stays linear in the
// bytes taken.
//
// The restore check reads a file with the same reader (IsWholeAsSent): a
// file is whole when, cut as the organizer sends its data, it is taken to
// its last block, that block and no earlier one completes the backup, and
// the backup never started over (a file holds one round: a backup keeps
// only the round that completed).
#include <cstddef>
#include <cstdint>
#include <vector>

class CBackupReader {
 public:
  enum Outcome {
    kGoOn,       // more to come
    kWhole,      // the text kept is the whole backup
    kStartOver,  // the organizer began again: what was kept is dropped
    kRefused,    // out of the family's form
    kTooLarge,   // past the largest backup of the family (Largest)
    kNoMemory,   // the text could not be kept
  };

  // keepText: whether the text is kept (the backup side) or only read (a
  // restore's check, which holds the file already).
  explicit CBackupReader(bool keepText) : m_keep(keepText) {}
  virtual ~CBackupReader() = default;
  CBackupReader(const CBackupReader&) = delete;
  CBackupReader& operator=(const CBackupReader&) = delete;

  // One block as the organizer sent it.
  Outcome Take(const unsigned char* block, size_t size);
  // The text since the backup's (last) start, when kept.
  const std::vector<unsigned char>& Text() const { return m_text; }
  // The steps taken so far: bytes looked at and blocks decided.
  uint64_t Steps() const { return m_steps; }
  // The most a backup of the family holds (BackupBlocks.h).
  virtual uint64_t Largest() const = 0;

 protected:
  // The family's decision on a block, which Take has counted into the
  // backup's size already. kStartOver leaves the family's state as at the
  // start.
  virtual Outcome Read(const unsigned char* block, size_t size) = 0;
  void Count(uint64_t steps) { m_steps += steps; }

 private:
  bool m_keep;
  uint64_t m_taken = 0;
  uint64_t m_steps = 0;
  std::vector<unsigned char> m_text;
};

// Whether data[0, size) is one whole backup as reader reads it, cut into
// blocks of at most `block` bytes as the organizer sends them; *steps (when
// given) gets the steps of the cut and of the reader.
bool IsWholeAsSent(CBackupReader& reader, const unsigned char* data, size_t size, size_t block,
                   uint64_t* steps);
