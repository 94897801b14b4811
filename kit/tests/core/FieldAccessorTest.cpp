// The typed field accessors on the current-record buffer: the stored bytes of
// every value form, the kinds and ranges each setter refuses (leaving the
// record as it was), the getters' reading rules, the summary layout, the byte
// fields handed out as the object's copies, and the period whose kept start
// belongs to one record only.
#include "FieldAttr.h"
#include "FieldForms.h"
#include "KitTestDb.h"
#include "PIMTime.h"
#include "TipFieldTable.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using kittest::Field;
using kittest::SetField;

// A database object whose layout flag a test can set (no engine needed for
// work on the buffer alone).
class FieldObj : public CULDAObj {
 public:
  // Flag 1 selects the summary layout and 0 the record's own. The tests set it after SetTipFlag,
  // once the record has been laid out.
  void SetLayout(int flag) { m_layoutFlag = flag; }
};

// Every slot's value, to show that a refusal changed nothing.
std::vector<std::string> Snapshot() {
  // The values are copied into strings of their own because setters write to the same current
  // table; a later comparison needs the old bytes. Attributes are not part of the snapshot.
  std::vector<std::string> values;
  for (int i = 0; i < CTipFieldTable::kSlotMax; ++i) values.emplace_back(CTipFieldTable::Current().SlotValue(i));
  return values;
}

// The code must exist in the current layout, since the slot number found is used without a test
// for a negative result.
uint32_t Attribute(std::string_view code) {
  const CTipFieldTable& t = CTipFieldTable::Current();
  return t.Slot(t.FindSlot(code)).attribute;
}

// The time of day is not zero, so a stored value shows whether a setter keeps it (19980506093015)
// or drops it, as the holiday date does (19980506000000).
const CPIMTime kMay6(1998, 5, 6, 9, 30, 15);

class FieldAccessorTest : public ::testing::Test {
 protected:
  // Init is never called on this object. The field data lives in the shared current table, so a
  // test lays out a record with SetTipFlag before it uses any field.
  FieldObj m_obj;
};

