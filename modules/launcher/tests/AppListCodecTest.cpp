// The list file and the exclusion file on bytes: what is written, what is
// read back, and which lines are dropped.
#include "AppListCodec.h"

#include "TestBytes.h"

#include <gtest/gtest.h>

namespace {

using testbytes::Sj;

const std::string kHeader = "VELTO Korvastel AppList Ver2.0";

CAppEntry Entry(const std::string& name, const std::string& path, const std::string& args = "",
                const std::string& icon = "", int index = 0, int state = 0) {
  return CAppEntry{state, index, name, icon, path, args};
}

TEST(AppListCodec, WritesTheHeaderQuotedFieldsAndCrLfBetweenLines) {
  const CAppList list = {Entry(Sj("メモ帳"), "/usr/bin/memo", "-n \"a\"", "/i/m.png", -2, 1),
                         Entry("x", "/bin/x")};
  EXPECT_EQ(EncodeAppList(list), kHeader + "\r\n\"" + Sj("メモ帳") +
                                     "\",\"/usr/bin/memo\",\"-n \"\"a\"\"\",\"/i/m.png\",\"-2\",\"1\"\r\n"
                                     "\"x\",\"/bin/x\",\"\",\"\",\"0\",\"0\"");
  EXPECT_EQ(EncodeAppList({}), "");
}

TEST(AppListCodec, WrittenEntriesReadBackUnchanged) {
  const CAppList list = {Entry("a \"quoted\" \"\" name,\",", "/p/a", "--x=\"1,2\""),
                         Entry(Sj("表示ソフト"), Sj("/opt/表/x"), "", "", 7, 3),
                         Entry("long", "/p/long", std::string(1000, 'w'))};
  bool old = true;
  EXPECT_EQ(DecodeAppList(EncodeAppList(list), nullptr, &old), list);
  EXPECT_FALSE(old);
}

struct LineCase {
  const char* line;  // one data line after the header
  bool kept;
  const char* name;
  int state;
  int index;
};

TEST(AppListCodec, CurrentFormLinesAreKeptOrDroppedAsTheyAreFormed) {
  const LineCase cases[] = {
      {"\"n\",\"/p\",\"\",\"\",\"0\",\"0\"", true, "n", 0, 0},
      {"\"n\",\"/p\",\"\",\"\",\" 12\",\" 3\"", true, "n", 3, 12},
      {"\"n\",\"/p\",\"\",\"\",\"-4\",\"2\"", true, "n", 2, -4},
      // A number is its digits alone: no writer puts anything after them,
      // and the digits before another byte are no reading of it.
      {"\"n\",\"/p\",\"\",\"\",\"12x\",\"3\"", false, "", 0, 0},
      {"\"n\",\"/p\",\"\",\"\",\"1 2\",\"3\"", false, "", 0, 0},
      {"\"n\",\"/p\",\"\",\"\",\"0\",\"1 \"", false, "", 0, 0},
      {"\"n\",\"/p\",\"\",\"\",\"0\",\"0x\"", false, "", 0, 0},
      {"\"n\",\"/p\",\"\",\"\",\"-\",\"0\"", false, "", 0, 0},
      {"\"n\",\"/p\",\"\",\"\",\"\",\"\"", true, "n", 0, 0},
      // Fields between the fifth and the last are skipped.
      {"\"n\",\"/p\",\"\",\"\",\"1\",\"9\",\"extra\",\"1\"", true, "n", 1, 1},
      {"n\",\"/p\",\"\",\"\",\"0\",\"0\"", false, "", 0, 0},   // no opening quote
      {"\"n\",\"/p\",\"\",\"\",\"0\"", false, "", 0, 0},        // five fields
      {"\"n\",\"/p\",\"\",\"\",\"0\",\"0", false, "", 0, 0},    // no closing quote
      {"\"n\",\"/p\",\"\",\"\",\"0\",\"4\"", false, "", 0, 0},  // state outside 0-3
      {"\"n\",\"/p\",\"\",\"\",\"0\",\"-1\"", false, "", 0, 0},
      // Quoting no writer puts down: the line is refused, not mended.
      {"\"n\",x/p\",\"\",\"\",\"0\",\"0\"", false, "", 0, 0},    // a character for an opening quote
      {"\"n\",\"/p\",x\"\",\"\",\"0\",\"0\"", false, "", 0, 0},  // one before an opening quote
      {"\"n\"x,\"/p\",\"\",\"\",\"0\",\"0\"", false, "", 0, 0},   // one after a closing quote
      {"\"n\"x\",\"/p\",\"\",\"\",\"0\",\"0\"", false, "", 0, 0},  // a quote inside not doubled
      {"\"n\",\"/p\",\"\",\"\",\"0\",\"0\",", false, "", 0, 0},   // a comma after the last field
      {"", false, "", 0, 0},
  };
  for (const LineCase& c : cases) {
    const CAppList list = DecodeAppList(kHeader + "\r\n" + c.line, nullptr);
    ASSERT_EQ(list.size(), c.kept ? 1u : 0u) << c.line;
    if (!c.kept) continue;
    EXPECT_EQ(list[0].name, c.name) << c.line;
    EXPECT_EQ(list[0].programPath, "/p") << c.line;
    EXPECT_EQ(list[0].state, c.state) << c.line;
    EXPECT_EQ(list[0].iconIndex, c.index) << c.line;
  }
}

TEST(AppListCodec, LinesEndInCrLfOrLfAndTheLastOneKeepsEveryCharacter) {
  const std::string a = "\"a\",\"/a\",\"\",\"\",\"0\",\"0\"", b = "\"b\",\"/b\",\"\",\"\",\"0\",\"1\"";
  for (const std::string& bytes : {kHeader + "\r\n" + a + "\r\n" + b, kHeader + "\n" + a + "\n" + b + "\n",
                                   kHeader + "\r\n" + a + "\r\n" + b + "\r\n"}) {
    const CAppList list = DecodeAppList(bytes, nullptr);
    ASSERT_EQ(list.size(), 2u) << bytes;
    EXPECT_EQ(list[1].name, "b");
    EXPECT_EQ(list[1].state, 1);
  }
}

TEST(AppListCodec, TheOldFormBecomesEntriesWithExpandedPaths) {
  std::vector<std::string> expanded;
  const auto expand = [&expanded](const std::string& path) {
    expanded.push_back(path);
    return path == "C:\\PROGRA~1\\X.EXE" ? std::string("C:\\Program Files\\X.EXE") : path;
  };
  bool old = false;
  const CAppList list =
      DecodeAppList("C:\\WINDOWS\\EDIT.EXE0\r\nC:\\WINDOWS\\EDIT.EXE1\nC:\\PROGRA~1\\X.EXE0", expand, &old);
  EXPECT_TRUE(old);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], Entry("EDIT", "C:\\WINDOWS\\EDIT.EXE", "", "", 0, 0));
  EXPECT_EQ(list[1], Entry("EDIT", "C:\\WINDOWS\\EDIT.EXE", "", "", 0, 1));
  EXPECT_EQ(list[2], Entry("X", "C:\\Program Files\\X.EXE"));
  EXPECT_EQ(expanded.size(), 3u);
  // A file that is in neither form is read as the old one.
  const CAppList odd = DecodeAppList("not a list\n", nullptr);
  ASSERT_EQ(odd.size(), 1u);
  EXPECT_EQ(odd[0].programPath, "not a lis");
}

