// The suite CSV form: its tables against the format's own, the lines written
// in every output form against golden files, the value forms, the 3-to-4
// encoding and the reading rules.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "Kcf3To4.h"
#include "KcfLineWriter.h"
#include "KcfScanner.h"
#include "KcfTables.h"
#include "KcfTestUtil.h"
#include "KcfValues.h"
#include "PIMTime.h"
#include "TestEnv.h"

using namespace kcftest;

namespace {
#include "KcfTableRows.inc"

// Splits at white space, so a row without a title gives two words, not an empty third.
std::vector<std::string> Words(const char* row) {
  std::istringstream in(row);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// One fixed value per field, used on both sides: the writer test puts these into the golden texts
// and the scanner test expects them back. Changing a value or adding a case therefore calls for
// new golden files. Fields without a case, and the number -1, give an empty value.
std::string SampleValue(int field) {
  switch (field) {
    case KCF_SCRT: return "*";
    case 32: return "19980710090000";  // TIM1
    case 33: return "19980710103000";  // TIM2
    case KCF_ALRM: return "19980710084500";
    case KCF_ALON: return "*";
    // Quotes and a line break inside a value are what the output forms have to escape, so this one
    // value exercises those rules in every form whose layout has the field.
    case KCF_MEM1: return Sj("会議 \"定例\"\r\n二行目");
    case KCF_NAME: return Sj("山田太郎");
    case KCF_NAPR: return Sj("ﾔﾏﾀﾞﾀﾛｳ");
    case KCF_CHK1: return KcfFormatCheckMark(1);
    case KCF_tPID: return KcfFormatRecordNumber(0x1a);
    case KCF_SKIX: return KcfFormatLinks({2, 3});
    case KCF_CLOR: return KcfFormatColor(0xFF0000);
    case KCF_TCDY: return KcfFormatDateOnly(CPIMTime(1998, 7, 1, 0, 0, 0));
    default: return "";
  }
}

}  // namespace

TEST(KcfTables, MatchTheFormatsTables) {
  // Fatal, because the loop below indexes kFieldRows up to kKcfFieldCount.
  ASSERT_EQ(std::size(kFieldRows), static_cast<size_t>(kKcfFieldCount));
  for (int i = 0; i < kKcfFieldCount; ++i) {
    std::vector<std::string> w = Words(kFieldRows[i]);
    const KcfField* f = KcfFieldAt(i);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->code, w[0]) << i;
    EXPECT_EQ(f->type, w[1]) << i;
    EXPECT_EQ(f->title, w.size() > 2 ? Sj(w[2].c_str()) : "") << i;
    // Looking a code up must lead back to its own index, so a code entered twice fails here.
    EXPECT_EQ(KcfFindField(w[0]), i);
  }
  // 116 must lie outside the table, and the lookup of codes minds upper and lower case.
  EXPECT_EQ(KcfFieldAt(116), nullptr);
  EXPECT_EQ(KcfFindField("scrt"), -1);
  ASSERT_EQ(std::size(kLayoutRows), static_cast<size_t>(kKcfLayoutCount));
  for (int l = 0; l < kKcfLayoutCount; ++l) {
    std::vector<int> expected;
    for (const std::string& code : Words(kLayoutRows[l])) expected.push_back(KcfFindField(code));
    EXPECT_EQ(KcfLayout(l), expected) << l;
    EXPECT_LE(KcfLayout(l).size(), static_cast<size_t>(kKcfMaxLayoutFields));
  }
  // Named field numbers agree with the table.
  const std::pair<int, const char*> named[] = {
      {KCF_SCRT, "SCRT"}, {KCF_MEM1, "MEM1"}, {KCF_IMJG, "IMJG"}, {KCF_OXLS, "OXLS"}, {KCF_ORTF, "ORTF"},
      {KCF_tPID, "tPID"}, {KCF_SKIX, "SKIX"}, {KCF_DPTM, "DPTM"}, {KCF_ETDY, "ETDY"}, {KCF_STDY, "STDY"},
      {KCF_DAT1, "DAT1"}, {KCF_SOND, "SOND"}, {KCF_FILE, "FILE"}, {KCF_DPLN, "DPLN"}, {KCF_MSTN, "MSTN"},
      {KCF_HOLI, "HOLI"}, {KCF_PEND, "PEND"}, {KCF_QMEM, "QMEM"}, {KCF_ATSC, "ATSC"}, {KCF_XLIF, "XLIF"},
      {KCF_CLSC, "CLSC"}, {KCF_RMK2, "RMK2"}, {KCF_BMP1, "BMP1"}, {KCF_FLNM, "FLNM"}, {KCF_MISC, "MISC"}};
  for (auto [number, code] : named) EXPECT_EQ(KcfFindField(code), number) << code;
}

