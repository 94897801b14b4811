// The address card's reads and writes through the kit, checked from another
// database object, with storage failures injected where they matter.
#include "AddressAppInfo.h"
#include "AddressCardData.h"
#include "BufferSeam.h"
#include "CategoryEditData.h"
#include "CategoryEditState.h"
#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "ModuleTestHost.h"
#include "QuenbyApp.h"
#include "SecondSuite.h"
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
  CAddressCardData data(m_obj, m_db, GetPartsApp());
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
  CAddressCardData data(m_obj, m_db, GetPartsApp());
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
  CAddressCardData data(m_obj, m_db, GetPartsApp());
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

// A card's categories against another suite's edit of the category list:
// the card chose 友人 (slot 2) from the list it read, and the other suite
// adds a name, renames 友人, deletes it, or deletes it and adds a name that
// takes its slot, either before the card's save (once the card's choice was
// made) or held at the save's first read (the other suite then waits for
// the card's batch). A card told saved is stored under 友人 (or what the
// other suite's later edit made of it), never under another category; a
// card whose choice no longer stands is refused in words with nothing
// written; the other suite's edit always lands.
TEST_F(AddressCardDataTest, ASavedCardStaysUnderTheCategoryItChose) {
  enum When { kBefore, kDuring };
  struct CCase {
    const char* edit;
    When when;
    bool stored;  // the card's save lands
  };
  const CCase cases[] = {
      {"add", kBefore, true},      {"rename", kBefore, false}, {"delete", kBefore, false},
      {"reuse", kBefore, false},   {"add", kDuring, true},     {"rename", kDuring, true},
      {"delete", kDuring, true},   {"reuse", kDuring, true},
  };
  const std::string friends = Utf8ToCp932("友人");
  for (const bool stored : {false, true}) {
    for (const CCase& c : cases) {
      SCOPED_TRACE(std::string(stored ? "a stored card, " : "a new card, ") + c.edit +
                   (c.when == kBefore ? " before the save" : " during it"));
      // The list as the suite makes it: 仕事, 友人, 親類.
      {
        CAddressAppInfo info(&m_obj, m_db, GetPartsApp());
        info.Categories().assign(kCategoryEntries, std::string());
        info.Categories()[1] = Utf8ToCp932("仕事");
        info.Categories()[2] = friends;
        info.Categories()[3] = Utf8ToCp932("親類");
        ASSERT_NE(info.SaveCategories(), 0);
      }
      CAddressCardData data(m_obj, m_db, GetPartsApp());
      std::vector<int> reports;
      data.SetErrorSink([&](int message, int, int32_t) { reports.push_back(message); });
      CAddressCard card;
      if (stored) {
        ASSERT_EQ(data.Load(Put("前"), card, nullptr, 1901), KIT_OK);
      } else {
        card.name = Utf8ToCp932("新");
        card.reading = Utf8ToCp932("しん");
      }
      // Chosen from the list as read when the chooser opened.
      card.categories[0] = 2;
      card.categoryNames[0] = friends;
      card.name = Utf8ToCp932("名");
      const int32_t before = card.id;

      korvtest::CSecondSuite other([&](CULDAObj& obj, korvtest::CChildProcess&) {
        CSqlConnection::SetBusyTimeout(10 * 60 * 1000);  // the test's order comes from the pipes
        CAddressAppInfo info(&obj, m_db, GetPartsApp());
        const int count = info.LoadCategories();
        CCategoryEditState edit;
        edit.Load(info.Categories(), count);
        const std::string e = c.edit;
        if (e == "add") return edit.Add(Utf8ToCp932("取引先")) == 0 && SaveCategoryEdit(obj, m_db, GetPartsApp(), edit).Ok();
        if (e == "rename") return edit.Rename(1, Utf8ToCp932("友達")) == 0 && SaveCategoryEdit(obj, m_db, GetPartsApp(), edit).Ok();
        edit.Delete(1);
        if (e == "reuse" && edit.Add(Utf8ToCp932("取引先")) != 0) return false;
        const CategorySaveResult r = SaveCategoryEdit(obj, m_db, GetPartsApp(), edit);
        return r.Ok() && r.refused.empty();
      });
      ASSERT_TRUE(other.Started());
      std::string heard;
      if (c.when == kBefore) {
        heard += other.Start();
      } else {
        SetBufferSeam([&](EBufferStep step) {
          if (step == EBufferStep::kLoaded && heard.empty()) heard += other.Start();
        });
      }
      std::vector<std::string> gone;
      const int32_t status = data.Store(card, false, nullptr, false, &gone);
      SetBufferSeam({});
      if (heard.empty()) heard += other.Start();  // the save read nothing: the edit comes after it
      EXPECT_TRUE(other.Done()) << "the other suite's edit did not land";
      if (c.when == kDuring) {
        EXPECT_EQ(heard, "w") << "the other suite did not wait for the card's batch";
      }
      EXPECT_TRUE(reports.empty());

      // Seen from outside: the stored list and the stored card.
      CULDAObj reader;
      ASSERT_TRUE(reader.Init(nullptr));
      CAddressAppInfo now(&reader, m_db, GetPartsApp());
      now.LoadCategories();
      std::string name;
      int slot = -1;
      const int32_t id = status == KIT_OK ? card.id : before;
      if (id != 0) {
        ASSERT_EQ(reader.GetTip(m_db, FUKURO_ADDRESS, id), KIT_OK);
        reader.GetName(name);
        reader.GetCategory1(&slot);
      }
      const std::string under = slot > 0 ? now.Categories()[static_cast<size_t>(slot)] : std::string();
      reader.End();
      if (c.stored) {
        ASSERT_EQ(status, KIT_OK);
        EXPECT_EQ(name, Utf8ToCp932("名"));
        const std::string expected = std::string(c.edit) == "rename" && c.when == kDuring ? Utf8ToCp932("友達")
                                     : std::string(c.edit) == "add"                    ? friends
                                                                                        : std::string();
        EXPECT_EQ(Cp932ToUtf8(under), Cp932ToUtf8(expected));
      } else {
        EXPECT_EQ(status, CARDERR_CATEGORY);
        EXPECT_EQ(gone, std::vector<std::string>{friends});
        EXPECT_EQ(card.id, before);
        EXPECT_NE(name, Utf8ToCp932("名")) << "the refused card was written";
      }
    }
  }
}

}  // namespace
