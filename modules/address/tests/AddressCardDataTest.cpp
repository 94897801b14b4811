// The address card's reads and writes through the kit, checked from another
// database object, with storage failures injected where they matter.
#include "AddressCardData.h"
#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "ModuleTestHost.h"
#include "Sql.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <algorithm>

namespace {

class AddressCardDataTest : public korvtest::ModuleTest {
 protected:
  AddressCardDataTest() : ModuleTest("cards") {}
  void TearDown() override {
    SqlFaults::Clear();
    ModuleTest::TearDown();
  }
  int32_t Put(const std::string& name) {
    CFukuroScope lock(m_obj, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    m_obj.SetTipID(0);
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_ADDRESS));
    m_obj.SetName(Utf8ToCp932(name));
    m_obj.SetNameYomi(Utf8ToCp932("よみ"));
    int32_t id = 0;
    EXPECT_EQ(m_obj.PutTip(m_db, FUKURO_ADDRESS, &id), KIT_OK);
    return id;
  }
  static std::vector<uint32_t> Ids(const CSelectTips& ids) {
    std::vector<uint32_t> out;
    for (uint32_t id : ids) out.push_back(id);
    return out;
  }
};

TEST_F(AddressCardDataTest, ALinkGoesOnlyWhenItsRecordIsGone) {
  const auto kept = static_cast<uint32_t>(Put("残る"));
  const auto gone = static_cast<uint32_t>(Put("消える"));
  {
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    ASSERT_EQ(other.RemoveTip(m_db, FUKURO_ADDRESS, CSelectTips{gone}), KIT_OK);
  }
  CAddressCardData data(m_obj, m_db);
  CSelectTips links{kept, gone};
  SqlFaults::Clear();
  data.RebuildLinks(links, 0, nullptr);
  const int64_t statements = SqlFaults::Statements();
  EXPECT_EQ(Ids(links), (std::vector<uint32_t>{kept}));
  // A read that fails for any other reason keeps the link, whichever read it is.
  for (int64_t n = 1; n <= statements; ++n) {
    SCOPED_TRACE(n);
    CSelectTips again{kept, gone};
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    data.RebuildLinks(again, 0, nullptr);
    SqlFaults::Clear();
    const auto left = Ids(again);
    EXPECT_NE(std::find(left.begin(), left.end(), kept), left.end());
  }
}

TEST_F(AddressCardDataTest, AStoreWritesFromTheStampItWasShownWith) {
  const int32_t id = Put("元");
  CAddressCardData data(m_obj, m_db);
  std::vector<std::tuple<int, int, int32_t>> reports;
  data.SetErrorSink([&](int message, int context, int32_t status) { reports.emplace_back(message, context, status); });
  CAddressCard mine, theirs;
  ASSERT_EQ(data.Load(id, mine, nullptr, 1901), KIT_OK);
  ASSERT_EQ(data.Load(id, theirs, nullptr, 1901), KIT_OK);
  theirs.name = Utf8ToCp932("他");
  ASSERT_EQ(data.Store(theirs, false, nullptr), KIT_OK);
  mine.name = Utf8ToCp932("私");
  EXPECT_EQ(data.Store(mine, false, nullptr), KITERR_CHANGED);
  EXPECT_TRUE(reports.empty());
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  std::string name;
  ASSERT_EQ(other.GetTip(m_db, FUKURO_ADDRESS, id), KIT_OK);
  other.GetName(name);
  EXPECT_EQ(Cp932ToUtf8(name), "他");
  ASSERT_EQ(data.Store(mine, false, nullptr, true), KIT_OK);
  ASSERT_EQ(other.GetTip(m_db, FUKURO_ADDRESS, id), KIT_OK);
  other.GetName(name);
  EXPECT_EQ(Cp932ToUtf8(name), "私");
  // Its stamp follows its own write: the next store needs no overwrite.
  mine.name = Utf8ToCp932("私2");
  EXPECT_EQ(data.Store(mine, false, nullptr), KIT_OK);
  // A record gone meanwhile: said as a read error of the save.
  ASSERT_EQ(other.RemoveTip(m_db, FUKURO_ADDRESS, CSelectTips{static_cast<uint32_t>(id)}), KIT_OK);
  EXPECT_NE(data.Store(mine, false, nullptr), KIT_OK);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(std::get<0>(reports[0]), 785);
  EXPECT_EQ(std::get<1>(reports[0]), 1902);
}

// A card's copy failing at any statement stores no copy and is said as the
// copy's failure (761), whichever step it was: its read and its write were
// said as a failed read (785) or save (758), the copy unnamed.
TEST_F(AddressCardDataTest, ACopyFailingAnywhereIsSaidAsTheCopysFailure) {
  const int32_t source = Put("写す");
  CAddressCardData data(m_obj, m_db);
  std::vector<int> reports;
  data.SetErrorSink([&](int message, int, int32_t) { reports.push_back(message); });
  SqlFaults::Clear();
  ASSERT_NE(data.Duplicate(source), 0);
  const int64_t statements = SqlFaults::Statements();
  for (int64_t n = 1; n <= statements; ++n) {
    SCOPED_TRACE(n);
    CSelectTips before;
    ASSERT_EQ(m_obj.GetTipList(m_db, FUKURO_ADDRESS, before), KIT_OK);
    reports.clear();
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    const int32_t copy = data.Duplicate(source);
    SqlFaults::Clear();
    CSelectTips after;
    ASSERT_EQ(m_obj.GetTipList(m_db, FUKURO_ADDRESS, after), KIT_OK);
    EXPECT_EQ(after.GetSize(), before.GetSize() + (copy != 0 ? 1 : 0));
    if (copy == 0) {
      EXPECT_EQ(reports, std::vector<int>{761});
    }
  }
}

}  // namespace