TEST_F(FieldAccessorTest, SettersStoreEachValueForm) {
  // Two links are stored as a count and then the ids, each four bytes with the low byte first: 2,
  // 5, 7 gives twelve bytes.
  CSelectTips links;
  links.Add(5);
  links.Add(7);
  // The zero in the middle shows that byte fields go by the length passed in and do not stop at a
  // zero.
  const char bytes[] = {1, 0, 2};
  // Each row lays out one kind, calls one setter and names the slot, bytes and attribute expected.
  // Numbers are low byte first, so colour 0x00112233 becomes 33 22 11 00, while row 7 is text
  // padded to two digits, "07". An anniversary blanks the year with four spaces, and setters
  // called without a date store a lone zero byte.
  const struct {
    uint16_t kind;
    std::function<bool(CULDAObj&)> set;
    const char* code;
    // Text is compared with its closing zero. The expected literals need the s suffix, because a
    // string built from a plain "1\0" would stop at the zero and hold one byte.
    std::string stored;
    uint32_t attribute;
  } cases[] = {
      {TIPFLAG_ACTION, [](CULDAObj& o) { return o.SetSecret(1); }, "SCRT", "1\0"s, FIELDATTR_FLAG},
      {TIPFLAG_MEMO, [](CULDAObj& o) { return o.SetCheck(1); }, "MARK", "1\0"s, FIELDATTR_FLAG},
      {TIPFLAG_DAYSCHEDULE, [](CULDAObj& o) { return o.SetEntryDay(kMay6); }, "TCDY", "19980506093015\0"s,
       FIELDATTR_DATETIME},
      {0xF00, [](CULDAObj& o) { return o.SetCheckDate(kMay6); }, "FNDY", "19980506093015\0"s, FIELDATTR_DATETIME},
      {TIPFLAG_PLAN, [](CULDAObj& o) { return o.SetMemo("A"); }, "MEMO", "A\0"s, FIELDATTR_TEXT},
      {0x505, [](CULDAObj& o) { return o.SetMemo("m"); }, "MEMO", "m\0"s, FIELDATTR_TEXT},
      {TIPFLAG_PERIODSCHEDULE, [](CULDAObj& o) { return o.SetColor(0x00112233); }, "CLOR", "\x33\x22\x11\0"s,
       FIELDATTR_COLOR},
      {TIPFLAG_DETAILPLAN, [](CULDAObj& o) { return o.SetDisplayPosition(7); }, "POSN", "07\0"s, FIELDATTR_NUMBER},
      {TIPFLAG_MILESTONE, [](CULDAObj& o) { return o.SetParentPlanFukuro(0x3020); }, "PPLN", "\x20\x30\0\0"s,
       FIELDATTR_LONG},
      {TIPFLAG_MILESTONE, [](CULDAObj& o) { return o.SetLimitDay(kMay6); }, "LTDY", "19980506093015\0"s,
       FIELDATTR_DATETIME},
      {TIPFLAG_ACTION, [](CULDAObj& o) { return o.SetLimitDay(); }, "LTDY", "\0"s, FIELDATTR_DATETIME},
      {TIPFLAG_ACTION, [](CULDAObj& o) { return o.SetDisplayStart(); }, "ETDY", "\0"s, FIELDATTR_DATETIME},
      {TIPFLAG_DAYSCHEDULE, [](CULDAObj& o) { return o.SetPending(1); }, "PEND", "1\0"s, FIELDATTR_FLAG},
      {TIPFLAG_DAYSCHEDULE, [](CULDAObj& o) { return o.SetAlarm(1); }, "ALON", "1\0"s, FIELDATTR_FLAG},
      {TIPFLAG_PERIODSCHEDULE, [](CULDAObj& o) { return o.SetAlarmTime(kMay6); }, "ALRM", "19980506093015\0"s,
       FIELDATTR_DATETIME},
      {TIPFLAG_HOLIDAY, [](CULDAObj& o) { return o.SetDate(kMay6); }, "HOL1", "Z19980506000000\0"s,
       FIELDATTR_CODEDDATE},
      {TIPFLAG_ANNIVERSARY, [](CULDAObj& o) { return o.SetDate(CPIMTime(1996, 2, 29, 0, 0, 0)); }, "ANN1",
       "Z    0229000000\0"s, FIELDATTR_CODEDDATE},
      {TIPFLAG_ANNIVERSARY, [](CULDAObj& o) { return o.SetDate(); }, "ANN1", "\0"s, FIELDATTR_CODEDDATE},
      {TIPFLAG_HOLIDAY, [](CULDAObj& o) { return o.SetDayofWeek("010202"); }, "HOL2", "Y    010202\0"s,
       FIELDATTR_CODEDDATE},
      {TIPFLAG_ANNIVERSARY, [](CULDAObj& o) { return o.SetDayofWeek(""); }, "ANN2", "\0"s, FIELDATTR_CODEDDATE},
      {TIPFLAG_ANNIVERSARY, [](CULDAObj& o) { return o.SetHoliday(1); }, "HOLI", "1\0"s, FIELDATTR_FLAG},
      {TIPFLAG_ACTION, [](CULDAObj& o) { return o.SetPriority(10); }, "PRTY", "10\0"s, FIELDATTR_NUMBER},
      {TIPFLAG_ACTION, [](CULDAObj& o) { return o.SetDisplayStart(kMay6); }, "ETDY", "19980506093015\0"s,
       FIELDATTR_DATETIME},
      {0x503, [](CULDAObj& o) { return o.SetFilename("f.txt"); }, "CLAS", "f.txt\0"s, FIELDATTR_TEXT},
      {0x506, [&](CULDAObj& o) { return o.SetPreference(bytes, 3); }, "PRF1", "\x01\0\x02"s, FIELDATTR_PRINTFORM},
      {0x504, [&](CULDAObj& o) { return o.SetImageData(bytes, 3); }, "IMG1", "\x01\0\x02"s, FIELDATTR_BYTES},
      {0x504, [&](CULDAObj& o) { return o.SetInkData(bytes, 3); }, "HTXT", "\x01\0\x02"s, FIELDATTR_BYTES},
      {0x504, [&](CULDAObj& o) { return o.SetBitmapData(bytes, 3); }, "WBMP", "\x01\0\x02"s, FIELDATTR_BYTES},
      {0xF00, [](CULDAObj& o) { return o.SetFilename("Report.lnk"); }, "FLNM", "Report.lnk\0"s, FIELDATTR_TEXT},
      {0xF00, [](CULDAObj& o) { return o.SetMachineName("pc"); }, "MCID", "pc\0"s, FIELDATTR_TEXT},
      {0xF00, [](CULDAObj& o) { return o.SetPathName("C:\\d"); }, "FPTH", "C:\\d\0"s, FIELDATTR_TEXT},
      {0xF00, [](CULDAObj& o) { return o.SetApplication("ed"); }, "APPL", "ed\0"s, FIELDATTR_TEXT},
      {0xF00, [](CULDAObj& o) { return o.SetFileModifiedTime(kMay6); }, "FMTM", "19980506093015\0"s,
       FIELDATTR_DATETIME},
      {0xF00, [](CULDAObj& o) { return o.SetDisplayDate(); }, "DPDY", "\0"s, FIELDATTR_DATETIME},
      {TIPFLAG_BOARD, [](CULDAObj& o) { return o.SetCurrentPage(3); }, "PBCP", "\x03\0\0\0"s, FIELDATTR_LONG},
      {TIPFLAG_PREFERENCE, [&](CULDAObj& o) { return o.SetData(bytes, 3); }, "PFDT", "\x01\0\x02"s,
       FIELDATTR_PREFDATA},
      {0x402, [&](CULDAObj& o) { return o.SetLinkData(links); }, "LIDS", "\x02\0\0\0\x05\0\0\0\x07\0\0\0"s,
       FIELDATTR_LINKS},
      {TIPFLAG_BOARD, [](CULDAObj& o) { return o.SetLinkData(CSelectTips{}); }, "LIDS", "\0\0\0\0"s,
       FIELDATTR_LINKS},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(m_obj.SetTipFlag(c.kind));
    // A wrong attribute before the call shows that the setter sets its own.
    CTipFieldTable::Current().SetSlotAttribute(CTipFieldTable::Current().FindSlot(c.code), 0);
    // The code is printed on failure, since rows of the table are otherwise indistinguishable in
    // the output.
    EXPECT_TRUE(c.set(m_obj)) << c.code;
    EXPECT_EQ(Field(c.code), c.stored) << c.code;
    EXPECT_EQ(Attribute(c.code), c.attribute) << c.code;
  }
}

