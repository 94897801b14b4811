// The address list's delete of a selection, on the list data alone: a kana
// row of N cards in memory (texts of a user's length, a tenth with a face
// picture's bytes, a fifth also on the company page), and the selection's
// ids taken out of both pages by `CAddressListData::RemoveRecords`, as the
// window does once the records are gone from the database
// (bench/README.md). Part of bench_address.
#include "AddressListData.h"
#include "AddressPages.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kShownRow = 1;  // row か, as the other address benchmarks

// A card as a user keeps it: every text the list can show filled, the
// addresses and remarks long enough to live outside the string itself.
AddressEntry Card(uint32_t id) {
  const std::string n = std::to_string(id);
  AddressEntry e;
  e.id = id;
  e.check = id % 7 == 0 ? 1 : 0;
  e.name = "Kato Kazuhiro " + n;
  e.reading = "katokazuhiro" + n;
  if (id % 10 == 0) e.face = std::make_shared<const std::string>(4096, static_cast<char>(id));
  auto& c = e.columns;
  c[0] = "Aoyama Shoji Kabushiki Kaisha";
  c[1] = "aoyamashojikabushikikaisha";
  c[2] = "Eigyo Honbu Dai-ni Eigyobu " + n;
  c[3] = "Kacho";
  c[4] = "03-3456-" + n;
  c[5] = "03-3456-7890";
  c[6] = "090-1234-" + n;
  c[8] = "03-3456-7891";
  c[9] = "107-0062";
  c[10] = "Tokyo-to Minato-ku Minami-Aoyama 2-11-" + n + " Aoyama Building 5F";
  c[11] = "Tantosha ga kawatta tame, raigetsu kara wa Suzuki-san ni renraku " + n;
  c[12] = "k.kato" + n + "@aoyama-shoji.example.co.jp";
  c[13] = "044-987-" + n;
  c[15] = "213-0001";
  c[16] = "Kanagawa-ken Kawasaki-shi Takatsu-ku Mizonokuchi 1-2-" + n;
  c[17] = "Nengajo: maitoshi okuru. Kodomo futari (shogakusei to chugakusei) " + n;
  c[19] = "kazuhiro." + n + "@mail.example.ne.jp";
  return e;
}

// The pages of a list that showed row か of `cards` cards and, before it,
// their company.
void FillPages(CAddressListData& data, uint32_t cards) {
  AddressListPage& row = data.Page(kShownRow);
  AddressListPage& company = data.Page(kCompanyPage);
  for (uint32_t id = 1; id <= cards; ++id) {
    const AddressEntry e = Card(id);
    row.Append(e);
    if (id % 5 == 0) company.Append(e);
  }
}

// Arguments: the cards in the row; 1 when every card is selected (Ctrl+A),
// 2 when every other one is (the rows between them then move).
void AddressRemoveSelection(benchmark::State& state) {
  const auto cards = static_cast<uint32_t>(state.range(0));
  const auto every = static_cast<uint32_t>(state.range(1));
  std::vector<uint32_t> selected;
  for (uint32_t id = 1; id <= cards; id += every) selected.push_back(id);
  int64_t steps = 0;
  int left = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto data = std::make_unique<CAddressListData>(nullptr, 0, nullptr);
    FillPages(*data, cards);
    const int64_t before = data->Page(kShownRow).steps + data->Page(kCompanyPage).steps;
    state.ResumeTiming();
    data->RemoveRecords(kShownRow, selected);
    state.PauseTiming();
    steps = data->Page(kShownRow).steps + data->Page(kCompanyPage).steps - before;
    left = data->Page(kShownRow).count;
    data.reset();  // the rows that stay are freed outside the timing
    state.ResumeTiming();
  }
  state.counters["removed"] = static_cast<double>(selected.size());
  state.counters["left"] = left;
  state.counters["steps"] = static_cast<double>(steps);
}

BENCHMARK(AddressRemoveSelection)
    ->ArgNames({"cards", "every"})
    ->Args({10000, 1})
    ->Args({20000, 1})
    ->Args({100000, 1})
    ->Args({100000, 2})
    ->Args({1000000, 1})
    ->Args({1000000, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
