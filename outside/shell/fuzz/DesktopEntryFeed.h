#pragma once
// What a fuzzer's bytes go through as an application entry (".desktop"),
// and the verdict on them.
//
// The bytes are read as an entry file is. The oracle: the reading's counted
// work stays within kDesktopStepsPerByte steps a byte; an entry the reading
// takes gives its program as the launcher's scan and addition ask for it
// (DesktopExecProgram) and its argument list for a file (the Send To way);
// and the command words, written back as the launcher stores them
// (JoinCommandWords) and split again as it starts them, are the same
// words. Any fault the sanitizer sees is a finding too.
#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr size_t kDesktopStepsPerByte = 8;

// Empty when the bytes were read within the bound and their command line
// comes back whole; else what broke, in words.
std::string FeedDesktopEntry(const uint8_t* data, size_t size);
