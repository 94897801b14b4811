#pragma once
// What a fuzzer's bytes go through as an organizer sound (".orv", ".snd"
// or a WAVE), and the verdict on them.
//
// The bytes are converted to a WAVE file of 16-bit samples at 11,025 Hz, as
// the suite CSV reader converts a sound it stores. The oracle: a sound
// whose header is refused writes nothing and fails; one whose header reads
// either fails before writing anything or is converted to a WAVE file
// whose own header reads back as that form and counts exactly the samples
// written; the output is at most kSoundGrowth times the input and some
// (the most one input byte can become: a GSM block of 65 bytes gives 320
// samples, raised from 8,000 to 11,025 Hz). Any fault the sanitizer sees
// is a finding too.
#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr size_t kSoundGrowth = 14;
inline constexpr size_t kSoundSlack = 8192;

// Empty when the conversion keeps the oracle; else what broke, in words.
std::string FeedSound(const uint8_t* data, size_t size);
