// What a new database holds: the records Create seeds it with, byte for byte.
#include "CabinetData.h"
#include "FieldAttr.h"
#include "CodePage.h"
#include "KitTestDb.h"
#include "NationalHolidays.h"
#include "PIMTime.h"

#include <gmock/gmock.h>

#include <map>

namespace {

using namespace kittest;
using ::testing::ElementsAre;

using Seed = KitDb;

// The four bytes of v, lowest first, as the records store a 32-bit number: 40 becomes 28 00 00 00
// in hex. The braces build the string from a list of characters, so zero bytes are kept and the
// length is 4 for every value.
std::string Word(uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}

// A list record's table of n entries as stored: the given values, then fill.
std::string Table(const std::vector<uint32_t>& values, size_t n, uint32_t fill) {
  std::string bytes;
  // Values beyond n are dropped. One value 0 with n = 40 and a fill of 0xFFFFFFFF gives 160 bytes:
  // four zeros, then 156 bytes of FF.
  for (size_t i = 0; i < n; ++i) bytes += Word(i < values.size() ? values[i] : fill);
  return bytes;
}

// A preference table entry: 32-bit index and a 28-byte zero-padded name.
std::string PrefEntry(uint32_t index, const std::string& name) {
  // The name may take at most 28 bytes, since the unsigned subtraction would wrap for a longer
  // one. Every entry is thus 32 bytes long.
  return Word(index) + name + std::string(28 - name.size(), '\0');
}

// Reads the folder's records one by one into the buffer and calls each.
template <typename F>
int ForEachRecord(CULDAObj& obj, int32_t db, int32_t folder, F each) {
  int n = 0;
  EXPECT_EQ(obj.FukuroOpen(db, folder), KIT_OK);
  for (;;) {
    // The end of the folder also reads as KIT_OK; only the id 0 left in the buffer tells it from a
    // record.
    EXPECT_EQ(obj.ReadTip(db, folder, 1), KIT_OK);
    int32_t id = 0;
    obj.GetTipID(&id);
    if (id == 0) break;
    ++n;
    // The callback takes no argument and looks at the record in the buffer, which the next ReadTip
    // replaces.
    each();
  }
  EXPECT_EQ(obj.FukuroClose(db, folder), KIT_OK);
  return n;
}

TEST_F(Seed, NewDatabaseHoldsExactlyTheSeededRecords) {
  // Fourteen yearly holidays; 秋分の日 of 1948 to 2099 and 春分の日 of 1949 to 2099.
  const std::map<int32_t, int32_t> seeded = {{FUKURO_ANNIVERSARY, 14 + 152 + 151}, {FUKURO_BOARD, 1}, {FUKURO_CABINETLIST, 1},
                                             {FUKURO_DEFAULTCABINET, 1}, {FUKURO_PREFERENCE, 2}};
  CDWordArray folders;
  ASSERT_EQ(m_obj.GetAllFukuroID(m_db, folders), KIT_OK);
  // With no folders the loop below would check nothing and still pass.
  ASSERT_GT(folders.GetSize(), 0);
  for (int i = 0; i < folders.GetSize(); ++i) {
    const auto folder = static_cast<int32_t>(folders.GetAt(i));
    int32_t count = -1;
    ASSERT_EQ(m_obj.GetFukuroSize(m_db, folder, &count), KIT_OK);
    const auto it = seeded.find(folder);
    // A folder that is not in the map must be empty, so a record seeded anywhere else fails here
    // too. The anniversaries come to 14 + 152 + 151 = 317.
    EXPECT_EQ(count, it == seeded.end() ? 0 : it->second) << std::hex << folder;
  }
}

TEST_F(Seed, HolidaysAreTheOnesInForceInTheFormsTheRecordsHold) {
  // Yearly days and weekday rules, each a day off; CP932 names, as stored.
  std::map<std::string, std::string> yearly;   // ANN1 or ANN2 -> MEMO
  std::map<std::string, std::string> dated;    // HOL1 -> MEMO
  ForEachRecord(m_obj, m_db, FUKURO_ANNIVERSARY, [&] {
    uint16_t kind = 0;
    m_obj.GetTipFlag(&kind);
    // Fourteen digits of date and time and the terminator.
    EXPECT_EQ(Field("TCDY").size(), 15u);
    // c_str() ends at the stored terminator, so the name is converted without it.
    const std::string name = Cp932ToUtf8(Field("MEMO").c_str());
    if (kind == TIPFLAG_HOLIDAY) {
      dated[Field("HOL1")] = name;
      return;
    }
    // A failed ASSERT leaves only this lambda; ForEachRecord reads on and still closes the folder.
    ASSERT_EQ(kind, TIPFLAG_ANNIVERSARY);
    EXPECT_EQ(Field("HOLI"), "1\0"s);
    const std::string date = Field("ANN1"), rule = Field("ANN2");
    // Both sides say whether a form is unset, and they must differ: a record with both forms or
    // with neither fails. A lone terminator counts as unset.
    EXPECT_NE(date.empty() || date == "\0"s, rule.empty() || rule == "\0"s) << name;  // one form or the other
    yearly[date.size() > 1 ? date : rule] = name;
  });
  // A fixed day has blanks for the year, then month, day and time. A weekday rule has month, week
  // and weekday: 070302 is the third Monday of July.
  const std::map<std::string, std::string> wantYearly = {
      {"Z    0101000000\0"s, "元日"},     {"Y    010202\0"s, "成人の日"},  {"Z    0211000000\0"s, "建国記念の日"},
      {"Z    0223000000\0"s, "天皇誕生日"}, {"Z    0429000000\0"s, "昭和の日"},  {"Z    0503000000\0"s, "憲法記念日"},
      {"Z    0504000000\0"s, "みどりの日"}, {"Z    0505000000\0"s, "こどもの日"}, {"Y    070302\0"s, "海の日"},
      {"Z    0811000000\0"s, "山の日"},     {"Y    090302\0"s, "敬老の日"},    {"Y    100202\0"s, "スポーツの日"},
      {"Z    1103000000\0"s, "文化の日"},   {"Z    1123000000\0"s, "勤労感謝の日"},
  };
  // Comparing whole maps also catches a surplus holiday. Two records of the same day would merge
  // into one key here, but the record count in the test above would show them.
  EXPECT_EQ(yearly, wantYearly);
  // The equinox days, one record a year, on the days the observatory named.
  const std::pair<const char*, const char*> equinoxes[] = {
      {"Z19480923000000\0", "秋分の日"}, {"Z19490321000000\0", "春分の日"}, {"Z19600320000000\0", "春分の日"},
      {"Z19790924000000\0", "秋分の日"}, {"Z20120922000000\0", "秋分の日"}, {"Z20230321000000\0", "春分の日"},
      {"Z20260320000000\0", "春分の日"}, {"Z20260923000000\0", "秋分の日"}, {"Z20270321000000\0", "春分の日"},
      {"Z20990320000000\0", "春分の日"}, {"Z20990923000000\0", "秋分の日"},
  };
  for (const auto& [date, name] : equinoxes) {
    // The length is given because a plain conversion from the pointer would stop before the
    // terminator, which is part of the stored value: 1 + 14 + 1 = 16 bytes.
    const std::string key(date, 16);
    EXPECT_EQ(dated.count(key) ? dated.at(key) : "<none>", name) << date;
  }
  EXPECT_EQ(dated.count("Z19480321000000\0"s), 0u);  // before the law
  EXPECT_EQ(dated.size(), 152u + 151u);
}

// Days of March and September from the plain functions, so no database is needed. The cases
// include years in which a day falls off its more usual date, such as September 24 in 1979 and
// March 19 in 2092. A year outside the covered range gives 0, not a guessed day.
TEST(EquinoxDays, FollowThePublishedDates) {
  struct Case {
    int year, vernal, autumnal;
  } cases[] = {{1948, 21, 23}, {1960, 20, 23}, {1979, 21, 24}, {1980, 20, 23}, {2012, 20, 22},
               {2023, 21, 23}, {2024, 20, 22}, {2025, 20, 23}, {2027, 21, 23}, {2092, 19, 22}};
  for (const Case& c : cases) {
    EXPECT_EQ(VernalEquinoxDay(c.year), c.vernal) << c.year;
    EXPECT_EQ(AutumnalEquinoxDay(c.year), c.autumnal) << c.year;
  }
  EXPECT_EQ(VernalEquinoxDay(1899), 0);
  EXPECT_EQ(AutumnalEquinoxDay(2100), 0);
}

TEST_F(Seed, CabinetListAndDefaultCabinetAreStoredAsListRecords) {
  struct Case {
    int32_t folder;
    size_t entries;
    std::vector<uint32_t> ids, order;
  } cases[] = {
      {FUKURO_CABINETLIST, 40, {FUKURO_DEFAULTCABINET}, {0}},
      {FUKURO_DEFAULTCABINET, 100,
       {FUKURO_PLAN, FUKURO_SCHEDULE, FUKURO_MEMO, FUKURO_ACTION, FUKURO_ADDRESSBOOK, FUKURO_DOCUMENT},
       {0, 1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    ForEachRecord(m_obj, m_db, c.folder, [&] {
      // Taken inside the callback, once ReadTip has filled the buffer. The slots are then checked
      // by position, so their order is part of what is tested, which a lookup by code would not
      // show.
      const CTipFieldTable& t = CTipFieldTable::Current();
      const char* codes[] = {"@CNT", "@DSP", "@FID", "@TBL"};
      for (int s = 0; s < 4; ++s) {
        EXPECT_STREQ(t.Slot(s).code, codes[s]);
        EXPECT_EQ(t.Slot(s).label, nullptr);
        EXPECT_EQ(t.Slot(s).attribute, FIELDATTR_BYTES);
      }
      EXPECT_EQ(t.SlotValue(0), Word(static_cast<uint32_t>(c.ids.size())));
      EXPECT_EQ(t.SlotValue(1), Word(0));
      EXPECT_EQ(t.SlotValue(2), Table(c.ids, c.entries, 0));
      // Unused places hold 0xFFFFFFFF here and not 0 as in the id table, because 0 is itself a
      // position in use. For the cabinet list that is one 0 and 39 fills.
      EXPECT_EQ(t.SlotValue(3), Table(c.order, c.entries, 0xFFFFFFFF));
    });
  }
  // The creating object holds the tables without loading them.
  EXPECT_EQ(m_obj.GetCabFID(0), FUKURO_DEFAULTCABINET);
  // Places count from 0, so 5 is the sixth and last id of the default cabinet.
  EXPECT_EQ(m_obj.GetKFIFID(5), FUKURO_DOCUMENT);
}

TEST_F(Seed, PreferencesNameTheCategoriesAndFreeItems) {
  // 仕事, 友人, 親類 and ﾌﾘｰ in CP932.
  const std::map<uint32_t, std::string> names = {
      {1, "\x8e\x64\x8e\x96"}, {2, "\x97\x46\x90\x6c"}, {3, "\x90\x65\x97\xde"}};
  std::string category;
  // Entries without a name are stored too, with their index and 28 zero bytes, so the table has
  // its full 100 * 32 = 3200 bytes.
  for (uint32_t i = 0; i < 100; ++i) category += PrefEntry(i, names.count(i) ? names.at(i) : "");
  std::string free;
  // The number in the name is one more than the index: entry 0 ends in 1, entry 4 in 5, and entry
  // 5 has no name. Each half-width kana is one byte, so a name takes 4 bytes and 24 zeros follow.
  for (uint32_t i = 0; i < 6; ++i) free += PrefEntry(i, i < 5 ? "\xcc\xd8\xb0" + std::to_string(i + 1) : "");

  std::map<std::string, std::string> prefs;
  ForEachRecord(m_obj, m_db, FUKURO_PREFERENCE, [&] {
    uint16_t kind = 0;
    m_obj.GetTipFlag(&kind);
    EXPECT_EQ(kind, TIPFLAG_PREFERENCE);
    // Keyed by name, so the order in which the two records are read does not matter.
    prefs[Field("PFAT")] = Field("PFDT");
  });
  EXPECT_EQ(prefs.size(), 2u);
  // The keys include the stored terminator. A missing record gives an empty string here and fails
  // as a mismatch.
  EXPECT_EQ(prefs["Category\0"s], category);
  EXPECT_EQ(prefs["Free\0"s], free);
}

TEST_F(Seed, BoardRecordStartsEmpty) {
  const int n = ForEachRecord(m_obj, m_db, FUKURO_BOARD, [&] {
    uint16_t kind = 0;
    m_obj.GetTipFlag(&kind);
    EXPECT_EQ(kind, TIPFLAG_BOARD);
    // Four zero bytes are a value that is present; a field that was not stored reads as an empty
    // string and would fail.
    EXPECT_EQ(Field("PBCP"), std::string(4, '\0'));
    EXPECT_EQ(Field("LIDS"), std::string(4, '\0'));
  });
  // The checks in the callback run only if there is a record, so the count is needed as well.
  EXPECT_EQ(n, 1);
}

// A seeding step that fails ends the seeding with its status, and the
// database goes again: no half-seeded database is ever listed.
class CFailingCabinetWrite : public CULDAObj {
 protected:
  // Reports an I/O failure in place of writing the list record; the rest of Create runs as in the
  // base class.
  int32_t WriteNewListRecord(int32_t, int32_t, int) override { return ENGERR_IO; }
};

TEST_F(Seed, FailedStepLeavesNoDatabase) {
  CFailingCabinetWrite failing;
  ASSERT_TRUE(failing.Init(nullptr));
  // The list already holds the fixture's own database, so the sizes before and after are compared
  // instead of expecting an empty list.
  CDWordArray before;
  ASSERT_TRUE(m_obj.GetAllDBID(before));
  std::string name = "half";
  int32_t db = 0;
  // The status of the failed step reaches the caller of Create unchanged, and the id stays 0.
  EXPECT_EQ(failing.Create(name, &db), ENGERR_IO);
  EXPECT_EQ(db, 0);
  CDWordArray after;
  ASSERT_TRUE(m_obj.GetAllDBID(after));
  EXPECT_EQ(after.GetSize(), before.GetSize());
}

}  // namespace
