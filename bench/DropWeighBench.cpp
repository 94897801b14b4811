// bench_dropweigh: how a link list, the board or a one-day row weighs a drop
// of many record ids before it takes or refuses it (CPIMList::DropDataCopy),
// at N = 100,000 and 1,000,000 dropped ids of another database, on a list
// that holds 30 links:
//   BM_OverTheLimit  every id new, far past the limit of 90: refused;
//   BM_Repeated      the ids go round 60: those 60 taken.
// The first is answered once the limit is passed, whatever N; the second
// grows with N, a look an id. Nothing is read from a database: a drop is
// weighed before anything is stored.
#include "BenchMain.h"
#include "PIMDropCopy.h"
#include "PIMDropData.h"
#include "PIMList.h"
#include "SelectTips.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int32_t kDb = 1;
constexpr int kLimit = 90;
constexpr uint32_t kFirst = 1000000;

struct CWeighing {
  CPIMList list;  // of no database: the drop comes from another
  CPIMDropData drop;

  CWeighing(int dropped, int distinct) {
    drop.m_dwFlags = PIMDROP_TIPS;
    drop.m_lDBID = kDb;
    CSelectTips ids;
    for (int i = 0; i < dropped; ++i) ids.Add(kFirst + static_cast<uint32_t>(i % distinct));
    drop.SetTips(ids);
  }
};

void Weigh(benchmark::State& state, CWeighing& w, int expected) {
  for (auto _ : state) {
    CPIMDropCopy buffer;
    const int answer = w.list.DropDataCopy(30, kLimit, &buffer, &w.drop);
    if (answer != expected) state.SkipWithError("the drop was answered otherwise");
    benchmark::DoNotOptimize(buffer);
  }
}

void BM_OverTheLimit(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CWeighing w(n, n);
  Weigh(state, w, CPIMList::kDropRefused);
}

void BM_Repeated(benchmark::State& state) {
  CWeighing w(static_cast<int>(state.range(0)), 60);
  Weigh(state, w, CPIMList::kDropOtherDB);
}

BENCHMARK(BM_OverTheLimit)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Repeated)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