// The accessors find each field by kind and slot number; on every kind they
// must land on the slot whose code is the field, or refuse where it has none.
TEST_F(FieldAccessorTest, SlotNumbersAgreeWithEverySchema) {
  // These are the kinds whose schemas are compared; adding a kind here puts it through all the
  // checks in the loop.
  const uint16_t kinds[] = {0x101, 0x102, 0x103, 0x201, 0x202, 0x203, 0x204, 0x300, 0x401, 0x404,
                            0x501, 0x502, 0x505, 0x506, 0x800, 0x900, 0xF00};
  for (uint16_t kind : kinds) {
    SCOPED_TRACE(kind);
    ASSERT_TRUE(m_obj.SetTipFlag(kind));
    const CTipFieldTable& t = CTipFieldTable::Current();
    CPIMTime when;
    // The getter goes by kind and slot number and the comparison value by code, so the two agree
    // only if the number points at LMTM.
    ASSERT_TRUE(m_obj.GetLastModifiedTime(when));
    EXPECT_EQ(when, FieldForms::ReadDateTime(Field("LMTM")));

    const bool hasLinks = t.FindSlot("LIDS") >= 0;
    // The kind itself is the stored value, so each pass writes something different and bytes left
    // from an earlier kind cannot match. For 0x204 the single link id is stored as 04 02 00 00.
    EXPECT_EQ(m_obj.SetLinkData(CSelectTips{kind}), hasLinks);
    if (hasLinks) {
      EXPECT_EQ(Field("LIDS"), FieldForms::LinkList(CSelectTips{kind}));
    }
    EXPECT_EQ(m_obj.SetColor(kind), t.FindSlot("CLOR") >= 0);
    if (t.FindSlot("CLOR") >= 0) {
      EXPECT_EQ(Field("CLOR"), FieldForms::Long32(kind));
    }
    EXPECT_EQ(m_obj.SetParentPlanFukuro(kind), t.FindSlot("PPLN") >= 0);
    if (t.FindSlot("PPLN") >= 0) {
      EXPECT_EQ(Field("PPLN"), FieldForms::Long32(kind));
    }
    // Having a MEMO slot is not enough: 0x502 and 0x506 are ruled out by kind, so SetMemo must
    // refuse them whatever their schema holds.
    const bool textMemo = t.FindSlot("MEMO") >= 0 && kind != 0x502 && kind != 0x506;
    EXPECT_EQ(m_obj.SetMemo("t"), textMemo);
    if (textMemo) {
      EXPECT_EQ(Field("MEMO"), "t\0"s);
    }
    // One setter serves two fields, CLAS for memo kinds and FLNM for documents, so either slot is
    // reason enough to accept.
    EXPECT_EQ(m_obj.SetFilename("f"), t.FindSlot("CLAS") >= 0 || t.FindSlot("FLNM") >= 0);
    EXPECT_EQ(m_obj.SetStartTime(kMay6, 2), t.FindSlot("TIME") >= 0);
    EXPECT_EQ(m_obj.SetLimitDay(kMay6), t.FindSlot("LTDY") >= 0);
    // Only the answer matters here: the flag value 0 is valid, so a refusal can only mean that the
    // kind has no such field.
    EXPECT_EQ(m_obj.SetSecret(0), t.FindSlot("SCRT") >= 0);
  }
}

