// bench_documents: the document list over 10,000 document records whose
// files exist, a quarter of them 12-megapixel JPEG photos (hard links of one
// 4000 x 3000 file, so the folder costs one photo's bytes).
//
// - DocumentsFillReport: the window opened (offscreen) in the report list
//   until it is filled, beside KitReadAndStat, a plain loop reading the same
//   records through the kit with one stat of each file. Target: within 3x;
//   the report decodes no picture.
// - DocumentsFirstScreen96: the open list switched to 96-pixel thumbnails
//   and its first screen painted, beside DecodeFirstScreen96, decoding that
//   screen's thumbnails alone with QImageReader at 96 x 96. Target: within
//   3x, whatever the number of documents.
//
// The database is written once per run through the kit, into a temporary
// data folder (KORV_BENCH_DIR or /tmp) removed at the end.
#include "BenchHost.h"
#include "BenchKit.h"
#include "BenchMain.h"
#include "CommandFrame.h"
#include "DocFileListCtrl.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "HostIds.h"
#include "KitStatus.h"
#include "RivmelCommands.h"
#include "RivmelFrame.h"
#include "RivmelView.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QImageReader>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kDocuments = 10000;

class CBenchDb {
 public:
  CBenchDb() : m_kit("docbench"), m_obj(m_kit.Obj()), m_db(m_kit.Create("bench")) {
    if (m_db && !Write()) m_db = 0;
  }
  CULDAObj& Obj() { return m_obj; }
  int32_t Db() const { return m_db; }
  const std::string& Folder() const { return m_folder; }

 private:
  bool Write() {
    std::string folder;
    if (!m_obj.GetDBLocation(m_db, 2, folder)) return false;
    m_folder = folder;
    std::filesystem::create_directories(m_folder);
    const std::string photo = m_kit.Path() + "/photo.jpg";
    QImage image(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); x += 50) image.setPixel(x, y, qRgb(x % 256, y % 256, 128));
    if (!image.save(QString::fromStdString(photo), "JPG", 80)) return false;
    CFukuroScope lock(m_obj, m_db, FUKURO_DOCUMENT, CFukuroScope::kLock);
    for (int i = 0; i < kDocuments; ++i) {
      char name[32];
      const bool picture = i % 4 == 0;
      std::snprintf(name, sizeof name, picture ? "photo%05d.jpg" : "note%05d.txt", i);
      const std::string path = m_folder + "/" + name;
      if (picture) {
        if (::link(photo.c_str(), path.c_str()) != 0) return false;
      } else {
        std::ofstream(path) << "note " << i;
      }
      m_obj.SetTipID(0);
      m_obj.SetTipFlag(TIPFLAG_DOCUMENT);
      m_obj.SetFilename(name);
      int32_t id = 0;
      if (m_obj.PutTip(m_db, FUKURO_DOCUMENT, &id) != KIT_OK) return false;
    }
    return lock.Close() == KIT_OK;
  }

  CBenchKit m_kit;
  CULDAObj& m_obj;
  int32_t m_db = 0;
  std::string m_folder;
};

CBenchDb& Db() {
  static CBenchDb db;
  return db;
}

CCommandFrame* OpenList() {
  UseBenchHost(Db().Db());
  CCommandFrame* frame = NewRivmelFrame();
  if (frame) frame->show();
  return frame;
}

void BM_DocumentsFillReport(benchmark::State& state) {
  for (auto _ : state) {
    CCommandFrame* frame = OpenList();
    if (!frame) {
      state.SkipWithError("the list did not open");
      return;
    }
    state.counters["shown"] = RivmelViewOf(frame)->List()->GetItemCount();
    state.PauseTiming();
    delete frame;
    QApplication::processEvents();
    state.ResumeTiming();
  }
}

// The least a fill must do: every record's name and one stat of its file.
void BM_KitReadAndStat(benchmark::State& state) {
  CULDAObj& obj = Db().Obj();
  const int32_t db = Db().Db();
  for (auto _ : state) {
    int found = 0;
    CFukuroScope scope(obj, db, FUKURO_DOCUMENT);
    obj.SetTipID(0);
    for (;;) {
      if (obj.ReadTip(db, FUKURO_DOCUMENT, 1) != KIT_OK) break;
      int32_t id = 0;
      obj.GetTipID(&id);
      if (id == 0) break;
      std::string name;
      obj.GetFilename(name);
      struct stat st {};
      if (::stat((Db().Folder() + "/" + name).c_str(), &st) == 0) ++found;
    }
    state.counters["found"] = found;
  }
}

int s_firstScreen = 0;

void BM_DocumentsFirstScreen96(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    CCommandFrame* frame = OpenList();
    if (!frame) {
      state.SkipWithError("the list did not open");
      return;
    }
    CRivmelView* view = RivmelViewOf(frame);
    state.ResumeTiming();
    view->OnCommand(DocCmd_ModeLarge);
    view->List()->Arrange();
    benchmark::DoNotOptimize(view->List()->GetView()->viewport()->grab());
    state.PauseTiming();
    s_firstScreen = view->List()->Cache().MadeCount();
    state.counters["thumbnails"] = s_firstScreen;
    delete frame;
    QApplication::processEvents();
    state.ResumeTiming();
  }
}

void BM_DecodeFirstScreen96(benchmark::State& state) {
  const std::string photo = Db().Folder() + "/photo00000.jpg";
  for (auto _ : state) {
    for (int i = 0; i < s_firstScreen; ++i) {
      QImageReader reader(QString::fromStdString(photo));
      QSize size = reader.size();
      size.scale(96, 96, Qt::KeepAspectRatio);
      reader.setScaledSize(size);
      benchmark::DoNotOptimize(reader.read());
    }
    state.counters["thumbnails"] = s_firstScreen;
  }
}

BENCHMARK(BM_DocumentsFillReport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_KitReadAndStat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentsFirstScreen96)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DecodeFirstScreen96)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarks(argc, argv, [] { return Db().Db() != 0; });
}
