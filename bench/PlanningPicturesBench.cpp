// bench_planning_pictures: the picture pane of the planning window on a
// database of 100,000 picture documents (about 27 a day over ten years, 40
// distinct picture files of 160 x 120 pixels in the document folder).
//
// PictureStep/Gesture: one grip-drag step of 3 pixels of a pane 1200 x 420
// in the day scale (seven days of 160 pixels): the axis glides, the page
// lays out its month windows and repaints them as outlines. A step reads no
// record and decodes no picture (the cache is filled by the open, untimed).
// PictureStep/Refresh: the end of a gesture that moved to days not yet
// read: the thumbnails of the visible days (and three days each side) are
// decoded, up to what a day column can show, and the month windows refilled.
// PictureStep/Plain: the same pictures decoded and scaled to 64-pixel cells
// with QImage from a list of paths made beforehand, without the pane.
//
// The database is written once per run into a temporary data folder
// (KORV_BENCH_DIR or /tmp) removed at the end.
#include "BenchMain.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "Ostra.h"
#include "PIMDocMonth.h"
#include "PIMTime.h"
#include "PicturePaneOwner.h"
#include "QuenbyApp.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "ViewMDIFrame.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kDocuments = 100000;
constexpr int kFiles = 40;

CPIMTime D(int y, int m, int d) { return CPIMTime(y, m, d, 0, 0, 0); }

class CPictureDb {
 public:
  CPictureDb() {
    const char* base = std::getenv("KORV_BENCH_DIR");
    std::string pattern = std::string(base ? base : "/tmp") + "/korv-picturebench-XXXXXX";
    if (char* made = mkdtemp(pattern.data())) m_path = made;
    setenv("KORVASTEL_DATA_DIR", (m_path + "/data").c_str(), 1);
    setenv("KORVASTEL_REGISTRY", (m_path + "/registry.ini").c_str(), 1);
    std::filesystem::create_directories(m_path + "/data");
    if (!m_obj.Init(nullptr)) return;
    std::string name = "bench";
    if (m_obj.Create(name, &m_db) != KIT_OK) return;
    m_obj.SetDefaultDBID(m_db);
    if (!m_obj.GetDBLocation(m_db, 2, m_folder)) return;
    std::filesystem::create_directories(m_folder);
    for (int i = 0; i < kFiles; ++i) {
      QImage picture(160, 120, QImage::Format_RGB32);
      picture.fill(QColor::fromHsv(i * 9, 200, 220));
      const std::string file = m_folder + "/p" + std::to_string(i) + ".jpg";
      picture.save(QString::fromStdString(file));
      m_files.push_back(file);
    }
    CFukuroScope lock(m_obj, m_db, FUKURO_DOCUMENT, CFukuroScope::kLock);
    const CPIMTime first = D(2020, 1, 1);
    for (int i = 0; i < kDocuments; ++i) {
      m_obj.SetTipFlag(TIPFLAG_DOCUMENT);
      m_obj.SetFilename("p" + std::to_string(i % kFiles) + ".jpg");
      m_obj.SetDisplayDate(first.CalculateDate(i / 27));
      int32_t id = 0;
      m_obj.PutTip(m_db, FUKURO_DOCUMENT, &id);
    }
    m_ok = lock.Close() == KIT_OK;
  }
  ~CPictureDb() {
    m_obj.End();
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }

  bool m_ok = false;
  CULDAObj m_obj;
  int32_t m_db = 0;
  std::string m_folder;
  std::vector<std::string> m_files;

 private:
  std::string m_path;
};

CPictureDb& Db() {
  static CPictureDb db;
  return db;
}

// The main frame as far as the pane needs one: no host (the pane then takes
// the default database), no one to tell.
class COwner : public IPicturePaneOwner {
 public:
  COstra* PaneHost() override { return nullptr; }
  void PicturePaneActivated() override {}
  void PicturePaneResized(int) override {}
  void PictureAxisMoved(const CPIMAxisRecord&) override {}
  void PictureDayChosen(const CPIMTime&) override {}
  void DocumentsRedated(int32_t, const CSelectTips&) override {}
  void PictureIconModeChanged(int) override {}
  void PictureTitleChanged(const QString&) override {}
};

struct CPane {
  COwner owner;
  std::unique_ptr<CViewMDIFrame> pane;
  bool Open() {
    if (!Db().m_ok) return false;
    GetPartsApp()->SetCurrentDate(D(2024, 6, 10));
    pane = std::make_unique<CViewMDIFrame>(owner);
    pane->resize(1200, 420);
    if (!pane->CreatePane(&Db().m_obj, 3)) return false;
    pane->ShowDateRange(2024, 6, 8, 2024, 6, 14);
    pane->show();
    QApplication::processEvents();
    return true;
  }
  void Send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, int x) {
    const QPointF at(x, CViewMDIFrame::kCaptionHeight + 8);
    QMouseEvent event(type, at, pane->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(pane.get(), &event);
  }
};

void PictureStepGesture(benchmark::State& state) {
  CPane p;
  if (!p.Open()) {
    state.SkipWithError("no pane");
    return;
  }
  // A right press in the month strip starts the grip drag.
  int x = 600;
  p.Send(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, x);
  int step = 3;
  for (auto _ : state) {
    x += step;
    if (x > 900 || x < 300) step = -step;
    p.Send(QEvent::MouseMove, Qt::NoButton, Qt::RightButton, x);
    p.pane->repaint();
  }
  p.Send(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, x);
}
BENCHMARK(PictureStepGesture)->Name("PictureStep/Gesture")->Unit(benchmark::kMicrosecond);

void PictureStepRefresh(benchmark::State& state) {
  CPane p;
  if (!p.Open()) {
    state.SkipWithError("no pane");
    return;
  }
  int year = 2022;
  for (auto _ : state) {
    // Another year's week: nothing of it is decoded yet.
    year = year == 2022 ? 2026 : 2022;
    p.pane->ShowDateRange(year, 6, 8, year, 6, 14);
    p.pane->repaint();
  }
  state.counters["documents"] = kDocuments;
}
BENCHMARK(PictureStepRefresh)->Name("PictureStep/Refresh")->Unit(benchmark::kMillisecond);

// The pictures a refresh decodes (ten days of 27, one medium cell each),
// decoded and scaled with QImage alone.
void PictureStepPlain(benchmark::State& state) {
  if (!Db().m_ok) {
    state.SkipWithError("no database");
    return;
  }
  std::vector<std::string> paths;
  const int days = 7 + 6;
  const int perDay = 370 / 101 + 5;  // the read limit of the 370-pixel page in the medium mode
  for (int i = 0; i < days * perDay; ++i) paths.push_back(Db().m_files[static_cast<size_t>(i % kFiles)]);
  for (auto _ : state) {
    for (const std::string& path : paths) {
      QImage picture(QString::fromStdString(path));
      QImage cell = picture.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation);
      benchmark::DoNotOptimize(cell);
    }
  }
}
BENCHMARK(PictureStepPlain)->Name("PictureStep/Plain")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