TEST(KcfTables, BoxesAndLayoutsPerForm) {
  // Boxes per kind 0-6; they add up to the 15 rows below.
  const int counts[] = {2, 2, 1, 5, 1, 1, 3};
  for (int k = 0; k < kKcfKindCount; ++k) EXPECT_EQ(KcfBoxCount(k), counts[k]);
  struct Row {
    int kind, box;
    const char* type;
    const char* file;
    // Layout number for each output form 0-4.
    int layouts[5];
  } rows[] = {
      {0, 0, "SCDL", "SCHEDUL1.BOX", {0, 0, 0, 17, 0}},  {0, 1, "SCDL", "SCHEDUL2.BOX", {0, 9, 14, 18, 14}},
      {1, 0, "ANNV", "ANNIV1.BOX", {1, 10, 1, 19, 1}},   {1, 1, "ANNV", "ANNIV2.BOX", {2, 11, 2, 20, 2}},
      {2, 0, "ADRS", "ADDRESS1.BOX", {3, 12, 15, 21, 28}}, {3, 0, "NOTE", "FRNOTE1.BOX", {5, 5, 5, 22, 5}},
      {3, 1, "NOTE", "FRNOTE1.BOX", {5, 5, 5, 22, 5}},   {3, 2, "PANT", "PAINT1.BOX", {6, 13, 6, 22, 6}},
      {3, 3, "PINK", "INKNOTE1.BOX", {7, 7, 7, 22, 7}},  {3, 4, "NOTE", "FRNOTE.BOX", {5, 5, 5, 22, 5}},
      {4, 0, "TODO", "TODO.BOX", {8, 8, 8, 23, 8}},      {5, 0, "", "", {24, 24, 24, 24, 24}},
      {6, 0, "", "", {25, 25, 25, 25, 25}},              {6, 1, "SPSH", "SPSHEET.BOX", {26, 26, 26, 25, 26}},
      {6, 2, "JWRD", "WORDPRO1.BOX", {27, 27, 27, 25, 27}},
  };
  for (const Row& r : rows) {
    const KcfBox* b = KcfBoxAt(r.kind, r.box);
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(b->typeCode, r.type);
    EXPECT_STREQ(b->fileName, r.file);
    for (int t = 0; t < 5; ++t) EXPECT_EQ(KcfBoxLayout(r.kind, r.box, t, 0), r.layouts[t]) << r.kind << r.box << t;
  }
  // The last argument picks a second address layout: form 0 goes from 3 to 4, while form 1 stays
  // at 12.
  EXPECT_EQ(KcfBoxLayout(2, 0, 0, 1), 4);
  EXPECT_EQ(KcfBoxLayout(2, 0, 1, 1), 12);
  // Kind 0 has boxes 0 and 1 and the forms end at 4, so box 2 gives null and form 5 gives -1.
  EXPECT_EQ(KcfBoxAt(0, 2), nullptr);
  EXPECT_EQ(KcfBoxLayout(0, 0, 5, 0), -1);
  const long folders[] = {0x3003, 0x3008, 0x3009, 0x300B, 0x300C, 0x3000, 0x300D};
  for (int k = 0; k < kKcfKindCount; ++k) EXPECT_EQ(KcfKindFolder(k), folders[k]);
}

