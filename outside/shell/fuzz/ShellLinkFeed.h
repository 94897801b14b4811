#pragma once
// What a fuzzer's bytes go through as a shortcut file (".lnk"), and the
// verdict on them.
//
// The bytes are read as a shortcut is. The oracle: a refused shortcut says
// why and changes nothing; a taken one holds no text longer than the bytes
// could carry, and reads the same with more bytes after it (the extra
// blocks are never read); its target, written back as the suite writes a
// shortcut and read again, comes back as a path that a second trip leaves
// as it is. Any fault the sanitizer sees is a finding too.
#include <cstddef>
#include <cstdint>
#include <string>

// Empty when the verdict holds; else what broke, in words.
std::string FeedShellLink(const uint8_t* data, size_t size);
