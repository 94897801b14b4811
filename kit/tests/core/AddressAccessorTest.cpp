// The address accessors: names and companies with their readings, the plain
// texts, the eleven tagged telephone, fax and e-mail entries (escapes, kanji
// whose second byte is a backslash, several lines), marks, categories,
// birthday and face picture; and the working list copies, which belong to
// the record that was read and never carry entries into another record.
#include "FieldAttr.h"
#include "Fukuro.h"
#include "KitTestDb.h"
#include "TipFieldTable.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;
using kittest::Field;
using kittest::SetField;

using TextSetter = bool (CULDAObj::*)(const std::string&);
using TextGetter = bool (CULDAObj::*)(std::string&);
using NumberSetter = bool (CULDAObj::*)(int);
using NumberGetter = bool (CULDAObj::*)(int*);

// "表" in CP932 is 0x95 0x5C: its second byte is a backslash.
const std::string kHyou = "\x95\x5C";

class AddressAccessorTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_ADDRESS)); }
  CULDAObj m_obj;
};

TEST_F(AddressAccessorTest, NamesAreKeptUntilTheirReadingStoresThePair) {
  const struct {
    TextSetter setName, setReading;
    TextGetter getName, getReading;
    const char* code;
  } pairs[] = {
      {&CULDAObj::SetName, &CULDAObj::SetNameYomi, &CULDAObj::GetName, &CULDAObj::GetNameYomi, "NAME"},
      {&CULDAObj::SetOfficeName, &CULDAObj::SetOfficeNameYomi, &CULDAObj::GetOfficeName,
       &CULDAObj::GetOfficeNameYomi, "OFCE"},
  };
  for (const auto& p : pairs) {
    EXPECT_TRUE((m_obj.*p.setName)("\x96\xBC"));  // "名"
    EXPECT_EQ(Field(p.code), "\0\0"s) << "nothing stored before the reading";
    EXPECT_TRUE((m_obj.*p.setReading)("\xEC\x41"));  // the organizer's "あ"
    EXPECT_EQ(Field(p.code), "\x96\xBC\0\xEC\x41\0"s);
    EXPECT_EQ(CTipFieldTable::Current().Slot(CTipFieldTable::Current().FindSlot(p.code)).attribute,
              FIELDATTR_TEXTPAIR);
    std::string text;
    EXPECT_TRUE((m_obj.*p.getName)(text));
    EXPECT_EQ(text, "\x96\xBC");
    EXPECT_TRUE((m_obj.*p.getReading)(text));
    EXPECT_EQ(text, "\x82\xA0");  // converted

    SetField(p.code, "\0yomi\0"s);  // a reading without a name counts as no name
    EXPECT_FALSE((m_obj.*p.getName)(text));
    EXPECT_FALSE((m_obj.*p.getReading)(text));
    EXPECT_EQ(text, "");
  }

  ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_ACTION));
  EXPECT_FALSE(m_obj.SetName("x"));
  EXPECT_FALSE(m_obj.SetOfficeName("x"));

  // A preference record's name is PFAT, stored and read as it stands.
  ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_PREFERENCE));
  EXPECT_TRUE(m_obj.SetName("Category"));
  EXPECT_EQ(Field("PFAT"), "Category\0"s);
  std::string name;
  EXPECT_TRUE(m_obj.GetName(name));
  EXPECT_EQ(name, "Category");
}

