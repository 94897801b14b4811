// The digest text rule and the fifteen-month window.
#include "DigestText.h"
#include "WindowRange.h"

#include <gtest/gtest.h>

namespace {

// s and a line feed (built apart: GCC 12 misreads an inlined string + literal).
std::string Line(std::string s) {
  s.push_back('\n');
  return s;
}

struct DigestCase {
  const char* name;
  std::string in;
  std::string out;
};

TEST(DigestText, TrimsBlanksCutsTheFirstLineAndNeverSplitsADoubleByteCharacter) {
  const std::string a200(200, 'a');
  // 127 single bytes, then a two-byte character whose lead byte sits at offset 127.
  const std::string leadAt127 = std::string(127, 'b') + "\x82\xA0" + std::string(20, 'c');
  // A two-byte character ending at offset 127: the cut keeps it.
  const std::string trailAt127 = std::string(126, 'b') + "\x82\xA0" + std::string(20, 'c');
  const DigestCase cases[] = {
      {"empty", "", " \n"},
      {"blank", "  \t ", " \n"},
      {"leading blanks", "  abc", "abc\n"},
      {"several lines", "first\nsecond\nthird", "first\n"},
      {"200 bytes", a200, Line(std::string(128, 'a'))},
      {"lead byte at 127", leadAt127, Line(std::string(127, 'b'))},
      {"character ends at 127", trailAt127, Line(std::string(126, 'b') + "\x82\xA0")},
      {"trail byte 0x5C kept whole", "\x95\x5C", "\x95\x5C\n"},
  };
  for (const DigestCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string d = MakeDigestText(c.in);
    EXPECT_EQ(d, c.out);
    EXPECT_LE(d.size(), 129u);
  }
}

TEST(FifteenMonthWindow, RunsFromSevenMonthsBeforeToSevenAfterWholeMonths) {
  struct Case {
    CPIMTime anchor, start, end;
  } cases[] = {
      {CPIMTime(1998, 7, 15, 12, 0, 0), CPIMTime(1997, 12, 1, 0, 0, 0), CPIMTime(1999, 2, 28, 23, 59, 59)},
      {CPIMTime(1999, 1, 31, 0, 0, 0), CPIMTime(1998, 6, 1, 0, 0, 0), CPIMTime(1999, 8, 31, 23, 59, 59)},
      {CPIMTime(2000, 2, 29, 0, 0, 0), CPIMTime(1999, 7, 1, 0, 0, 0), CPIMTime(2000, 9, 30, 23, 59, 59)},
  };
  for (const Case& c : cases) {
    const windowrange::CWindow w = windowrange::FifteenMonths(c.anchor);
    EXPECT_EQ(w.start, c.start) << c.anchor.Format("%Y%m%d");
    EXPECT_EQ(w.end, c.end) << c.anchor.Format("%Y%m%d");
  }
}

}  // namespace