TEST(AppListCodec, ExclusionLinesLoseOnlyTheirLineEnds) {
  using Names = std::vector<std::string>;
  EXPECT_EQ(DecodeExclusions("EDIT.EXE\r\nWRITE.EXE\nnotepad"), (Names{"EDIT.EXE", "WRITE.EXE", "notepad"}));
  EXPECT_EQ(DecodeExclusions("a\n\nb\n"), (Names{"a", "b"}));
  EXPECT_TRUE(DecodeExclusions("").empty());
}

TEST(AppListCodec, LinesThatGiveNoEntryAreCountedAndOverlongOnesAreNotParsed) {
  const std::string good = "\"a\",\"/a\",\"\",\"\",\"0\",\"0\"";
  const std::string huge = "\"h\",\"/" + std::string(kAppListLongestLine, 'h') + "\",\"\",\"\",\"0\",\"0\"";
  size_t expandedCalls = 0;
  const auto expand = [&expandedCalls](const std::string& path) {
    ++expandedCalls;
    return path;
  };
  const struct {
    const char* what;
    std::string bytes;
    size_t entries;
    size_t unread;
  } cases[] = {
      {"five fields between good lines", kHeader + "\r\n" + good + "\r\n\"b\",\"/b\",\"\",\"\",\"0\"\r\n" + good, 2, 1},
      {"empty lines are no loss", kHeader + "\r\n" + good + "\r\n\r\n\n" + good, 2, 0},
      {"a line longer than a list holds", kHeader + "\r\n" + good + "\r\n" + huge + "\r\n" + good, 2, 1},
      {"an old-form path with a control character", std::string("C:\\A.EXE0\r\nC:\\B\x01.EXE0\r\nC:\\\0.EXE1", 32), 1, 2},
      {"an old-form line longer than a list holds", "C:\\A.EXE0\n" + std::string(kAppListLongestLine, '~') + "0", 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    size_t unread = 99;
    expandedCalls = 0;
    const CAppList list = DecodeAppList(c.bytes, expand, nullptr, &unread);
    EXPECT_EQ(list.size(), c.entries);
    EXPECT_EQ(unread, c.unread);
    EXPECT_LE(expandedCalls, list.size());  // nothing unread was expanded
  }
  // An overlong exclusion names nothing.
  EXPECT_EQ(DecodeExclusions("A.EXE\n" + std::string(kAppListLongestLine + 1, 'x') + "\nB.EXE"),
            (std::vector<std::string>{"A.EXE", "B.EXE"}));
}

}  // namespace
