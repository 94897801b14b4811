// The database list and the per-database settings.
#include "KitTestDb.h"

#include "WinTypes.h"

namespace {

using namespace kittest;

using Settings = KitDb;

// The list goes in already holding 4242, so the check fails if GetAllDBID clears it first or puts
// its ids in front. The two database ids must follow in the order the databases were made.
TEST_F(Settings, DatabaseIdsAreAppendedBehindWhatTheListHolds) {
  const int32_t second = MakeDatabase("second");
  CDWordArray ids{4242};
  ASSERT_TRUE(m_obj.GetAllDBID(ids));
  EXPECT_EQ(ids, (CDWordArray{4242, uint32_t(m_db), uint32_t(second)}));
}

TEST_F(Settings, NameColourAndDefault) {
  std::string name = "stale";
  ASSERT_TRUE(m_obj.GetDBName(m_db, name));
  EXPECT_EQ(name, "first");
  ASSERT_TRUE(m_obj.SetDBName(m_db, "renamed"));
  ASSERT_TRUE(m_obj.GetDBName(m_db, name));
  EXPECT_EQ(name, "renamed");
  name = "stale";
  // An unknown id has to fail and also empty the string, so a caller that ignores the result does
  // not go on with "stale". The colour and path getters below follow the same rule, with 0 and "".
  EXPECT_FALSE(m_obj.GetDBName(99999, name));
  EXPECT_EQ(name, "");

  uint32_t colour = 7;
  EXPECT_FALSE(m_obj.GetDBColor(99999, &colour));
  EXPECT_EQ(colour, 0u);
  ASSERT_TRUE(m_obj.SetDBColor(m_db, RGB(10, 20, 30)));
  ASSERT_TRUE(m_obj.GetDBColor(m_db, &colour));
  EXPECT_EQ(colour, RGB(10, 20, 30));

  const int32_t second = MakeDatabase("second");
  EXPECT_EQ(m_obj.SetDefaultDBID(second), KIT_OK);
  int32_t db = 0;
  ASSERT_TRUE(m_obj.GetDefaultDBID(&db));
  EXPECT_EQ(db, second);
  EXPECT_NE(m_obj.SetDefaultDBID(99999), KIT_OK);  // a refusal never reads as done

  std::string path = "stale";
  ASSERT_TRUE(m_obj.GetDBLocation(m_db, 2, path));
  EXPECT_FALSE(path.empty());
  // The path comes back without a closing backslash, so a caller has to put its own separator
  // before a file name.
  EXPECT_NE(path.back(), '\\');
  path = "stale";
  EXPECT_FALSE(m_obj.GetDBLocation(99999, 2, path));
  EXPECT_EQ(path, "");
}

TEST_F(Settings, SettingsFileValues) {
  std::string text = "stale";
  // False here means that nothing is stored under the key, yet text still receives the default.
  // After the write, the same call returns true and the default "1,2,3" is ignored.
  EXPECT_FALSE(m_obj.EstFileReadStr(m_db, "List", "Columns", "1,2,3", text));
  EXPECT_EQ(text, "1,2,3");
  ASSERT_TRUE(m_obj.EstFileWriteStr(m_db, "List", "Columns", "4,5"));
  EXPECT_TRUE(m_obj.EstFileReadStr(m_db, "List", "Columns", "1,2,3", text));
  EXPECT_EQ(text, "4,5");

  int32_t value = 0;
  m_obj.EstFileReadLong(m_db, "List", "Mode", 3, &value);
  EXPECT_EQ(value, 3);
  ASSERT_TRUE(m_obj.EstFileWriteLong(m_db, "List", "Mode", -8));
  ASSERT_TRUE(m_obj.EstFileReadLong(m_db, "List", "Mode", 3, &value));
  EXPECT_EQ(value, -8);
}

TEST_F(Settings, OneDayAndBoardModes) {
  const struct {
    bool (CULDAObj::*set)(int32_t, int32_t);
    bool (CULDAObj::*get)(int32_t, int32_t*);
    int32_t value;
  } cases[] = {{&CULDAObj::Set1DayView, &CULDAObj::Get1DayView, 3},
               {&CULDAObj::Set1DayMode, &CULDAObj::Get1DayMode, 100},
               {&CULDAObj::SetPBMode, &CULDAObj::GetPBMode, 2}};
  // Each setter is paired with its getter through member pointers, and value starts at 0, which no
  // case expects, so a getter that leaves it untouched fails.
  for (const auto& c : cases) {
    ASSERT_TRUE((m_obj.*c.set)(m_db, c.value));
    int32_t value = 0;
    ASSERT_TRUE((m_obj.*c.get)(m_db, &value));
    EXPECT_EQ(value, c.value);
  }
}

}  // namespace
