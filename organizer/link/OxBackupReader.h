#pragma once
// The OX family's backup: a header, then the items it announces.
//
// The header is a first line (at most 65,536 bytes before its CR LF), then
// the 3-to-4 text of the data whose first eight characters decode to six
// bytes, bytes 3 to 5 the data size D (little-endian), then a five-byte
// tail; CR LF pairs after the first line do not count. It announces
// (D - 2) / 20 items. The header is read once, byte by byte as it comes,
// and is whole at the end of a block of ten bytes or more (shorter blocks
// are only collected) when what counts of it after the first line comes to
// the encoded length of D bytes and five; it is refused as soon as it can
// never become whole: a first line too long, a size text outside the 64
// characters, more than its size text allows.
//
// Items end in 0x1A; a block beginning "LXBAK" carries the number of the
// item expected next in hexadecimal at positions 8 to 10 (blanks before its
// digits as zeros; a blank after one makes no number).
// A block of another number means the organizer started over: the next
// block is a new header. The header counts as item -1 (as item 0 when it
// ends in 0x1A); the backup is whole when the last announced item ends.
#include "BackupBlocks.h"
#include "BackupReader.h"

class COxBackupReader : public CBackupReader {
 public:
  using CBackupReader::CBackupReader;
  uint64_t Largest() const override { return kLargestUnsizedBackup; }

  // Whether the header has been read, and the items it announced.
  bool HeaderRead() const { return m_state == kItems; }
  long Items() const { return m_items; }

 protected:
  Outcome Read(const unsigned char* block, size_t size) override;

 private:
  // False once the header can never become whole.
  bool TakeHeader(const unsigned char* block, size_t size);
  void Restart();

  enum { kFirstLine, kSizeText, kRest, kItems } m_state = kFirstLine;
  size_t m_lineBytes = 0;  // of the first line, a CR that may end it included
  bool m_afterCr = false;  // the last byte taken was a CR
  unsigned char m_sizeText[8] = {};
  size_t m_sizeChars = 0;
  size_t m_counted = 0;    // of the header after the first line, CR LF pairs not counted
  size_t m_announced = 0;  // what m_counted comes to in a whole header
  long m_items = 0;        // announced
  long m_counter = 0;      // items seen
};

bool IsWholeOxBackup(const unsigned char* data, size_t size, uint64_t* steps = nullptr,
                     size_t block = kBackupBlock);
