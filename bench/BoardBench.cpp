// bench_board: opening the information board. A board of 90 records of
// mixed kinds (memos, schedules, actions, and 10 picture documents) opened
// in the medium-thumbnail style until its list is filled, beside the same
// work done through the kit alone: reading the 90 records (their one-line
// texts, the documents' file names) and decoding the 10 pictures at the
// thumbnail size. The board window should stay within 3x of that.
//
// Scale: the same board whose link list holds the most ids a link list can
// hold (16,382: the field is capped at 65,535 bytes), only the first 90 of
// which are read. It should open within 1.5x of the 90-id board.
//
// After a delete: the same 90 records with the ids of 45 deleted memos
// among them, as a board stands once memos on it were deleted elsewhere.
// Opening it asks after each id once and writes the list without the
// deleted ones, once; it should open within 2x of the 90-id board (the
// synced write is most of the difference).
//
// The databases are written once per run through the kit, into a temporary
// data folder (KORV_BENCH_DIR or /tmp) removed at the end.
#include "BenchFolder.h"
#include "BenchHost.h"
#include "BenchMain.h"
#include "CommandFrame.h"
#include "DocTipTreat.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "HostControlFactory.h"
#include "HostIds.h"
#include "KitStatus.h"
#include "NembraFrame.h"
#include "NembraView.h"
#include "Opelix.h"
#include "PIMList.h"
#include "PIMTime.h"
#include "SelectTips.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr int kPictures = 10;
constexpr int kLargestList = (65535 - 4) / 4;

class CBenchDb {
 public:
  CBenchDb() : m_folder("boardbench") {
    if (!m_obj.Init(nullptr)) return;
    std::string name = "bench";
    std::string largeName = "large";
    std::string goneName = "gone";
    if (m_obj.Create(name, &m_db) != KIT_OK || m_obj.Create(largeName, &m_largeDb) != KIT_OK ||
        m_obj.Create(goneName, &m_goneDb) != KIT_OK)
      return;
    if (!Write()) m_db = 0;
  }
  ~CBenchDb() {
    m_obj.End();
  }
  CULDAObj& Obj() { return m_obj; }
  int32_t Db() const { return m_db; }
  int32_t LargeDb() const { return m_largeDb; }
  int32_t GoneDb() const { return m_goneDb; }
  const CSelectTips& Ids() const { return m_ids; }
  // The board with the deleted memos' ids among its records again.
  bool ResetGoneBoard() { return SetBoard(m_goneDb, m_goneIds); }

 private:
  int32_t Put(int32_t db, int32_t folder, uint16_t kind, const std::string& text, bool withTime) {
    CFukuroScope lock(m_obj, db, folder, CFukuroScope::kLock);
    m_obj.SetTipFlag(kind);
    m_obj.SetMemo(text);
    if (withTime) {
      m_obj.SetStartTime(CPIMTime(2030, 5, 1, 9, 0, 0), 2);
      m_obj.SetEndTime(CPIMTime(2030, 5, 1, 10, 0, 0), 2);
    }
    int32_t id = 0;
    return m_obj.PutTip(db, folder, &id) == KIT_OK ? id : 0;
  }
  // The first board record's list replaced by ids.
  bool SetBoard(int32_t db, const CSelectTips& ids) {
    CFukuroScope lock(m_obj, db, FUKURO_BOARD, CFukuroScope::kLock);
    if (m_obj.ReadTip(db, FUKURO_BOARD, 1) != KIT_OK) return false;
    int32_t board = 0;
    if (!m_obj.GetTipID(&board) || board == 0 || !m_obj.SetLinkData(ids)) return false;
    return m_obj.PutTipNoEntryDay(db, FUKURO_BOARD, &board) == KIT_OK && lock.Close() == KIT_OK;
  }
  bool Write() {
    std::vector<std::string> pictures;
    for (int i = 0; i < kPictures; ++i) {
      QImage image(1600, 1200, QImage::Format_RGB32);
      image.fill(QColor::fromHsv(i * 30, 200, 200));
      const std::string path = m_folder.Path() + "/photo" + std::to_string(i) + ".jpg";
      if (!image.save(QString::fromStdString(path), "JPG")) return false;
      pictures.push_back(path);
    }
    for (int32_t db : {m_db, m_largeDb, m_goneDb}) {
      CSelectTips ids;
      for (int i = 0; i < 90 - kPictures; ++i) {
        const std::string text = "record " + std::to_string(i);
        const int32_t id = i % 3 == 0   ? Put(db, FUKURO_MEMO, TIPFLAG_MEMO, text, false)
                           : i % 3 == 1 ? Put(db, FUKURO_DAYSCHEDULE, TIPFLAG_DAYSCHEDULE, text, true)
                                        : Put(db, FUKURO_ACTION, TIPFLAG_ACTION, text, false);
        if (id == 0) return false;
        ids.Add(static_cast<uint32_t>(id));
      }
      CSelectTips documents;
      if (CDocTipTreat(&m_obj, db, nullptr).DropCreateTips(pictures, &documents, 1) != KIT_OK) return false;
      for (uint32_t id : documents) ids.Add(id);
      if (db == m_db) {
        m_ids = ids;
      } else if (db == m_goneDb) {
        // Every other place taken by a memo deleted since.
        CSelectTips gone;
        for (int i = 0; i < 45; ++i) gone.Add(static_cast<uint32_t>(Put(db, FUKURO_MEMO, TIPFLAG_MEMO, "gone", false)));
        {
          CFukuroScope lock(m_obj, db, FUKURO_MEMO, CFukuroScope::kLock);
          if (m_obj.RemoveTip(db, FUKURO_MEMO, gone) != KIT_OK) return false;
        }
        CSelectTips mixed;
        for (int i = 0; i < ids.GetSize(); ++i) {
          mixed.Add(ids.GetAt(i));
          if (i % 2 == 0 && i / 2 < gone.GetSize()) mixed.Add(gone.GetAt(i / 2));
        }
        ids = mixed;
        m_goneIds = ids;
      } else {
        // Ids past the first 90 are never read: any value serves.
        for (int i = ids.GetSize(); i < kLargestList; ++i) ids.Add(static_cast<uint32_t>(5000000 + i));
      }
      if (!SetBoard(db, ids) || !m_obj.SetPBMode(db, CPIMList::kStyleMedium)) return false;
    }
    return true;
  }