// The kind is worked out from the field codes alone. The cases pin which code wins when several
// kinds could claim a line: ORTF beats ANN1, ANN2 beats NAME, NAME beats STDY. PRTY turns "MARK
// ETDY" from kind 3 into kind 4, and a line with nothing telling, even an unknown code, falls back
// to 3.
TEST(KcfTables, KindOfBoxAndSources) {
  struct Case {
    const char* codes;
    int kind;
  } cases[] = {
      {"SCRT ORTF ANN1", 6}, {"ANN2 NAME", 1}, {"NAME STDY", 2}, {"DAT1", 0}, {"ALON TIM1", 0},
      {"TIM1", 3},           {"MARK ETDY PRTY", 4}, {"MARK ETDY", 3}, {"MSTN", 5}, {"SOND", 6}, {"XXXX", 3},
  };
  for (const Case& c : cases) {
    std::vector<int> fields;
    for (const std::string& code : Words(c.codes)) fields.push_back(KcfFindField(code));
    EXPECT_EQ(KcfKindOfCodes(fields), c.kind) << c.codes;
  }
  // Every layout is recognised as the kind of the boxes that use it.
  for (int k = 0; k < kKcfKindCount; ++k)
    for (int b = 0; b < KcfBoxCount(k); ++b)
      for (int t = 0; t < 5; ++t) {
        int layout = KcfBoxLayout(k, b, t, 0);
        if (k == 6 && t != 3 && b == 0) continue;  // a document box only form 3 writes
        EXPECT_EQ(KcfKindOfCodes(KcfLayout(layout)), k) << "layout " << layout;
      }
  // 1 means the source doubles quotes inside a value, 0 that it does not, -1 that the source is
  // not known. The name must match exactly, including case.
  EXPECT_EQ(KcfSourceDoubleQuotes("TQ-41"), 1);
  EXPECT_EQ(KcfSourceDoubleQuotes("Korvastelv1.0"), 0);
  EXPECT_EQ(KcfSourceDoubleQuotes("Korvastelv1.2"), 1);
  EXPECT_EQ(KcfSourceDoubleQuotes("Korvastelv3.0"), -1);
  EXPECT_EQ(KcfSourceDoubleQuotes("tq-41"), -1);
}

TEST(KcfLineWriter, TwoBoxesInEveryOutputFormMatchGoldenFiles) {
  // A fixed time, since the trailer of form 1 carries it and the text is compared byte for byte.
  const CPIMTime written(1998, 7, 10, 12, 0, 0);
  // Pairs of kind and box: the first schedule box and the address box.
  const int boxes[2][2] = {{0, 0}, {2, 0}};
  for (int target = 0; target < 5; ++target) {
    CKcfLineWriter w(target);
    std::string text;
    for (const auto& kb : boxes) {
      int layout = KcfBoxLayout(kb[0], kb[1], target, 0);
      // The same columns drive the heading and the values, so the two cannot drift apart; true
      // keeps the picture column.
      std::vector<int> columns = CKcfLineWriter::BoxColumns(layout, true);
      w.WriteHeadingGroup(kb[0], kb[1], 1, columns, text);
      w.BeginLine(KCFLINE_RECORD, text);
      for (int field : columns) w.AppendValue(SampleValue(field), text);
      w.EndLine(text);
    }
    if (target == 1) w.WriteTrailer(written, 2, 2, text);
    w.WriteEndMark(text);
    // The scanner test reads the same golden files, so a change to them must satisfy both tests.
    std::string name = "two_boxes_form" + std::to_string(target) + ".kcf";
    std::string path = korvtest::TestDir() + "/" + name;
    WriteBytes(path, text);
    EXPECT_EQ(ReadBytes(path), ReadBytes(DataPath(name))) << name;
  }
}