TEST_F(AddressAccessorTest, PlainTextsStoreWithTheirNulAndReadConverted) {
  const struct {
    TextSetter set;
    TextGetter get;
    const char* code;
  } texts[] = {
      {&CULDAObj::SetSection, &CULDAObj::GetSection, "SCTN"},
      {&CULDAObj::SetPosition, &CULDAObj::GetPosition, "PSTN"},
      {&CULDAObj::SetOfficeZip, &CULDAObj::GetOfficeZip, "ZIP2"},
      {&CULDAObj::SetOfficeAddress, &CULDAObj::GetOfficeAddress, "ADR2"},
      {&CULDAObj::SetOfficeRemark, &CULDAObj::GetOfficeRemark, "CRMK"},
      {&CULDAObj::SetPersonalZip, &CULDAObj::GetPersonalZip, "ZIPC"},
      {&CULDAObj::SetPersonalAddress, &CULDAObj::GetPersonalAddress, "ADR1"},
      {&CULDAObj::SetPersonalRemark, &CULDAObj::GetPersonalRemark, "RMRK"},
      {&CULDAObj::SetFree1, &CULDAObj::GetFree1, "FRE1"},
      {&CULDAObj::SetFree2, &CULDAObj::GetFree2, "FRE2"},
      {&CULDAObj::SetFree3, &CULDAObj::GetFree3, "FRE3"},
      {&CULDAObj::SetFree4, &CULDAObj::GetFree4, "FRE4"},
      {&CULDAObj::SetFree5, &CULDAObj::GetFree5, "FRE5"},
      {&CULDAObj::SetFree6, &CULDAObj::GetFree6, "FRE6"},
  };
  for (const auto& t : texts) {
    std::string text = "old";
    EXPECT_FALSE((m_obj.*t.get)(text)) << t.code;  // empty
    EXPECT_EQ(text, "");
    EXPECT_TRUE((m_obj.*t.set)(std::string(t.code) + "\xEB\x5B"));
    EXPECT_EQ(Field(t.code), std::string(t.code) + "\xEB\x5B" + '\0');
    EXPECT_TRUE((m_obj.*t.get)(text));
    EXPECT_EQ(text, std::string(t.code) + "FAX");
  }
}

TEST_F(AddressAccessorTest, EveryTagAccessorWritesAndReadsItsOwnItems) {
  const struct {
    TextSetter set;
    TextGetter get;
    const char* code;
    const char* tag;
  } tags[] = {
      {&CULDAObj::SetOfficeTel1, &CULDAObj::GetOfficeTel1, "TEL1", ":f"},
      {&CULDAObj::SetOfficeTel2, &CULDAObj::GetOfficeTel2, "TEL1", ":f1"},
      {&CULDAObj::SetOfficeCellular, &CULDAObj::GetOfficeCellular, "TEL1", ":fh"},
      {&CULDAObj::SetOfficePager, &CULDAObj::GetOfficePager, "TEL1", ":fp"},
      {&CULDAObj::SetPersonalTel, &CULDAObj::GetPersonalTel, "TEL1", ":h"},
      {&CULDAObj::SetPersonalCellular, &CULDAObj::GetPersonalCellular, "TEL1", ":hh"},
      {&CULDAObj::SetPersonalPager, &CULDAObj::GetPersonalPager, "TEL1", ":hp"},
      {&CULDAObj::SetOfficeFax, &CULDAObj::GetOfficeFax, "FAX1", ":f"},
      {&CULDAObj::SetPersonalFax, &CULDAObj::GetPersonalFax, "FAX1", ":h"},
      {&CULDAObj::SetOfficeEmailAddress, &CULDAObj::GetOfficeEmailAddress, "EMAL", "(f)"},
      {&CULDAObj::SetPersonalEmailAddress, &CULDAObj::GetPersonalEmailAddress, "EMAL", "(h)"},
  };
  for (const auto& t : tags) {
    ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_ADDRESS));
    const bool mail = std::string(t.code) == "EMAL";
    // The other tag of the same list first, so the stored list shows order and separation.
    SetField(t.code, mail ? "o@x(z),\0"s : "9:z\0"s);
    std::string value;
    EXPECT_FALSE((m_obj.*t.get)(value)) << t.code << t.tag;
    // A comma, the separator, a backslash and a kanji whose second byte is a backslash.
    const std::string sep = mail ? "(" : ":";
    const std::string raw = "a,b" + sep + "c\\" + kHyou;
    EXPECT_TRUE((m_obj.*t.set)(raw + "\r\n2"));
    const std::string escaped = "a\\,b\\" + sep + "c\\\\" + kHyou;
    const std::string other = mail ? "o@x(z)" : "9:z";
    EXPECT_EQ(Field(t.code), other + "," + escaped + t.tag + ",2" + t.tag + '\0') << t.code << t.tag;
    EXPECT_EQ(CTipFieldTable::Current().Slot(CTipFieldTable::Current().FindSlot(t.code)).attribute,
              mail ? FIELDATTR_MAILLIST : FIELDATTR_TELLIST);
    EXPECT_TRUE((m_obj.*t.get)(value));
    EXPECT_EQ(value, raw + "\r\n2") << t.code << t.tag;

    EXPECT_TRUE((m_obj.*t.set)(""));  // removes the tag's items, no trailing comma
    EXPECT_EQ(Field(t.code), other + '\0');
  }
}