TEST_F(FieldAccessorTest, SettersRefuseOtherKindsAndRangesAndLeaveTheRecord) {
  // Rows differ from accepted calls in one respect, either the kind or a value just past its
  // limit. Priority takes 1 to 10, so 0 and 11 are tried; a display row of 100 would not fit in
  // two digits.
  const struct {
    uint16_t kind;
    std::function<bool(CULDAObj&)> set;
    const char* what;
  } cases[] = {
      {0x502, [](CULDAObj& o) { return o.SetMemo("x"); }, "memo text on a picture memo"},
      {TIPFLAG_BOARD, [](CULDAObj& o) { return o.SetSecret(1); }, "common field on the board"},
      {TIPFLAG_PREFERENCE, [](CULDAObj& o) { return o.SetCheck(0); }, "common field on a preference"},
      {TIPFLAG_ACTION, [](CULDAObj& o) { return o.SetColor(1); }, "colour on an action"},
      {TIPFLAG_PLAN, [](CULDAObj& o) { return o.SetDisplayPosition(100); }, "row 100"},
      {TIPFLAG_PLAN, [](CULDAObj& o) { return o.SetDisplayPosition(-1); }, "row -1"},
      {TIPFLAG_ACTION, [](CULDAObj& o) { return o.SetPriority(0); }, "priority 0"},
      {TIPFLAG_ACTION, [](CULDAObj& o) { return o.SetPriority(11); }, "priority 11"},
      {TIPFLAG_DAYSCHEDULE, [](CULDAObj& o) { return o.SetStartTime(kMay6, 3); }, "period mode 3"},
      {TIPFLAG_ACTION, [](CULDAObj& o) { return o.SetStartTime(kMay6, 1); }, "period on an action"},
      {TIPFLAG_HOLIDAY, [](CULDAObj& o) { return o.SetDayofWeek("01020"); }, "rule of 5"},
      {TIPFLAG_HOLIDAY, [](CULDAObj& o) { return o.SetHoliday(1); }, "day off on a holiday"},
      {TIPFLAG_DAYSCHEDULE, [](CULDAObj& o) { return o.SetDate(kMay6); }, "coded date on a schedule"},
      {TIPFLAG_BOARD, [](CULDAObj& o) { return o.SetData("x", 1); }, "preference data on the board"},
      {TIPFLAG_PREFERENCE, [](CULDAObj& o) { return o.SetCurrentPage(1); }, "page on a preference"},
      {TIPFLAG_HOLIDAY, [](CULDAObj& o) { return o.SetLinkData(CSelectTips{1u}); }, "links on a holiday"},
      {0x501, [](CULDAObj& o) { return o.SetImageData(nullptr, 4); }, "null bytes with a length"},
      {TIPFLAG_PLAN, [](CULDAObj& o) { return o.SetMemo(std::string(65535, 'a')); }, "text of 65536 bytes"},
      {0x501, [](CULDAObj& o) { return o.SetBitmapData(std::string(65536, 'b').data(), 65536); },
       "bytes over 65535"},
      {0xF00, [](CULDAObj& o) { return o.SetMemo("x"); }, "memo text on a document"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(m_obj.SetTipFlag(c.kind));
    // Taken after SetTipFlag, which lays out a new record; an earlier snapshot would differ for
    // that reason alone.
    const std::vector<std::string> before = Snapshot();
    EXPECT_FALSE(c.set(m_obj)) << c.what;
    // The values of all slots are compared, so a setter that writes to one slot before it refuses
    // is caught even if that is not its own field.
    EXPECT_EQ(Snapshot(), before) << c.what;
  }
  // The largest value that fits is stored whole.
  ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_PLAN));
  // 65534 letters and the closing zero make 65535 bytes, the most a 16-bit length can tell. One
  // letter more is the refused row in the table above.
  EXPECT_TRUE(m_obj.SetMemo(std::string(65534, 'a')));
  EXPECT_EQ(Field("MEMO").size(), 65535u);
}

TEST_F(FieldAccessorTest, SummaryLayoutRefusesSettersButTheFlagBlindOnes) {
  ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_ANNIVERSARY));
  m_obj.SetLayout(1);
  const std::vector<std::string> before = Snapshot();
  EXPECT_FALSE(m_obj.SetMemo("x"));
  EXPECT_FALSE(m_obj.SetSecret(1));
  // The same call succeeds on an anniversary in its own layout, so it is the summary flag that
  // refuses it here.
  EXPECT_FALSE(m_obj.SetDate());
  // Compared before SetHoliday, which is meant to change the record.
  EXPECT_EQ(Snapshot(), before);
  // SetHoliday, SetLinkData and SetData do not look at the layout flag; they still test the kind,
  // as the next line shows.
  EXPECT_TRUE(m_obj.SetHoliday(1));
  EXPECT_FALSE(m_obj.SetLinkData(CSelectTips{4u}));  // the anniversary has no links: refused by kind
  EXPECT_EQ(Field("HOLI"), "1\0"s);

  ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_ACTION));
  m_obj.SetLayout(1);
  EXPECT_TRUE(m_obj.SetLinkData(CSelectTips{4u}));
  // A count of 1 and then id 4, in the same form as without the summary layout.
  EXPECT_EQ(Field("LIDS"), "\x01\0\0\0\x04\0\0\0"s);
  ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_PREFERENCE));
  m_obj.SetLayout(1);
  EXPECT_TRUE(m_obj.SetData("ab", 2));
}

// The summary layout keeps text in slot 7, period in 5, due date in 6,
// priority in 13, colour in 15; the getters read there, most of them for any kind.
TEST_F(FieldAccessorTest, SummaryLayoutGettersReadTheSummarySlots) {
  CTipFieldTable& t = CTipFieldTable::Current();
  ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_ADDRESS));
  // Values are written by slot number, past the setters, which would refuse them for this kind. A
  // failed ASSERT inside leaves only the lambda, not the test.
  const auto put = [&](int slot, const std::string& v) { ASSERT_EQ(t.SetSlotData(v.data(), v.size(), slot), KIT_OK); };
  // A period is two dates in one value, each closed by a zero. The literal is split because "\01"
  // would be read as one octal escape and swallow the first digit of the second date.
  put(5, "19980506\0" "19980508\0"s);
  put(6, "19990101120000\0"s);
  put(7, "summary\0"s);
  put(13, "3\0"s);
  put(15, "\x01\x02\x03\x04"s);
  put(18, "20010203040506\0"s);
  m_obj.SetLayout(1);

  std::string text;
  EXPECT_TRUE(m_obj.GetMemo(text));
  EXPECT_EQ(text, "summary");
  CPIMTime when;
  int mode = 0;
  EXPECT_TRUE(m_obj.GetEndTime(when, &mode));
  // The end holds a date alone, so it is read as the last second of that day and not as midnight.
  EXPECT_EQ(when, CPIMTime(1998, 5, 8, 23, 59, 59));
  EXPECT_TRUE(m_obj.GetLimitDay(when));
  EXPECT_EQ(when, CPIMTime(1999, 1, 1, 12, 0, 0));
  EXPECT_TRUE(m_obj.GetLastModifiedTime(when));
  EXPECT_EQ(when, CPIMTime(2001, 2, 3, 4, 5, 6));
  uint32_t colour = 0;
  EXPECT_TRUE(m_obj.GetColor(&colour));
  // The bytes 01 02 03 04 are read low byte first, giving 0x04030201.
  EXPECT_EQ(colour, 0x04030201u);
  // Starting from -1 shows that the refused call still writes its 0.
  int priority = -1;
  EXPECT_FALSE(m_obj.GetPriority(&priority));  // the kind test stays: an address has no priority
  EXPECT_EQ(priority, 0);

  // Same record, other layout: GetMemo stops reading slot 7 and looks for the kind's own field.
  m_obj.SetLayout(0);
  EXPECT_FALSE(m_obj.GetMemo(text));  // an address has no MEMO of its own
}

