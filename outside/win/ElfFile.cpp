/*
 * Opens a file once, records its length and serves positional reads checked against that length.
 * ReadSections uses them to load the ELF header, then the first section header, then the whole
 * table. A file that cannot be opened or is not regular keeps size 0, so reading even one byte
 * fails and needs no separate error state.
 */
#include "ElfFile.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace elffile {

CFile::CFile(const std::string& path) : m_fd(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
  struct stat st {};
  if (m_fd >= 0 && fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode)) m_size = static_cast<uint64_t>(st.st_size);
}

CFile::~CFile() {
  if (m_fd >= 0) close(m_fd);
}

bool CFile::Read(uint64_t offset, void* out, size_t size) const {
  // Subtracting avoids the wrap that offset + size could suffer: in a 100-byte file, 20 bytes at
  // 90 fail because 20 > 10.
  if (offset > m_size || size > m_size - offset) return false;
  auto* dst = static_cast<char*>(out);
  while (size > 0) {
    const ssize_t n = pread(m_fd, dst, size, static_cast<off_t>(offset));
    if (n <= 0) return false;
    dst += n;
    offset += static_cast<uint64_t>(n);
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool ReadSectionHeader(const CFile& file, const Elf64_Ehdr& header, uint64_t index, Elf64_Shdr& out) {
  // Keeps the offset computed below from wrapping round to a small, valid-looking one.
  if (index > (UINT64_MAX - header.e_shoff) / sizeof(Elf64_Shdr)) return false;
  return file.Read(header.e_shoff + index * sizeof(Elf64_Shdr), &out, sizeof out);
}

std::optional<CSections> ReadSections(const CFile& file) {
  CSections out;
  Elf64_Ehdr& header = out.header;
  if (!file.Read(0, &header, sizeof header)) return std::nullopt;
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
      header.e_ident[EI_DATA] != ELFDATA2LSB || header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shoff == 0) {
    return std::nullopt;
  }
  // Counts too large for the header live in the first section header.
  Elf64_Shdr first{};
  if (!ReadSectionHeader(file, header, 0, first)) return std::nullopt;
  const uint64_t count = header.e_shnum != 0 ? header.e_shnum : first.sh_size;
  out.namesIndex = header.e_shstrndx != SHN_XINDEX ? header.e_shstrndx : first.sh_link;
  // Checked before resize, so the file's length bounds the allocation. The subtraction cannot
  // wrap, since header 0 was just read from e_shoff.
  if (count == 0 || count > (file.Size() - header.e_shoff) / sizeof(Elf64_Shdr) || out.namesIndex >= count) {
    return std::nullopt;
  }
  out.sections.resize(count);
  for (uint64_t i = 0; i < count; ++i)
    if (!ReadSectionHeader(file, header, i, out.sections[i])) return std::nullopt;
  return out;
}

}  // namespace elffile
