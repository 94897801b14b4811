#pragma once
// What a fuzzer's bytes go through as a postal-code dictionary, and the
// verdict on them.
//
// The bytes are opened as a dictionary file; one the open takes is then
// asked what a person asks of it: codes of three, five and seven digits
// (fixed ones and the file's own first and last), and the addresses the
// answers name, whole and with house numbers after them. The oracle is the
// count, not the clock: the open looks at each table row once (its work at
// most a row per four bytes), and each lookup's work stays within
// kZipStepsPerByte steps a byte of the file and kZipStepsPerLookup more
// for the typed text (CZipDictionary::Work). Any fault the sanitizer sees
// is a finding too.
#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr uint64_t kZipStepsPerByte = 32;
inline constexpr uint64_t kZipStepsPerLookup = 16384;

// Empty when the bytes were refused or answered within the bounds; else
// what broke, in words.
std::string FeedZipDictionary(const uint8_t* data, size_t size);
