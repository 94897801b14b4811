// bench_backup: a restore's check of an OX backup file before the line
// opens, through the family window as a restore runs it
// (CBackupLinkWnd::IsWholeBackup), on the window's thread.
//
// - OxCheckUnfilled/N: a header whose size text announces 0xFFFFFF bytes,
//   then N items of 13 bytes that never fill it (N = 100,000 is 1.3 MB,
//   1,000,000 13 MB): read to its end and refused.
// - OxCheckWhole/N: a whole backup of N items as an organizer writes them (the
//   header announcing them; each item a record of about 110 bytes of
//   Shift-JIS text, a name, an address and a memo, the first 4,096
//   numbered "LXBAK" items), 10,000 and 100,000 (1.2 and 12 MB). An OX header counts its data in 24 bits, so no OX
//   backup holds a million items.
//
// Counter: file_mb.
#include "BackupLinkWnd.h"
#include "FamilyData.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace familydata;

std::vector<unsigned char> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<unsigned char> WholeOx(size_t items) {
  // 山田 太郎 / 東京都千代田区丸の内 / 打ち合わせ in Shift-JIS.
  const std::string name = "\x8E\x52\x93\x63 \x91\xBE\x98\x59";
  const std::string street = "\x93\x8C\x8B\x9E\x93\x73\x90\xE7\x91\xE3\x93\x63\x8B\xE6\x8A\xDB\x82\xCC\x93\xE0";
  const std::string memo = "\x91\xC5\x82\xBF\x8D\x87\x82\xED\x82\xB9";
  std::string text = OxHeader(items);
  char number[4];
  for (size_t i = 0; i < items; ++i) {
    std::snprintf(number, sizeof number, "%03zx", i & 0xFFF);  // used below 0x1000 only
    std::string record = name + " " + std::to_string(i) + "\r\n" + street + "1-" + std::to_string(i % 97) +
                         "\r\n03-1234-5678\r\n" + memo + " " + memo + " " + memo + "\r\n";
    // Three hexadecimal characters number the first 4,096 items; the
    // rest go unnumbered.
    text += i < 0x1000 ? OxItem(number, record) : record + "\x1A";
  }
  return Bytes(text);
}

void Check(benchmark::State& state, const std::vector<unsigned char>& file, bool whole) {
  const auto family = CBackupLinkWnd::MakeFamily(0, nullptr);
  for (auto _ : state) {
    const bool taken = family->IsWholeBackup(file);
    if (taken != whole) state.SkipWithError("the check said otherwise");
    benchmark::DoNotOptimize(taken);
  }
  state.counters["file_mb"] = static_cast<double>(file.size()) / (1 << 20);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}

void OxCheckUnfilled(benchmark::State& state) {
  Check(state, Bytes(OxUnfilledHeader(static_cast<size_t>(state.range(0)))), false);
}
BENCHMARK(OxCheckUnfilled)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void OxCheckWhole(benchmark::State& state) { Check(state, WholeOx(static_cast<size_t>(state.range(0))), true); }
BENCHMARK(OxCheckWhole)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
