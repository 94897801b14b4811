#include "AddressAppInfo.h"
#include "AddressAppInfoBlock.h"
#include "BufferSeam.h"
#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "QuenbyApp.h"
#include "SecondSuite.h"
#include "Sql.h"
#include "TipFlag.h"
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

// A database without its lists (as one made elsewhere comes): the defaults
// go in, while another suite stores a list of its own, let go at each record
// read of the seeding in turn. The other suite's list is never written over:
// the look for a list is taken again inside the batch that seeds it.
TEST_F(AddressAppInfoDb, DefaultsNeverWriteOverAListAnotherSuiteStored) {
  const auto removeLists = [this] {
    CSelectTips all, lists;
    ASSERT_EQ(m_obj.GetTipList(m_db, FUKURO_PREFERENCE, all), KIT_OK);
    for (uint32_t id : all) {
      std::string name;
      ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_PREFERENCE, static_cast<int32_t>(id)), KIT_OK);
      if (m_obj.GetName(name) && (name == "Category" || name == "Free")) lists.Add(id);
    }
    if (lists.IsEmpty()) return;
    CFukuroScope lock(m_obj, m_db, FUKURO_PREFERENCE, CFukuroScope::kLock);
    ASSERT_EQ(m_obj.RemoveTip(m_db, FUKURO_PREFERENCE, lists), KIT_OK);
    ASSERT_EQ(lock.Close(), KIT_OK);
  };
  // Another block before them, so that every look reads a record.
  ASSERT_NE(GetPartsApp()->SetApplicationInfo(m_db, &m_obj, "Other", "x", 1), 0);
  for (const bool categories : {true, false}) {
    for (int heldRead = 1; heldRead <= 8; ++heldRead) {
      SCOPED_TRACE(std::string(categories ? "categories" : "free names") + " stored at read " + std::to_string(heldRead));
      removeLists();
      korvtest::CSecondSuite other([&](CULDAObj& obj, korvtest::CChildProcess&) {
        CSqlConnection::SetBusyTimeout(10 * 60 * 1000);  // the test's order comes from the pipes
        CAddressAppInfo info(&obj, m_db, GetPartsApp());
        if (categories) {
          info.Categories().assign(kCategoryEntries, std::string());
          info.Categories()[7] = "Golf";
          return info.SaveCategories() != 0;
        }
        info.FreeNames().assign(kFreeEntries, std::string());
        info.FreeNames()[0] = "Hobby";
        return info.SaveFreeNames() != 0;
      });
      ASSERT_TRUE(other.Started());
      int reads = 0;
      bool started = false;
      SetBufferSeam([&](EBufferStep step) {
        if (step == EBufferStep::kLoaded && ++reads == heldRead) {
          started = true;
          other.Start();
        }
      });
      CAddressAppInfo info(&m_obj, m_db, GetPartsApp());
      EXPECT_EQ(info.EnsureDefaults(), 1);
      SetBufferSeam({});
      if (!started) other.Start();
      ASSERT_TRUE(other.Done());

      CAddressAppInfo back(&m_other, m_db, GetPartsApp());
      back.LoadCategories();
      back.LoadFreeNames();
      if (categories) {
        EXPECT_EQ(back.Categories()[7], "Golf");
        EXPECT_TRUE(back.Categories()[1].empty()) << "the defaults were written over the other suite's list";
        EXPECT_EQ(back.FreeNames()[0], Sj("ﾌﾘｰ1"));
      } else {
        EXPECT_EQ(back.FreeNames()[0], "Hobby");
        EXPECT_TRUE(back.FreeNames()[1].empty()) << "the defaults were written over the other suite's list";
        EXPECT_EQ(back.Categories()[1], Sj("仕事"));
      }
    }
  }
}

}  // namespace
