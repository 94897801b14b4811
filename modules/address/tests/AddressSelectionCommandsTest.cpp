// The address list's commands over many cards, each failed at every
// statement in turn (the engine's fault seam, as a busy or full database
// fails it): a command said done stored all of its change, one said failed
// stored none of it, as another database object finds them. And a
// selection some of whose cards another program removed: what is still
// stored is done, and the gone are counted.
#include "AddressListCommandData.h"
#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "ModuleTestHost.h"
#include "StoredWholeOrNothing.h"
#include "TipFlag.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace addresscommandstest {
namespace {

struct CCards {
  int32_t a = 0;  // unchecked
  int32_t b = 0;  // checked
  int32_t c = 0;  // unchecked
};

// A row of the table: runs the command on the cards; whether it answered done.
using CListCommand = korvtest::NamedCommand<bool(CAddressListCommandData&, const CCards&)>;

CSelectTips All(const CCards& c) {
  return CSelectTips{static_cast<uint32_t>(c.a), static_cast<uint32_t>(c.b), static_cast<uint32_t>(c.c)};
}

class AddressSelectionCommands : public korvtest::ModuleTest, public testing::WithParamInterface<CListCommand> {
 protected:
  AddressSelectionCommands() : ModuleTest("cards") {}
  void TearDown() override {
    SqlFaults::Clear();
    ModuleTest::TearDown();
  }
  int32_t Put(const char* name, int check) {
    m_obj.SetTipID(0);
    m_obj.SetTipFlag(TIPFLAG_ADDRESS);
    m_obj.SetName(Sj(name));
    m_obj.SetNameYomi(Sj("あ"));
    m_obj.SetCheck(check);
    int32_t id = 0;
    CFukuroScope lock(m_obj, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    EXPECT_EQ(m_obj.PutTip(m_db, FUKURO_ADDRESS, &id), KIT_OK);
    return id;
  }
  CCards Make() {
    RemoveAll({FUKURO_ADDRESS, FUKURO_BOARD});
    return CCards{Put("阿部", 0), Put("馬場", 1), Put("千葉", 0)};
  }
  std::string State() { return StoredState({FUKURO_ADDRESS, FUKURO_BOARD}); }
};

TEST_P(AddressSelectionCommands, SaidDoneIsStoredWholeAndSaidFailedStoresNothing) {
  const CListCommand& command = GetParam();
  korvtest::SaidDoneIsStoredWholeAndSaidFailedStoresNothing<CAddressListCommandData, CCards>(
      [&] { return Make(); }, [&] { return CAddressListCommandData(m_obj, m_db); }, command.run, [&] { return State(); });
}

INSTANTIATE_TEST_SUITE_P(
    Address, AddressSelectionCommands,
    testing::Values(
        CListCommand{"CheckOn", [](CAddressListCommandData& d, const CCards& c) { return d.SetChecks(All(c), 1); }},
        CListCommand{"CheckOff", [](CAddressListCommandData& d, const CCards& c) { return d.SetChecks(All(c), 0); }},
        CListCommand{"ResetChecks", [](CAddressListCommandData& d, const CCards&) { return d.ResetChecks(0); }},
        CListCommand{"Copy",
                     [](CAddressListCommandData& d, const CCards& c) {
                       CSelectTips made;
                       return d.Duplicate(All(c), made);
                     }},
        CListCommand{"Delete",
                     [](CAddressListCommandData& d, const CCards& c) {
                       return d.Delete(CSelectTips{static_cast<uint32_t>(c.a), static_cast<uint32_t>(c.c)}, 1903);
                     }},
        CListCommand{"DeleteAll", [](CAddressListCommandData& d, const CCards&) { return d.DeleteAll(0); }},
        CListCommand{"Board",
                     [](CAddressListCommandData& d, const CCards& c) { return d.PutOnBoard(All(c)) == 3; }}),
    [](const testing::TestParamInfo<CListCommand>& info) { return std::string(info.param.name); });

// Another program removed b after the list showed it: the delete, the copy
// and the check of the selection do what is still stored and count b as
// gone.
TEST_F(AddressSelectionCommands, ASelectionWithACardAnotherProgramRemovedDoesTheRest) {
  const auto removeB = [&](const CCards& c) {
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    ASSERT_EQ(other.RemoveTip(m_db, FUKURO_ADDRESS, CSelectTips{static_cast<uint32_t>(c.b)}), KIT_OK);
  };
  CCards cards = Make();
  removeB(cards);
  CAddressListCommandData data(m_obj, m_db);
  std::vector<int> reported;
  data.SetErrorSink([&reported](int message, int, int32_t) { reported.push_back(message); });
  int gone = -1;
  EXPECT_TRUE(data.Delete(All(cards), 1903, {}, &gone));
  EXPECT_EQ(gone, 1);
  EXPECT_TRUE(Folder(FUKURO_ADDRESS).empty());

  cards = Make();
  removeB(cards);
  gone = -1;
  CSelectTips made;
  EXPECT_TRUE(data.Duplicate(All(cards), made, {}, &gone));
  EXPECT_EQ(gone, 1);
  EXPECT_EQ(made.GetSize(), 2);
  EXPECT_EQ(Folder(FUKURO_ADDRESS).size(), 4u);
  CSelectTips goneCards;
  EXPECT_TRUE(data.SetChecks(All(cards), 1, {}, &goneCards));
  EXPECT_EQ(std::vector<uint32_t>(goneCards.begin(), goneCards.end()),
            std::vector<uint32_t>{static_cast<uint32_t>(cards.b)});
  EXPECT_TRUE(reported.empty());
}

}  // namespace
}  // namespace addresscommandstest
