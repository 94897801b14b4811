#include "AddressAppInfo.h"
#include "AddressAppInfoBlock.h"
#include "CodePage.h"
#include "KitStatus.h"
#include "QuenbyApp.h"
#include "ULDAObj.h"

#include <gtest/gtest.h>

namespace {


class AddressAppInfoDb : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_obj.Init(nullptr));
    std::string name = "address";
    ASSERT_EQ(m_obj.Create(name, &m_db), KIT_OK);
    ASSERT_TRUE(m_other.Init(nullptr));
  }
  void TearDown() override {
    m_other.End();
    m_obj.End();
  }
  CULDAObj m_obj;
  CULDAObj m_other;  // reads back what the first one wrote
  int32_t m_db = 0;
};

TEST_F(AddressAppInfoDb, CategoriesWrittenReadBackThroughAnotherObject) {
  CAddressAppInfo info(&m_obj, m_db, GetPartsApp());
  EXPECT_EQ(info.LoadCategories(), 3);  // a new database holds the three defaults
  info.Categories()[2].clear();
  info.Categories()[42] = Sj("取引先");
  ASSERT_NE(info.SaveCategories(), 0);

  CAddressAppInfo back(&m_other, m_db, GetPartsApp());
  bool failed = true;
  EXPECT_EQ(back.LoadCategories(&failed), 3);
  EXPECT_FALSE(failed);
  EXPECT_EQ(back.Categories()[1], Sj("仕事"));
  EXPECT_TRUE(back.Categories()[2].empty());
  EXPECT_EQ(back.Categories()[42], Sj("取引先"));
}

TEST_F(AddressAppInfoDb, DefaultsFillOnlyMissingLists) {
  // The free names emptied, the categories the user's own.
  CAddressAppInfo edit(&m_obj, m_db, GetPartsApp());
  edit.FreeNames().assign(kFreeEntries, std::string());
  ASSERT_NE(edit.SaveFreeNames(), 0);
  edit.Categories().assign(kCategoryEntries, std::string());
  edit.Categories()[9] = "Golf";
  ASSERT_NE(edit.SaveCategories(), 0);

  CAddressAppInfo info(&m_obj, m_db, GetPartsApp());
  EXPECT_EQ(info.EnsureDefaults(), 1);

  CAddressAppInfo back(&m_other, m_db, GetPartsApp());
  back.LoadFreeNames();
  EXPECT_EQ(back.FreeNames()[0], Sj("ﾌﾘｰ1"));
  EXPECT_EQ(back.FreeNames()[4], Sj("ﾌﾘｰ5"));
  EXPECT_TRUE(back.FreeNames()[5].empty());
  EXPECT_EQ(back.LoadCategories(), 1);  // the user's list stays as it was
  EXPECT_EQ(back.Categories()[9], "Golf");
}

TEST_F(AddressAppInfoDb, AnUnreadableListIsReportedAndNeverSeeded) {
  CAddressAppInfo info(&m_obj, m_db + 99, GetPartsApp());
  bool failed = false;
  EXPECT_EQ(info.LoadCategories(&failed), 0);
  EXPECT_TRUE(failed);
  info.LoadFreeNames(&failed);
  EXPECT_TRUE(failed);
  EXPECT_EQ(info.EnsureDefaults(), 1);
  // The real database was not touched by the failed one.
  CAddressAppInfo back(&m_other, m_db, GetPartsApp());
  EXPECT_EQ(back.LoadCategories(), 3);
}

}  // namespace
