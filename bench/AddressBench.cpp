// The postal-code dictionary against plain in-memory searches over the same
// data: opening the file, code lookups and address lookups (bench/README.md).
#include "ZipDictionary.h"
#include "ZipText.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

const std::string& DataPath() {
  static const std::string path = CZipDictionary::DefaultPath();
  return path;
}

struct Sample {
  std::vector<ZipCandidate> entries;   // every entry, sorted by code
  std::vector<std::string> codes;      // 10,000 typed codes
  std::vector<std::string> addresses;  // 10,000 addresses with house numbers
};

const Sample& Data() {
  static const Sample sample = [] {
    Sample s;
    CZipDictionary dict;
    if (dict.Open(DataPath()) != ZipOpenStatus::Ok) {
      std::fprintf(stderr, "postal dictionary %s not readable\n", DataPath().c_str());
      std::exit(1);
    }
    for (int p = 0; p < 1000; ++p) {
      char prefix[8];
      std::snprintf(prefix, sizeof prefix, "%03d", p);
      for (ZipCandidate& c : dict.FindByCode(prefix, 100000)) {
        if (c.digits == 7) s.entries.push_back(std::move(c));
      }
    }
    std::mt19937 rng(7);
    std::uniform_int_distribution<size_t> pick(0, s.entries.size() - 1);
    while (s.codes.size() < 10000) {
      const ZipCandidate& c = s.entries[pick(rng)];
      if (c.note) continue;
      s.codes.push_back(c.CodeString());
      s.addresses.push_back(c.Address() + "1-2-3");
    }
    return s;
  }();
  return sample;
}

void ZipOpen(benchmark::State& state) {
  for (auto _ : state) {
    CZipDictionary dict;
    benchmark::DoNotOptimize(dict.Open(DataPath()));
  }
  CZipDictionary dict;
  dict.Open(DataPath());
  state.counters["file_bytes"] = static_cast<double>(dict.FileSize());
}

void ZipOpenRawRead(benchmark::State& state) {
  for (auto _ : state) {
    std::ifstream in(DataPath(), std::ios::binary);
    in.seekg(0, std::ios::end);
    std::vector<char> bytes(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    benchmark::DoNotOptimize(bytes.data());
  }
}

void ZipCodeLookup(benchmark::State& state) {
  const Sample& s = Data();
  CZipDictionary dict;
  dict.Open(DataPath());
  for (auto _ : state) {
    for (const std::string& code : s.codes) benchmark::DoNotOptimize(dict.FindByCode(code));
  }
}

// The baseline: the same codes parsed and found by std::lower_bound in an
// in-memory sorted vector, the answers copied out as the dictionary does.
void ZipCodeLookupVector(benchmark::State& state) {
  const Sample& s = Data();
  std::vector<uint32_t> keys;
  for (const ZipCandidate& c : s.entries) keys.push_back(c.code);
  for (auto _ : state) {
    for (const std::string& code : s.codes) {
      const auto value = static_cast<uint32_t>(std::stoul(ParseZipDigits(code)));
      std::vector<ZipCandidate> out;
      for (auto it = std::lower_bound(keys.begin(), keys.end(), value); it != keys.end() && *it == value; ++it) {
        out.push_back(s.entries[static_cast<size_t>(it - keys.begin())]);
      }
      benchmark::DoNotOptimize(out);
    }
  }
}

void ZipAddressLookup(benchmark::State& state) {
  const Sample& s = Data();
  CZipDictionary dict;
  dict.Open(DataPath());
  for (auto _ : state) {
    for (const std::string& a : s.addresses) benchmark::DoNotOptimize(dict.FindByAddress(a));
  }
}

// The baseline: the normalised address, then the longest of its prefixes
// found in an in-memory sorted vector of the keys (prefecture + city + town
// and city + town) by binary search.
void ZipAddressLookupVector(benchmark::State& state) {
  const Sample& s = Data();
  std::vector<std::pair<std::string, uint32_t>> keys;
  for (const ZipCandidate& c : s.entries) {
    keys.emplace_back(c.prefecture + c.city + c.town, c.code);
    keys.emplace_back(c.city + c.town, c.code);
  }
  std::sort(keys.begin(), keys.end());
  for (auto _ : state) {
    for (const std::string& a : s.addresses) {
      const std::string text = NormalizeAddress(a);
      std::vector<uint32_t> out;
      for (size_t len = text.size(); len > 0 && out.empty(); --len) {
        const std::string_view prefix(text.data(), len);
        auto it = std::lower_bound(keys.begin(), keys.end(), prefix,
                                   [](const auto& k, std::string_view p) { return k.first < p; });
        for (; it != keys.end() && it->first == prefix; ++it) out.push_back(it->second);
      }
      benchmark::DoNotOptimize(out);
    }
  }
}

}  // namespace

BENCHMARK(ZipOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(ZipOpenRawRead)->Unit(benchmark::kMillisecond);
BENCHMARK(ZipCodeLookup)->Unit(benchmark::kMillisecond);
BENCHMARK(ZipCodeLookupVector)->Unit(benchmark::kMillisecond);
BENCHMARK(ZipAddressLookup)->Unit(benchmark::kMillisecond);
BENCHMARK(ZipAddressLookupVector)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // The dictionary the build copies beside the programs.
  if (!std::getenv("KORVASTEL_ZIPCODE_FILE")) setenv("KORVASTEL_ZIPCODE_FILE", KORV_ZIPCODE_FILE, 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
