// bench_pictures: scanned pages (5,600 x 5,600 pixels, one-bit palette PNG
// files of about 4 KB each) shown as 96-pixel thumbnails by the document
// list, on a folder of N = 100,000 or 1,000,000 documents whose first eight
// are those pages (the others name files that are not there, as documents
// of removed files do).
//
// - ScansShown/N: on the open list, the pictures filter (画像のみ表示) and
//   the large thumbnails chosen, until every page's thumbnail is in (made
//   off the window's thread while the list shows the file's icon): the
//   loop's longest gap from the commands' return (while the pages are
//   shown), the time from the commands, and the two commands' own time
//   (switch_ms: the filter reads the N documents' entries, no picture).
// - QImageScans: the same eight files decoded on the window's thread with
//   QImage as the list did before: whole, into 32 bits, then scaled to 96.
//   Its longest gap is one page's decoding.
//
// Counters: longest_gap_ms, ready_ms (until the last thumbnail), pages.
#include "BenchHost.h"
#include "BenchKit.h"
#include "BenchMain.h"
#include "CommandFrame.h"
#include "DocFileListCtrl.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "LoopGaps.h"
#include "RivmelCommands.h"
#include "RivmelFrame.h"
#include "RivmelView.h"
#include "ThumbnailMaker.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPages = 8;
constexpr int kSide = 5600;

QByteArray PagePng(int i) {
  QImage page(kSide, kSide, QImage::Format_Mono);
  page.setColorTable({QColor::fromHsv(i * 40, 200, 220).rgb(), 0xFFFFFFFFu});
  for (int y = 0; y < kSide; ++y) std::memset(page.scanLine(y), 0, static_cast<size_t>(page.bytesPerLine()));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  page.save(&buffer, "png");
  return bytes;
}

class CPagesDb {
 public:
  explicit CPagesDb(int documents) : m_kit("pictbench"), m_obj(m_kit.Obj()), m_db(m_kit.Create("bench")) {
    if (m_db && !Write(documents)) m_db = 0;
  }
  int32_t Db() const { return m_db; }
  const std::vector<int32_t>& Pages() const { return m_pages; }
  const std::vector<std::string>& Files() const { return m_files; }

 private:
  bool Write(int documents) {
    std::string folder;
    if (!m_obj.GetDBLocation(m_db, 2, folder)) return false;
    std::filesystem::create_directories(folder);
    CFukuroScope lock(m_obj, m_db, FUKURO_DOCUMENT, CFukuroScope::kLock);
    for (int i = 0; i < documents; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, i < kPages ? "scan%d.png" : "gone%07d.txt", i);
      if (i < kPages) {
        const std::string path = folder + "/" + name;
        const QByteArray png = PagePng(i);
        std::ofstream(path, std::ios::binary).write(png.constData(), png.size());
        m_files.push_back(path);
      }
      m_obj.SetTipID(0);
      m_obj.SetTipFlag(TIPFLAG_DOCUMENT);
      m_obj.SetFilename(name);
      int32_t id = 0;
      if (m_obj.PutTip(m_db, FUKURO_DOCUMENT, &id) != KIT_OK) return false;
      if (i < kPages) m_pages.push_back(id);
    }
    return lock.Close() == KIT_OK;
  }

  CBenchKit m_kit;
  CULDAObj& m_obj;
  int32_t m_db = 0;
  std::vector<int32_t> m_pages;
  std::vector<std::string> m_files;
};

CPagesDb& Db(int documents) {
  static std::map<int, std::unique_ptr<CPagesDb>> dbs;
  auto& db = dbs[documents];
  if (!db) db = std::make_unique<CPagesDb>(documents);
  return *db;
}

void BM_ScansShown(benchmark::State& state) {
  CPagesDb& db = Db(static_cast<int>(state.range(0)));
  if (!db.Db()) {
    state.SkipWithError("the database could not be written");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    UseBenchHost(db.Db());
    CCommandFrame* frame = NewRivmelFrame();
    if (!frame) {
      state.SkipWithError("the list did not open");
      return;
    }
    frame->show();
    CRivmelView* view = RivmelViewOf(frame);
    QApplication::processEvents();
    CLoopGaps gaps;
    QElapsedTimer clock;
    state.ResumeTiming();
    // As a person gets to pictures: the pictures filter (画像のみ表示),
    // which keeps the pictures alone, then the large thumbnails. Each page
    // is asked for by the paint that follows and drawn when made.
    clock.start();
    view->OnCommand(DocCmd_FilterPictures);
    view->OnCommand(DocCmd_ModeLarge);
    const double switchMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    gaps.Start();
    view->List()->GetView()->viewport()->repaint();
    const auto allIn = [&] {
      for (const int32_t id : db.Pages())
        if (!view->List()->Cache().HasImage(id, 96)) return false;
      return true;
    };
    while (!allIn()) QApplication::processEvents();
    view->List()->GetView()->viewport()->repaint();
    gaps.Stop();
    state.PauseTiming();
    state.counters["longest_gap_ms"] = gaps.LongestMs();
    state.counters["switch_ms"] = switchMs;
    state.counters["ready_ms"] = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    state.counters["pages"] = static_cast<double>(db.Pages().size());
    delete frame;
    QApplication::processEvents();
    CThumbnailMaker::Settle();
    state.ResumeTiming();
  }
}

// The list's work before: each page decoded whole on the window's thread,
// made 32 bits, then scaled; the loop turns between pages.
void BM_QImageScans(benchmark::State& state) {
  CPagesDb& db = Db(100000);
  if (!db.Db()) {
    state.SkipWithError("the database could not be written");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    CLoopGaps gaps;
    QElapsedTimer clock;
    state.ResumeTiming();
    clock.start();
    gaps.Start();
    for (const std::string& file : db.Files()) {
      QImageReader reader(QString::fromStdString(file));
      const QImage whole = reader.read().convertToFormat(QImage::Format_RGB32);
      benchmark::DoNotOptimize(whole.scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation));
      QApplication::processEvents();
    }
    gaps.Stop();
    state.PauseTiming();
    state.counters["longest_gap_ms"] = gaps.LongestMs();
    state.counters["ready_ms"] = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    state.counters["pages"] = static_cast<double>(db.Files().size());
    state.ResumeTiming();
  }
}

BENCHMARK(BM_ScansShown)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QImageScans)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
