// The file-box list's commands over many records, each failed at every
// statement in turn (the engine's fault seam, as a busy or full database
// fails it): a command said done stored all of its change, one said failed
// stored none of it, as another database object finds them; a drop from
// another database that fails leaves no copy, in a box or in none, and no
// copied document file.
#include "HarnelListData.h"
#include "HarnelTestDb.h"
#include "StoredWholeOrNothing.h"

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace harneltest {
namespace {

struct CFixture {
  int32_t db = 0;
  int32_t box = 0;
  int32_t source = 0;            // another database
  CSelectTips others;            // its records dropped: two memos, a document, a plan's milestone
  CSelectTips here;              // records of this database: two memos in the box, one not
};

// A row of the table: runs the command on the fixture; whether it answered done.
using CBoxCommand = korvtest::NamedCommand<bool(CHarnelListData&, const CFixture&)>;

class HarnelBoxCommands : public HarnelDb, public testing::WithParamInterface<CBoxCommand> {
 protected:
  void SetUp() override {
    HarnelDb::SetUp();
    m_fixture.db = m_db;
    m_fixture.box = NewBox(m_db, "箱");
    m_fixture.source = OtherDatabase("source");
    const int32_t src = m_fixture.source;
    std::string folder;
    ASSERT_TRUE(m_obj.GetDBLocation(src, 2, folder));
    fs::create_directories(Cp932ToUtf8(folder));
    {
      std::ofstream out(Cp932ToUtf8(folder) + "/report.txt", std::ios::binary);
      out << "report";
    }
    int32_t planFolder = 0;
    PutPlan(src, "計画", 0, &planFolder);
    m_fixture.others = CSelectTips{static_cast<uint32_t>(PutRecord(src, FUKURO_MEMO, TIPFLAG_MEMO, "m1")),
                                   static_cast<uint32_t>(PutRecord(src, FUKURO_MEMO, TIPFLAG_MEMO, "m2")),
                                   static_cast<uint32_t>(
                                       PutRecord(src, FUKURO_DOCUMENT, TIPFLAG_DOCUMENT, "report.txt")),
                                   static_cast<uint32_t>(PutMilestone(src, planFolder, "審査"))};
  }
  void TearDown() override {
    SqlFaults::Clear();
    HarnelDb::TearDown();
  }
  void Make() {
    RemoveAll({FUKURO_MEMO, FUKURO_DOCUMENT, FUKURO_PLAN, FUKURO_MILESTONE, FUKURO_DETAILPLAN, FUKURO_BOARD});
    std::error_code e;
    for (const auto& file : fs::directory_iterator(Docs(), e)) fs::remove(file.path(), e);
    const int32_t a = Put(FUKURO_MEMO, TIPFLAG_MEMO, "a"), b = Put(FUKURO_MEMO, TIPFLAG_MEMO, "b");
    const int32_t c = Put(FUKURO_MEMO, TIPFLAG_MEMO, "c");
    Refer(m_db, m_fixture.box, {a, b});
    m_fixture.here = CSelectTips{static_cast<uint32_t>(a), static_cast<uint32_t>(b), static_cast<uint32_t>(c)};
  }
  // The box, the storage folders and the document folder's files.
  std::string State() {
    std::string state = StoredState({m_fixture.box, FUKURO_MEMO, FUKURO_DOCUMENT, FUKURO_PLAN, FUKURO_MILESTONE,
                                     FUKURO_DETAILPLAN, FUKURO_BOARD});
    std::set<std::string> files;
    std::error_code e;
    for (const auto& file : fs::directory_iterator(Docs(), e)) files.insert(file.path().filename().string());
    for (const std::string& f : files) state += "file " + f + "\n";
    return state;
  }
  CFixture m_fixture;
};

TEST_P(HarnelBoxCommands, SaidDoneIsStoredWholeAndSaidFailedStoresNothing) {
  const CBoxCommand& command = GetParam();
  korvtest::SaidDoneIsStoredWholeAndSaidFailedStoresNothing<CHarnelListData, CFixture>(
      [&] {
        Make();
        return m_fixture;
      },
      [&] { return CHarnelListData(m_obj, m_db, m_fixture.box); }, command.run, [&] { return State(); });
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, HarnelBoxCommands,
    testing::Values(
        CBoxCommand{"DropFromAnotherDatabase",
                    [](CHarnelListData& d, const CFixture& f) {
                      CSelectTips added;
                      return d.TakeDrop(f.source, f.others, added) == 1;
                    }},
        CBoxCommand{"DropFromThisDatabase",
                    [](CHarnelListData& d, const CFixture& f) {
                      CSelectTips added;
                      return d.TakeDrop(f.db, f.here, added) == 1 && added.GetSize() == 1;
                    }},
        CBoxCommand{"RemoveFromTheBox",
                    [](CHarnelListData& d, const CFixture& f) {
                      return d.RemoveReferences(CSelectTips{f.here[0], f.here[1]}, 1320);
                    }},
        CBoxCommand{"CheckOn",
                    [](CHarnelListData& d, const CFixture& f) {
                      const int contexts[3] = {1301, 1302, 1303};
                      std::vector<int> results;
                      return d.WriteChecks(CSelectTips{f.here[0], f.here[1]}, 1, contexts, results);
                    }},
        CBoxCommand{"Board", [](CHarnelListData& d, const CFixture& f) { return d.PutOnBoard(f.here) == 3; }}),
    [](const testing::TestParamInfo<CBoxCommand>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace harneltest
