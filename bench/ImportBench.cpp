// Plain CSV import end to end: 100,000 Shift-JIS address lines read,
// decoded and stored into an empty database by the import worker, and
// exported again by the export worker; beside them, in the same run, raw
// SQLite inserting the same 100,000 lines as rows in one transaction. See
// README.md for the target and figures. Everything lives in a temporary
// data folder (KORV_BENCH_DIR or /tmp) removed at the end.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchFolder.h"
#include "CodePage.h"
#include "CsvEncoder.h"
#include "ExportWorker.h"
#include "Fukuro.h"
#include "ImportWorker.h"
#include "RawStore.h"
#include "ULDAObj.h"

namespace {

constexpr int kLines = 100000;

// The import's address columns: name parts, reading, company and its
// reading, section, office telephone, mail, zip, address, private address,
// remark.
const std::vector<uint16_t> kMap = {18, 19, 21, 22, 23, 24, 26, 31, 32, 34, 52, 58};

class CBenchFiles {
 public:
  CBenchFiles() : m_folder("importbench") {
    m_ok = m_obj.Init(nullptr);
    WriteFile();
  }
  ~CBenchFiles() {
    m_obj.End();
  }
  bool Ok() const { return m_ok; }
  CULDAObj& Obj() { return m_obj; }
  const std::string& Path() const { return m_folder.Path(); }
  const std::string& File() const { return m_file; }
  const std::vector<std::string>& Lines() const { return m_lines; }

 private:
  void WriteFile() {
    CCsvEncoder enc(1, 1);
    const std::string sur[] = {Utf8ToCp932("山田"), Utf8ToCp932("鈴木"), Utf8ToCp932("佐藤"), Utf8ToCp932("表")};
    const std::string values[] = {Utf8ToCp932("太郎"), Utf8ToCp932("ﾔﾏﾀﾞﾀﾛｳ"), Utf8ToCp932("株式会社見本商事"),
                                  Utf8ToCp932("ﾐﾎﾝｼｮｳｼﾞ"), Utf8ToCp932("営業部"), "03-1234-5678",
                                  "taro@example.co.jp", "100-0005", Utf8ToCp932("東京都千代田区丸の内一丁目"),
                                  Utf8ToCp932("神奈川県横浜市西区"), Utf8ToCp932("年賀状\r\n二行目")};
    m_file = m_folder.Path() + "/addresses.csv";
    std::ofstream out(m_file, std::ios::binary);
    m_lines.reserve(kLines);
    for (int i = 0; i < kLines; ++i) {
      std::string line;
      enc.AppendTextField(sur[i % 4] + std::to_string(i), line, FALSE);
      for (size_t v = 0; v < std::size(values); ++v) enc.AppendTextField(values[v], line, v + 1 == std::size(values));
      enc.FinishLine(line);
      out << line;
      m_lines.push_back(std::move(line));
    }
  }

  CBenchFolder m_folder;
  std::string m_file;
  CULDAObj m_obj;
  bool m_ok = false;
  std::vector<std::string> m_lines;
};

CBenchFiles& Files() {
  static CBenchFiles files;
  return files;
}

// One timed import of the bench file into a new database (made untimed);
// the database's id.
int32_t ImportIntoNewDatabase(benchmark::State& state, CBenchFiles& f, const std::string& name) {
  int32_t db = 0;
  std::string made = name;
  state.PauseTiming();
  f.Obj().Create(made, &db);
  state.ResumeTiming();
  ImportJob in;
  in.database = &f.Obj();
  in.databaseId = db;
  in.fileName = f.File();
  in.attribute = 4;
  in.firstLineIsData = 1;
  in.columnMap = kMap;
  int read = 0, written = 0;
  if (ImportPlainCsv(in, &read, &written) != 0 || written != kLines) state.SkipWithError("import failed");
  state.counters["import_done"] = written;
  return db;
}

void BM_ImportThenExport(benchmark::State& state) {
  CBenchFiles& f = Files();
  int round = 0;
  for (auto _ : state) {
    const int32_t db = ImportIntoNewDatabase(state, f, "bench" + std::to_string(round++));
    ExportJob out;
    out.database = &f.Obj();
    out.databaseId = db;
    out.fileName = f.Path() + "/export.csv";
    out.way = 1;
    out.attribute = 4;
    f.Obj().FukuroOpen(db, FUKURO_ADDRESSBOOK);
    f.Obj().GetTipList(db, FUKURO_ADDRESSBOOK, out.recordIds);
    f.Obj().FukuroClose(db, FUKURO_ADDRESSBOOK);
    int count = 0;
    if (ExportPlainCsv(out, &count) != 0) state.SkipWithError("export failed");
    state.counters["exported"] = count;
  }
}

void BM_ImportOnly(benchmark::State& state) {
  CBenchFiles& f = Files();
  int round = 0;
  for (auto _ : state) ImportIntoNewDatabase(state, f, "only" + std::to_string(round++));
}

void BM_RawSqliteInsert(benchmark::State& state) {
  CBenchFiles& f = Files();
  int round = 0;
  for (auto _ : state) {
    CRawStore store(f.Path() + "/raw" + std::to_string(round++) + ".db");
    store.BeginBatch();
    for (const std::string& line : f.Lines()) store.Insert(FUKURO_ADDRESS, "20000101000000", "20000101000000", line);
    store.CommitBatch();
  }
}

BENCHMARK(BM_ImportOnly)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportThenExport)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RawSqliteInsert)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (!Files().Ok()) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