TEST(KcfLineWriter, EmptyValuesAndPicturelessAddresses) {
  // A period schedule in layout 14 that is not secret and has no memo.
  CKcfLineWriter w(2);
  std::string line;
  w.BeginLine(KCFLINE_RECORD, line);
  w.AppendValue(KcfFormatFlag(false), line);
  w.AppendValue(KcfFormatPeriodBound(CPIMTime(1998, 7, 1, 0, 0, 0)), line);
  w.AppendValue(KcfFormatPeriodBound(CPIMTime(1998, 7, 3, 0, 0, 0)), line);
  // An empty value is written as nothing at all between the commas, without quotes, which is why
  // the expected line ends in a comma. A flag that is off is not empty: it is a quoted blank.
  w.AppendValue("", line);
  w.EndLine(line);
  EXPECT_EQ(line, "\"D\",\" \",\"1998070103    \",\"1998070303    \",\r\n");
  // Heading lines quote an empty title.
  std::string heading;
  // With no records and one column, form 2 writes just a line of codes and a line of titles.
  w.WriteHeadingGroup(0, 1, 0, {KCF_MISC}, heading);
  EXPECT_EQ(heading, "\"I\",\"MISC\"\r\n\"T\",\"\"\r\n");
  // Layout 21 has one picture column, KCF_IMJG, which false leaves out; layout 22 loses nothing by
  // it.
  std::vector<int> with = CKcfLineWriter::BoxColumns(21, true);
  std::vector<int> without = CKcfLineWriter::BoxColumns(21, false);
  EXPECT_EQ(with.size(), without.size() + 1);
  EXPECT_EQ(std::count(without.begin(), without.end(), KCF_IMJG), 0);
  EXPECT_EQ(CKcfLineWriter::BoxColumns(22, false).size(), KcfLayout(22).size());
}

// Dates are fixed at 14 characters, and blanks stand for the parts a value lacks. The sample time
// has one-digit hours, minutes and seconds to show the zero padding.
TEST(KcfValues, Forms) {
  const CPIMTime t(1998, 7, 10, 9, 5, 7);
  EXPECT_EQ(KcfFormatTime(t), "19980710090507");
  EXPECT_EQ(KcfFormatDateOnly(t), "19980710      ");
  // The clock time is dropped: "03" and four blanks follow the date, though t is 09:05:07.
  EXPECT_EQ(KcfFormatPeriodBound(t), "1998071003    ");
  EXPECT_EQ(KcfFormatAnniversary(7, 10), "    0710      ");
  // The last number is written one lower, 5 as 4; a rule that lacks its parts gives an empty
  // value.
  EXPECT_EQ(KcfFormatWeek("07 3 5"), "    0734");
  EXPECT_EQ(KcfFormatWeek("07"), "");
  EXPECT_EQ(KcfFormatCheckMark(0), "");
  EXPECT_EQ(KcfFormatCheckMark(3), Sj("△"));
  // Priorities count from 1 and are written from 0, so 4 becomes "03". The out-of-range 9 becomes
  // "01", the text of priority 2.
  EXPECT_EQ(KcfFormatPriority(1), "00");
  EXPECT_EQ(KcfFormatPriority(4), "03");
  EXPECT_EQ(KcfFormatPriority(9), "01");
  EXPECT_EQ(KcfFormatDayOff(true), "02");
  // The length is given because the first byte is a NUL, which would otherwise end the string at
  // once.
  EXPECT_EQ(KcfFormatHexBytes(std::string("\x00\xAB\x7f", 3)), "00AB7F");
  // Record numbers and links are lower-case hex without padding, unlike the bytes above and the
  // colour below.
  EXPECT_EQ(KcfFormatRecordNumber(0x1F2), "1f2");
  EXPECT_EQ(KcfFormatLinks({0x10, 0xab}), "10/ab");
  EXPECT_EQ(KcfFormatLinks({}), "");
  EXPECT_EQ(KcfFormatColor(0xFF), "000000FF");
  EXPECT_EQ(KcfFormatPosition(3), "03");
  EXPECT_EQ(KcfFormatClassCode(), Sj("　"));
  // The flag decides whether an empty memo is left out or written as an empty item.
  EXPECT_EQ(KcfFormatMemoItem("", false), "");
  EXPECT_EQ(KcfFormatMemoItem("", true), "MEM1:\x1E\x0C");
  std::string sub;
  KcfAppendItem("MARK", "01", sub);
  KcfAppendItem("MEM1", "", sub);
  KcfEndSubRecord(sub);
  // 0x1E closes each item, empty ones too, and 0x0C closes the whole sub-record.
  EXPECT_EQ(sub, "MARK:01\x1EMEM1:\x1E\x0C");
}