  CBenchFolder m_folder;
  CULDAObj m_obj;
  int32_t m_db = 0;
  int32_t m_largeDb = 0;
  int32_t m_goneDb = 0;
  CSelectTips m_ids;
  CSelectTips m_goneIds;
};

CBenchDb& Db() {
  static CBenchDb db;
  return db;
}

void OpenBoard(benchmark::State& state, int32_t db, const std::function<bool()>& before = {}) {
  SetHostControlFactory([db](IHostEventTarget*) { return std::make_unique<CBenchHost>(db); });
  for (auto _ : state) {
    if (before) {
      state.PauseTiming();
      if (!before()) {
        state.SkipWithError("the board could not be set");
        return;
      }
      state.ResumeTiming();
    }
    CCommandFrame* frame = NewNembraFrame();
    if (!frame) {
      state.SkipWithError("the board did not open");
      return;
    }
    frame->show();
    CNembraView* view = BoardViewOf(frame);
    state.counters["shown"] = view->List()->count();
    state.PauseTiming();
    delete frame;
    QApplication::processEvents();
    state.ResumeTiming();
  }
}

void BM_BoardOpen90(benchmark::State& state) { OpenBoard(state, Db().Db()); }
void BM_BoardOpenLargest(benchmark::State& state) { OpenBoard(state, Db().LargeDb()); }
void BM_BoardOpenAfterDelete(benchmark::State& state) {
  OpenBoard(state, Db().GoneDb(), [] { return Db().ResetGoneBoard(); });
}

// What the window must do at least: the records' texts and the thumbnails.
void BM_KitReadAndThumbnails(benchmark::State& state) {
  CULDAObj& obj = Db().Obj();
  const int32_t db = Db().Db();
  const std::string folder = CDocTipTreat(&obj, db, nullptr).DocumentFolder();
  for (auto _ : state) {
    int read = 0;
    for (uint32_t id : Db().Ids()) {
      if (obj.GetTip(db, 0, static_cast<int32_t>(id)) != KIT_OK) continue;
      uint16_t kind = 0;
      obj.GetTipFlag(&kind);
      std::string text;
      if ((kind & TIPFLAG_GROUPMASK) == TIPFLAG_DOCUMENT) {
        obj.GetFilename(text);
        COpelix picture;
        const std::string path = folder + "/" + text;
        if (picture.LoadThumbNail(path.c_str(), QRect(0, 0, 64, 64), COpelix::kFitKeepAspect)) ++read;
      } else {
        obj.GetDisplayString(text);
        ++read;
      }
    }
    benchmark::DoNotOptimize(read);
    state.counters["read"] = read;
  }
}

BENCHMARK(BM_BoardOpen90)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardOpenLargest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardOpenAfterDelete)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitReadAndThumbnails)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, [] { return Db().Db() != 0; }); }
