#pragma once
// Reading a library or program file's ELF headers safely: every offset and
// size taken from the file is checked against the file's length before use,
// so a truncated or foreign file reads as nothing rather than out of bounds.
#include <elf.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace elffile {

class CFile {
 public:
  explicit CFile(const std::string& path);
  ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // Reads size bytes at offset; false when they are not all in the file.
  bool Read(uint64_t offset, void* out, size_t size) const;

  uint64_t Size() const { return m_size; }

 private:
  int m_fd;
  uint64_t m_size = 0;
};

// The section header at index; false when it is not in the file.
bool ReadSectionHeader(const CFile& file, const Elf64_Ehdr& header, uint64_t index, Elf64_Shdr& out);

// The file's section headers, each checked to lie in the file as far as its
// place in the table goes; nullopt for a file that is not a 64-bit
// little-endian ELF file or whose table does not fit.
struct CSections {
  Elf64_Ehdr header{};
  std::vector<Elf64_Shdr> sections;
  uint64_t namesIndex = 0;
};
std::optional<CSections> ReadSections(const CFile& file);

}  // namespace elffile
