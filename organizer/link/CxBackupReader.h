#pragma once
// The CX family's backup: the organizer's whole data as one text ending in
// 0x1A. The backup is whole with the block that ends in 0x1A; as the
// organizer ends a block at every 0x1A, a whole backup holds that one 0x1A,
// at its end.
#include "BackupBlocks.h"
#include "BackupReader.h"

class CCxBackupReader : public CBackupReader {
 public:
  using CBackupReader::CBackupReader;
  uint64_t Largest() const override { return kLargestUnsizedBackup; }

 protected:
  Outcome Read(const unsigned char* block, size_t size) override;
};

bool IsWholeCxBackup(const unsigned char* data, size_t size, uint64_t* steps = nullptr,
                     size_t block = kBackupBlock);
