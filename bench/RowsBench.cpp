// bench_rows: many rows taken out of the lists that hold them by id, half
// of what each holds, every other row (so no run of rows goes at once):
//
//   DocListDeleteIds/N    the documents list (CDocFileListCtrl, report
//                         view) showing N documents with long names:
//                         DeleteIds of N/2 of them
//   PIMListDeleteTipIDs/N a link list or the board's list (CPIMList)
//                         showing N memos with long texts: DeleteTipIDs of
//                         N/2; 16,382 is the most a link list holds
//   DupRemoveMembers/N    the duplicate check's result, N members in groups
//                         of two and three: RemoveMembers of N/2
//   PeriodCacheDelete/N   the period schedules' window holding N schedules
//                         with long memos: Delete of a notice naming N/2
//   PlanCacheDelete/N     the plans' window holding N plans over its ten
//                         rows: Delete of a notice naming N/2
//   ActPaneRemove/N       the one-day pane's N action entries with long
//                         texts: RemoveActEntries of N/2 ids
//
// Each list is filled again outside the timing before every removal. The
// records the lists read are written once per run through the kit, into a
// temporary data folder (KORV_BENCH_DIR or /tmp) removed at the end.
#include "BenchKit.h"
#include "BenchMain.h"
#include "ChangeList.h"
#include "CodePage.h"
#include "DocFileListCtrl.h"
#include "DupResultModel.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "PIMList.h"
#include "PIMPeriodScheduleData.h"
#include "PIMPlanData.h"
#include "PIMTime.h"
#include "SelectTips.h"
#include "TipFlag.h"
#include "TolvenActions.h"
#include "ULDAObj.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kLinkListMost = (65535 - 4) / 4;  // a link list's field holds 65,535 bytes
constexpr int kCacheRecords = 100000;

// A text as long as users write them, different in each row.
std::string LongText(int i) {
  return Sj("打ち合わせの議事録と見積書の控え（第") + std::to_string(i) +
         Sj("版）：先方の担当者へ送付済み、来週の定例会で確認すること");
}

class CBenchDb {
 public:
  CBenchDb() : m_kit("rowsbench"), m_obj(m_kit.Obj()), m_db(m_kit.Create("bench")) {
    if (m_db && !Write()) m_db = 0;
  }
  CULDAObj& Obj() { return m_obj; }
  int32_t Db() const { return m_db; }
  const std::vector<int32_t>& Memos() const { return m_memos; }
  const std::vector<int32_t>& Periods() const { return m_periods; }
  const std::vector<int32_t>& Plans() const { return m_plans; }

 private:
  bool Batch(int32_t folder, int count, std::vector<int32_t>& ids, const std::function<bool(int)>& fill) {
    CFukuroScope lock(m_obj, m_db, folder, CFukuroScope::kLock);
    for (int i = 0; i < count; ++i) {
      m_obj.SetTipID(0);
      if (!fill(i)) return false;
      int32_t id = 0;
      if (m_obj.PutTip(m_db, folder, &id) != KIT_OK) return false;
      ids.push_back(id);
    }
    return lock.Close() == KIT_OK;
  }
  bool Write() {
    const CPIMTime first(2025, 1, 1, 0, 0, 0);
    return Batch(FUKURO_MEMO, kLinkListMost, m_memos,
                 [&](int i) { return m_obj.SetTipFlag(TIPFLAG_MEMO) && m_obj.SetMemo(LongText(i)); }) &&
           Batch(FUKURO_PERIODSCHEDULE, kCacheRecords, m_periods,
                 [&](int i) {
                   const CPIMTime start = first.CalculateDate(i % 360);
                   return m_obj.SetTipFlag(TIPFLAG_PERIODSCHEDULE) && m_obj.SetMemo(LongText(i)) &&
                          m_obj.SetStartTime(start, 1) && m_obj.SetEndTime(start.CalculateDate(3 + i % 20), 1);
                 }) &&
           Batch(FUKURO_PLAN, kCacheRecords, m_plans, [&](int i) {
             const CPIMTime start = first.CalculateDate(i % 360);
             return m_obj.SetTipFlag(TIPFLAG_PLAN) && m_obj.SetMemo(LongText(i)) && m_obj.SetStartTime(start, 1) &&
                    m_obj.SetEndTime(start.CalculateDate(30), 1) && m_obj.SetDisplayPosition(i % 10) &&
                    m_obj.SetParentPlanFukuro(0x100000 + i);
           });
  }

  CBenchKit m_kit;
  CULDAObj& m_obj;
  int32_t m_db = 0;
  std::vector<int32_t> m_memos, m_periods, m_plans;
};

CBenchDb& Db() {
  static CBenchDb db;
  return db;
}

// Every other id of ids.
CSelectTips Half(const std::vector<int32_t>& ids) {
  CSelectTips half;
  for (size_t i = 0; i < ids.size(); i += 2) half.Add(static_cast<uint32_t>(ids[i]));
  return half;
}

// A record notice naming every other id of ids, as the kit hands it out.
struct CNotice {
  CNotice(int32_t db, int32_t folder, const std::vector<int32_t>& ids) {
    for (size_t i = 0; i < ids.size(); i += 2) items.emplace_back(db, folder, ids[i]);
    for (CChkItem& item : items) list.Add(&item);
  }
  std::vector<CChkItem> items;
  CTipIDList list;
};

