// Tagged telephone, fax and e-mail lists: reading one tag's items, rewriting
// them, and leaving every other item byte for byte as it was.
#include "AddressText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

using namespace std::literals;

namespace {

// Selects the syntax: telephone items end in a tag such as ":f", mail items in one such as "(f)",
// and each syntax escapes its own marks.
enum class Kind { Tel, Mail };

// Gives nullopt when no item carries the tag, which differs from an item that is there with an
// empty value.
std::optional<std::string> Read(Kind kind, std::string_view tag, std::string_view list) {
  return kind == Kind::Tel ? AddressText::SetItemFromTelList(tag, list)
                           : AddressText::SetItemFromEmailList(tag, list);
}

// Takes the list by value because the setters edit it in place; the caller keeps its original for
// later comparison.
std::string Rewrite(Kind kind, std::string list, std::string_view value, std::string_view tag) {
  const bool done = kind == Kind::Tel ? AddressText::SetTel(list, value, tag)
                                      : AddressText::SetEmail(list, value, tag);
  EXPECT_TRUE(done);
  return list;
}

// 表 and ソ: two-byte characters whose second byte is the backslash byte.
constexpr std::string_view kHyouChar = "\x95\x5C";
constexpr std::string_view kSo = "\x83\x5C";

struct ReadCase {
  const char* name;
  Kind kind;
  std::string_view list;
  std::string_view tag;
  // nullopt means that the tag is absent, an empty view that an item with an empty value was
  // found.
  std::optional<std::string_view> value;
};

// Values sharing a tag are joined with CR LF, and the tag must match in full: ":f" finds 222 and
// 333 but not 111, whose tag is ":f1". A stray lead byte after ":h" becomes part of the tag, so
// that item no longer matches.
TEST(AddressTextList, ReadsTheItemsOfOneTag) {
  const ReadCase cases[] = {
      {"lines of one tag", Kind::Tel, "111:f1,222:f,333:f", ":f", "222\r\n333"},
      {"longer tag", Kind::Tel, "111:f1,222:f,333:f", ":f1", "111"},
      {"absent tag", Kind::Tel, "111:f1,222:f", ":h", std::nullopt},
      {"empty list", Kind::Tel, "", ":h", std::nullopt},
      {"empty value found", Kind::Tel, ":h", ":h", ""},
      {"escapes removed", Kind::Tel, "03\\,12\\:34\\\\:h", ":h", "03,12:34\\"},
      {"last colon starts the tag", Kind::Tel, "a:b:f", ":f", "a:b"},
      {"untagged item ignored", Kind::Tel, "abc,1:h", ":h", "1"},
      {"list ends at NUL", Kind::Tel, "1:h\0" "2:h"sv, ":h", "1"},
      {"kanji 0x5C is no escape", Kind::Tel, "\x83\x5C,x:h,1:f"sv, ":h", "x"},
      {"kanji 0x5C before the tag", Kind::Tel, "\x95\x5C:h,1:f"sv, ":h", kHyouChar},
      {"escaped kanji", Kind::Tel, "\\\x95\x5C:h"sv, ":h", kHyouChar},
      {"dangling backslash", Kind::Tel, "1:h\\", ":h", "1"},
      {"lead byte last", Kind::Tel, "1:h\x88"sv, ":h", std::nullopt},
      {"mail tags", Kind::Mail, "a@x(f),b@y(h)", "(h)", "b@y"},
      {"mail escapes", Kind::Mail, "a\\(b\\)\\,c@x(f)", "(f)", "a(b),c@x"},
      {"last unescaped paren", Kind::Mail, "x\\(y(f)", "(f)", "x(y"},
      {"colon plain in mail", Kind::Mail, "a:b(h)", "(h)", "a:b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Comparing the optionals themselves keeps an absent tag apart from an empty value.
    EXPECT_EQ(Read(c.kind, c.tag, c.list), c.value);
  }
}

struct RewriteCase {
  const char* name;
  Kind kind;
  std::string_view before;
  std::string_view value;
  std::string_view tag;
  std::string_view after;
};

// The tag's old items are removed and the new ones, one for each non-blank line, are added at the
// end, so the list's order can change. An empty value removes the tag, while a lone line break
// leaves one empty item, ":f". Items without any tag are lost in the rewrite.
TEST(AddressTextList, RewritesTheItemsOfOneTag) {
  const RewriteCase cases[] = {
      {"two lines go last", Kind::Tel, "1:h,2:f", "3\r\n4", ":f", "1:h,3:f,4:f"},
      {"empty value removes", Kind::Tel, "1:f,2:h,3:f", "", ":f", "2:h"},
      {"removing the only item", Kind::Tel, "1:f", "", ":f", ""},
      {"into an empty list", Kind::Tel, "", "5", ":h", "5:h"},
      {"untagged item dropped", Kind::Tel, "abc,1:h", "2", ":f", "1:h,2:f"},
      {"longer tag left alone", Kind::Tel, "1:f1,2:f", "3", ":f", "1:f1,3:f"},
      {"only line breaks", Kind::Tel, "1:h", "\r\n", ":f", "1:h,:f"},
      {"blank lines skipped", Kind::Tel, "", "\r\n\r\na\r\n\r\nb\r\n", ":f", "a:f,b:f"},
      {"escaped value", Kind::Tel, "", "1,2:3\\", ":h", "1\\,2\\:3\\\\:h"},
      {"kanji 0x5C not escaped", Kind::Tel, "", "\x95\x5C\x83\x5C", ":h", "\x95\x5C\x83\x5C:h"},
      {"others kept as written", Kind::Tel, "\x95\x5C\\,x:f,y:h", "z", ":h",
       "\x95\x5C\\,x:f,z:h"},
      {"value ends at NUL", Kind::Tel, "", "1\0" "2"sv, ":h", "1:h"},
      {"list ends at NUL", Kind::Tel, "1:f\0"sv, "2", ":h", "1:f,2:h"},
      {"dangling backslash dropped", Kind::Tel, "1:f,2:h\\", "3", ":f", "2:h,3:f"},
      {"mail escape set", Kind::Mail, "", "a(b),c:d\\", "(f)", "a\\(b\\)\\,c:d\\\\(f)"},
      {"mail others kept", Kind::Mail, "p\\(q(h),r(f)", "s", "(f)", "p\\(q(h),s(f)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The copy is built from the view's length, so a NUL inside the list reaches the setter, which
    // must stop there and still append the new item.
    EXPECT_EQ(Rewrite(c.kind, std::string(c.before), c.value, c.tag), c.after);
  }
}

// Fax lists share the telephone syntax.
TEST(AddressTextList, FaxUsesTheTelephoneSyntax) {
  std::string list = "1:h,2:f";
  ASSERT_TRUE(AddressText::SetFax(list, "a,b:c", ":f"));
  // The old fax item is replaced, and the comma and colon in the value are escaped so that they
  // are not read as a separator or a tag.
  EXPECT_EQ(list, "1:h,a\\,b\\:c:f");
}

// Whatever a value holds, writing it and reading it back gives it again, and
// the other tag of the same list reads as before.
TEST(AddressTextList, RoundTripLeavesOtherTagsUntouched) {
  // Mixes both meanings of the byte 0x5C: as the second half of 表 and ソ it must stay single, while
  // the real backslash at the end must be doubled. With the tag ":hh" the second item is written
  // as 83 5C 5C 5C and the tag.
  const std::string kanjiLines = std::string(kHyouChar) + "\r\n" + std::string(kSo) + "\\";
  // The list and value are owned strings because some are put together at run time; the tags are
  // literals and can stay views.
  struct Trip {
    Kind kind;
    std::string_view tag;
    std::string_view otherTag;
    std::string list;
    std::string value;
  };
  const Trip trips[] = {
      {Kind::Tel, ":f", ":h", "9\\:9:h,0:f", "03-1234-5678"},
      {Kind::Tel, ":f", ":h", "9\\:9:h,0:f", "a,b:c\\d(e)"},
      {Kind::Tel, ":hh", ":h", std::string(kSo) + ":h", kanjiLines},
      {Kind::Mail, "(h)", "(f)", "o\\(k\\)(f)", "x(y)@z,w:v"},
      {Kind::Mail, "(f)", "(h)", std::string(kHyouChar) + "(h)", kanjiLines},
  };
  for (const auto& t : trips) {
    SCOPED_TRACE(t.value);
    const auto other = Read(t.kind, t.otherTag, t.list);
    // Without this check, an other tag missing both before and after the rewrite would compare
    // equal and prove nothing.
    ASSERT_TRUE(other.has_value());
    const std::string written = Rewrite(t.kind, t.list, t.value, t.tag);
    // Exact return holds for these values because none has a blank line or a line break at an end,
    // which writing would drop.
    EXPECT_EQ(Read(t.kind, t.tag, written), t.value);
    EXPECT_EQ(Read(t.kind, t.otherTag, written), other);
  }
}

}  // namespace
