// A bounded, deterministic fuzz run of the filter parser and evaluator:
// mutated forms and random bytes must never crash it (run it under the
// sanitizers too), every text is either a filter or ENGERR_BADFILTER, and the
// period bounds of every filter that parses hold for every record it accepts.
#include "DateKey.h"
#include "EngineStatus.h"
#include "Filter.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

const std::vector<std::string> kSeeds = {
    R"(((TIME ACSPeriodBegin ((>= "20240101")))))",
    R"(((TIME ACSPeriodEnd ((>= "20240102")))))",
    R"(((TIME ACSPeriodBegin ((<= "20240102235959"))) &&(TIME ACSPeriodEnd ((> "20240101235959")))))",
    R"(((ETDY ACSCtime ((>= "20240101")))))",
    "((NAME ACSYString((>=\"\xB1\"))))",
    R"((MARK ACSBit ((=="1"))))",
    R"((TCDY ACSStringBinary ((>="20240101000000") && (<="20240102235959"))))",
    "(MEMO ACSStringBinary ((?=\"\x95\x5C\")|| (?=\"a\")))",
    "(MEMO ACSStringBinary ((?=\"a\\\"\\\\\x83\x5C\")))",
    "(((MEMO ACSStringBinary ((?=\"\x83\x41\"))) || (NAME ACSYStringBinary ((?=\"\xB1\")))) && "
    "(MARK ACSBit ((==\"0\"))) && (TCDY ACSStringBinary ((>=\"20240101000000\"))))",
    R"(((TIME ACSPeriodBegin ((== "20240102"))) || (TIME ACSPeriodEnd ((<= "20240101"))) && (TIME ACSPeriodBegin ((>= "20231231")))))",
};

struct Mutator {
  std::mt19937 rng;
  size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); }
  char RandomByte() { return static_cast<char>(Pick(256)); }
  char LeadByte() {
    const size_t i = Pick(0x1F + 0x1D);  // 0x81-0x9F, 0xE0-0xFC
    return static_cast<char>(i < 0x1F ? 0x81 + i : 0xE0 + (i - 0x1F));
  }

  std::string Mutate(std::string text) {
    const int steps = 1 + static_cast<int>(Pick(3));
    for (int s = 0; s < steps; ++s) {
      const size_t pos = Pick(text.size() + 1);
      switch (Pick(8)) {
        case 0: text.resize(pos); break;  // cut
        case 1: {                          // duplicate a piece
          const size_t from = Pick(text.size() + 1);
          text.insert(pos, text.substr(from, Pick(12)));
          break;
        }
        case 2:  // flip a byte
          if (!text.empty()) text[Pick(text.size())] ^= static_cast<char>(1 << Pick(8));
          break;
        case 3: text.insert(pos, 1, "\"()& |"[Pick(6)]); break;
        case 4: text.push_back(LeadByte()); break;
        case 5: {  // a lead byte just before a quote
          const size_t quote = text.find('"', pos);
          if (quote != std::string::npos) text.insert(quote, 1, LeadByte());
          break;
        }
        case 6: text.insert(pos, 1, RandomByte()); break;
        case 7: text += (Pick(2) ? " && " : " || ") + kSeeds[Pick(kSeeds.size())]; break;
      }
    }
    return text;
  }
};

// Records around the seeds' dates, with both date forms, empty sides, no TIME,
// and text fields holding two-byte characters.
std::vector<std::map<std::string, std::string>> Records() {
  const std::vector<std::string> starts = {"", "20231231", "20240101", "20240101120000", "20240102",
                                           "20240102235959", "x"};
  std::vector<std::map<std::string, std::string>> records;
  for (size_t i = 0; i < starts.size(); ++i) {
    for (size_t j = 0; j < starts.size(); ++j) {
      records.push_back({{"TIME", starts[i] + '\0' + starts[j] + '\0'},
                         {"MARK", (i + j) % 2 ? "1\0"s : "0\0"s},
                         {"MEMO", "\x95\x5C" "a\0"s},
                         {"NAME", "\x83\x41\0\xB1\xB2\0"s},
                         {"TCDY", "20240101000000\0"s},
                         {"ETDY", starts[j] + '\0'},
                         {"IDID", std::to_string(i * 10 + j)}});
    }
  }
  records.push_back({{"MARK", "1\0"s}});
  return records;
}

void CheckBounds(const CFilter& filter, const std::string& text,
                 const std::vector<std::map<std::string, std::string>>& records) {
  const auto bounds = filter.TimeBounds();
  for (const auto& record : records) {
    const bool matches = filter.Matches([&](std::string_view code) -> std::optional<std::string_view> {
      auto it = record.find(std::string(code));
      if (it == record.end()) return std::nullopt;
      return std::string_view(it->second);
    });
    if (!matches) continue;
    const auto time = record.find("TIME");
    const auto [start, end] = time == record.end() ? std::pair<std::string_view, std::string_view>{}
                                                   : SplitPeriod(time->second);
    const auto begin14 = NormaliseDate14(start, false);
    // A period without an end ends on its start (the records' index holds that end).
    const auto end14 = NormaliseDate14(end.empty() ? start : end, true);
    auto within = [&](const std::optional<std::string>& value, const std::optional<std::string>& min,
                      const std::optional<std::string>& max) {
      if (!min && !max) return true;
      return value && (!min || *value >= *min) && (!max || *value <= *max);
    };
    ASSERT_TRUE(within(begin14, bounds.beginMin, bounds.beginMax)) << text;
    ASSERT_TRUE(within(end14, bounds.endMin, bounds.endMax)) << text;
  }
}

TEST(FilterFuzz, MutatedAndRandomTextNeverCrashes) {
  Mutator mutator{std::mt19937(20240101u)};
  const auto records = Records();
  int parsed = 0;
  for (int round = 0; round < 40000; ++round) {
    std::string text;
    if (round % 10 == 9) {
      text.resize(mutator.Pick(64));
      for (char& c : text) c = mutator.RandomByte();
    } else {
      text = mutator.Mutate(kSeeds[mutator.Pick(kSeeds.size())]);
    }
    int32_t status = -1;
    auto filter = CFilter::Parse(text, &status);
    ASSERT_EQ(status, filter ? ENG_OK : ENGERR_BADFILTER);
    if (!filter) continue;
    ++parsed;
    CheckBounds(*filter, text, records);
  }
  // The run is only worth something if mutations also keep valid filters.
  EXPECT_GT(parsed, 1000);
}

TEST(FilterFuzz, EverySeedParses) {
  for (const auto& seed : kSeeds) EXPECT_NE(CFilter::Parse(seed, nullptr), nullptr) << seed;
}

}  // namespace
