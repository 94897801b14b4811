/*
 * Decides a CX backup from each block's last byte alone; an empty block just goes on.
 */
#include "CxBackupReader.h"

CBackupReader::Outcome CCxBackupReader::Read(const unsigned char* block, size_t size) {
  Count(1);
  return size > 0 && block[size - 1] == 0x1A ? kWhole : kGoOn;
}

bool IsWholeCxBackup(const unsigned char* data, size_t size, uint64_t* steps, size_t block) {
  CCxBackupReader reader(false);
  return IsWholeAsSent(reader, data, size, block, steps);
}