TEST_F(AddressAccessorTest, TelephoneGettersShareOneCopyRefreshedByTheFirstTags) {
  SetField("TEL1", "1:f1,2:f,3:fh,4:h\0"s);
  std::string value;
  EXPECT_TRUE(m_obj.GetOfficeTel1(value));
  EXPECT_EQ(value, "2");
  EXPECT_TRUE(m_obj.SetOfficeCellular(""));
  EXPECT_EQ(Field("TEL1"), "1:f1,2:f,4:h\0"s);

  // ":f1" reads the copy as it stands while it is not empty; ":f" reloads it.
  SetField("TEL1", "7:f1\0"s);
  EXPECT_TRUE(m_obj.GetOfficeTel2(value));
  EXPECT_EQ(value, "1");
  EXPECT_FALSE(m_obj.GetOfficeTel1(value));
  EXPECT_TRUE(m_obj.GetOfficeTel2(value));
  EXPECT_EQ(value, "7");

  // Several items of one tag read as lines; a second ":" inside the item moves the tag.
  SetField("TEL1", "a:f1,b:f,c:f,d\\:x:f\0"s);
  EXPECT_TRUE(m_obj.GetOfficeTel1(value));
  EXPECT_EQ(value, "b\r\nc\r\nd:x");
}

TEST_F(AddressAccessorTest, MarksCategoriesAndBirthday) {
  const struct {
    NumberSetter set;
    NumberGetter get;
    const char* code;
    int highest;
    std::string stored;  // of the value 7 or 3
  } numbers[] = {
      {&CULDAObj::SetShochuumimai, &CULDAObj::GetShochuumimai, "CHK1", 3, "3\0"s},
      {&CULDAObj::SetNenga, &CULDAObj::GetNenga, "CHK2", 3, "3\0"s},
      {&CULDAObj::SetChuugen, &CULDAObj::GetChuugen, "CHK3", 3, "3\0"s},
      {&CULDAObj::SetSeibo, &CULDAObj::GetSeibo, "CHK4", 3, "3\0"s},
      {&CULDAObj::SetCategory1, &CULDAObj::GetCategory1, "CTG1", 99, "07\0"s},
      {&CULDAObj::SetCategory2, &CULDAObj::GetCategory2, "CTG2", 99, "07\0"s},
      {&CULDAObj::SetCategory3, &CULDAObj::GetCategory3, "CTG3", 99, "07\0"s},
  };
  for (const auto& n : numbers) {
    const std::string before = Field(n.code);
    EXPECT_FALSE((m_obj.*n.set)(n.highest + 1)) << n.code;
    EXPECT_FALSE((m_obj.*n.set)(-1)) << n.code;
    EXPECT_EQ(Field(n.code), before);
    const int value = n.highest == 3 ? 3 : 7;
    EXPECT_TRUE((m_obj.*n.set)(value));
    EXPECT_EQ(Field(n.code), n.stored);
    EXPECT_EQ(CTipFieldTable::Current().Slot(CTipFieldTable::Current().FindSlot(n.code)).attribute,
              FIELDATTR_NUMBER);
    int read = -1;
    EXPECT_TRUE((m_obj.*n.get)(&read));
    EXPECT_EQ(read, value);
  }

  EXPECT_TRUE(m_obj.SetBirthday("19700101"));
  EXPECT_EQ(Field("BRTH"), "Z19700101      \0"s);
  std::string text;
  EXPECT_TRUE(m_obj.GetBirthday(text));
  EXPECT_EQ(text, "19700101      ");
  EXPECT_TRUE(m_obj.SetBirthday(std::string(14, '1')));
  EXPECT_EQ(Field("BRTH"), "Z" + std::string(14, '1') + '\0');
  EXPECT_FALSE(m_obj.SetBirthday(std::string(15, '1')));
  EXPECT_EQ(Field("BRTH"), "Z" + std::string(14, '1') + '\0');
  EXPECT_TRUE(m_obj.SetBirthday(""));
  EXPECT_EQ(Field("BRTH"), "\0"s);
  EXPECT_FALSE(m_obj.GetBirthday(text));

  ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_ACTION));
  EXPECT_FALSE(m_obj.SetCategory1(1));
  EXPECT_FALSE(m_obj.SetBirthday("x"));
  EXPECT_FALSE(m_obj.SetOfficeTel1("1"));
  int category = 5;
  EXPECT_FALSE(m_obj.GetCategory1(&category));
  EXPECT_EQ(category, 0);
}

