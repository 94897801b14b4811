// The record splitter, unquoting, the value decoders and the period rule.
#include <gtest/gtest.h>

#include <random>

#include "CsvDecoders.h"
#include "CsvLineFile.h"
#include "CsvPeriod.h"
#include "CsvTestUtil.h"
#include "PIMTime.h"
#include "TestEnv.h"

using namespace csvtest;

namespace {

struct Record {
  std::vector<std::string> fields;
  int last;
};

std::vector<Record> Split(const std::string& bytes) {
  std::string path = korvtest::TestDir() + "/split.csv";
  WriteBytes(path, bytes);
  CCsvLineFile file;
  EXPECT_TRUE(file.Open(path));
  std::vector<Record> out;
  for (int guard = 0; guard < 100; ++guard) {
    Record r;
    DWORD used = 0;
    r.last = file.ReadRecord(r.fields, &used);
    out.push_back(r);
    if (r.last) break;
  }
  return out;
}

using Fields = std::vector<std::string>;

}  // namespace

TEST(CsvLineFile, SplitsRecords) {
  struct Case {
    const char* bytes;
    std::vector<Fields> records;  // the last one is reported with result 1
  } cases[] = {
      {"a,b,\r\n", {{"a", "b"}}},
      {",a\r\n", {{"", "a"}}},
      {"a,b\r\nc\r\n\r\n", {{"a", "b"}, {"c"}}},
      {"\"x,y\",z\r\n", {{"\"x,y\"", "z"}}},
      {"\"l1\r\nl2\",z\r\nq\r\n", {{"\"l1\r\nl2\"", "z"}, {"q"}}},
      {"\"a\nb\"\r\n", {{"\"a\r\nb\""}}},          // a lone LF becomes CR LF
      {"a\r\nbc", {{"a"}, {"bc"}}},                // last record without a line break
      {"a\r\n\x82\xa0", {{"a"}, {"\x82\xa0"}}},    // ... of exactly two bytes
      {"a\nb\n", {{"a"}, {"b"}}},                  // LF alone ends a record too
      {"", {{}}},
      {"\"open,\r\nnever closed", {{"\"open,\r\nnever closed"}}},
  };
  for (const Case& c : cases) {
    std::vector<Record> got = Split(c.bytes);
    ASSERT_EQ(got.size(), c.records.size()) << c.bytes;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].fields, c.records[i]) << c.bytes << " record " << i;
      EXPECT_EQ(got[i].last, i + 1 == got.size() ? 1 : 0) << c.bytes << " record " << i;
    }
  }
}

TEST(CsvLineFile, PositionSeekAndLength) {
  std::string path = korvtest::TestDir() + "/pos.csv";
  WriteBytes(path, "ab,c\r\nde\r\n");
  CCsvLineFile file;
  EXPECT_FALSE(file.IsOpen());
  EXPECT_FALSE(file.Open(korvtest::TestDir() + "/missing.csv"));
  EXPECT_FALSE(file.IsOpen());
  ASSERT_TRUE(file.Open(path));
  EXPECT_EQ(file.GetLength(), 10u);
  std::vector<std::string> f;
  DWORD used = 0;
  file.ReadRecord(f, &used);
  EXPECT_EQ(used, 6u);
  EXPECT_EQ(file.GetPosition(), 6u);
  file.ReadRecord(f, &used);
  EXPECT_EQ(f, Fields{"de"});
  file.Seek(6);
  EXPECT_EQ(file.ReadRecord(f, &used), 1);
  EXPECT_EQ(f, Fields{"de"});
  file.Seek(1000);  // past the end: nothing left
  EXPECT_EQ(file.ReadRecord(f, &used), 1);
  EXPECT_TRUE(f.empty());
  EXPECT_EQ(used, 0u);
  time_t t = 0;
  file.GetModifiedTime(&t);
  EXPECT_GT(t, 0);
  file.Close();
  EXPECT_FALSE(file.IsOpen());
}

