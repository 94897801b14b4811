// Plain CSV speed: splitting and decoding a file of 100,000 Shift-JIS address
// lines, and encoding the same lines, beside the two things any reader of the
// file must do at least: find the line ends (memchr) and turn the bytes into
// UTF-8 (iconv). See README.md for the target and figures.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CodePage.h"
#include "CsvDecoders.h"
#include "CsvEncoder.h"
#include "CsvFieldNames.h"
#include "CsvLineFile.h"
#include "PIMTime.h"

namespace {

constexpr int kLines = 100000;

struct Address {
  std::string name, reading, company, companyReading, section, post, tel1, tel2, fax, mobile, pager, mail,
      zip, address, remark, free1, free2, ptel, pfax, pmobile, ppager, pmail, pzip, paddress, birthday,
      premark, free3, free4, free5;
};

const std::vector<Address>& Addresses() {
  static const std::vector<Address> all = [] {
    const std::string sur[] = {Utf8ToCp932("山田"), Utf8ToCp932("鈴木"), Utf8ToCp932("佐藤"), Utf8ToCp932("表")};
    const std::string kana = Utf8ToCp932("ﾔﾏﾀﾞ ﾀﾛｳ");
    const std::string company = Utf8ToCp932("株式会社\"見本\"商事");
    const std::string street = Utf8ToCp932("東京都千代田区丸の内一丁目２番３号");
    const std::string remark = Utf8ToCp932("年賀状\r\n二行目");
    std::vector<Address> out;
    out.reserve(kLines);
    char buf[64];
    for (int i = 0; i < kLines; ++i) {
      Address a;
      std::snprintf(buf, sizeof buf, "%d", i);
      a.name = sur[i % 4] + Utf8ToCp932("太郎") + buf;
      a.reading = kana;
      a.company = company;
      a.companyReading = Utf8ToCp932("ﾐﾎﾝｼｮｳｼﾞ");
      a.section = Utf8ToCp932("営業部");
      a.post = Utf8ToCp932("課長");
      a.tel1 = "03-1234-5678";
      a.mobile = "090-1234-5678";
      a.pager = "";
      a.mail = std::string("taro") + buf + "@example.co.jp";
      a.zip = "100-0005";
      a.address = street;
      a.remark = remark;
      if (i % 2) a.paddress = Utf8ToCp932("神奈川県横浜市西区高島二丁目");
      std::snprintf(buf, sizeof buf, "19%02d%02d%02d", 40 + i % 50, 1 + i % 12, 1 + i % 28);
      a.birthday = buf;
      out.push_back(std::move(a));
    }
    return out;
  }();
  return all;
}

std::string EncodeAll(const CCsvEncoder& enc) {
  std::string file;
  file.reserve(32u << 20);
  std::string line;
  enc.BuildHeaderLine(line, CSVKIND_ADDRESS);
  file += line;
  for (const Address& a : Addresses()) {
    line.clear();
    for (const std::string* t : {&a.name, &a.reading, &a.company, &a.companyReading, &a.section, &a.post,
                                 &a.tel1, &a.tel2, &a.fax, &a.mobile, &a.pager, &a.mail, &a.zip, &a.address,
                                 &a.remark, &a.free1, &a.free2, &a.ptel, &a.pfax, &a.pmobile, &a.ppager,
                                 &a.pmail, &a.pzip, &a.paddress})
      enc.AppendTextField(*t, line, FALSE);
    enc.AppendBirthdayField(a.birthday, line);
    for (const std::string* t : {&a.premark, &a.free3, &a.free4, &a.free5}) enc.AppendTextField(*t, line, FALSE);
    enc.AppendEmptyField(line);
    enc.AppendSecretField(0, line, TRUE);
    enc.FinishLine(line);
    file += line;
  }
  return file;
}

// Removes the benchmark's file when the program ends.
struct RemoveAtExit {
  std::string path;
  ~RemoveAtExit() {
    if (!path.empty()) std::remove(path.c_str());
  }
};
RemoveAtExit g_file;

const std::string& FilePath() {
  static const std::string path = [] {
    const char* dir = std::getenv("KORV_BENCH_DIR");
    std::string p = std::string(dir && *dir ? dir : "/tmp") + "/bench_formats_" + std::to_string(getpid()) + ".csv";
    std::string bytes = EncodeAll(CCsvEncoder(CSVQUOTE_STANDARD, CSVBREAK_LF));
    FILE* f = std::fopen(p.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    g_file.path = p;
    return p;
  }();
  return path;
}

std::string ReadAll() {
  std::string bytes;
  FILE* f = std::fopen(FilePath().c_str(), "rb");
  char buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  std::fclose(f);
  return bytes;
}

// Split every record and decode each column the way the address import does.
void BM_SplitAndDecode(benchmark::State& state) {
  const std::string& path = FilePath();
  int64_t bytes = 0;
  for (auto _ : state) {
    CCsvLineFile file;
    if (!file.Open(path)) state.SkipWithError("cannot open");
    std::vector<std::string> fields;
    DWORD used = 0;
    size_t records = 0;
    int last = 0;
    while (!last) {
      last = file.ReadRecord(fields, &used);
      for (size_t i = 0; i < fields.size(); ++i) {
        std::string& f = fields[i];
        ConvertFieldBreaks(f);
        if (i == 24) {
          ParseBirthday(f);
        } else if (i == 30) {
          benchmark::DoNotOptimize(ParseSecret(f));
        } else {
          CCsvLineFile::Unquote(f);
          if (i == 1) FilterReading(f);
        }
      }
      ++records;
    }
    benchmark::DoNotOptimize(records);
    bytes += file.GetLength();
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_SplitAndDecode)->Unit(benchmark::kMillisecond);

// A file whose records stand apart by N blank lines (a file saved with
// blank lines between its entries, or padded at the end by a tool): every
// record read, as the import and the mapping page read them.
void BM_BlankLines(benchmark::State& state) {
  std::string bytes = "\"a\",\"b\"\r\n";
  for (int64_t i = 0; i < state.range(0); ++i) bytes += "\r\n";
  bytes += "\"c\",\"d\"\r\n";
  for (auto _ : state) {
    CCsvLineFile file;
    if (!file.OpenBytes(bytes)) state.SkipWithError("cannot open");
    std::vector<std::string> fields;
    DWORD used = 0;
    int last = 0;
    while (!last) last = file.ReadRecord(fields, &used);
    state.counters["bytes_examined"] = static_cast<double>(file.GetWork());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_BlankLines)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// One field of N doubled quotes (a text of quotes written in quoting mode
// 1) unquoted, as the import and the mapping page's first record do.
void BM_DoubledQuotes(benchmark::State& state) {
  const std::string field = "\"" + std::string(static_cast<size_t>(state.range(0)) * 2, '"') + "\"";
  for (auto _ : state) {
    std::string text = field;
    uint64_t work = 0;
    CCsvLineFile::Unquote(text, &work);
    benchmark::DoNotOptimize(text.data());
    state.counters["bytes_examined"] = static_cast<double>(work);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(field.size()));
}
BENCHMARK(BM_DoubledQuotes)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_Encode(benchmark::State& state) {
  Addresses();
  int64_t bytes = 0;
  for (auto _ : state) {
    std::string file = EncodeAll(CCsvEncoder(CSVQUOTE_STANDARD, CSVBREAK_LF));
    bytes += static_cast<int64_t>(file.size());
    benchmark::DoNotOptimize(file.data());
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_Encode)->Unit(benchmark::kMillisecond);

// Baseline 1: read the file and count its line ends.
void BM_RawScan(benchmark::State& state) {
  FilePath();
  int64_t bytes = 0;
  for (auto _ : state) {
    std::string data = ReadAll();
    size_t lines = 0;
    const char* p = data.data();
    const char* end = p + data.size();
    while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p))))) {
      ++lines;
      ++p;
    }
    benchmark::DoNotOptimize(lines);
    bytes += static_cast<int64_t>(data.size());
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_RawScan)->Unit(benchmark::kMillisecond);

// Baseline 2: the whole file from CP932 to UTF-8 in one iconv pass.
void BM_Iconv(benchmark::State& state) {
  const std::string data = ReadAll();
  int64_t bytes = 0;
  for (auto _ : state) {
    std::string utf8 = Cp932ToUtf8(data);
    benchmark::DoNotOptimize(utf8.data());
    bytes += static_cast<int64_t>(data.size());
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_Iconv)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