TEST(KcfValues, ReadingHexBytesAndNumberLists) {
  std::string bytes;
  // Digits are taken in pairs of either case, and a blank may stand for the first digit of a pair:
  // "0a", "Ff" and " 1" give 0A, FF and 01. An odd digit left over is refused.
  EXPECT_TRUE(KcfReadHexBytes("0aFf 1", bytes));
  EXPECT_EQ(bytes, std::string("\x0a\xff\x01", 3));
  EXPECT_FALSE(KcfReadHexBytes("0aF", bytes));
  EXPECT_FALSE(KcfReadHexBytes("0g", bytes));
  size_t used = 0;
  // Stops at the first character that is not a hex digit and reports how many it used: "1aF" is
  // three.
  EXPECT_EQ(KcfReadHexNumber("1aF/x", &used), 0x1afu);
  EXPECT_EQ(used, 3u);
}

// A link list is hexadecimal numbers joined by "/", a last "/" allowed, as
// the writer writes it; anything else is refused and adds nothing.
TEST(KcfValues, NumberListsAreNumbersJoinedBySlashes) {
  const struct {
    const char* text;
    bool taken;
    std::vector<uint32_t> numbers;
  } rows[] = {
      {"10/ab/3", true, {0x10, 0xab, 3}}, {"10/AB/3/", true, {0x10, 0xab, 3}}, {"", true, {}},
      {"0", true, {0}},                   {"FFFFFFFF", true, {0xFFFFFFFF}},    {"100000000", false, {}},
      {"-1", false, {}},                  {"+4", false, {}},                   {"0x2", false, {}},
      {"1 4", false, {}},                 {"1//2", false, {}},                 {"/", false, {}},
      {" 1", false, {}},                  {"1 ", false, {}},                   {"1/g", false, {}},
      {"1\\2", false, {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string("\"") + r.text + "\"");
    // The list starts with 77 to show that numbers are appended to what is there, and that a
    // refused text leaves it as it was.
    std::vector<uint32_t> list{77};
    EXPECT_EQ(KcfReadNumberList(r.text, list), r.taken);
    std::vector<uint32_t> expected{77};
    expected.insert(expected.end(), r.numbers.begin(), r.numbers.end());
    EXPECT_EQ(list, expected);
  }
}

// A number is its digits alone, after leading blanks at most: a blank after
// a digit was read as a zero digit ("3 " as 30, "1 1" as 101), a stray byte
// after the digits was passed over ("1F" as 1 in a date, "12 34" as 0x12).
// A blank part of a date or time is the padding of a date without its time.
TEST(KcfValues, NumbersAreTheirDigitsAloneAfterLeadingBlanks) {
  // One text goes through three readers: a decimal count, a decimal date part and a 32-bit hex
  // number. They differ on blank input: "  " is 0 as a date part only, and "" is 0 as hex only.
  // The limits differ too: 2147483647 is the highest decimal taken, while as hex its ten digits
  // are too many. "12" shows the base, 12 against 0x12.
  const struct {
    const char* text;
    int count;     // -1: refused
    int datePart;  // -1: refused
    int64_t hex;   // -1: refused
  } rows[] = {
      {"3", 3, 3, 3},
      {"03", 3, 3, 3},
      {" 3", 3, 3, 3},
      {"  12", 12, 12, 0x12},
      {"3 ", -1, -1, -1},
      {"1 1", -1, -1, -1},
      {"12 ", -1, -1, -1},
      {"  ", -1, 0, -1},
      {"", -1, -1, 0},
      {"-1", -1, -1, -1},
      {"+3", -1, -1, -1},
      {"FF", -1, -1, 0xFF},
      {"0x2", -1, -1, -1},
      {"12 34", -1, -1, -1},
      {"2147483647", 2147483647, 2147483647, -1},
      {"2147483648", -1, -1, -1},
      {"FFFFFFFF", -1, -1, 0xFFFFFFFF},
      {"100000000", 100000000, 100000000, -1},
      {"00FF00\x1F", -1, -1, -1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string("\"") + r.text + "\"");
    int n = 0;
    // A refusal becomes -1, which no accepted text gives, as signs are refused. That way one
    // column holds both outcomes.
    EXPECT_EQ(KcfReadCount(r.text, &n) ? n : -1, r.count);
    EXPECT_EQ(KcfReadDatePart(r.text, &n) ? n : -1, r.datePart);
    uint32_t h = 0;
    // Widened to 64 bits so that 0xFFFFFFFF stays apart from the -1 of a refusal.
    EXPECT_EQ(KcfReadHex(r.text, &h) ? int64_t{h} : -1, r.hex);
  }
}

TEST(Kcf3To4, EncodeAndDecode) {
  // The first three characters carry the low six bits of each byte and the fourth the three pairs
  // of high bits. For "abc", 97, 98 and 99 give 33, 34 and 35, written "7", "8" and "9"; the high
  // bits are 01 three times, 010101 = 21, written "P".
  EXPECT_EQ(Encode3To4("abc"), "789P");
  std::string out;
  ASSERT_TRUE(Decode3To4("789P", out));
  EXPECT_EQ(out, "abc");
  // A tail of two bytes takes three characters and a tail of one takes two, so 7 bytes need 4 * 2
  // + 2 = 10.
  EXPECT_EQ(Encode3To4("ab").size(), 3u);
  EXPECT_EQ(Encode3To4("a").size(), 2u);
  EXPECT_EQ(Encoded3To4Length(7), 4u * 2 + 2);
  EXPECT_FALSE(Decode3To4("7", out));      // a last group of one character
  EXPECT_FALSE(Decode3To4("78!P", out));   // a character outside the 64
  EXPECT_TRUE(Decode3To4("", out));
  EXPECT_TRUE(out.empty());
  // Every byte value and every tail length survives a round trip.
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  // Covers each remainder by 3: 0 and 3 leave none, 1 and 256 leave one, 2 and 254 leave two. The
  // 256 also brings in every byte value.
  for (size_t n : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{254}, size_t{256}}) {
    std::string enc = Encode3To4(all.substr(0, n));
    EXPECT_EQ(enc.size(), Encoded3To4Length(n));
    ASSERT_TRUE(Decode3To4(enc, out));
    EXPECT_EQ(out, all.substr(0, n));
  }
  // The alphabet, value by value.
  const std::string alphabet = "012345ABCDEFGHIJKLMNOPQRSTUVWXYZ6789:;abcdefghijklmnopqrstuvwxyz";
  for (int v = 0; v < 64; ++v) {
    std::string one(1, static_cast<char>(v));
    // Values below 64 fit the low six bits, so the first character alone is the alphabet entry;
    // the second holds the high bits.
    EXPECT_EQ(Encode3To4(one)[0], alphabet[static_cast<size_t>(v)]) << v;
  }
}