TEST(CsvLineFile, Unquote) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"\"abc\"", "abc"},
      {"abc", "abc"},
      {"\"abc", "\"abc"},
      {"", ""},
      {"\"\"", ""},
      {"\"a \"\"b\"\" c\"", "a \"b\" c"},         // mode 1 phrase
      {"\"a \"b\" c\"", "a \"b\" c"},             // mode 2 keeps single quotes
      {"\"a\"\"b\"", "a\"\"b"},                    // a lone doubled quote stays doubled
      {"\"\"\"x\"\" \"\"y\"\"\"", "\"x\" \"y\""},
      // Groups of four, in order; what follows the last whole group stays.
      {"\"1\"2\"3\"4\"5\"6\"7\"", "12\"3\"45\"6\"7"},
      {"\"\"\"\"\"\"\"\"\"\"\"", "\"\"\"\"\""},  // nine inside: two groups and one
      {"\"\x82\"\"\x82\"\"\"", "\x82\"\x82\""},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    CCsvLineFile::Unquote(text);
    EXPECT_EQ(text, c.out) << c.in;
  }
}

// The reader's work grows with the file and no faster, however its bytes
// are laid out: doubling the input about doubles the bytes examined.
TEST(CsvLineFile, WorkGrowsWithTheInputAlone) {
  struct Shape {
    const char* what;
    std::string (*make)(int n);
  } shapes[] = {
      {"blank lines between two records",
       [](int n) {
         std::string t = "a,b\r\n";
         for (int i = 0; i < n; ++i) t += "\r\n";
         return t + "c,d\r\n";
       }},
      {"blank lines at the end", [](int n) { return "a\r\n" + std::string(size_t(n) * 2, '\n'); }},
      {"short records", [](int n) {
         std::string t;
         for (int i = 0; i < n; ++i) t += "x,\"y\"\r\n";
         return t;
       }},
  };
  for (const Shape& s : shapes) {
    uint64_t work[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
      const std::string bytes = s.make(20000 << k);
      CCsvLineFile file;
      ASSERT_TRUE(file.OpenBytes(bytes));
      std::vector<std::string> fields;
      DWORD used = 0, total = 0;
      int last = 0;
      while (!last) {
        last = file.ReadRecord(fields, &used);
        total += used;
      }
      // Read to the end: what the last record leaves is line ends alone.
      EXPECT_EQ(bytes.find_first_not_of("\r\n", total), std::string::npos) << s.what;
      work[k] = file.GetWork();
      EXPECT_LE(work[k], 2 * bytes.size() + 16) << s.what;
    }
    EXPECT_LT(double(work[1]) / double(work[0]), 2.2) << s.what << ": " << work[0] << " then " << work[1];
  }
  // One field of doubled quotes, as a phrase of mode 1 repeated: unquoted
  // in one pass.
  uint64_t work[2] = {0, 0};
  for (int k = 0; k < 2; ++k) {
    const size_t pairs = size_t(50000) << k;
    std::string field = "\"" + std::string(pairs * 2, '"') + "\"";
    CCsvLineFile::Unquote(field, &work[k]);
    EXPECT_EQ(field, std::string(pairs, '"'));
  }
  EXPECT_LT(double(work[1]) / double(work[0]), 2.2) << work[0] << " then " << work[1];
}

TEST(CsvDecoders, FieldBreaks) {
  std::string text = "a\x1F" "b\x1F";
  ConvertFieldBreaks(text);
  EXPECT_EQ(text, "a\r\nb\r\n");
}

TEST(CsvDecoders, Dates) {
  struct Case {
    const char* text;
    int result;
    int y = 0, m = 0, d = 0;
  } cases[] = {
      {"1998/07/10", 1, 1998, 7, 10}, {"1998-7-10", 1, 1998, 7, 10}, {"1998.07.10", 1, 1998, 7, 10},
      {"2099/12/31", 1, 2099, 12, 31}, {"2100/01/01", 0}, {"1900/12/31", 0}, {"1996/2/29", 1, 1996, 2, 29},
      {"1997/2/29", 0}, {"12345/1/1", -1}, {"98/07/10", 0}, {"1998/07/10 12:00", -1},
      {"\"1998/07/10\"", -1}, {"", 0}, {"2000/2/29", 1, 2000, 2, 29},
      // A part is its digits alone: "7x" was July, "10x" the tenth.
      {"2024/7x/15", 0}, {"1998/07/10x", 0}, {"199a/07/10", 0},
      // Nothing after the day: a blank inside a part, a fourth part or a
      // time of day was read as the date it begins with.
      {"2026/12/1 1", -1}, {"2026/1 1/5", -1}, {"2026/12/20 x", -1}, {"2026/12/20/7", -1},
      {"2026/12/20 9:00", -1}, {"2026/12/20/", -1}, {"2026/12/20 ", -1}, {"2026-12-20-", -1},
      {"2026/12", 0}, {"2026", 0}, {"2026//20", 0},
  };
  for (const Case& c : cases) {
    CPIMTime out;
    EXPECT_EQ(ParseDate(out, c.text), c.result) << c.text;
    if (c.result == 1) {
      EXPECT_EQ(out, CPIMTime(c.y, c.m, c.d, 0, 0, 0)) << c.text;
    }
  }
  EXPECT_FALSE(IsValidDate(2100, 2, 29));
  EXPECT_TRUE(IsValidDate(2096, 2, 29));
}