TEST_F(AddressAccessorTest, AListTooLongToStoreIsRefusedAndTheCopyStaysTheField) {
  SetField("TEL1", "1:h\0"s);
  std::string value;
  ASSERT_TRUE(m_obj.GetPersonalTel(value));
  EXPECT_FALSE(m_obj.SetOfficeTel1(std::string(70000, '5')));
  EXPECT_EQ(Field("TEL1"), "1:h\0"s);
  EXPECT_TRUE(m_obj.SetOfficePager("8"));  // works on the unchanged copy
  EXPECT_EQ(Field("TEL1"), "1:h,8:fp\0"s);
}

// Records through the engine: the copies are the read record's own.
class AddressRecordTest : public kittest::KitDb {
 protected:
  int32_t PutAddress(const std::string& tel) {
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_ADDRESS));
    SetField("TEL1", tel + '\0');
    return Write(m_db, FUKURO_ADDRESS, m_obj);
  }
};

TEST_F(AddressRecordTest, ListCopiesNeverCrossRecords) {
  const int32_t a = PutAddress("111:f,112:f1");
  const int32_t b = PutAddress("221:h");

  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_ADDRESS, a), KIT_OK);
  std::string value;
  ASSERT_TRUE(m_obj.GetOfficeTel1(value));
  ASSERT_TRUE(m_obj.GetOfficeTel2(value));
  EXPECT_EQ(value, "112");

  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_ADDRESS, b), KIT_OK);
  EXPECT_FALSE(m_obj.GetOfficeTel2(value));  // b has none; a's copy is gone
  // A setter with no getter before it starts from b's own list.
  EXPECT_TRUE(m_obj.SetOfficeCellular("223"));
  EXPECT_EQ(Field("TEL1"), "221:h,223:fh\0"s);
  EXPECT_EQ(Write(m_db, FUKURO_ADDRESS, m_obj), b);

  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_ADDRESS, b), KIT_OK);
  EXPECT_EQ(Field("TEL1"), "221:h,223:fh\0"s);

  // A name kept for a before a read is not b's name.
  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_ADDRESS, a), KIT_OK);
  ASSERT_TRUE(m_obj.SetName("Ann"));
  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_ADDRESS, b), KIT_OK);
  ASSERT_TRUE(m_obj.SetNameYomi("bee"));
  EXPECT_EQ(Field("NAME"), "\0bee\0"s);
}

TEST_F(AddressRecordTest, PortraitStartsEmptyAndTravelsWithTheRecord) {
  ASSERT_TRUE(m_obj.SetTipFlag(0x402));
  void* data = nullptr;
  uint16_t length = 0;
  EXPECT_FALSE(m_obj.GetPortrait(&data, &length));
  const std::string picture = "\x89PNG\0\x01"s;
  ASSERT_TRUE(m_obj.SetPortrait(picture.data(), picture.size()));
  const int32_t id = Write(m_db, FUKURO_ADDRESS, m_obj);
  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_ADDRESS, id), KIT_OK);
  ASSERT_TRUE(m_obj.GetPortrait(&data, &length));
  EXPECT_EQ(std::string(static_cast<const char*>(data), length), picture);
}

}  // namespace
