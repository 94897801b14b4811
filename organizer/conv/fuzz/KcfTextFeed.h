#pragma once
// What a fuzzer's bytes go through as a suite CSV text, and the verdict.
//
// The bytes take one of the two ways in a text takes from outside: a file
// registered through the import (mode 1, output form 3, read on past the
// records it refuses), or a text the organizer sent (mode 0, the output form
// the communication settings name, the first byte choosing it here; the
// registration stops at the first record refused). Each text goes into a
// database of its own in the process's data folder, which the caller set
// apart.
//
// The oracle:
// - the whole-text check and the reader agree: a text the check refuses
//   stores nothing; one it passes is read to its end mark with no code but a
//   refused record's (-14), and the reading ends at the end mark the check
//   ended at, having answered for as many record lines as the check met
//   (stored or refused), never going past either on its way;
// - the work is counted and linear: the bytes the reader walked stay within
//   a small multiple of the text;
// - what is accepted is what the writer could write: the records stored,
//   written by the suite CSV writer in form 3 and read back into a second
//   database, give the same records, field by field (the ids they link to,
//   their plan folders and modify times are their database's own).
// Any fault the sanitizer sees, and (under libFuzzer) a run past its time or
// memory limits, is a finding too.
#include <cstddef>
#include <cstdint>
#include <string>

enum class EKcfDoor { File, Receive };

// Empty when the text kept to the oracle; else what broke, in words.
std::string FeedKcfText(const uint8_t* data, size_t size, EKcfDoor door);
