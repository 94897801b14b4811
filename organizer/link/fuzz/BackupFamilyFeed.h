#pragma once
// One input through a backup family's restore check and its backup side,
// as the family's fuzz target and the unit tests' replay of its seeds and
// findings both send it. The input is a file a restore might be given and
// also what an organizer might send, cut into blocks as the organizer cuts
// its data (at the receive's size, and at a small size that the input's
// length picks, so that long items and headers are cut too). What must
// hold:
//   - the check's work and the backup side's are counted and linear in the
//     input;
//   - the check takes the input exactly when the backup side, sent the
//     input, writes the input itself;
//   - whatever the backup side writes, the check takes;
//   - the backup side writes exactly what a plain model of
//     the family's block rules writes (BackupFamilyModels.h), and nothing
//     where the model writes nothing. The restore check reads a file with
//     the backup side's own reader, so the two rules above hold for a
//     reader that gets its family's rule wrong: the model is what holds
//     the rule itself.
// A crash or undefined behaviour is the sanitizers' to catch.
#include <cstddef>
#include <cstdint>
#include <string>

enum class EBackupFamily { kOx, kPx, kCx, kTx };

// What went wrong, in words; empty when nothing did.
std::string FeedBackupFamily(EBackupFamily family, const uint8_t* data, size_t size);