TEST_F(FieldAccessorTest, GettersReadTheirForms) {
  ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_DAYSCHEDULE));
  // Starts at 1, so the 0 below must have been written by the getter.
  uint32_t colour = 1;
  EXPECT_TRUE(m_obj.GetColor(&colour));  // four zero bytes: black
  EXPECT_EQ(colour, 0u);
  CPIMTime when(2000, 1, 1, 0, 0, 0);
  EXPECT_TRUE(m_obj.GetCheckDate(when));  // "20301231": never checked
  EXPECT_EQ(when, CPIMTime(2030, 12, 31, 0, 0, 0));
  // Date getters write only on success. The caller's value must survive both an empty text and a
  // missing value.
  const CPIMTime untouched(2000, 1, 1, 0, 0, 0);
  when = untouched;
  EXPECT_FALSE(m_obj.GetAlarmTime(when));  // an empty text is no date
  EXPECT_FALSE(m_obj.GetEntryDay(when));   // no value at all
  EXPECT_EQ(when, untouched);
  // Two bytes are no colour. The getter puts in 0xFF0000 but still answers true, because the field
  // is not empty.
  SetField("CLOR", "\x05\x06"s);
  EXPECT_TRUE(m_obj.GetColor(&colour));  // too short: no colour, but there is a value
  EXPECT_EQ(colour, 0xFF0000u);

  ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_ACTION));
  // Set back to 0 so that 0xFF0000 can only come from the next call, which answers false yet fills
  // in the same default.
  colour = 0;
  EXPECT_FALSE(m_obj.GetColor(&colour));
  EXPECT_EQ(colour, 0xFF0000u);
  int priority = 5;
  EXPECT_FALSE(m_obj.GetPriority(&priority));  // none stored
  EXPECT_EQ(priority, 0);

  ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_PLAN));
  // Written directly, as the setter takes no row above 99. On reading, an out-of-range row turns
  // into 0 and the answer stays true.
  SetField("POSN", "150\0"s);
  int row = -1;
  EXPECT_TRUE(m_obj.GetDisplayPosition(&row));
  EXPECT_EQ(row, 0);
  // Unlike the priority getter above, this one leaves the caller's number alone when there is no
  // value.
  int32_t folder = 77;
  EXPECT_FALSE(m_obj.GetParentPlanFukuro(&folder));  // none: left as it was
  EXPECT_EQ(folder, 77);
  SetField("PPLN", "\x21\x30\0\0\xEE"s);  // longer than 4: the first 4
  EXPECT_TRUE(m_obj.GetParentPlanFukuro(&folder));
  EXPECT_EQ(folder, 0x3021);
  // The 9 put in beforehand must be gone after the read: the getter replaces the list and does not
  // add to it. The count in the field is not trusted beyond the ids that are really there.
  CSelectTips links{9u};
  SetField("LIDS", "\x05\0\0\0\x0B\0\0\0"s);  // says 5, holds 1
  EXPECT_TRUE(m_obj.GetLinkData(links));
  EXPECT_EQ(links.GetSize(), 1);
  // Two bytes cannot hold the four-byte count, so the read fails and the list is emptied.
  SetField("LIDS", "\x01\0"s);
  EXPECT_FALSE(m_obj.GetLinkData(links));
  EXPECT_EQ(links.GetSize(), 0);

  ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_ANNIVERSARY));
  ASSERT_TRUE(m_obj.SetDate(CPIMTime(1996, 2, 29, 0, 0, 0)));
  EXPECT_TRUE(m_obj.GetDate(when));
  // The stored anniversary has no year, so the getter supplies 1980. That is a leap year, which
  // keeps 29 February a valid date.
  EXPECT_EQ(when, CPIMTime(1980, 2, 29, 0, 0, 0));
  std::string rule = "old";
  // Only the date form is stored at this point. The rule getter answers false and clears the old
  // text.
  EXPECT_FALSE(m_obj.GetDayofWeek(rule));
  EXPECT_EQ(rule, "");
  ASSERT_TRUE(m_obj.SetDayofWeek("010202"));
  EXPECT_TRUE(m_obj.GetDayofWeek(rule));
  EXPECT_EQ(rule, "010202");
  // The coded form starts with a letter; a plain date of the same length of digits must be
  // refused.
  SetField("ANN1", "19980506000000\0"s);  // not a "Z" date
  EXPECT_FALSE(m_obj.GetDate(when));
  int dayOff = 3;
  EXPECT_FALSE(m_obj.GetHoliday(&dayOff));
  EXPECT_EQ(dayOff, 0);

  ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_HOLIDAY));
  // A holiday stores its year, so 2026 comes back unchanged where the anniversary gave 1980.
  ASSERT_TRUE(m_obj.SetDate(CPIMTime(2026, 11, 3, 0, 0, 0)));
  EXPECT_TRUE(m_obj.GetDate(when));
  EXPECT_EQ(when, CPIMTime(2026, 11, 3, 0, 0, 0));
  EXPECT_TRUE(m_obj.GetLastModifiedTime(when));  // the layout's LMTM, slot 8
}

