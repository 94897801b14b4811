#pragma once
// How an organizer hands over its whole data for a backup, in every family
// but TX (whose blocks are numbered): item by item, each item through its
// 0x1A, in blocks of at most kBackupBlock bytes, what one receive takes (a
// zero byte fits behind it in the 51,200-byte buffer). A restore checks a
// file by cutting it the same way and reading the blocks with the family's
// backup reader, so that it takes exactly what a backup could have written.
#include <cstddef>
#include <cstdint>

constexpr size_t kBackupBlock = 51199;

// Each family's largest backup is what its form can hold, and so the
// largest file a restore of the family reads: a backup whose data passes it
// is refused for its size, and a larger file is refused by its size before
// a byte of it is read. The TX and PX forms name their size (TxBackupReader.h,
// PxBackupReader.h). The CX form names none (its text runs to its 0x1A),
// nor does the OX form for its items (the header's 24-bit data size bounds
// the header alone): for these the bound guards the memory a backup is
// gathered in against an organizer that never ends its data. 256 MiB is far
// beyond any organizer of theirs (the OX data is under 16 MiB) and is what a
// restore read of any family before the families had bounds of their own.
constexpr uint64_t kLargestUnsizedBackup = uint64_t{256} << 20;

// The end of the block that starts at `at` in data[0, size): behind the
// next 0x1A, at most `block` bytes on, or the end of the data.
size_t BackupBlockEnd(const unsigned char* data, size_t size, size_t at, size_t block = kBackupBlock);