void BM_DocListDeleteIds(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<int32_t> ids;
  for (int i = 0; i < n; ++i) ids.push_back(1000 + i);
  const CSelectTips gone = Half(ids);
  for (auto _ : state) {
    state.PauseTiming();
    auto list = std::make_unique<CDocFileListCtrl>();
    list->InsertDocColumns(200);
    list->resize(800, 600);
    list->show();
    for (int i = 0; i < n; ++i) {
      CDocRow row;
      row.id = ids[static_cast<size_t>(i)];
      row.fileName = LongText(i) + ".txt";
      row.texts = {row.fileName, Sj("テキスト ドキュメント"), "2025/07/15", "2025/07/15", ""};
      row.missing = true;
      list->AddData(row);
    }
    state.ResumeTiming();
    list->DeleteIds(gone);
    state.PauseTiming();
    state.counters["left"] = list->GetItemCount();
    list.reset();
    state.ResumeTiming();
  }
}

void BM_PIMListDeleteTipIDs(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<int32_t> ids(Db().Memos().begin(), Db().Memos().begin() + n);
  CSelectTips all;
  for (int32_t id : ids) all.Add(static_cast<uint32_t>(id));
  const CSelectTips gone = Half(ids);
  for (auto _ : state) {
    state.PauseTiming();
    QWidget owner;
    owner.resize(600, 400);
    auto* list = new CPIMList;
    list->Create(&Db().Obj(), Db().Db(), &owner, QRect(0, 0, 600, 400), 1, 0, 0);
    list->ChangeViewStyle(CPIMList::kStyleList);
    owner.show();
    list->SetSelectTips(&all);
    state.ResumeTiming();
    list->DeleteTipIDs(gone);
    state.PauseTiming();
    state.counters["left"] = list->count();
    state.ResumeTiming();
  }
}

void BM_DupRemoveMembers(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CSelectTips starts, members;
  std::vector<int32_t> ids;
  for (int i = 0; i < n; ++i) {
    // Groups of two and three in turn: starts at 0, 2, 5, 7, 10, ...
    if (i % 5 == 0 || i % 5 == 2) starts.Add(static_cast<uint32_t>(i));
    members.Add(static_cast<uint32_t>(1000 + i));
    ids.push_back(1000 + i);
  }
  const CSelectTips gone = Half(ids);
  for (auto _ : state) {
    state.PauseTiming();
    CDupResultModel model(Db().Obj(), Db().Db(), FUKURO_ADDRESS, DupKind::Address, {});
    model.SetLists(starts, members);
    state.ResumeTiming();
    model.RemoveMembers(gone);
    state.PauseTiming();
    state.counters["left"] = model.Members().GetSize();
    state.ResumeTiming();
  }
}

void BM_PeriodCacheDelete(benchmark::State& state) {
  CNotice notice(Db().Db(), FUKURO_PERIODSCHEDULE, Db().Periods());
  for (auto _ : state) {
    state.PauseTiming();
    CPIMPeriodScheduleData cache;
    cache.Create(&Db().Obj());
    if (cache.DataInit(Db().Db(), CPIMTime(2025, 7, 15, 0, 0, 0)) != 1) {
      state.SkipWithError("the window did not read");
      return;
    }
    state.counters["held"] = cache.GetSize();
    state.ResumeTiming();
    cache.Delete(&notice.list);
    state.PauseTiming();
    state.counters["left"] = cache.GetSize();
    state.ResumeTiming();
  }
}

void BM_PlanCacheDelete(benchmark::State& state) {
  CNotice notice(Db().Db(), FUKURO_PLAN, Db().Plans());
  for (auto _ : state) {
    state.PauseTiming();
    CPIMPlanData cache;
    if (cache.Create(&Db().Obj(), nullptr) != 1 || cache.DataInit(Db().Db(), CPIMTime(2025, 7, 15, 0, 0, 0)) != 1) {
      state.SkipWithError("the window did not read");
      return;
    }
    auto held = [&] {
      size_t count = 0;
      for (int r = 0; r < CPIMPlanData::kRows; ++r) count += cache.Row(r).size();
      return static_cast<double>(count);
    };
    state.counters["held"] = held();
    state.ResumeTiming();
    cache.Delete(&notice.list);
    state.PauseTiming();
    state.counters["left"] = held();
    state.ResumeTiming();
  }
}

void BM_ActPaneRemove(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<tolven::CActPaneEntry> entries;
  std::vector<int32_t> gone;
  for (int i = 0; i < n; ++i) {
    tolven::CActPaneEntry e;
    e.id = 1000 + i;
    e.importance = i % 5;
    e.displayStart = CPIMTime(2025, 7, 15, 0, 0, 0);
    e.due = CPIMTime(2025, 7, 20, 0, 0, 0);
    e.text = LongText(i);
    entries.push_back(e);
    if (i % 2 == 0) gone.push_back(e.id);
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<tolven::CActPaneEntry> pane = entries;
    state.ResumeTiming();
    tolven::RemoveActEntries(pane, gone);
    state.PauseTiming();
    state.counters["left"] = static_cast<double>(pane.size());
    state.ResumeTiming();
  }
}

BENCHMARK(BM_DocListDeleteIds)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PIMListDeleteTipIDs)->Arg(4000)->Arg(kLinkListMost)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DupRemoveMembers)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PeriodCacheDelete)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlanCacheDelete)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ActPaneRemove)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, [] { return Db().Db() != 0; }); }
