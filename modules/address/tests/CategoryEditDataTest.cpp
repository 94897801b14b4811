/*
 * Checks that saving an edited category list changes the names and the address records together,
 * or neither when the folder is locked. An edit is prepared in memory from the stored names and
 * handed to SaveCategoryEdit, which works through m_obj. The results are read through m_other, a
 * second object on the same database.
 */
#include "AddressAppInfo.h"
#include "CategoryEditData.h"
#include "CategoryEditState.h"
#include "CodePage.h"
#include "EngineStatus.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "QuenbyApp.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <gtest/gtest.h>

namespace {


class CategoryEditDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_obj.Init(nullptr));
    std::string name = "categories";
    ASSERT_EQ(m_obj.Create(name, &m_db), KIT_OK);
    ASSERT_TRUE(m_other.Init(nullptr));
    CFukuroScope lock(m_obj, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    // Each row is one record's three category slots. Index 2 appears in a different slot in each
    // of the first three records, so a save that clears only one slot would be noticed; the last
    // record uses no category.
    for (const auto& c : std::vector<std::array<int, 3>>{{2, 0, 0}, {1, 2, 3}, {3, 0, 2}, {0, 0, 0}}) {
      m_obj.SetTipID(0);
      m_obj.SetTipFlag(TIPFLAG_ADDRESS);
      m_obj.SetName("n");
      m_obj.SetNameYomi("n");
      m_obj.SetCategory1(c[0]);
      m_obj.SetCategory2(c[1]);
      m_obj.SetCategory3(c[2]);
      int32_t id = 0;
      ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_ADDRESS, &id), KIT_OK);
      m_ids.push_back(id);
    }
    ASSERT_EQ(lock.Close(), KIT_OK);
  }
  void TearDown() override {
    m_other.End();
    m_obj.End();
  }
  std::array<int, 3> CategoriesOf(int32_t id) {
    std::array<int, 3> c{-1, -1, -1};
    EXPECT_EQ(m_other.GetTip(m_db, FUKURO_ADDRESS, id), KIT_OK);
    m_other.GetCategory1(&c[0]);
    m_other.GetCategory2(&c[1]);
    m_other.GetCategory3(&c[2]);
    return c;
  }
  // Builds the edit without storing anything: the deleted name frees index 2 and the added one
  // takes it again.
  CCategoryEditState Edited() {
    CAddressAppInfo info(&m_obj, m_db, GetPartsApp());
    const int count = info.LoadCategories();
    CCategoryEditState s;
    s.Load(info.Categories(), count);
    s.Delete(1);                              // 友人, index 2
    EXPECT_EQ(s.Add(Sj("取引先")), 0);        // takes index 2
    return s;
  }
  CULDAObj m_obj;
  CULDAObj m_other;
  int32_t m_db = 0;
  std::vector<int32_t> m_ids;
};

TEST_F(CategoryEditDataTest, DeletedIndexesLeaveTheRecordsAndTheNewNameTakesTheIndex) {
  const CategorySaveResult r = SaveCategoryEdit(m_obj, m_db, GetPartsApp(), Edited());
  ASSERT_TRUE(r.Ok()) << r.message << " " << r.status;
  // Only the slots holding 2 become 0, so {1, 2, 3} turns into {1, 0, 3}. If the old 2 stayed,
  // these records would silently join the new category that now has that index.
  EXPECT_EQ(CategoriesOf(m_ids[0]), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(CategoriesOf(m_ids[1]), (std::array<int, 3>{1, 0, 3}));
  EXPECT_EQ(CategoriesOf(m_ids[2]), (std::array<int, 3>{3, 0, 0}));
  CAddressAppInfo back(&m_other, m_db, GetPartsApp());
  back.LoadCategories();
  EXPECT_EQ(back.Categories()[2], Sj("取引先"));
  EXPECT_EQ(back.Categories()[1], Sj("仕事"));
}

TEST_F(CategoryEditDataTest, ARefusedLockChangesNothingAndSaysWhy) {
  // The edit is prepared before the lock is taken, so the save is the only step that meets the
  // held folder.
  const CCategoryEditState edited = Edited();
  CULDAObj holder;
  ASSERT_TRUE(holder.Init(nullptr));
  {
    CFukuroScope held(holder, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    ASSERT_TRUE(held.IsOpen());
    const CategorySaveResult r = SaveCategoryEdit(m_obj, m_db, GetPartsApp(), edited);
    // A write kept out, which the box says as a save another program (or
    // window) keeps out: never a failed read.
    EXPECT_EQ(r.message, 758);
    EXPECT_EQ(r.context, 1850);
    EXPECT_EQ(r.status, ENGERR_BUSY);
  }
  holder.End();
  // Both halves must be untouched: the record still has index 2, and index 2 still has its old
  // name.
  EXPECT_EQ(CategoriesOf(m_ids[0]), (std::array<int, 3>{2, 0, 0}));
  CAddressAppInfo back(&m_other, m_db, GetPartsApp());
  back.LoadCategories();
  EXPECT_EQ(back.Categories()[2], Sj("友人"));
}

}  // namespace