TEST_F(FieldAccessorTest, TextGettersConvertOrganizerCodesAndCopyOut) {
  ASSERT_TRUE(m_obj.SetTipFlag(0x501));
  // 0xEC41 is the organizer's "あ"; CR LF pairs become spaces in the list form.
  SetField("MEMO", "\xEC\x41\r\nb\0"s);
  std::string text;
  EXPECT_TRUE(m_obj.GetMemo(text));
  // The organizer's code becomes the Shift-JIS bytes 82 A0, while the line break stays; only the
  // list form below turns CR LF into one space.
  EXPECT_EQ(text, "\x82\xA0\r\nb");
  EXPECT_TRUE(m_obj.GetListMemo(text));
  EXPECT_EQ(text, "\x82\xA0 b");
  // The list form is cut to 255 bytes, so 300 letters lose the last 45.
  SetField("MEMO", std::string(300, 'x') + '\0');
  EXPECT_TRUE(m_obj.GetListMemo(text));
  EXPECT_EQ(text, std::string(255, 'x'));
  SetField("MEMO", "\0"s);
  EXPECT_FALSE(m_obj.GetMemo(text));
  EXPECT_TRUE(m_obj.GetListMemo(text));  // an empty text is still a list line
  EXPECT_EQ(text, "");
  // The literal is split because a hex escape takes every hex digit that follows, and "\x5B1"
  // would be one escape. The organizer's single code expands to the three letters FAX.
  SetField("CLAS", "\xEB\x5B" "1\0"s);
  EXPECT_TRUE(m_obj.GetFilename(text));
  EXPECT_EQ(text, "FAX1");

  ASSERT_TRUE(m_obj.SetTipFlag(0xF00));
  SetField("MCID", "\xEB\x5B\0"s);  // document texts are copied as they are
  EXPECT_TRUE(m_obj.GetMachineName(text));
  EXPECT_EQ(text, "\xEB\x5B");
  // No path has been stored: the answer is false and the text left from the machine name is
  // cleared.
  EXPECT_FALSE(m_obj.GetPathName(text));
  EXPECT_EQ(text, "");
}

TEST_F(FieldAccessorTest, CheckResetsItsDateOnlyWhenTakenOff) {
  ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_ACTION));
  ASSERT_TRUE(m_obj.SetCheck(1));
  ASSERT_TRUE(m_obj.SetCheckDate(kMay6));
  // Checking an already checked record must keep the date it was checked on.
  EXPECT_TRUE(m_obj.SetCheck(1));
  EXPECT_EQ(Field("FNDY"), "19980506093015\0"s);
  EXPECT_TRUE(m_obj.SetCheck(0));
  // Taking the check off puts back 20301231, the date that a record never checked starts with.
  EXPECT_EQ(Field("FNDY"), "20301231\0"s);
  EXPECT_EQ(Field("MARK"), "0\0"s);
  int check = 9;
  EXPECT_TRUE(m_obj.GetCheck(&check));
  EXPECT_EQ(check, 0);
}