TEST(CsvDecoders, Times) {
  struct Case {
    const char* text;
    BOOL ok;
    int h = 0, m = 0;
  } cases[] = {{"0:0", TRUE, 0, 0}, {"09:30", TRUE, 9, 30}, {"24:00", FALSE}, {"12:60", FALSE},
               {"1230", FALSE},     {"01:", TRUE, 1, 0},     {"123456", FALSE}, {"\"9:0\"", FALSE},
               // Digits alone after leading blanks: " 9" was hour 0, "9a" hour 9.
               {" 9:30", TRUE, 9, 30}, {"9a:30", FALSE},     {"9:3x", FALSE},   {"9 :30", FALSE}};
  for (const Case& c : cases) {
    CPIMTime out;
    EXPECT_EQ(ParseTime(out, c.text), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(out, CPIMTime(1996, 1, 1, c.h, c.m, 0)) << c.text;
    }
  }
}

TEST(CsvDecoders, Alarms) {
  struct Case {
    const char* text;
    BOOL ok;
    int amount = 0, unit = 0;
  } cases[] = {
      {"5分前", TRUE, 5, CSVALARM_MINUTES},   {"05分前", TRUE, 5, CSVALARM_MINUTES},
      {"00時間前", TRUE, 0, CSVALARM_ONTIME}, {"12時間前", TRUE, 12, CSVALARM_HOURS},
      {"3日前", TRUE, 3, CSVALARM_DAYS},      {"1定刻", TRUE, 1, CSVALARM_ONTIME},
      {"5 分前", FALSE},                      {"分前", FALSE},
      {"05秒前", FALSE},                      {"\"30分前\"", TRUE, 30, CSVALARM_MINUTES},
      // Nothing after the unit: "10分前後" or "5分前 1" was read as the offset it begins with.
      {"10分前後", FALSE},                    {"5分前 1", FALSE},
      {"1日前x", FALSE},
  };
  for (const Case& c : cases) {
    int amount = -1, unit = -1;
    EXPECT_EQ(ParseAlarm(&amount, &unit, Sj(c.text)), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(amount, c.amount) << c.text;
      EXPECT_EQ(unit, c.unit) << c.text;
    }
  }
  const CPIMTime base(1998, 7, 10, 12, 0, 0);
  struct Apply {
    int amount, unit;
    int64_t seconds;
  } applies[] = {{5, 1, 300}, {2, 2, 172800}, {7, 3, 0}, {3, 4, 10800}, {9, 9, 9}};
  for (const Apply& a : applies) {
    CPIMTime t = base;
    ApplyAlarmOffset(t, a.amount, a.unit);
    EXPECT_EQ((base - t).GetTotalSeconds(), a.seconds) << a.unit;
  }
}