TEST(KcfScanner, ReadsGoldenTextsBack) {
  for (int target = 0; target < 5; ++target) {
    std::string text = ReadBytes(DataPath("two_boxes_form" + std::to_string(target) + ".kcf"));
    // Starts with the quote rule of the form that wrote the text; a box header may still change it
    // by its source name.
    CKcfScanner s(text, KcfTargetDoublesQuotes(target));
    int records = 0;
    std::vector<int> columns;
    int kind = -1;
    while (!s.AtEndMark()) {
      // Without this a text that lacks its end mark would keep the loop going past its end.
      ASSERT_FALSE(s.AtEnd()) << target;
      char k = 0;
      ASSERT_TRUE(s.ReadLineKind(&k));
      if (k == 'I') {
        // ReadFieldCodes consumes the line with its end, so the loop must go on here; SkipLine
        // would swallow the line that follows.
        kind = s.ReadFieldCodes(columns);
        continue;
      }
      if (k == 'M') {
        unsigned count = 0;
        ASSERT_TRUE(s.ReadBoxHeader(nullptr, &count));
        EXPECT_EQ(count, 1u);
      }
      if (k == 'D') {
        ++records;
        std::string field;
        for (int column : columns) {
          ASSERT_TRUE(s.ReadField(field));
          // Whatever the form did to quotes and line breaks, the value must come back as it went
          // in.
          EXPECT_EQ(field, SampleValue(column)) << target << " kind " << kind;
        }
        // The record must hold no field beyond its columns.
        EXPECT_FALSE(s.ReadField(field));
      }
      s.SkipLine();
      ASSERT_TRUE(s.ConsumeLineEnd());
    }
    // One record for each of the two boxes.
    EXPECT_EQ(records, 2);
  }
}

