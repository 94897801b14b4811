/*
 * Checks how the version record and the exported symbols are read out of an ELF file, using the
 * built library itself as the good sample. LibraryPath finds that library through the address of
 * one of its functions; ReadAll and WriteFile then make copies in the test folder, which are cut
 * short or changed by Put before they are read again. FindRecord locates the record independently
 * of the reader under test, so that single fields can be damaged at known offsets. A damaged or
 * cut copy has to give an empty answer, not a wrong version.
 */
#include "ModuleVersion.h"
#include "ModuleSymbols.h"

#include "TestEnv.h"
#include "WindowMessages.h"

#include <gtest/gtest.h>

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<char>;

// An unknown module becomes an empty path, which the file name check in the first test then
// reports.
std::string LibraryPath() {
  const auto path = ModuleFileOf(reinterpret_cast<const void*>(&RegisterWindowMessage));
  return path.value_or("");
}

Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// An existing file of that name is overwritten, so the loops can reuse one name. The stream is a
// temporary and closes at the end of its statement, so the bytes are written out before the path
// is handed back.
std::string WriteFile(const std::string& name, const Bytes& bytes) {
  const std::string path = korvtest::TestDir() + "/" + name;
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Callers name T explicitly because it sets how many bytes are overwritten: Elf64_Half changes 2,
// Elf64_Off 8. memcpy makes any alignment of the offset acceptable, but the whole value must fit
// inside the buffer, as nothing here checks it.
template <typename T>
void Put(Bytes& bytes, size_t offset, T value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

TEST(ModuleVersionTest, LibraryCarriesTheProjectVersion) {
  const std::string library = LibraryPath();
  EXPECT_EQ(fs::path(library).filename(), "libkorvwin.so");
  const auto version = ReadModuleVersion(library);
  ASSERT_TRUE(version.has_value());
  // The macro must expand to at least four comma-separated values, in the order major, minor,
  // build, revision.
  const uint16_t expected[] = {KORV_EXPECTED_VERSION_WORDS};
  EXPECT_EQ(version->major, expected[0]);
  EXPECT_EQ(version->minor, expected[1]);
  EXPECT_EQ(version->build, expected[2]);
  EXPECT_EQ(version->revision, expected[3]);
}

TEST(ModuleVersionTest, ModuleFileOfNamesTheFile) {
  // Static storage puts the variable in the program's own image; a local one, as below, lies on
  // the stack, which belongs to no module file.
  static int inProgram = 0;
  const auto program = ModuleFileOf(&inProgram);
  ASSERT_TRUE(program.has_value());
  // Compares file identity rather than spelling, since /proc/self/exe is a link to the program.
  EXPECT_TRUE(fs::equivalent(*program, "/proc/self/exe"));
  EXPECT_FALSE(ReadModuleVersion(*program).has_value());  // a program without a record

  int onStack = 0;
  EXPECT_FALSE(ModuleFileOf(&onStack).has_value());
  EXPECT_FALSE(ModuleFileOf(nullptr).has_value());
}

TEST(ModuleVersionTest, FilesWithoutARecord) {
  const Bytes library = ReadAll(LibraryPath());
  ASSERT_GT(library.size(), sizeof(Elf64_Ehdr));
  // The untouched copy must still read well; otherwise the refusals below would prove nothing
  // about the damage.
  ASSERT_TRUE(ReadModuleVersion(WriteFile("copy.so", library)).has_value());

  EXPECT_FALSE(ReadModuleVersion(WriteFile("empty.so", {})).has_value());
  EXPECT_FALSE(ReadModuleVersion(WriteFile("text.so", Bytes{'h', 'e', 'l', 'l', 'o', '\n'})).has_value());
  EXPECT_FALSE(ReadModuleVersion(korvtest::TestDir() + "/missing.so").has_value());
  EXPECT_FALSE(ReadModuleVersion(korvtest::TestDir()).has_value());  // a folder
  // The magic alone, a header one byte short, a header whose section table is gone, half the file,
  // and all but the last byte. Linkers normally put the section header table at the end, so even
  // that one byte cuts into its last entry.
  for (size_t length : {size_t{4}, sizeof(Elf64_Ehdr) - 1, sizeof(Elf64_Ehdr), library.size() / 2,
                        library.size() - 1}) {
    const Bytes cut(library.begin(), library.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_FALSE(ReadModuleVersion(WriteFile("cut.so", cut)).has_value()) << length;
  }
}

// Where the record's section lies in a good file (read plainly; the file is ours).
struct CRecordPlace {
  size_t sectionHeader = 0;  // offset of its section header
  size_t nameAt = 0;         // offset of its name
  size_t recordAt = 0;       // offset of its contents
};

// Section names are offsets into a string table, whose own header is entry e_shstrndx of the
// section table, so that header is fetched first. If no section matches, all offsets stay 0; a
// section header can't lie at 0, where the ELF header is, so callers can test sectionHeader for
// that.
CRecordPlace FindRecord(const Bytes& b) {
  Elf64_Ehdr header;
  std::memcpy(&header, b.data(), sizeof header);
  Elf64_Shdr names;
  std::memcpy(&names, b.data() + header.e_shoff + header.e_shstrndx * sizeof(Elf64_Shdr), sizeof names);
  for (size_t i = 0; i < header.e_shnum; ++i) {
    const size_t at = header.e_shoff + i * sizeof(Elf64_Shdr);
    Elf64_Shdr section;
    std::memcpy(&section, b.data() + at, sizeof section);
    if (std::strcmp(b.data() + names.sh_offset + section.sh_name, ".korv_version") == 0) {
      return {at, names.sh_offset + section.sh_name, section.sh_offset};
    }
  }
  return {};
}

TEST(ModuleVersionTest, DamagedHeadersGiveNothing) {
  const Bytes library = ReadAll(LibraryPath());
  Elf64_Ehdr header;
  std::memcpy(&header, library.data(), sizeof header);
  // File offset of the header that describes the section name table; the cases on names below
  // change its fields.
  const size_t namesHeader = header.e_shoff + header.e_shstrndx * sizeof(Elf64_Shdr);
  const CRecordPlace record = FindRecord(library);
  ASSERT_NE(record.sectionHeader, 0u);

  // Each case damages one field of a good copy.
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
  };
  // The wrapping cases aim at bounds checks that add offset and size: 2^64 - 5 plus 16 comes out
  // as 11 in 64 bits, which looks well inside the file. The cases past the end leave 8 bytes or
  // none where more are needed. SHT_NOBITS marks a section that takes up no space in the file, so
  // its offset names no contents to read.
  const Case cases[] = {
      {"32-bit class", [](Bytes& b) { b[EI_CLASS] = ELFCLASS32; }},
      {"big-endian", [](Bytes& b) { b[EI_DATA] = ELFDATA2MSB; }},
      {"magic", [](Bytes& b) { b[1] = 'X'; }},
      {"table past the end", [](Bytes& b) { Put<Elf64_Off>(b, offsetof(Elf64_Ehdr, e_shoff), b.size() - 8); }},
      {"table offset wraps", [](Bytes& b) { Put<Elf64_Off>(b, offsetof(Elf64_Ehdr, e_shoff), ~Elf64_Off{0} - 16); }},
      {"too many sections", [](Bytes& b) { Put<Elf64_Half>(b, offsetof(Elf64_Ehdr, e_shnum), 0xFEFF); }},
      {"entry size", [](Bytes& b) { Put<Elf64_Half>(b, offsetof(Elf64_Ehdr, e_shentsize), 40); }},
      {"names index", [](Bytes& b) { Put<Elf64_Half>(b, offsetof(Elf64_Ehdr, e_shstrndx), 0xFEFE); }},
      {"names past the end",
       [=](Bytes& b) { Put<Elf64_Off>(b, namesHeader + offsetof(Elf64_Shdr, sh_offset), b.size()); }},
      {"names size wraps",
       [=](Bytes& b) { Put<Elf64_Xword>(b, namesHeader + offsetof(Elf64_Shdr, sh_size), ~Elf64_Xword{0}); }},
      {"section renamed", [=](Bytes& b) { b[record.nameAt + 1] = 'x'; }},
      {"record tag", [=](Bytes& b) { b[record.recordAt + 7] = '2'; }},
      {"record past the end",
       [=](Bytes& b) { Put<Elf64_Off>(b, record.sectionHeader + offsetof(Elf64_Shdr, sh_offset), b.size() - 8); }},
      {"record offset wraps",
       [=](Bytes& b) { Put<Elf64_Off>(b, record.sectionHeader + offsetof(Elf64_Shdr, sh_offset), ~Elf64_Off{0} - 4); }},
      {"section shorter than a record",
       [=](Bytes& b) { Put<Elf64_Xword>(b, record.sectionHeader + offsetof(Elf64_Shdr, sh_size), 15); }},
      {"section without contents",
       [=](Bytes& b) { Put<Elf64_Word>(b, record.sectionHeader + offsetof(Elf64_Shdr, sh_type), SHT_NOBITS); }},
  };
  for (const Case& c : cases) {
    // Each case starts from the intact bytes, so a refusal comes from its own damage alone.
    Bytes copy = library;
    c.damage(copy);
    EXPECT_FALSE(ReadModuleVersion(WriteFile("damaged.so", copy)).has_value()) << c.what;
  }
}

TEST(ModuleSymbolsTest, FindsOnlyWhatTheFileDefines) {
  const std::string library = LibraryPath();
  // The library's own function (its linker name) is there; a function it
  // needs from the C library, and one nobody defines, are not.
  EXPECT_TRUE(ModuleExportsSymbol(library, "_Z17ReadModuleVersionRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE"));
  // The library refers to this name without defining it, so finding the name among its symbols is
  // not enough; the symbol must also be defined there.
  EXPECT_FALSE(ModuleExportsSymbol(library, "pread"));
  EXPECT_FALSE(ModuleExportsSymbol(library, "TamrelInit"));
  EXPECT_FALSE(ModuleExportsSymbol(library, "_Z17ReadModuleVersion"));  // a prefix of a name is not the name
  EXPECT_FALSE(ModuleExportsSymbol(library, ""));

  const Bytes bytes = ReadAll(library);
  EXPECT_FALSE(ModuleExportsSymbol(WriteFile("text.so", Bytes{'h', 'i'}), "pread"));
  // The name asked for is the one found in the whole library above, so a refusal here is due to
  // the cut and not to an absent name.
  for (size_t length : {size_t{4}, sizeof(Elf64_Ehdr), bytes.size() / 3, bytes.size() - 1}) {
    const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_FALSE(ModuleExportsSymbol(WriteFile("cut.so", cut),
                                     "_Z17ReadModuleVersionRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE"))
        << length;
  }
}

}  // namespace
