#pragma once
// Plain models of what an organizer's blocks make in each family, written
// from the families' block rules alone and sharing no code with the backup
// readers: the fuzz feed holds
// the readers to them, so that a rule a reader gets wrong, and its restore
// check with it (the check reads a file with the same reader), shows.
// Each model is written for clarity over speed; the OX one reads its
// gathered header again at every block.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// The organizer's blocks of data, each item through its 0x1A, at most
// `block` bytes: [begin, end) pairs.
using COrganizerBlocks = std::vector<std::pair<size_t, size_t>>;
COrganizerBlocks OrganizerBlocks(const uint8_t* data, size_t size, size_t block);

// What a family's backup makes of the blocks: whether it writes a file,
// and the file's bytes.
struct CModelBackup {
  bool written = false;
  std::vector<unsigned char> text;
};

// OX: a header whose size text announces (D - 2) / 20 items, collected from
// blocks of ten bytes or more; "LXBAK" blocks numbered out of turn start
// the backup over.
CModelBackup ModelOxBackUp(const uint8_t* data, const COrganizerBlocks& blocks);
// PX: a header item of six short fields whose fourth gives the size S, data
// items each checked by the sum of its bytes, an end item of two double
// quotes; the text never passes 2 x S + 70 bytes.
CModelBackup ModelPxBackUp(const uint8_t* data, const COrganizerBlocks& blocks);
// CX: the organizer's text through its first 0x1A.
CModelBackup ModelCxBackUp(const uint8_t* data, size_t size);
// TX: the file as the organizer sends it in numbered blocks (a 28-byte
// "BFH" header, a 16-byte "BFE" record, the rest in blocks of 512 bytes
// numbered 1, 3, 5, ..., an empty end block): header, record and the body
// its header announces (0x80000 announcing 0x60000), a body of whole
// blocks each within it, where no block came zeros.
CModelBackup ModelTxBackUp(const uint8_t* data, size_t size);
