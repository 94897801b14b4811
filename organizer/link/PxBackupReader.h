#pragma once
// The PX family's backup: a header item of six fields (the fourth, "S",
// blanks, one to eight hexadecimal digits and "h", gives the data size S;
// no other spelling is one), then data items "<data>,<four check characters>"
// each ending in a double quote and 0x1A, then the end item of two double
// quotes and 0x1A; the whole text may not pass 2 x S + 70 bytes. Every
// item is a block of its own (none comes near a block's size), and every
// accepted one is answered "OK".
#include "BackupBlocks.h"
#include "BackupReader.h"

#include <string>

// The most data an item holds; an answer is read into as much.
constexpr size_t kPxData = 40960;
// The largest PX backup: the header's size field holds up to 0xFFFFFFFF,
// and the whole text may take 2 x S + 70 bytes (each backup is bounded
// further by its own header's S).
constexpr uint64_t kLargestPxBackup = 2 * uint64_t{0xFFFFFFFF} + 70;

class CPxBackupReader : public CBackupReader {
 public:
  using CBackupReader::CBackupReader;
  uint64_t Largest() const override { return kLargestPxBackup; }

 protected:
  Outcome Read(const unsigned char* block, size_t size) override;

 private:
  bool m_headerRead = false;
  size_t m_capacity = 0;  // 2 x S + 70: what the text may hold
  size_t m_taken = 0;
};

bool IsWholePxBackup(const unsigned char* data, size_t size, uint64_t* steps = nullptr,
                     size_t block = kBackupBlock);

// The most a field of the header item holds, and the longest a header item
// can be: six such fields, each quoted, five commas and its 0x1A.
constexpr size_t kPxField = 10;
constexpr size_t kPxLongestHeader = 6 * (kPxField + 2) + 5 + 1;
// The most a PX text whose first bytes are data[0, n) may hold by its own
// header item (2 x S + 70); 0 when data does not start with a header item
// in form. A restore reads no more of a file than this bound.
uint64_t PxDeclaredLargest(const unsigned char* data, size_t n);

// The six fields of a PX header item, or false when it is out of form.
bool ParsePxHeader(const unsigned char* block, size_t n, std::vector<std::string>& fields);
// Whether a PX data item's check characters match its data.
bool CheckPxItem(const unsigned char* block, size_t n);
