/*
 * Checks two things in memory, with no database: the byte layout of the name lists, and the rules
 * for editing categories. The editing tests load a list into CCategoryEditState, change it by list
 * position, and look at the stored index behind each position, since the two differ: position 0 is
 * index 1 in the default list. MergeOnto is then tried against lists that are unchanged or that
 * someone else has altered.
 */
#include "AddressAppInfoBlock.h"
#include "CategoryEditState.h"
#include "CodePage.h"

#include <gtest/gtest.h>

#include <functional>

#include <cstring>

namespace {


// Builds one record by hand, so that the tests do not lean on the code they check: 4 bytes of
// index, then up to 28 bytes of name, the rest zero. A name of exactly 28 bytes gets no closing
// NUL.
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
  // Six records of 32 bytes: empty names are written too, with their index, though the parser
  // counts just the two that are filled.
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
  // Indexes 5, 7 and 1 count once each. Index 100 lies outside 0 to 99, and the last 10 bytes are
  // too few for a record.
  EXPECT_EQ(ParseAppInfoBlock(block, names, kCategoryEntries), 3);
  ASSERT_EQ(names.size(), 100u);
  EXPECT_EQ(names[5], "five");
  // The 28th byte is kept for the NUL, so 27 characters remain.
  EXPECT_EQ(names[7], std::string(27, 'n'));
  EXPECT_EQ(names[1], "uno");  // the later record of an index wins
  EXPECT_TRUE(names[0].empty());
  EXPECT_EQ(ParseAppInfoBlock("", names, kFreeEntries), 0);
  // Even an empty block resizes the list and clears what an earlier parse left in it.
  EXPECT_EQ(names, std::vector<std::string>(kFreeEntries));
}

// The starting list of most editing tests: index 0 stays unnamed, so list positions 0, 1 and 2
// stand for indexes 1, 2 and 3.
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
  // Taking index 2 again does not undo its deletion: it stays listed here and comes back in swept,
  // because its old name is gone although the slot is filled.
  EXPECT_EQ(s.DeletedIndexes(), std::vector<unsigned>{2});
  EXPECT_EQ(s.Add("Golf"), 0);
  EXPECT_EQ(s.IndexAt(3), 4);  // no free index left: a new one
  std::vector<std::string> saved = Defaults();
  const CCategoryMerge merge = s.MergeOnto(saved);
  EXPECT_EQ(saved[2], Sj("取引先"));
  EXPECT_EQ(saved[4], "Golf");
  EXPECT_EQ(merge.swept, std::vector<unsigned>{2});
  EXPECT_TRUE(merge.refused.empty());
  EXPECT_TRUE(s.Modified());
}

// A run's changes onto a list another suite changed since the run loaded it.
TEST(CategoryEdit, ChangesGoOntoTheListAsStoredOrAreRefused) {
  // The default list with some entries replaced, as another suite may have left it.
  const auto with = [](std::vector<std::pair<size_t, const char*>> names) {
    std::vector<std::string> out = Defaults();
    for (const auto& [i, name] : names) out[i] = Sj(name);
    return out;
  };
  // edit is made on the default list and merged onto stored. expected is laid over stored, so an
  // empty one means that the merge must change nothing. An edit the other suite has already made
  // is dropped without a refusal, and a delete dropped so sweeps nothing.
  struct Case {
    const char* what;
    std::function<void(CCategoryEditState&)> edit;
    std::vector<std::string> stored;  // as another suite left it
    std::vector<std::pair<size_t, const char*>> expected;  // changed entries of stored
    std::vector<unsigned> swept;
    std::vector<CCategoryRefusal::Kind> refused;
  } cases[] = {
      {"an add beside the other's add", [](CCategoryEditState& s) { s.Add("Golf"); }, with({{4, "Tennis"}}),
       {{4, "Tennis"}, {5, "Golf"}}, {}, {}},
      {"an add the other made too", [](CCategoryEditState& s) { s.Add("Golf"); }, with({{4, "GOLF"}}),
       {{4, "GOLF"}}, {}, {}},
      {"a delete the other made too", [](CCategoryEditState& s) { s.Delete(1); }, with({{2, ""}}), {{2, ""}}, {},
       {}},
      {"a delete of what the other renamed", [](CCategoryEditState& s) { s.Delete(1); }, with({{2, "Pals"}}),
       {{2, "Pals"}}, {}, {CCategoryRefusal::kDeleteRenamed}},
      {"a rename to what the other added", [](CCategoryEditState& s) { s.Rename(0, "Golf"); },
       with({{4, "golf"}}), {{4, "golf"}}, {}, {CCategoryRefusal::kRenameTaken}},
      {"an add with no index left",
       [](CCategoryEditState& s) { s.Add("Golf"); },
       [] {
         std::vector<std::string> full(kCategoryEntries);
         // Indexes 1 to 99 are filled; the empty index 0 does not count as free.
         for (size_t i = 1; i < full.size(); ++i) full[i] = "c" + std::to_string(i);
         return full;
       }(),
       {}, {}, {CCategoryRefusal::kAddFull}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CCategoryEditState s;
    s.Load(Defaults(), 3);
    c.edit(s);
    std::vector<std::string> stored = c.stored;
    std::vector<std::string> expected = c.stored;
    for (const auto& [i, name] : c.expected) expected[i] = Sj(name);
    const CCategoryMerge merge = s.MergeOnto(stored);
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(merge.swept, c.swept);
    std::vector<CCategoryRefusal::Kind> kinds;
    for (const CCategoryRefusal& r : merge.refused) kinds.push_back(r.kind);
    EXPECT_EQ(kinds, c.refused);
  }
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
  // Add returns 0 or the number of the message to show. The limit is counted in code page 932
  // bytes, not characters: seven kana make 14 bytes and are refused just like 13 letters.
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
  // The three defaults, Golf and ﾃﾆｽ: the blank name returned 0 yet added nothing.
  EXPECT_EQ(s.ListNames().size(), 5u);
  // Two kanji whose trail bytes look like "A" and "a" are different names.
  EXPECT_EQ(s.Add("\x89\x41"), 0);
  EXPECT_EQ(s.Add("\x89\x61"), 0);
}

// 98 names take indexes 1 to 98, "last" takes 99, and the next is refused with 791. Deleting
// position 0 frees index 1, which "more" then gets at the end of the list, position 98.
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
  // A rename leaves the index in use, so nothing is listed as deleted.
  EXPECT_TRUE(s.DeletedIndexes().empty());
}

TEST(CategoryEdit, LoadWalksToTheCountAndPadsFreePositions) {
  std::vector<std::string> names(kCategoryEntries);
  names[1] = "a";
  names[3] = "c";
  CCategoryEditState s;
  // The count is of names, not of slots: the walk passes the gap at index 2 to reach the second
  // name at index 3.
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
