// The address book's data: a kana row of the address list loaded from
// 100,000 address records (KORV_ADDRESS_RECORDS=1000000 for a million)
// beside the same records read through the kit alone, and the postal-code
// dictionary against plain in-memory searches over the same data
// (bench/README.md).
#include "BenchFolder.h"
#include "BenchHost.h"
#include "AddressListCommandData.h"
#include "AddressListCtrl.h"
#include "AddressListRules.h"
#include "AddressListData.h"
#include "AddressListFrames.h"
#include "AddressListView.h"
#include "CommandFrame.h"
#include "HostControlFactory.h"
#include "HostIds.h"
#include "AddressRules.h"
#include "FolderRead.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "ReadingCollation.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "ZipDictionary.h"
#include "ZipText.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

// 100,000 unless KORV_ADDRESS_RECORDS says otherwise (the million's run).
int ListRecords() {
  static const int n = [] {
    const char* set = std::getenv("KORV_ADDRESS_RECORDS");
    return set ? std::atoi(set) : 100000;
  }();
  return n;
}

// A face picture of 160 x 120 as JPEG bytes, as a card stores it.
const std::string& Face() {
  static const std::string bytes = [] {
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setBrush(Qt::darkYellow);
    p.drawEllipse(50, 20, 60, 70);
    p.end();
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return out.toStdString();
  }();
  return bytes;
}

