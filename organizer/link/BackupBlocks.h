#pragma once
// How an organizer hands over its whole data for a backup, in every family
// but TX (whose blocks are numbered): item by item, each item through its
// 0x1A, in blocks of at most kBackupBlock bytes, what one receive takes (a
// zero byte fits behind it in the 51,200-byte buffer). A restore checks a
// file by cutting it the same way and reading the blocks with the family's
// backup reader, so that it takes exactly what a backup could have written.
#include <cstddef>

constexpr size_t kBackupBlock = 51199;

// The largest backup of any family, and so the largest file a restore
// reads. The organizers count their memory in 24 bits (the TX body size,
// the OX data size), so one holds at most 16 MiB: a TX file is its body and
// 44 bytes; an OX file is its header (the 3-to-4 text of the data size's
// bytes with its line ends, under 24 MB) and items holding the memory; a
// PX text may grow to twice its data (the header's 2 x S + 70); a CX text
// is the memory as text. Every one fits well within 64 MiB. A backup whose
// data passes this is refused as out of form, and a file larger than this
// is refused before a byte of it is read.
constexpr size_t kLargestBackup = size_t{64} << 20;

// The end of the block that starts at `at` in data[0, size): behind the
// next 0x1A, at most `block` bytes on, or the end of the data.
size_t BackupBlockEnd(const unsigned char* data, size_t size, size_t at, size_t block = kBackupBlock);
