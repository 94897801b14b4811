// The conversion object's text buffer, its files and its temporary files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "CsvTextBuffer.h"
#include "KcfTestUtil.h"
#include "LeftByAKilledSuite.h"
#include "PelmarConv.h"
#include "Registry.h"
#include "TempFiles.h"
#include "TestEnv.h"

using namespace kcftest;
namespace fs = std::filesystem;

TEST(CsvTextBuffer, KeepsTheTextNulTerminatedAndWhereItsFirstNulIs) {
  CPelmarConv conv;
  EXPECT_EQ(conv.GetCSVDataBuffer(), nullptr);
  EXPECT_EQ(conv.FreeCSVBuffer(), PELMAR_ERR_NOBUFFER);
  const auto add = [&](const std::string& bytes) {
    return conv.AddCSVBuffer(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  };

  std::string first(102399, 'a');
  first[0] = 'x';
  ASSERT_EQ(add(first), 0);
  EXPECT_EQ(conv.GetTextBuffer()->GetLength(), 102399u);
  EXPECT_EQ(conv.GetCSVDataBuffer()[102399], '\0');
  ASSERT_EQ(add("b"), 0);  // past the first capacity
  const char* data = conv.GetCSVDataBuffer();
  EXPECT_EQ(std::string(data, 102399), first);
  EXPECT_EQ(data[102399], 'b');
  EXPECT_EQ(data[102400], '\0');
  EXPECT_EQ(conv.GetTextBuffer()->GetTextLength(), 102400u);

  // A NUL received ends the text for every reader; what comes after it is
  // kept but never read.
  ASSERT_EQ(add(std::string("cd\0e", 4)), 0);
  ASSERT_EQ(add(std::string(3 * 102400, 'f')), 0);
  EXPECT_EQ(conv.GetTextBuffer()->GetLength(), 102404u + 3 * 102400);
  EXPECT_EQ(conv.GetTextBuffer()->GetTextLength(), 102402u);
  EXPECT_EQ(conv.GetCSVDataBuffer()[conv.GetTextBuffer()->GetLength()], '\0');

  EXPECT_EQ(conv.FreeCSVBuffer(), 0);
  EXPECT_EQ(conv.GetCSVDataBuffer(), nullptr);
  EXPECT_EQ(conv.GetTextBuffer()->GetLength(), 0u);
  EXPECT_EQ(conv.GetTextBuffer()->GetTextLength(), 0u);
  ASSERT_EQ(add("b"), 0);  // successive appends after a free start over
  EXPECT_STREQ(conv.GetCSVDataBuffer(), "b");
  EXPECT_EQ(conv.GetTextBuffer()->GetTextLength(), 1u);
}

// A receive appends its text in chunks of up to 65,535 bytes, a send and an
// export theirs a record line at a time: either way the bytes copied and
// looked at grow with the text, not with its square.
TEST(CsvTextBuffer, AppendsCostWorkLinearInTheText) {
  struct Piece {
    const char* name;
    size_t size;
  } pieces[] = {{"receive chunks", 65535}, {"record lines", 180}};
  for (const Piece& piece : pieces) {
    SCOPED_TRACE(piece.name);
    const std::string bytes(piece.size, 'm');
    uint64_t work[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
      const size_t total = (4u << 20) << i;
      CCsvTextBuffer buffer;
      for (size_t done = 0; done < total; done += piece.size)
        ASSERT_EQ(buffer.Append(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()), 0);
      EXPECT_EQ(buffer.GetTextLength(), buffer.GetLength());
      work[i] = buffer.GetBytesCopied() + buffer.GetBytesSearched();
      EXPECT_LE(work[i], 4 * uint64_t{buffer.GetLength()}) << (total >> 20) << " MB";
    }
    EXPECT_LE(work[1], work[0] * 5 / 2);
  }
}

TEST(PelmarConvFiles, WritesTheTextUpToItsNulAndReadsFilesUpToTheirFirstNul) {
  const std::string dir = korvtest::TestDir() + "/files";
  fs::create_directory(dir);
  CPelmarConv conv;
  EXPECT_EQ(conv.WriteCSVBufferToFile(dir + "/none.kcf"), PELMAR_ERR_NOBUFFER);
  EXPECT_FALSE(fs::exists(dir + "/none.kcf"));

  std::string text = ReadBytes(DataPath("two_boxes_form3.kcf"));
  ASSERT_EQ(conv.AddCSVBuffer(reinterpret_cast<const unsigned char*>(text.data()), text.size()), 0);
  WriteBytes(dir + "/out.kcf", "old contents that are longer than nothing");
  ASSERT_EQ(conv.WriteCSVBufferToFile(dir + "/out.kcf"), 0);
  EXPECT_EQ(ReadBytes(dir + "/out.kcf"), text);
  EXPECT_NE(conv.GetCSVDataBuffer(), nullptr);  // the text stays
  EXPECT_EQ(conv.WriteCSVBufferToFile(dir + "/no/such/folder/out.kcf"), PELMAR_ERR_WRITEFILE);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

  WriteBytes(dir + "/nul.kcf", std::string("\"D\",\"a\"\r\n\0rest\x1A", 16));
  CPelmarConv reader;
  ASSERT_EQ(reader.AddCSVFileToBuffer(dir + "/nul.kcf"), 0);
  EXPECT_STREQ(reader.GetCSVDataBuffer(), "\"D\",\"a\"\r\n");
  EXPECT_EQ(reader.GetTextBuffer()->GetLength(), 9u);
  EXPECT_EQ(reader.AddCSVFileToBuffer(dir + "/missing.kcf"), PELMAR_ERR_READFILE);
  EXPECT_EQ(reader.AddCSVFileToBuffer(dir), PELMAR_ERR_READFILE);
}

TEST(PelmarConvTemp, TemporaryFilesAreMadeAtOnceInThePrivateFolder) {
  std::string folder;
  ASSERT_EQ(CPelmarConv::GetTempFileFolder(folder), 0);
  EXPECT_EQ(folder.back(), '/');
  struct stat st {};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  CPelmarConv::RemoveLeftoverTempFiles();
  std::string a, b;
  ASSERT_EQ(CPelmarConv::MakeTempFile(a), 0);
  ASSERT_EQ(CPelmarConv::MakeTempFile(b), 0);
  EXPECT_NE(a, b);
  for (const std::string& p : {a, b}) {
    EXPECT_EQ(p.rfind(folder + "kvp", 0), 0u) << p;
    EXPECT_TRUE(p.ends_with(".kcf")) << p;
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
  // Nothing of the temporary name with another extension is left behind.
  const std::string stem = fs::path(a).stem().string();
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().stem().string() == stem) {
      EXPECT_EQ(entry.path().extension(), ".kcf");
    }
  // Start-up sweep: leftovers that nobody holds go (a killed run's); the
  // files this suite holds, other files and those that only have the
  // form's name stay.
  WriteBytes(folder + "other.txt", "keep");
  WriteBytes(folder + "kvpA1B2C3.kcf", "the user's");
  const std::string left = korvtest::LeftByAKilledSuite([] {
    std::string path;
    return CPelmarConv::MakeTempFile(path) == 0 ? path : std::string();
  });
  ASSERT_FALSE(left.empty());
  EXPECT_EQ(CPelmarConv::RemoveLeftoverTempFiles(), 1);
  EXPECT_FALSE(fs::exists(left));
  EXPECT_EQ(ReadBytes(folder + "kvpA1B2C3.kcf"), "the user's");
  fs::remove(folder + "kvpA1B2C3.kcf");
  EXPECT_TRUE(fs::exists(a));
  EXPECT_TRUE(fs::exists(b));
  EXPECT_TRUE(fs::exists(folder + "other.txt"));
  fs::remove(folder + "other.txt");
  // Removed, a held file is let go: nothing of it is left to sweep.
  EXPECT_TRUE(TempFiles::Remove(a));
  EXPECT_TRUE(TempFiles::Remove(b));
  EXPECT_FALSE(fs::exists(a));
  EXPECT_EQ(CPelmarConv::RemoveLeftoverTempFiles(), 0);
}

TEST(PelmarConvTemp, TheTemporaryFileListIsClearedAndOnlyTheSuitesOwnFilesGo) {
  // An empty list: nothing deleted, the registry left as it was.
  EXPECT_EQ(CPelmarConv::RemoveTempFile(), 0);
  EXPECT_FALSE(fs::exists(korvtest::RegistryFile()));

  // A listed path names a file; it does not show who made it. The file a
  // killed run made goes; a user's file the list happens to name, here or
  // among the suite's own temporary files, stays byte for byte.
  const std::string made = korvtest::LeftByAKilledSuite([] {
    std::string path;
    return CPelmarConv::MakeTempFile(path) == 0 ? path : std::string();
  });
  ASSERT_FALSE(made.empty());
  std::string folder;
  ASSERT_EQ(CPelmarConv::GetTempFileFolder(folder), 0);
  const std::string dir = korvtest::TestDir();
  WriteBytes(dir + "/mine.kcf", "mine");
  WriteBytes(folder + "kvpQ1W2E3.kcf", "also mine");
  ASSERT_TRUE(Registry::WriteString(kPelmarTempListKey, "temp1", made));
  ASSERT_TRUE(Registry::WriteString(kPelmarTempListKey, "temp2", dir + "/mine.kcf"));
  ASSERT_TRUE(Registry::WriteString(kPelmarTempListKey, "temp3", folder + "kvpQ1W2E3.kcf"));
  EXPECT_EQ(CPelmarConv::RemoveTempFile(), 0);
  EXPECT_FALSE(fs::exists(made));
  EXPECT_EQ(ReadBytes(dir + "/mine.kcf"), "mine");
  EXPECT_EQ(ReadBytes(folder + "kvpQ1W2E3.kcf"), "also mine");
  EXPECT_FALSE(Registry::KeyExists(kPelmarTempListKey));
  fs::remove(folder + "kvpQ1W2E3.kcf");
}

TEST(PelmarConvLinks, CreatedShortcutsResolveInPlace) {
  const std::string target = korvtest::TestDir() + "/doc.rtf";
  WriteBytes(target, "{\\rtf1}");
  const std::string link = korvtest::TestDir() + "/doc.lnk";
  ASSERT_EQ(CPelmarConv::CreateLink(target, link), 1);
  std::string path = link;
  ASSERT_EQ(CPelmarConv::ResolveLink(path, path), 1);  // resolved in place
  EXPECT_EQ(path, target);

  std::string untouched = "before";
  WriteBytes(korvtest::TestDir() + "/bad.lnk", "not a shortcut");
  EXPECT_EQ(CPelmarConv::ResolveLink(untouched, korvtest::TestDir() + "/bad.lnk"), 0);
  EXPECT_EQ(untouched, "before");
  EXPECT_EQ(CPelmarConv::CreateLink(target, korvtest::TestDir() + "/none/x.lnk"), 0);
}