TEST_F(FieldAccessorTest, PeriodsKeepTheirStartAndReadTheirBounds) {
  ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_PERIODSCHEDULE));
  // The start comes first: SetEndTime writes the whole TIME value and takes the start from the one
  // kept here. Mode 1 stores eight digits, a date without a time.
  ASSERT_TRUE(m_obj.SetStartTime(CPIMTime(1998, 5, 6, 0, 0, 0), 1));
  ASSERT_TRUE(m_obj.SetEndTime(CPIMTime(1998, 5, 8, 0, 0, 0), 1));
  EXPECT_EQ(Field("TIME"), "19980506\0" "19980508\0"s);
  CPIMTime when;
  int mode = 0;
  EXPECT_TRUE(m_obj.GetStartTime(when, &mode));
  EXPECT_EQ(when, CPIMTime(1998, 5, 6, 0, 0, 0));
  EXPECT_EQ(mode, 1);
  EXPECT_TRUE(m_obj.GetEndTime(when, &mode));
  // The end was set at midnight but is stored as a date only, so it reads back as the end of that
  // day.
  EXPECT_EQ(when, CPIMTime(1998, 5, 8, 23, 59, 59));
  EXPECT_EQ(mode, 1);

  // Mode 2 stores fourteen digits, so the time of day is kept.
  ASSERT_TRUE(m_obj.SetStartTime(CPIMTime(1998, 5, 6, 9, 30, 0), 2));
  // Without an argument the end is left open: its half of the value is just the closing zero.
  ASSERT_TRUE(m_obj.SetEndTime());
  EXPECT_EQ(Field("TIME"), "19980506093000\0\0"s);
  const CPIMTime untouched(2000, 1, 1, 0, 0, 0);
  when = untouched;
  EXPECT_FALSE(m_obj.GetEndTime(when, &mode));
  EXPECT_EQ(when, untouched);
  EXPECT_TRUE(m_obj.GetStartTime(when, &mode));
  // The mode is told from the stored start: fourteen digits give 2, where the eight digits above
  // gave 1.
  EXPECT_EQ(mode, 2);

  // A start kept for one record never reaches the next one laid out; an end
  // without any start is refused.
  ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_DAYSCHEDULE));
  // SetTipFlag has dropped the kept start and the new record has an empty TIME, so there is no
  // start to write beside the end.
  EXPECT_FALSE(m_obj.SetEndTime(CPIMTime(1998, 6, 1, 0, 0, 0), 1));
  EXPECT_FALSE(m_obj.SetEndTime());
  EXPECT_EQ(Field("TIME"), "");
  // With no kept start, one already in the record serves: 19990101 stays and only the end moves
  // from 2 to 3 January.
  SetField("TIME", "19990101\0" "19990102\0"s);
  EXPECT_TRUE(m_obj.SetEndTime(CPIMTime(1999, 1, 3, 0, 0, 0), 1));
  EXPECT_EQ(Field("TIME"), "19990101\0" "19990103\0"s);
}

TEST_F(FieldAccessorTest, ByteGettersHandOutTheObjectsOwnCopies) {
  // Each row pairs a setter with the getter of the same field, on a kind that has it.
  const struct {
    uint16_t kind;
    std::function<bool(CULDAObj&, const std::string&)> set;
    std::function<bool(CULDAObj&, void**, uint16_t*)> get;
  } cases[] = {
      {0x501, [](CULDAObj& o, const std::string& b) { return o.SetPreference(b.data(), b.size()); },
       [](CULDAObj& o, void** d, uint16_t* n) { return o.GetPreference(d, n); }},
      {0x502, [](CULDAObj& o, const std::string& b) { return o.SetImageData(b.data(), b.size()); },
       [](CULDAObj& o, void** d, uint16_t* n) { return o.GetImageData(d, n); }},
      {0x503, [](CULDAObj& o, const std::string& b) { return o.SetInkData(b.data(), b.size()); },
       [](CULDAObj& o, void** d, uint16_t* n) { return o.GetInkData(d, n); }},
      {0x506, [](CULDAObj& o, const std::string& b) { return o.SetBitmapData(b.data(), b.size()); },
       [](CULDAObj& o, void** d, uint16_t* n) { return o.GetBitmapData(d, n); }},
      {TIPFLAG_PREFERENCE, [](CULDAObj& o, const std::string& b) { return o.SetData(b.data(), b.size()); },
       [](CULDAObj& o, void** d, uint16_t* n) { return o.GetData(d, n); }},
      {0x404, [](CULDAObj& o, const std::string& b) { return o.SetPortrait(b.data(), b.size()); },
       [](CULDAObj& o, void** d, uint16_t* n) { return o.GetPortrait(d, n); }},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(m_obj.SetTipFlag(c.kind));
    // A marker that is never read through. With the 99 below it shows that the getter overwrites
    // both outputs even when it answers false.
    void* data = reinterpret_cast<void*>(1);
    uint16_t length = 99;
    EXPECT_FALSE(c.get(m_obj, &data, &length));  // the starting single zero byte is no data
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(length, 1);

    // Zeros at the front and inside, so any step that treats the data as text would shorten it.
    const std::string bytes = "\0\x01\x02\0\xFF"s;
    ASSERT_TRUE(c.set(m_obj, bytes));
    ASSERT_TRUE(c.get(m_obj, &data, &length));
    ASSERT_EQ(length, bytes.size());
    EXPECT_EQ(std::string(static_cast<const char*>(data), length), bytes);
    // A copy, not the slot: changing the field leaves the handed-out block alone.
    ASSERT_TRUE(c.set(m_obj, "zz"));
    // The pointer is still read after the field has changed. The block belongs to the object, so
    // the test does not free it.
    EXPECT_EQ(std::string(static_cast<const char*>(data), length), bytes);
  }
  // Another kind has none of them.
  ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_ACTION));
  void* data = nullptr;
  uint16_t length = 5;
  EXPECT_FALSE(m_obj.GetImageData(&data, &length));
  // A kind without the field reports length 0, where an empty field of the right kind reported 1.
  EXPECT_EQ(length, 0);
}