TEST(CsvDecoders, FlagsColoursPrioritiesPositions) {
  EXPECT_EQ(ParseSecret(""), 0);
  EXPECT_EQ(ParseSecret(" "), 0);
  EXPECT_EQ(ParseSecret("0"), 0);
  EXPECT_EQ(ParseSecret("*"), 1);
  EXPECT_EQ(ParseSecret("x"), 1);
  EXPECT_EQ(ParsePending("1"), 1);
  EXPECT_EQ(ParsePending("0"), 0);
  EXPECT_EQ(ParsePending(""), 0);

  // A colour is its digits alone; one that is not is said (false) and the
  // colour stays; an empty one is no colour given, as no column (it was
  // black, where no column gives the default).
  struct C {
    const char* text;
    bool taken;
    int expected;  // 7: unchanged
  } colours[] = {{"16777215", true, 16777215}, {"0", true, 0},       {"16777216", false, 7},
                 {"12a", false, 7},            {"", true, 7},         {"\"\"", true, 7},
                 {" 12", false, 7},            {"-1", false, 7},      {"0x10", false, 7}};
  for (const C& c : colours) {
    int colour = 7;
    EXPECT_EQ(ParseColor(&colour, c.text), c.taken) << c.text;
    EXPECT_EQ(colour, c.expected) << c.text;
  }

  struct P {
    const char* text;
    int expected;  // 9: unchanged
  } priorities[] = {{"緊急", 1}, {"Ａ", 2}, {"Ｂ", 3}, {"Ｃ", 4}, {"優先順位 1", 1}, {"優先順位 3", 3},
                    {"なし", 4}, {"B", 9},  {"", 9},
                    // The whole word: "優先順位 10" was priority 1, "緊急でない" urgent.
                    {"優先順位 10", 9}, {"緊急でない", 9}, {"Ａ ", 9}, {"なしx", 9}};
  for (const P& p : priorities) {
    int priority = 9;
    EXPECT_EQ(ParsePriority(&priority, Sj(p.text)), p.expected != 9) << p.text;
    EXPECT_EQ(priority, p.expected) << p.text;
  }

  struct Pos {
    const char* text;
    int expected;
  } positions[] = {{"1", 1},   {"10", 10}, {"11", -1}, {"0", -1},  {"", -1},
                   {" 4", 4},  {"04", 4},  {"3x", -1}, {"4 ", -1}, {"105", -1}, {"1 0", -1}};
  for (const Pos& p : positions) {
    int position = 0;
    ParsePosition(&position, p.text);
    EXPECT_EQ(position, p.expected) << p.text;
  }
}

TEST(CsvDecoders, QuotedValuesOfQuotingModeTwoReadAsWritten) {
  // Mode 2 writes every value in quotes; the non-date decoders read them as
  // the bare values (a quoted secret " " must not become secret).
  EXPECT_EQ(ParseSecret("\" \""), 0);
  EXPECT_EQ(ParseSecret("\"\""), 0);
  EXPECT_EQ(ParseSecret("\"*\""), 1);
  EXPECT_EQ(ParsePending("\"1\""), 1);
  int colour = 0;
  ParseColor(&colour, "\"255\"");
  EXPECT_EQ(colour, 255);
  int priority = 0;
  ParsePriority(&priority, Sj("\"Ｃ\""));
  EXPECT_EQ(priority, 4);
  int position = 0;
  ParsePosition(&position, "\"4\"");
  EXPECT_EQ(position, 4);
  std::string birthday = "\"1960/07/15\"";
  EXPECT_EQ(ParseBirthday(birthday), 1);
  EXPECT_EQ(birthday, "19600715");
}

TEST(CsvDecoders, Birthdays) {
  struct Case {
    const char* text;
    int result;
    const char* stored = "";
  } cases[] = {
      {"1960/7/15", 1, "19600715"}, {"7/15", 1, "    0715"}, {"15", 1, "      15"},
      {"2/30", -1},                 {"1961/2/29", -1},        {"1960/2/29", 1, "19600229"},
      {"1900/2/29", -1},            {"2000/2/29", 1, "20000229"}, {"1960/7", -1},
      {"1/2/3/4", 0},               {"13/1", -1},             {"2/29", -1},
      {"", 1, "        "},          {"1960-07-15", 1, "19600715"},
      // As the export writes a birthday without its year, and parts that
      // are no numbers.
      {"    /07/15", 1, "    0715"}, {"1960/7x/15", -1},     {"1960/07/1 5", -1},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(ParseBirthday(text), c.result) << c.text;
    if (c.result == 1) {
      EXPECT_EQ(text, c.stored) << c.text;
    }
  }
}

