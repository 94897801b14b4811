#pragma once
// The TX family's backup: numbered blocks (the adapter's controls 104 and
// 105 read and set the number). A 28-byte "BFH" header as block 1 (the body
// size in its bytes 20 to 22, little-endian; 0x80000 stands for 0x60000),
// a 16-byte "BFE" record, then the body in 512-byte blocks whose number n
// places them at 44 + ((n - 1) / 2) x 512, ended by block 0xFFFF. The file
// is header, record and body: size + 44 bytes. A block that is short, or
// whose place lies outside the body, is refused.
//
// The body is a number of whole 512-byte blocks: the organizer sends it as
// blocks 1, 3, 5, ... and a restore sends back size / 512 of them, so a
// header announcing part of a block is refused, by the backup and by the
// restore's check alike.
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t kTxHeader = 28, kTxRecord = 16, kTxBody = 44, kTxBlock = 512;
constexpr uint32_t kTxEnd = 0xFFFF;
// The largest TX backup: its header's 24-bit body size, and the 44 bytes
// before the body.
constexpr uint64_t kLargestTxBackup = kTxBody + 0xFFFFFF;

// The body size a header gives.
size_t TxBodySize(const unsigned char* header);

class CTxBackupReader {
 public:
  enum Outcome { kGoOn, kEnded, kRefused };
  // One block with the number the organizer gave it; *next gets the number
  // to set for the next one. kEnded: Text() is the backup.
  Outcome Take(const unsigned char* block, size_t size, uint32_t number, uint32_t* next);
  const std::vector<unsigned char>& Text() const { return m_text; }
  uint64_t Steps() const { return m_steps; }

 private:
  bool m_recordRead = false;
  std::vector<unsigned char> m_text;
  uint64_t m_steps = 0;
};

// Whether data is a whole TX backup: header, record and a body of whole
// blocks, as long as the header says.
bool IsWholeTxBackup(const unsigned char* data, size_t size, uint64_t* steps = nullptr);