TEST_F(FieldAccessorTest, DisplayStringOfEachKind) {
  // Rows are grouped by kind; several for one kind show how the line changes with the fields
  // filled in. The link ending is dropped from a document's name, in capitals too, while "a.txt"
  // is shown whole.
  const struct {
    uint16_t kind;
    // The setters' answers are not looked at, so a row may include a call that its kind refuses.
    std::function<void(CULDAObj&)> fill;
    // False for the kinds without a display line. The holiday row has a memo and is still refused,
    // so the kind decides and not a lack of text.
    bool answer;
    std::string text;
  } cases[] = {
      {TIPFLAG_DAYSCHEDULE,
       [](CULDAObj& o) {
         // The hour is stored but not shown; the line has only the date.
         o.SetStartTime(CPIMTime(1998, 5, 6, 9, 0, 0), 2);
         o.SetPending(1);
         // The line break becomes one space, so the line stays a single line.
         o.SetMemo("a\r\nb");
       },
       true, "98/05/06 (P)a b"},
      {TIPFLAG_PERIODSCHEDULE,
       [](CULDAObj& o) {
         // A schedule shows its start alone, while the plan rows below show a range.
         o.SetStartTime(CPIMTime(1998, 5, 6, 0, 0, 0), 1);
         o.SetMemo("x");
       },
       true, "98/05/06 x"},
      {TIPFLAG_PLAN,
       [](CULDAObj& o) {
         o.SetStartTime(CPIMTime(1998, 4, 1, 0, 0, 0), 1);
         o.SetEndTime(CPIMTime(1998, 9, 30, 0, 0, 0), 1);
         o.SetMemo("A");
       },
       true, "98/04/01-98/09/30 A"},
      {TIPFLAG_DETAILPLAN,
       [](CULDAObj& o) {
         // No end is set: a detail plan then repeats its start as the end of the range.
         o.SetStartTime(CPIMTime(1998, 4, 1, 0, 0, 0), 1);
         o.SetMemo("A");
       },
       true, "98/04/01-98/04/01 A"},
      {TIPFLAG_MILESTONE,
       [](CULDAObj& o) {
         // A milestone shows its due date bare; an action adds the word for "until" after it.
         o.SetLimitDay(CPIMTime(1998, 5, 6, 0, 0, 0));
         o.SetMemo("M");
       },
       true, "98/05/06 M"},
      {TIPFLAG_ACTION,
       [](CULDAObj& o) {
         o.SetLimitDay(CPIMTime(1998, 5, 6, 0, 0, 0));
         // Priority 1 gives the urgent mark and 3 the letter B in the rows here, while 7 adds no
         // mark at all.
         o.SetPriority(1);
         o.SetMemo("x");
       },
       true, "98/05/06\x82\xDC\x82\xC5 (\x8B\xD9)x"},  // "98/05/06まで (緊)x"
      {TIPFLAG_ACTION, [](CULDAObj& o) { o.SetPriority(3); }, true, "(\x82\x61)"},  // "(Ｂ)"
      {TIPFLAG_ACTION,
       [](CULDAObj& o) {
         o.SetPriority(7);
         o.SetMemo("y");
       },
       true, "y"},
      {0x403,
       [](CULDAObj& o) {
         // Office and person are joined by one space. The empty second forms add nothing to the
         // line.
         o.SetOfficeName("Co");
         o.SetOfficeNameYomi("");
         o.SetName("Ann");
         o.SetNameYomi("");
       },
       true, "Co Ann"},
      {0x401,
       [](CULDAObj& o) {
         o.SetName("Ann");
         o.SetNameYomi("");
       },
       true, "Ann"},
      {0x505,
       [](CULDAObj& o) {
         // The title goes in brackets before the text. In the expected literal it is split off
         // because "f" is a hex digit and would be taken into the escape before it.
         o.SetFilename("f");
         o.SetMemo("m");
       },
       true, "\x81\x79" "f\x81\x7Am"},  // "【f】m"
      {0x501, [](CULDAObj& o) { o.SetMemo("m"); }, true, "m"},
      {0x502,
       [](CULDAObj& o) {
         o.SetFilename("f");
         // This kind refuses memo text, so the expected line ends after the bracketed title.
         o.SetMemo("m");
       },
       true, "\x81\x79" "f\x81\x7A"},
      {0xF00, [](CULDAObj& o) { o.SetFilename("Report.LNK"); }, true, "Report"},
      {0xF00, [](CULDAObj& o) { o.SetFilename("a.txt"); }, true, "a.txt"},
      {TIPFLAG_HOLIDAY, [](CULDAObj& o) { o.SetMemo("h"); }, false, ""},
      {TIPFLAG_ANNIVERSARY, [](CULDAObj&) {}, false, ""},
      {TIPFLAG_BOARD, [](CULDAObj&) {}, false, ""},
      {TIPFLAG_PREFERENCE, [](CULDAObj&) {}, false, ""},
  };
  for (const auto& c : cases) {
    // Each row starts from a newly laid out record, so fields filled by the row before cannot
    // appear in its line.
    ASSERT_TRUE(m_obj.SetTipFlag(c.kind));
    c.fill(m_obj);
    // The old text must be replaced in every row; where the answer is false it has to end up
    // empty.
    std::string text = "old";
    EXPECT_EQ(m_obj.GetDisplayString(text), c.answer) << c.text;
    EXPECT_EQ(text, c.text);
  }
}

}  // namespace