TEST(CsvDecoders, Readings) {
  struct Case {
    std::string text;
    std::string kept;
  } cases[] = {
      {Sj("やまだ山田"), Sj("やまだ")},
      {Sj("ﾔﾏﾀﾞﾀﾛｳ"), Sj("ﾔﾏﾀﾞﾀﾛｳ")},
      {"123", ""},
      {"Abc1", "Abc"},
      {Sj("あいうえおかきくけこ"), Sj("あいうえおかきく")},  // 16 bytes
      {"a" + Sj("あいうえおかきく"), "a" + Sj("あいうえおかき")},  // 17 walked: cut to 15
      {std::string("\x82"), ""},                                 // a lone lead byte
      // A lead byte with no trail byte after it is no character.
      {Sj("やま") + "\x83\"" + Sj("だ"), Sj("やま")},
      {Sj("ﾔﾏ") + "\x82\r\n", Sj("ﾔﾏ")},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(FilterReading(text), static_cast<int>(c.kept.size()));
    EXPECT_EQ(text, c.kept);
  }
}

TEST(CsvPeriod, InPeriod) {
  const CPIMTime none;
  const CPIMTime from(1998, 7, 1, 0, 0, 0);
  EXPECT_FALSE(InPeriod(CPIMTime(1998, 6, 30, 0, 0, 0), CPIMTime(1998, 7, 2, 0, 0, 0), from, none));
  EXPECT_TRUE(InPeriod(CPIMTime(1998, 7, 1, 0, 0, 0), CPIMTime(1999, 1, 1, 0, 0, 0), from, none));
  EXPECT_TRUE(InPeriod(none, none, from, none));
  EXPECT_TRUE(InPeriod(CPIMTime(1990, 1, 1, 0, 0, 0), none, none, none));
  const CPIMTime to(1998, 7, 31, 0, 0, 0);
  // Only the second given; swapped bounds.
  EXPECT_TRUE(InPeriod(none, CPIMTime(1998, 7, 5, 0, 0, 0), from, to));
  EXPECT_TRUE(InPeriod(CPIMTime(1998, 7, 20, 0, 0, 0), CPIMTime(1998, 7, 2, 0, 0, 0), from, to));
  EXPECT_FALSE(InPeriod(CPIMTime(1998, 7, 20, 0, 0, 0), CPIMTime(1998, 8, 2, 0, 0, 0), from, to));
  EXPECT_FALSE(InPeriod(CPIMTime(1998, 7, 31, 0, 0, 1), none, none, to));
}

TEST(CsvFuzz, SplitterAndDecodersSurviveRandomAndMutatedInput) {
  std::mt19937 rng(1234);
  std::string seed = ReadBytes(DataPath("oneday_q1_b1.csv"));
  ASSERT_FALSE(seed.empty());
  const std::string path = korvtest::TestDir() + "/fuzz.csv";
  const char alphabet[] = {'"', ',', '\r', '\n', '\x1F', '/', ':', '-', '.', ' ', '0', '9', 'a', '\x82', '\x95', '\xA0'};
  for (int round = 0; round < 400; ++round) {
    std::string bytes;
    if (round % 2 == 0) {
      bytes = seed;
      int edits = 1 + static_cast<int>(rng() % 8);
      for (int e = 0; e < edits && !bytes.empty(); ++e) {
        size_t at = rng() % bytes.size();
        switch (rng() % 3) {
          case 0: bytes[at] = alphabet[rng() % sizeof alphabet]; break;
          case 1: bytes.erase(at, 1 + rng() % 4); break;
          default: bytes.resize(at); break;
        }
      }
    } else {
      size_t n = rng() % 200;
      for (size_t i = 0; i < n; ++i) bytes.push_back(alphabet[rng() % sizeof alphabet]);
    }
    WriteBytes(path, bytes);
    CCsvLineFile file;
    ASSERT_TRUE(file.Open(path));
    std::vector<std::string> fields;
    DWORD total = 0;
    for (int guard = 0; guard <= static_cast<int>(bytes.size()) + 1; ++guard) {
      DWORD used = 0;
      int last = file.ReadRecord(fields, &used);
      total += used;
      for (std::string& f : fields) {
        CPIMTime t;
        int a = 0, b = 0;
        ParseDate(t, f);
        ParseTime(t, f);
        ParseAlarm(&a, &b, f);
        ParseColor(&a, f);
        ParsePriority(&a, f);
        ParsePosition(&a, f);
        std::string copy = f;
        ParseBirthday(copy);
        copy = f;
        FilterReading(copy);
        CCsvLineFile::Unquote(f);
        ConvertFieldBreaks(f);
      }
      if (last) break;
    }
    EXPECT_LE(total, bytes.size());
  }
}
