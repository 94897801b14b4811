#pragma once
// The version record each shared library carries, embedded at build time in
// an ELF section of its own (see cmake/KorvVersion.cmake), read back from the
// library's file.
#include <cstdint>
#include <optional>
#include <string>

struct CModuleVersion {
  uint16_t major = 0, minor = 0, build = 0, revision = 0;  // file version words, most significant first
};

// Reads the record from a library or executable file; nullopt when the file
// cannot be read or carries none.
std::optional<CModuleVersion> ReadModuleVersion(const std::string& filePath);
// The file of the shared library or executable that contains address.
std::optional<std::string> ModuleFileOf(const void* address);