TEST(KcfScanner, FieldRules) {
  using namespace std::literals;
  // Each text is a line as seen behind its kind, read until ReadField fails. With doubled quotes
  // on, two quotes give one; with them off both stay, and a quote not followed by a separator
  // belongs to the value. 0x1F comes back as a line break, quoted or not, while a real line break
  // ends only an unquoted field and a lone CR ends none. A NUL or 0x1A ends the text, and a comma
  // at the end of a line opens one more empty field.
  struct Case {
    std::string_view text;
    bool doubled;
    std::vector<std::string> fields;
  } cases[] = {
      {",\"a\"\"b\",c\r\n"sv, true, {"a\"b", "c"}},
      {",\"a\"\"b\",c\r\n"sv, false, {"a\"\"b", "c"}},
      {",\"x\"y\",\r\n"sv, false, {"x\"y", ""}},
      {",\"l1\r\nl2\"\r\n"sv, false, {"l1\r\nl2"}},
      {",\"a\x1F" "b\",c\x1F" "d\x1A"sv, false, {"a\r\nb", "c\r\nd"}},
      {",,\"\",\r\n"sv, false, {"", "", ""}},
      {",\"open"sv, false, {"open"}},
      {",ab\0cd"sv, false, {"ab"}},
      {"a\rb,c"sv, false, {"a\rb", "c"}},
  };
  for (const Case& c : cases) {
    CKcfScanner s(c.text, c.doubled);
    std::vector<std::string> got;
    std::string f;
    while (s.ReadField(f)) got.push_back(f);
    EXPECT_EQ(got, c.fields) << c.text;
  }
}

TEST(KcfScanner, LineKindsHeadersAndEnds) {
  {
    CKcfScanner s("\"D\",x", false);
    char k = 0;
    EXPECT_TRUE(s.ReadLineKind(&k));
    EXPECT_EQ(k, 'D');
    // Stops on the comma, which ReadField takes as the start of the first field.
    EXPECT_EQ(s.GetPosition(), 3u);
  }
  // A kind is one letter, quoted or bare, with a comma behind it. Anything else is refused without
  // moving, so the caller can still skip the line from its start.
  for (const char* none : {"\"DD\",x", "D\r\n", "\r\n", "\x1A", "", "DX,"}) {
    CKcfScanner s(none, false);
    char k = 0;
    EXPECT_FALSE(s.ReadLineKind(&k)) << none;
    EXPECT_EQ(s.GetPosition(), 0u);
  }
  {
    CKcfScanner s("i,\"SCRT\",\"ANN1\",\"ZZZZ\"\r\nrest", false);
    char k = 0;
    ASSERT_TRUE(s.ReadLineKind(&k));
    EXPECT_EQ(k, 'i');
    std::vector<int> columns;
    EXPECT_EQ(s.ReadFieldCodes(columns), KCFKIND_ANNIVERSARY);
    // An unknown code keeps its place as -1, so the columns after it would still line up with
    // their values.
    EXPECT_EQ(columns, (std::vector<int>{KCF_SCRT, KCF_ANN1, -1}));
    EXPECT_EQ(s.GetPosition(), std::string_view("i,\"SCRT\",\"ANN1\",\"ZZZZ\"\r\n").size());
  }
  {
    // An older source turns doubled quotes off even for a form that doubles.
    std::string text = "\"M\",\"0D\",\"Korvastelv1.0\",\"0003\",\"x\"\r\n,\"a\"\"b\"\r\n\x1A";
    CKcfScanner s(text, true);
    char k = 0;
    ASSERT_TRUE(s.ReadLineKind(&k));
    std::string source;
    unsigned count = 0;
    ASSERT_TRUE(s.ReadBoxHeader(&source, &count));
    EXPECT_EQ(source, "Korvastelv1.0");
    EXPECT_EQ(count, 3u);
    // The source name in the header overrides the setting passed to the constructor, for all lines
    // that follow.
    EXPECT_FALSE(s.GetDoubleQuotes());
    s.SkipLine();
    ASSERT_TRUE(s.ConsumeLineEnd());
    std::string f;
    ASSERT_TRUE(s.ReadField(f));
    EXPECT_EQ(f, "a\"\"b");
  }
  {
    CKcfScanner s("\"M\",\"0D\",\"TQ-41\"\r\n", false);
    char k = 0;
    ASSERT_TRUE(s.ReadLineKind(&k));
    // A box header without its count is refused. Both results may be null when the caller does not
    // need them.
    EXPECT_FALSE(s.ReadBoxHeader(nullptr, nullptr));
  }
  {
    // A text without its end mark ends at the NUL or the last byte.
    std::string text("\"D\",\"a\"\r\n\0\x1A", 11);
    // The length of 11 takes in the NUL and the 0x1A behind it. The NUL comes first, so the
    // scanner is at the end but not at an end mark.
    CKcfScanner s(text, false);
    char k = 0;
    ASSERT_TRUE(s.ReadLineKind(&k));
    s.SkipLine();
    EXPECT_TRUE(s.ConsumeLineEnd());
    EXPECT_TRUE(s.AtEnd());
    EXPECT_FALSE(s.AtEndMark());
  }
}

