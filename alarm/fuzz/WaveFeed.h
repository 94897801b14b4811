#pragma once
// What a fuzzer's bytes go through as the alarm sound "alarm.wav", and the
// verdict on them.
//
// The bytes are the file: its header is read as the player's check reads it
// (its first kWaveHeadBytes, and the whole size). The oracle: the walk
// counts no more chunks than the header holds eight-byte chunk headers; a
// file taken has its format within the bounds the check names and at least
// one whole frame of data inside the file; the same file with more bytes
// after it is taken alike (the data may only grow); the file cut just
// before the end of its first frame is refused. Any fault the sanitizer
// sees is a finding too.
#include <cstddef>
#include <cstdint>
#include <string>

// Empty when the header was read within the bound and its verdict holds;
// else what broke, in words.
std::string FeedWaveHeader(const uint8_t* data, size_t size);
