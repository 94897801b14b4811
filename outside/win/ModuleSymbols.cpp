/*
 * Walks the file's first usable dynamic symbol table entry by entry, comparing the string of each
 * defined symbol with the wanted name.
 */
#include "ModuleSymbols.h"

#include "ElfFile.h"

#include <cstring>

bool ModuleExportsSymbol(const std::string& filePath, const std::string& name) {
  const elffile::CFile file(filePath);
  const auto table = elffile::ReadSections(file);
  if (!table || name.empty()) return false;
  for (const Elf64_Shdr& symbols : table->sections) {
    if (symbols.sh_type != SHT_DYNSYM || symbols.sh_entsize != sizeof(Elf64_Sym)) continue;
    if (symbols.sh_link >= table->sections.size()) return false;
    const Elf64_Shdr& strings = table->sections[symbols.sh_link];
    if (strings.sh_type != SHT_STRTAB) return false;
    const uint64_t count = symbols.sh_size / sizeof(Elf64_Sym);
    // One byte longer than the name, so the comparison takes in the terminating zero: for "Open"
    // five bytes are read, and "OpenFile" does not match.
    std::string candidate(name.size() + 1, '\0');
    // Entry 0 is the reserved null symbol.
    for (uint64_t i = 1; i < count; ++i) {
      Elf64_Sym symbol{};
      // Checked before adding, since a wrapped sum would read from another place in the file.
      if (symbols.sh_offset > UINT64_MAX - i * sizeof symbol ||
          !file.Read(symbols.sh_offset + i * sizeof symbol, &symbol, sizeof symbol)) {
        return false;
      }
      if (symbol.st_shndx == SHN_UNDEF || symbol.st_name >= strings.sh_size) continue;
      // The name and its terminating zero must both lie in the string table.
      if (candidate.size() > strings.sh_size - symbol.st_name) continue;
      if (!file.Read(strings.sh_offset + symbol.st_name, candidate.data(), candidate.size())) continue;
      if (std::memcmp(candidate.data(), name.c_str(), candidate.size()) == 0) return true;
    }
    return false;
  }
  return false;
}