// Even rounds damage a golden text, odd rounds string together bytes that matter to the scanner.
// Results are ignored; the test asks only that reading ends and stays in bounds. The fixed seed
// makes every run use the same inputs, so a failing round can be repeated.
TEST(KcfFuzz, ScannerAndDecodersStayInsideTheirBytes) {
  std::mt19937 rng(99);
  std::string seed = ReadBytes(DataPath("two_boxes_form3.kcf"));
  ASSERT_FALSE(seed.empty());
  const char alphabet[] = {'"', ',', '\r', '\n', '\x1A', '\x1F', '\x1E', '\x0C', 'D', 'I', 'M', '0', 'a', '\x82', ' '};
  for (int round = 0; round < 600; ++round) {
    std::string bytes;
    if (round % 2 == 0) {
      bytes = seed;
      // One to eight edits: replace a byte, cut out up to six, or cut off the rest. It stops when
      // the text is empty, as rng() % 0 is undefined.
      for (int e = 0, n = 1 + static_cast<int>(rng() % 8); e < n && !bytes.empty(); ++e) {
        size_t at = rng() % bytes.size();
        switch (rng() % 3) {
          case 0: bytes[at] = alphabet[rng() % sizeof alphabet]; break;
          case 1: bytes.erase(at, 1 + rng() % 6); break;
          default: bytes.resize(at); break;
        }
      }
    } else {
      for (size_t i = 0, n = rng() % 300; i < n; ++i) bytes.push_back(alphabet[rng() % sizeof alphabet]);
    }
    // A heap copy of exactly these bytes lets the sanitizer see an over-read.
    std::unique_ptr<char[]> exact(new char[bytes.size() + 1]);
    std::copy(bytes.begin(), bytes.end(), exact.get());
    CKcfScanner s(std::string_view(exact.get(), bytes.size()), round % 3 == 0);
    // The bound stops a scanner that no longer advances from hanging the test.
    for (int guard = 0; guard < 10000 && !s.AtEnd() && !s.AtEndMark(); ++guard) {
      char k = 0;
      std::string field;
      if (s.ReadLineKind(&k)) {
        if (k == 'I') {
          std::vector<int> columns;
          s.ReadFieldCodes(columns);
          continue;
        }
        if (k == 'M') s.ReadBoxHeader(nullptr, nullptr);
        // Each field goes through all the decoders, whatever its column, so they meet malformed
        // input too.
        while (s.ReadField(field)) {
          std::string out;
          Decode3To4(field, out);
          KcfReadHexBytes(field, out);
          std::vector<uint32_t> list;
          KcfReadNumberList(field, list);
          int part = 0;
          KcfReadDatePart(field, &part);
          uint32_t hex = 0;
          KcfReadHex(field, &hex);
        }
      }
      s.SkipLine();
      // With no line end to take and the end not reached, the next round would start at the same
      // place, so the text is given up.
      if (!s.ConsumeLineEnd() && !s.AtEnd() && !s.AtEndMark()) break;
    }
    EXPECT_LE(s.GetPosition(), bytes.size());
  }
}
