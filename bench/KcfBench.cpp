// The suite CSV text as an organizer's receive and a file's registration
// meet it: a text of ordinary memos (a line of about a kilobyte each, as a
// day's notes are) of 20 MB and 40 MB appended to the conversion's buffer in
// the receive's chunks of 65,535 bytes and, a record line at a time, as the
// writer appends its lines; the same texts registered record by record into
// an empty database; and texts of 100,000 and 200,000 short memos
// registered. Everything lives in a temporary data folder (KORV_BENCH_DIR or
// /tmp) removed at the end. See README.md for the figures.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <string>

#include "BenchKit.h"
#include "CodePage.h"
#include "CsvTextBuffer.h"
#include "PelmarConv.h"
#include "TruvelProp.h"

namespace {

constexpr size_t kChunk = 65535;

// A memo box of memos whose text has body bytes each, in form 3 as the
// writer writes it, up to the end mark; count of them, or as many as
// reach bytes when count is 0.
std::string MemoText(size_t count, size_t bytes, size_t body) {
  const std::string head = Utf8ToCp932(
      "\"I\",\"SCRT\",\"TCDY\",\"MARK\",\"FNDY\",\"PRF1\",\"MEM1\",\"IMG1\",\"HTXT\",\"BMP1\",\"CLAS\",\"tPID\","
      "\"SKIX\"\r\n\"M\",\"0D\",\"Korvastelv3.0\",\"ffff\"\r\n");
  const std::string sentence = Utf8ToCp932("今日の会議の記録です。議題は来期の計画について。");
  std::string filler;
  while (filler.size() < body) filler += sentence;
  filler.resize(body);
  std::string text = head;
  for (size_t i = 0; count ? i < count : text.size() < bytes; ++i) {
    text += "\"D\",\" \",\"20240102091530\",\"00\",\"20301231000000\",,\"";
    text += std::to_string(i) + " " + filler;
    text += "\",,,,\"" + Utf8ToCp932("メモ") + std::to_string(i) + "\",,\r\n";
  }
  text += '\x1A';
  return text;
}

CBenchKit& Kit() {
  static CBenchKit kit("kcfbench");
  return kit;
}

const std::string& LongText(int megabytes) {
  static std::string twenty = MemoText(0, size_t{20} << 20, 1000);
  static std::string forty = MemoText(0, size_t{40} << 20, 1000);
  return megabytes == 20 ? twenty : forty;
}

// The text appended in pieces of piece bytes.
void Append(CCsvTextBuffer& buffer, const std::string& text, size_t piece) {
  for (size_t at = 0; at < text.size(); at += piece)
    buffer.Append(reinterpret_cast<const unsigned char*>(text.data() + at), std::min(piece, text.size() - at));
}

void BM_ReceiveBuffer(benchmark::State& state) {
  const std::string& text = LongText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CCsvTextBuffer buffer;
    Append(buffer, text, kChunk);
    benchmark::DoNotOptimize(buffer.GetData());
  }
  state.counters["MB"] = static_cast<double>(text.size()) / (1 << 20);
}

// The writer appends one record line at a time.
void BM_WriterBuffer(benchmark::State& state) {
  const std::string& text = LongText(static_cast<int>(state.range(0)));
  const size_t line = text.find("\r\n\"D\"", text.find("\"D\"")) - text.find("\"D\"") + 2;
  for (auto _ : state) {
    CCsvTextBuffer buffer;
    Append(buffer, text, line);
    benchmark::DoNotOptimize(buffer.GetData());
  }
  state.counters["line_bytes"] = static_cast<double>(line);
}

// The text registered line by line, as the receive registers it, into a new
// database; the records stored go out as a counter.
void Register(benchmark::State& state, const std::string& text, const std::string& name) {
  CBenchKit& kit = Kit();
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const int32_t db = kit.Create(name + std::to_string(round++));
    TRUVELPROP settings{};
    settings.Target = 3;
    CPelmarConv conv;
    conv.AddCSVBuffer(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    state.ResumeTiming();
    if (conv.SetReadCSVLineInfo(nullptr, &kit.Obj(), &settings, db, 0) != 0) {
      state.SkipWithError("the text was refused");
      break;
    }
    int end = 0, stored = 0;
    while (!end) {
      int32_t used = 0, summary = 0, id = 0;
      uint16_t type = 0;
      if (conv.ReadCSVLineFromBuffer(&end, &used, nullptr, &summary, &id, &type) != 0) {
        state.SkipWithError("a record was refused");
        break;
      }
      if (!end) ++stored;
    }
    conv.EndReadCSVLineFromBuffer();
    state.counters["stored"] = stored;
  }
}

void BM_RegisterLongMemos(benchmark::State& state) {
  const int megabytes = static_cast<int>(state.range(0));
  Register(state, LongText(megabytes), "long" + std::to_string(megabytes) + "-");
}

void BM_RegisterShortMemos(benchmark::State& state) {
  const std::string text = MemoText(static_cast<size_t>(state.range(0)), 0, 30);
  Register(state, text, "short" + std::to_string(state.range(0)) + "-");
}

BENCHMARK(BM_ReceiveBuffer)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WriterBuffer)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RegisterLongMemos)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RegisterShortMemos)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (!Kit().Ready()) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
