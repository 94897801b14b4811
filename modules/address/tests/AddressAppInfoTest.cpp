#include "AddressAppInfoBlock.h"
#include "CategoryEditState.h"
#include "CodePage.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {


std::string Entry(uint32_t index, std::string_view name) {
  std::string e(kAppInfoEntryBytes, '\0');
  std::memcpy(&e[0], &index, 4);
  std::memcpy(&e[4], name.data(), std::min<size_t>(name.size(), 28));
  return e;
}

TEST(AddressAppInfo, BlocksRoundTripByTheirBytes) {
  std::vector<std::string> names(kFreeEntries);
  names[0] = Sj("ﾌﾘｰ1");
  names[4] = Sj("誕生日");
  const std::string block = BuildAppInfoBlock(names);
  ASSERT_EQ(block.size(), 192u);
  EXPECT_EQ(block.substr(0, 32), Entry(0, Sj("ﾌﾘｰ1")));
  EXPECT_EQ(block.substr(32, 32), Entry(1, ""));
  std::vector<std::string> read;
  EXPECT_EQ(ParseAppInfoBlock(block, read, kFreeEntries), 2);
  EXPECT_EQ(read, names);
}

TEST(AddressAppInfo, DamagedBlocksReadWhatIsSound) {
  // Entries placed by their own index, out of order; one index out of range;
  // one name filling all 28 bytes without its NUL; a short tail.
  std::string block = Entry(5, "five") + Entry(100, "bad") + Entry(7, std::string(28, 'n')) +
                      Entry(1, "one") + Entry(1, "uno") + std::string(10, 'x');
  std::vector<std::string> names;
  EXPECT_EQ(ParseAppInfoBlock(block, names, kCategoryEntries), 3);
  ASSERT_EQ(names.size(), 100u);
  EXPECT_EQ(names[5], "five");
  EXPECT_EQ(names[7], std::string(27, 'n'));
  EXPECT_EQ(names[1], "uno");  // the later record of an index wins
  EXPECT_TRUE(names[0].empty());
  EXPECT_EQ(ParseAppInfoBlock("", names, kFreeEntries), 0);
  EXPECT_EQ(names, std::vector<std::string>(kFreeEntries));
}

std::vector<std::string> Defaults() {
  std::vector<std::string> names(kCategoryEntries);
  names[1] = Sj("仕事");
  names[2] = Sj("友人");
  names[3] = Sj("親類");
  return names;
}

TEST(CategoryEdit, ADeletedIndexGoesToTheNextNewName) {
  CCategoryEditState s;
  s.Load(Defaults(), 3);
  s.Delete(1);  // 友人, index 2
  EXPECT_EQ(s.ListNames(), (std::vector<std::string>{Sj("仕事"), Sj("親類")}));
  EXPECT_EQ(s.Add(Sj("取引先")), 0);
  EXPECT_EQ(s.ListNames(), (std::vector<std::string>{Sj("仕事"), Sj("親類"), Sj("取引先")}));
  EXPECT_EQ(s.IndexAt(2), 2);
  EXPECT_EQ(s.DeletedIndexes(), std::vector<unsigned>{2});
  EXPECT_EQ(s.Add("Golf"), 0);
  EXPECT_EQ(s.IndexAt(3), 4);  // no free index left: a new one
  const auto saved = s.NamesToSave(Defaults());
  EXPECT_EQ(saved[2], Sj("取引先"));
  EXPECT_EQ(saved[4], "Golf");
  EXPECT_TRUE(s.Modified());
}

TEST(CategoryEdit, RefusalsGiveTheirMessages) {
  CCategoryEditState s;
  s.Load(Defaults(), 3);
  struct Case {
    const char* text;
    int message;
  } cases[] = {
      {"", 844},
      {"abcdefghijklm", 877},      // 13 bytes
      {"あいうえおかき", 877},     // 14 bytes
      {"仕事", 843},
      {"  仕事　", 843},           // trimmed first
  };
  for (const auto& c : cases) {
    EXPECT_EQ(s.Add(Sj(c.text)), c.message) << c.text;
  }
  EXPECT_EQ(s.Add("Golf"), 0);
  EXPECT_EQ(s.Add("GOLF"), 843);  // letter case ignored
  std::string trimmed;
  EXPECT_EQ(s.Add(Sj("　 ﾃﾆｽ  "), &trimmed), 0);
  EXPECT_EQ(trimmed, Sj("ﾃﾆｽ"));
  EXPECT_EQ(s.ListNames().back(), Sj("ﾃﾆｽ"));
  EXPECT_EQ(s.Add("   "), 0);  // only blanks: nothing happens
  EXPECT_EQ(s.ListNames().size(), 5u);
  // Two kanji whose trail bytes look like "A" and "a" are different names.
  EXPECT_EQ(s.Add("\x89\x41"), 0);
  EXPECT_EQ(s.Add("\x89\x61"), 0);
}

TEST(CategoryEdit, NinetyNineCategoriesAreTheMost) {
  std::vector<std::string> names(kCategoryEntries);
  for (int i = 1; i <= 98; ++i) names[static_cast<size_t>(i)] = "c" + std::to_string(i);
  CCategoryEditState s;
  s.Load(names, 98);
  EXPECT_EQ(s.Add("last"), 0);
  EXPECT_EQ(s.Add("more"), 791);
  s.Delete(0);
  EXPECT_EQ(s.Add("more"), 0);
  EXPECT_EQ(s.IndexAt(98), 1);
}

TEST(CategoryEdit, RenameKeepsTheIndex) {
  CCategoryEditState s;
  s.Load(Defaults(), 3);
  EXPECT_EQ(s.Rename(0, Sj("会社")), 0);
  EXPECT_EQ(s.IndexAt(0), 1);
  EXPECT_EQ(s.ListNames()[0], Sj("会社"));
  EXPECT_EQ(s.Rename(1, Sj("友人")), 843);  // its own unchanged name counts
  EXPECT_EQ(s.Rename(1, std::string(13, 'x')), 877);
  EXPECT_TRUE(s.DeletedIndexes().empty());
}

TEST(CategoryEdit, LoadWalksToTheCountAndPadsFreePositions) {
  std::vector<std::string> names(kCategoryEntries);
  names[1] = "a";
  names[3] = "c";
  CCategoryEditState s;
  s.Load(names, 2);
  EXPECT_EQ(s.ListNames(), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(s.Add("b"), 0);
  EXPECT_EQ(s.IndexAt(2), 2);  // the gap is reused first
  CCategoryEditState empty;
  empty.Load(std::vector<std::string>(kCategoryEntries), 0);
  EXPECT_EQ(empty.Add("x"), 0);
  EXPECT_EQ(empty.IndexAt(0), 1);  // index 0 is never named
}

}  // namespace
