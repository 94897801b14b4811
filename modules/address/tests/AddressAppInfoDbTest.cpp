#include "AddressAppInfo.h"
#include "AddressAppInfoBlock.h"
#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "QuenbyApp.h"
#include "ChildProcess.h"
#include "EngineSeams.h"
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
// go in while another suite, whose batch holds the database from before
// this suite looks for the lists, stores a list of its own and lets go
// just as this suite begins to wait for the batch that writes the
// defaults. The other suite's list is never written over: the look for a
// list is taken again inside the batch that seeds it.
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
  static korvtest::CChildProcess* holder = nullptr;
  for (const bool categories : {true, false}) {
    SCOPED_TRACE(categories ? "categories" : "free names");
    removeLists();
    korvtest::CChildProcess other([&](korvtest::CChildProcess& self) {
      CSqlConnection::SetBusyTimeout(10 * 60 * 1000);  // the test's order comes from the pipes
      CULDAObj obj;
      if (!obj.Init(nullptr)) return false;
      CFukuroScope batch(obj, m_db, FUKURO_PREFERENCE, CFukuroScope::kLock);
      if (!batch.IsOpen()) return false;
      self.Tell('b');
      self.AwaitGo();
      CAddressAppInfo info(&obj, m_db, GetPartsApp());
      bool saved = false;
      if (categories) {
        info.Categories().assign(kCategoryEntries, std::string());
        info.Categories()[7] = "Golf";
        saved = info.SaveCategories() != 0;
      } else {
        info.FreeNames().assign(kFreeEntries, std::string());
        info.FreeNames()[0] = "Hobby";
        saved = info.SaveFreeNames() != 0;
      }
      return saved && batch.Close() == KIT_OK;
    });
    ASSERT_EQ(other.Heard(), 'b');
    CSqlConnection::SetBusyTimeout(10 * 60 * 1000);
    // Let go the moment this suite first waits for the other's batch.
    holder = &other;
    EngineSeams::SetHook([](EngineSeams::CPoint point) {
      if (point != EngineSeams::CPoint::kLockWait || !holder) return;
      holder->Go();
      holder = nullptr;
    });
    CAddressAppInfo info(&m_obj, m_db, GetPartsApp());
    EXPECT_EQ(info.EnsureDefaults(), 1);
    EngineSeams::SetHook(nullptr);
    CSqlConnection::SetBusyTimeout(5000);
    EXPECT_EQ(holder, nullptr) << "this suite never waited for the other's batch";
    if (holder) other.Go();
    holder = nullptr;
    EXPECT_EQ(other.Wait(), 0);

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

}  // namespace