// 100,000 address records written through the kit into a temporary data
// folder (KORV_BENCH_DIR or /tmp), their readings spread over every row.
class CListDb {
 public:
  CListDb() : m_folder("addrbench") {
    if (!m_obj.Init(nullptr)) return;
    std::string name = "bench";
    if (m_obj.Create(name, &m_db) != KIT_OK) return;
    // First characters: every hiragana, some katakana, half-width kana,
    // Latin letters and digits.
    std::vector<std::string> firsts;
    for (int t = 0x9F; t <= 0xF1; ++t) firsts.push_back(std::string("\x82") + static_cast<char>(t));
    for (int t = 0x40; t <= 0x60; ++t) firsts.push_back(std::string("\x83") + static_cast<char>(t));
    for (int c = 0xB1; c <= 0xDD; ++c) firsts.push_back(std::string(1, static_cast<char>(c)));
    for (char c = 'a'; c <= 'z'; ++c) firsts.push_back(std::string(1, c));
    for (char c = '0'; c <= '9'; ++c) firsts.push_back(std::string(1, c));
    std::mt19937 rng(5);
    CFukuroScope lock(m_obj, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    for (int i = 0; i < ListRecords(); ++i) {
      const std::string reading = firsts[rng() % firsts.size()] + firsts[rng() % firsts.size()];
      m_obj.SetTipID(0);
      m_obj.SetTipFlag(TIPFLAG_ADDRESS);
      m_obj.SetName("Name " + std::to_string(i));
      m_obj.SetNameYomi(reading);
      m_obj.SetOfficeName("Office " + std::to_string(i % 700));
      m_obj.SetOfficeTel1("03-1234-" + std::to_string(i % 10000));
      m_obj.SetPersonalAddress("Street " + std::to_string(i));
      // A tenth of the records carry a face picture.
      const std::string& face = Face();
      if (i % 10 == 0) m_obj.SetPortrait(face.data(), face.size());
      int32_t id = 0;
      m_obj.PutTip(m_db, FUKURO_ADDRESS, &id);
    }
    lock.Close();
    // The first positioning after the writes builds the reading order once.
    const auto start = std::chrono::steady_clock::now();
    CAddressListData data(&m_obj, m_db, nullptr);
    data.LoadRow(KanaRow(1).lower, KanaRow(1).upper, 0, 2, 0);
    m_firstMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  ~CListDb() {
    m_obj.End();
  }
  CBenchFolder m_folder;
  CULDAObj m_obj;
  int32_t m_db = 0;
  double m_firstMs = 0;
};

CListDb& ListDb() {
  static CListDb db;
  return db;
}

void AddressLoadRow(benchmark::State& state) {
  CListDb& d = ListDb();
  int64_t read = 0;
  int count = 0;
  for (auto _ : state) {
    CAddressListData data(&d.m_obj, d.m_db, nullptr);
    if (data.LoadRow(KanaRow(1).lower, KanaRow(1).upper, 0, 2, 0) != 0) state.SkipWithError("load failed");
    read = data.RecordsRead();
    count = data.Page(1).count;
  }
  state.counters["records"] = count;
  state.counters["records_read"] = static_cast<double>(read);
  state.counters["first_ms"] = d.m_firstMs;
}

// The baseline: the same row read through the kit alone, positioned the
// same way, with the name, the reading and the 21 column getters a record.
void KitReadRowKa(benchmark::State& state, bool cold) {
  CListDb& d = ListDb();
  int count = 0;
  for (auto _ : state) {
    // Cold: a database object of its own, as a window opening has, which
    // builds the folder's reading order at its first positioning.
    CULDAObj fresh;
    if (cold) fresh.Init(nullptr);
    CULDAObj& o = cold ? fresh : d.m_obj;
    count = 0;
    int32_t n = 0;
    o.GetFukuroSize(d.m_db, FUKURO_ADDRESSBOOK, &n);
    CFolderRead read(o, d.m_db, FUKURO_ADDRESSBOOK);
    const std::string lower = KanaRow(1).lower, upper = KanaRow(1).upper;
    const int32_t start = FindFirstPosition(read, n, [&] {
      std::string r;
      o.GetNameYomi(r);
      return CompareReading(ReadingKey(r).c_str(), lower.c_str()) < 0;
    });
    read.Seek(start);
    std::string text;
    while (read.Next(1) != 0) {
      std::string name, reading;
      o.GetName(name);
      o.GetNameYomi(reading);
      if (CompareReading(ReadingKey(reading).c_str(), upper.c_str()) >= 0) break;
      using Getter = bool (CULDAObj::*)(std::string&);
      static constexpr Getter kGetters[] = {
          &CULDAObj::GetOfficeName, &CULDAObj::GetOfficeNameYomi, &CULDAObj::GetSection,
          &CULDAObj::GetPosition, &CULDAObj::GetOfficeTel1, &CULDAObj::GetOfficeTel2,
          &CULDAObj::GetOfficeCellular, &CULDAObj::GetOfficePager, &CULDAObj::GetOfficeFax,
          &CULDAObj::GetOfficeZip, &CULDAObj::GetOfficeAddress, &CULDAObj::GetOfficeRemark,
          &CULDAObj::GetOfficeEmailAddress, &CULDAObj::GetPersonalTel, &CULDAObj::GetPersonalFax,
          &CULDAObj::GetPersonalZip, &CULDAObj::GetPersonalAddress, &CULDAObj::GetPersonalRemark,
          &CULDAObj::GetPersonalCellular, &CULDAObj::GetPersonalEmailAddress, &CULDAObj::GetPersonalPager,
      };
      for (const Getter g : kGetters) (o.*g)(text);
      ++count;
    }
    benchmark::DoNotOptimize(text);
  }
  state.counters["records"] = count;
}

void AddressKitRead(benchmark::State& state) { KitReadRowKa(state, false); }
void AddressKitReadCold(benchmark::State& state) { KitReadRowKa(state, true); }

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

// ---- the address list window over the same records (offscreen)

// Opens the list on row か (the row the data benchmarks read); whole: until
// the row's last record is in, else until its first screen is drawn. The
// counters: the rows listed, and the face pictures decoded (only those of
// the rows drawn).
void OpenRowKa(benchmark::State& state, bool whole) {
  CListDb& d = ListDb();
  d.m_obj.EstFileWriteLong(d.m_db, "Address", "NameMcro", 2);
  d.m_obj.EstFileWriteStr(d.m_db, "Address", "NameYomiKaishi", KanaRow(1).lower);
  d.m_obj.EstFileWriteStr(d.m_db, "Address", "NameYomiSyurRyou", KanaRow(1).upper);
  d.m_obj.EstFileWriteStr(d.m_db, "Address", "NameYomiKana", "\x83\x54");
  const int32_t db = d.m_db;
  SetHostControlFactory([db](IHostEventTarget*) { return std::make_unique<CBenchHost>(db); });
  int rows = 0;
  int64_t decodes = 0;
  for (auto _ : state) {
    CCommandFrame* frame = NewAddressListFrame();
    if (!frame) {
      state.SkipWithError("the list did not open");
      break;
    }
    frame->show();
    CAddressListView* view = AddressListViewOf(frame);
    if (whole) view->FinishReading();
    frame->grab();  // the first screen drawn, its faces with it
    rows = view->List()->GetItemCount();
    decodes = view->List()->Decodes();
    state.PauseTiming();
    delete frame;
    QApplication::processEvents();
    state.ResumeTiming();
  }
  SetHostControlFactory(nullptr);
  state.counters["rows"] = rows;
  state.counters["faces_decoded"] = static_cast<double>(decodes);
}

void AddressListFirstScreen(benchmark::State& state) { OpenRowKa(state, false); }
void AddressListOpenRow(benchmark::State& state) { OpenRowKa(state, true); }

// Switching rows in an open list: to a row not loaded yet (row か, read
// whole), and back to a row shown before (row さ, from memory: no reading).
void SwitchRows(benchmark::State& state, bool loaded) {
  CListDb& d = ListDb();
  const int32_t db = d.m_db;
  SetHostControlFactory([db](IHostEventTarget*) { return std::make_unique<CBenchHost>(db); });
  CCommandFrame* frame = NewAddressListFrame();
  if (!frame) {
    state.SkipWithError("the list did not open");
    return;
  }
  CAddressListView* view = AddressListViewOf(frame);
  view->OnTabClick(1006);
  view->FinishReading();
  int rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    view->OnTabClick(1009);  // row さ
    if (!loaded) view->Refresh();  // every row marked not loaded, さ read again
    view->FinishReading();
    state.ResumeTiming();
    view->OnTabClick(1006);  // row か
    view->FinishReading();
    rows = view->List()->GetItemCount();
  }
  delete frame;
  QApplication::processEvents();
  SetHostControlFactory(nullptr);
  state.counters["rows"] = rows;
}

void AddressListSwitchToUnloadedRow(benchmark::State& state) { SwitchRows(state, false); }
void AddressListSwitchBack(benchmark::State& state) { SwitchRows(state, true); }

// ---- the postal-code batch over 10,000 records of their own database

class CZipBatchDb {
 public:
  CZipBatchDb() {
    CListDb& d = ListDb();  // the data folder and the environment
    std::string name = "zipbatch";
    if (d.m_obj.Create(name, &m_db) != KIT_OK) return;
    const auto& addresses = Data().addresses;
    CFukuroScope lock(d.m_obj, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    for (size_t i = 0; i < 10000; ++i) {
      d.m_obj.SetTipID(0);
      d.m_obj.SetTipFlag(TIPFLAG_ADDRESS);
      d.m_obj.SetName("Name " + std::to_string(i));
      d.m_obj.SetNameYomi("\x82\xa0");
      d.m_obj.SetPersonalAddress(addresses[i % addresses.size()]);
      int32_t id = 0;
      d.m_obj.PutTip(m_db, FUKURO_ADDRESS, &id);
    }
    lock.Close();
  }
  // Every personal code emptied again, in one batch.
  void Reset() {
    CULDAObj& o = ListDb().m_obj;
    CSelectTips ids;
    o.GetTipList(m_db, FUKURO_ADDRESS, ids);
    CFukuroScope lock(o, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    for (uint32_t id : ids) {
      int32_t tip = static_cast<int32_t>(id);
      o.GetTip(m_db, FUKURO_ADDRESS, tip);
      o.SetPersonalZip("");
      o.PutTip(m_db, FUKURO_ADDRESS, &tip);
    }
    lock.Close();
  }
  int32_t m_db = 0;
};

CZipBatchDb& ZipBatchDb() {
  static CZipBatchDb db;
  return db;
}

class CDictionaryLookup : public IZipLookup {
 public:
  CDictionaryLookup() { m_dict.Open(DataPath()); }
  std::vector<std::string> CodesOf(std::string_view address) override {
    std::vector<std::string> codes;
    for (const ZipCandidate& c : m_dict.FindByAddress(address)) codes.push_back(c.CodeString());
    return codes;
  }
  bool KnowsCode(std::string_view code) override { return !m_dict.FindByCode(code, 1).empty(); }

 private:
  CZipDictionary m_dict;
};

// The list's batch: a record read, looked up and written at a time.
void AddressZipBatch(benchmark::State& state) {
  CZipBatchDb& z = ZipBatchDb();
  CULDAObj& o = ListDb().m_obj;
  CDictionaryLookup lookup;
  CAddressListCommandData data(o, z.m_db);
  int written = 0;
  for (auto _ : state) {
    state.PauseTiming();
    z.Reset();
    state.ResumeTiming();
    CAddressListCommandData::CZipRun run;
    data.ConvertZips(lookup, [] { return true; }, run);
    written = run.written;
  }
  state.counters["written"] = written;
}

// The baseline: the same lookups and writes through the kit in one batch,
// with no window and no questions.
void AddressZipKitBatch(benchmark::State& state) {
  CZipBatchDb& z = ZipBatchDb();
  CULDAObj& o = ListDb().m_obj;
  CZipDictionary dict;
  dict.Open(DataPath());
  int written = 0;
  for (auto _ : state) {
    state.PauseTiming();
    z.Reset();
    state.ResumeTiming();
    written = 0;
    CSelectTips ids;
    o.GetTipList(z.m_db, FUKURO_ADDRESS, ids);
    CFukuroScope lock(o, z.m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    for (uint32_t id : ids) {
      int32_t tip = static_cast<int32_t>(id);
      o.GetTip(z.m_db, FUKURO_ADDRESS, tip);
      std::string address;
      o.GetPersonalAddress(address);
      const std::vector<ZipCandidate> found = dict.FindByAddress(address);
      if (found.size() != 1) continue;
      o.SetPersonalZip(found.front().CodeString());
      if (o.PutTip(z.m_db, FUKURO_ADDRESS, &tip) == KIT_OK) ++written;
    }
    lock.Close();
  }
  state.counters["written"] = written;
}

BENCHMARK(AddressLoadRow)->Unit(benchmark::kMillisecond);
BENCHMARK(AddressKitRead)->Unit(benchmark::kMillisecond);
BENCHMARK(AddressKitReadCold)->Unit(benchmark::kMillisecond);
BENCHMARK(ZipOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(ZipOpenRawRead)->Unit(benchmark::kMillisecond);
BENCHMARK(ZipCodeLookup)->Unit(benchmark::kMillisecond);
BENCHMARK(ZipCodeLookupVector)->Unit(benchmark::kMillisecond);
BENCHMARK(ZipAddressLookup)->Unit(benchmark::kMillisecond);
BENCHMARK(ZipAddressLookupVector)->Unit(benchmark::kMillisecond);
BENCHMARK(AddressListFirstScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(AddressListOpenRow)->Unit(benchmark::kMillisecond);
BENCHMARK(AddressListSwitchToUnloadedRow)->Unit(benchmark::kMillisecond);
BENCHMARK(AddressListSwitchBack)->Unit(benchmark::kMillisecond);
BENCHMARK(AddressZipBatch)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(AddressZipKitBatch)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv) {
  // The list window's benchmarks run offscreen.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  // The dictionary the build copies beside the programs.
  if (!std::getenv("KORVASTEL_ZIPCODE_FILE")) setenv("KORVASTEL_ZIPCODE_FILE", KORV_ZIPCODE_FILE, 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
