// Reading the version record back from a library or program file.
//
// The record (written by cmake/KorvVersion.cmake) is 16 bytes in the ELF
// section ".korv_version": the tag "KORVVER1", then four little-endian 16-bit
// words major, minor, patch, build. The file is read through its section
// header table; every offset and size taken from the file is checked against
// the file's length before use, so a truncated or foreign file gives nullopt.
#include "ModuleVersion.h"

#include "ElfFile.h"

#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <vector>

namespace {

using elffile::CFile;
using elffile::ReadSectionHeader;

constexpr char kSectionName[] = ".korv_version";
constexpr char kTag[8] = {'K', 'O', 'R', 'V', 'V', 'E', 'R', '1'};
constexpr size_t kRecordSize = 16;

uint16_t Word(const unsigned char* bytes) {
  return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

}  // namespace

std::optional<CModuleVersion> ReadModuleVersion(const std::string& filePath) {
  const CFile file(filePath);
  Elf64_Ehdr header{};
  if (!file.Read(0, &header, sizeof header)) return std::nullopt;
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
      header.e_ident[EI_DATA] != ELFDATA2LSB || header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shoff == 0) {
    return std::nullopt;
  }

  // Counts too large for the header live in the first section header.
  Elf64_Shdr first{};
  if (!ReadSectionHeader(file, header, 0, first)) return std::nullopt;
  const uint64_t count = header.e_shnum != 0 ? header.e_shnum : first.sh_size;
  const uint64_t namesIndex = header.e_shstrndx != SHN_XINDEX ? header.e_shstrndx : first.sh_link;
  if (count == 0 || count > (file.Size() - header.e_shoff) / sizeof(Elf64_Shdr) || namesIndex >= count) {
    return std::nullopt;
  }

  Elf64_Shdr names{};
  if (!ReadSectionHeader(file, header, namesIndex, names) || names.sh_type == SHT_NOBITS) return std::nullopt;
  if (names.sh_offset > file.Size() || names.sh_size > file.Size() - names.sh_offset) return std::nullopt;

  for (uint64_t i = 1; i < count; ++i) {
    Elf64_Shdr section{};
    if (!ReadSectionHeader(file, header, i, section)) return std::nullopt;
    char name[sizeof kSectionName] = {};
    if (section.sh_name >= names.sh_size || sizeof name > names.sh_size - section.sh_name) continue;
    if (!file.Read(names.sh_offset + section.sh_name, name, sizeof name)) continue;
    if (std::memcmp(name, kSectionName, sizeof name) != 0) continue;  // includes the terminating zero
    if (section.sh_type == SHT_NOBITS) return std::nullopt;

    // Objects linked together each bring their record; the first is the file's.
    for (uint64_t at = 0; at + kRecordSize <= section.sh_size; at += kRecordSize) {
      unsigned char record[kRecordSize];
      if (section.sh_offset > UINT64_MAX - at || !file.Read(section.sh_offset + at, record, sizeof record)) {
        return std::nullopt;
      }
      if (std::memcmp(record, kTag, sizeof kTag) != 0) continue;
      CModuleVersion version;
      version.major = Word(record + 8);
      version.minor = Word(record + 10);
      version.build = Word(record + 12);
      version.revision = Word(record + 14);
      return version;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string> ModuleFileOf(const void* address) {
  Dl_info info{};
  link_map* map = nullptr;
  if (!address || dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0) return std::nullopt;
  if (map && map->l_name && map->l_name[0]) return std::string(map->l_name);
  // The program itself has no name in the link map.
  std::vector<char> buffer(PATH_MAX + 1);
  const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return std::nullopt;
  return std::string(buffer.data(), static_cast<size_t>(n));
}
