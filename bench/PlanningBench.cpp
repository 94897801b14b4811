// bench_planning: the planning core's hot paths, each beside a baseline
// doing the same work without the planning logic, in the same run.
//
// MovePlan: a plan with 100 milestones and 100 detail plans moved by three
// days through CPIMPlanMover::Move (one batch, the children read from the
// plan's own folder), against the same 201 reads and writes through the kit
// in one lock-open batch by hand. Each iteration moves forth and back.
//
// AxisStep: one grip-drag step of a plan pane 1600 pixels wide with ten
// rows: the axis glides, every row gets the new scale and all ten are
// painted into a 1600 x 400 image; against plain QPainter drawing the same
// bars and names from a vector. The rows are filled once, untimed; a step
// reads no record.
//
// OpenWindow: the planning window opened in mode 3 (both panes, the
// documents in list mode) until everything it reads has arrived (its first
// painted frame, then the event loop run until the pages that follow on
// its next turns, the documents out of view and the plans' milestones are
// read too), and closed and deleted outside the timing; against reading
// the records it needs through the kit alone. Counters: first_ms, the first
// painted frame; longest_gap_ms, the longest the event loop waited from the
// opening's start (its first turn included) until everything arrived. The
// databases hold 100,000 and 1,000,000 records of the same mix a day
// (one-day and period schedules, plans with milestones, picture documents);
// the counters also give the heap the open window holds and the process's
// resident size while it is open.
//
// The move benchmark's database is written once per run into a temporary
// data folder (KORV_BENCH_DIR or /tmp) removed at the end; the opening's
// databases take minutes to write and are kept (KORV_BENCH_CACHE, else
// bench-cache/ in the build folder) for later runs.
#include "BenchFolder.h"
#include "BenchHost.h"
#include "BenchMain.h"
#include "Fukuro.h"
#include "HostControlFactory.h"
#include "HostIds.h"
#include "LoopGaps.h"
#include "PlanerMainFrame.h"
#include "QuenbyApp.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "PIMDateAxis.h"
#include "PIMPlanMover.h"
#include "PIMPlanner.h"
#include "PIMTime.h"
#include "PlanningWindow.h"
#include "SelectTips.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "ViewMDIFrame.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace planningbench;

CPIMTime D(int y, int m, int d) { return CPIMTime(y, m, d, 0, 0, 0); }

class CPlanDb {
 public:
  CPlanDb() : m_benchFolder("planbench") {
    if (!m_obj.Init(nullptr)) return;
    std::string name = "bench";
    if (m_obj.Create(name, &m_db) != KIT_OK) return;
    m_obj.FukuroCreate(m_db, &m_folder, "plan", 0);
    CSelectTips members;
    m_obj.SetTipFlag(TIPFLAG_PLAN);
    m_obj.SetStartTime(D(2026, 1, 1), 1);
    m_obj.SetEndTime(D(2026, 12, 31), 1);
    m_obj.SetDisplayPosition(0);
    m_obj.SetParentPlanFukuro(m_folder);
    m_plan = Put(FUKURO_PLAN);
    members.Add(static_cast<uint32_t>(m_plan));
    for (int i = 0; i < 100; ++i) {
      m_obj.SetTipFlag(TIPFLAG_MILESTONE);
      m_obj.SetLimitDay(D(2026, 1, 1).CalculateDate(i * 3));
      m_obj.SetParentPlanFukuro(m_folder);
      const int32_t id = Put(FUKURO_MILESTONE);
      m_children.push_back({id, FUKURO_MILESTONE});
      members.Add(static_cast<uint32_t>(id));
      m_obj.SetTipFlag(TIPFLAG_DETAILPLAN);
      m_obj.SetStartTime(D(2026, 1, 1).CalculateDate(i * 3), 1);
      m_obj.SetEndTime(D(2026, 1, 1).CalculateDate(i * 3 + 2), 1);
      m_obj.SetDisplayPosition(i % 50);
      m_obj.SetParentPlanFukuro(m_folder);
      const int32_t detail = Put(FUKURO_DETAILPLAN);
      m_children.push_back({detail, FUKURO_DETAILPLAN});
      members.Add(static_cast<uint32_t>(detail));
    }
    CFukuroScope lock(m_obj, m_db, m_folder, CFukuroScope::kLock);
    m_obj.PutTipToFukuro(m_db, m_folder, members);
  }
  ~CPlanDb() {
    m_obj.End();
  }

  CBenchFolder m_benchFolder;
  CULDAObj m_obj;
  int32_t m_db = 0;
  int32_t m_folder = 0;
  int32_t m_plan = 0;
  std::vector<std::pair<int32_t, int32_t>> m_children;  // id, folder

 private:
  int32_t Put(int32_t folder) {
    CFukuroScope lock(m_obj, m_db, folder, CFukuroScope::kLock);
    int32_t id = 0;
    m_obj.PutTip(m_db, folder, &id);
    return id;
  }
};

CPlanDb& Db() {
  static CPlanDb db;
  return db;
}

void MovePlanMover(benchmark::State& state) {
  CPlanDb& db = Db();
  int sign = 1;
  for (auto _ : state) {
    CPIMPlanMover mover(nullptr, db.m_db, &db.m_obj, nullptr);
    if (!mover.Move(db.m_plan, CPIMTimeSpan(-3 * sign, 0, 0, 0), FUKURO_PLAN, -1)) state.SkipWithError("move failed");
    sign = -sign;
  }
}
BENCHMARK(MovePlanMover)->Name("MovePlan/Mover")->Unit(benchmark::kMillisecond);

// The same reads and writes by hand, in one batch.
void MovePlanKit(benchmark::State& state) {
  CPlanDb& db = Db();
  CULDAObj& o = db.m_obj;
  int sign = 1;
  for (auto _ : state) {
    const CPIMTimeSpan span(-3 * sign, 0, 0, 0);
    CFukuroScope batch(o, db.m_db, FUKURO_PLAN, CFukuroScope::kLock);
    auto shiftPeriod = [&](int32_t folder, int32_t id) {
      o.GetTip(db.m_db, folder, id);
      CPIMTime s, e;
      int sm = 0, em = 0;
      o.GetStartTime(s, &sm);
      o.GetEndTime(e, &em);
      o.SetStartTime(s - span, sm);
      o.SetEndTime(e - span, em);
      int32_t written = id;
      o.PutTip(db.m_db, folder, &written);
    };
    shiftPeriod(FUKURO_PLAN, db.m_plan);
    {
      CFukuroScope details(o, db.m_db, FUKURO_DETAILPLAN, CFukuroScope::kLock);
      CFukuroScope milestones(o, db.m_db, FUKURO_MILESTONE, CFukuroScope::kLock);
      for (const auto& [id, folder] : db.m_children) {
        if (folder == FUKURO_DETAILPLAN) {
          shiftPeriod(folder, id);
        } else {
          o.GetTip(db.m_db, folder, id);
          CPIMTime day;
          o.GetLimitDay(day);
          o.SetLimitDay(day - span);
          int32_t written = id;
          o.PutTip(db.m_db, folder, &written);
        }
      }
    }
    if (batch.Close() != KIT_OK) state.SkipWithError("batch failed");
    sign = -sign;
  }
}
BENCHMARK(MovePlanKit)->Name("MovePlan/Kit")->Unit(benchmark::kMillisecond);

struct CBar {
  CPIMTime start, end;
  QString name;
};

// Ten rows of bars across two years, as a 24-month window of the pane shows them.
std::vector<std::vector<CBar>> Bars() {
  std::vector<std::vector<CBar>> rows(10);
  for (int r = 0; r < 10; ++r) {
    for (int i = 0; i < 40; ++i) {
      const CPIMTime s = D(2025, 1, 1).CalculateDate(i * 18 + r);
      rows[static_cast<size_t>(r)].push_back({s, s.CalculateDate(12), QString("plan %1-%2").arg(r).arg(i)});
    }
  }
  return rows;
}

void AxisStepPlanner(benchmark::State& state) {
  const auto bars = Bars();
  QWidget page;
  page.resize(1600, 400);
  std::vector<std::unique_ptr<CPIMPlanner>> rows;
  CPIMDateAxis axis;
  axis.SetRulerWidth(1600);
  axis.SetState(CPIMDateAxis::kWideMonth, 133, D(2025, 1, 1), 0);
  axis.UpdateRange();
  for (int r = 0; r < 10; ++r) {
    auto row = std::make_unique<CPIMPlanner>(nullptr, 0, nullptr, FUKURO_PLAN, 20, 1, nullptr, &page);
    row->setGeometry(0, r * 40, 1600, 40);
    int32_t id = 1;
    for (const CBar& b : bars[static_cast<size_t>(r)]) row->AddItem({2, b.start, b.end, b.name.toStdString(), 0xC08040, id++, 0});
    rows.push_back(std::move(row));
  }
  QImage image(1600, 400, QImage::Format_RGB32);
  int step = 3;
  for (auto _ : state) {
    axis.AnchorAtRangeStart();
    axis.SetAnchorX(axis.AnchorX() + step);
    axis.UpdateRange();
    step = -step;
    const PlannerScale scale{axis.DateScale(), axis.BaseWidth(), axis.StartOffset(), axis.RangeStart(),
                             axis.RangeEnd(), 1};
    QPainter p(&image);
    for (size_t r = 0; r < rows.size(); ++r) {
      rows[r]->SetScale(scale);
      p.save();
      p.translate(0, static_cast<int>(r) * 40);
      rows[r]->Draw(&p, QRect(0, 0, 1600, 40), static_cast<int>(r));
      p.restore();
    }
  }
}
BENCHMARK(AxisStepPlanner)->Name("AxisStep/Planner")->Unit(benchmark::kMicrosecond);

void AxisStepPlain(benchmark::State& state) {
  const auto bars = Bars();
  CPIMDateAxis axis;
  axis.SetRulerWidth(1600);
  axis.SetState(CPIMDateAxis::kWideMonth, 133, D(2025, 1, 1), 0);
  axis.UpdateRange();
  QImage image(1600, 400, QImage::Format_RGB32);
  int step = 3;
  for (auto _ : state) {
    axis.AnchorAtRangeStart();
    axis.SetAnchorX(axis.AnchorX() + step);
    axis.UpdateRange();
    step = -step;
    QPainter p(&image);
    for (size_t r = 0; r < bars.size(); ++r) {
      const int y = static_cast<int>(r) * 40 + 20;
      for (const CBar& b : bars[r]) {
        const int x1 = axis.DateToX(b.start), x2 = axis.DateToX(b.end);
        if (x2 < 0 || x1 > 1600) continue;
        p.fillRect(QRect(x1 - 1, y - 1, x2 - x1 + 2, 3), QColor(0x40, 0x80, 0xC0));
        p.drawEllipse(QRect(x1 - 3, y - 3, 6, 6));
        p.drawEllipse(QRect(x2 - 3, y - 3, 6, 6));
        // The wide month scale shows each bar's first and last day, as the row does.
        p.drawText(QRect(x1 - 20, y - 15, 40, 12), Qt::AlignCenter | Qt::TextDontClip, QString::number(b.start.GetDay()));
        p.drawText(QRect(x2 - 20, y - 15, 40, 12), Qt::AlignCenter | Qt::TextDontClip, QString::number(b.end.GetDay()));
        p.drawText(QRect((x1 + x2) / 2 - 30, y - 15, 60, 12), Qt::AlignCenter | Qt::TextDontClip, b.name);
      }
    }
  }
}
BENCHMARK(AxisStepPlain)->Name("AxisStep/Plain")->Unit(benchmark::kMicrosecond);

// ---- OpenWindow

// The databases of the opening, by their total number of records. Each
// holds the same records a day as the others (68 one-day schedules, 13.6
// period schedules, 6.8 plans with three milestones each, 13.6 documents),
// so a larger database reaches further back in time, as a person's does
// over the years: 100,000 records cover 817 days, 1,000,000 cover 8,170.
// The records reach up to 550 days past the view (half the span when that
// is shorter).
constexpr int kOpenSizes[] = {100000, 1000000};
// Changing how the databases are filled changes this, so that a kept set
// is built again.
constexpr const char* kOpenLayout = "planning-open 2";

CPIMTime ViewDay() { return D(2026, 5, 6); }

struct CMix {
  int oneDay, period, plans, milestones, documents;
  CPIMTime first;  // the first day of the records
};

CMix MixOf(int total) {
  CMix m{};
  m.oneDay = total / 18 * 10;
  m.period = total / 18 * 2;
  m.plans = total / 18;
  m.milestones = m.plans * 3;
  m.documents = total / 18 * 2;
  const int days = m.oneDay / 68;
  const int after = std::min(days / 2, 550);
  m.first = ViewDay().CalculateDate(after - days);
  return m;
}

std::string OpenCacheFolder() {
  if (const char* set = std::getenv("KORV_BENCH_CACHE")) return std::string(set) + "/planning";
  return QApplication::applicationDirPath().toStdString() + "/../bench-cache/planning";
}

// The opening's databases, written once into the kept folder and reused by
// later runs (a folder without its marker of this layout is built again).
// The run's data folder moves there: the windows' database objects are made
// after this, the move benchmark's before.
class COpenDatabases {
 public:
  COpenDatabases() {
    Db();  // the move benchmark's database object and the run's registry
    const std::string folder = OpenCacheFolder();
    const std::string marker = folder + "/complete";
    std::map<int, int32_t> kept;
    {
      std::ifstream in(marker);
      std::string layout;
      if (std::getline(in, layout) && layout == kOpenLayout) {
        int size = 0;
        int32_t db = 0;
        while (in >> size >> db) kept[size] = db;
      }
    }
    const bool built = kept.size() == std::size(kOpenSizes);
    if (!built) {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
      std::filesystem::create_directories(folder + "/data");
    }
    setenv("KORVASTEL_DATA_DIR", (folder + "/data").c_str(), 1);
    if (!m_obj.Init(nullptr)) return;
    if (built) {
      m_dbs = kept;
      return;
    }
    std::ofstream out(marker + ".part");
    out << kOpenLayout << '\n';
    for (int size : kOpenSizes) {
      std::string name = "open" + std::to_string(size);
      int32_t db = 0;
      if (m_obj.Create(name, &db) != KIT_OK || !Fill(db, size)) return;
      m_dbs[size] = db;
      out << size << ' ' << db << '\n';
    }
    out.close();
    std::filesystem::rename(marker + ".part", marker);
  }

  // 0 when the database could not be made.
  int32_t Of(int size) const {
    const auto it = m_dbs.find(size);
    return it == m_dbs.end() ? 0 : it->second;
  }
  CULDAObj& Obj() { return m_obj; }

 private:
  bool Fill(int32_t db, int total) {
    const CMix mix = MixOf(total);
    const CPIMTime first = mix.first;
    bool ok = Batch(db, FUKURO_DAYSCHEDULE, mix.oneDay, [&](int i) {
      m_obj.SetTipFlag(TIPFLAG_DAYSCHEDULE);
      m_obj.SetStartTime(first.CalculateDate(i / 68) + CPIMTimeSpan(0, 8 + i % 10, 0, 0), 2);
      m_obj.SetEndTime();
      m_obj.SetMemo("one-day " + std::to_string(i));
    });
    ok = ok && Batch(db, FUKURO_PERIODSCHEDULE, mix.period, [&](int i) {
      m_obj.SetTipFlag(TIPFLAG_PERIODSCHEDULE);
      const CPIMTime s = first.CalculateDate(i * 5 / 68);
      m_obj.SetStartTime(s, 1);
      m_obj.SetEndTime(s.CalculateDate(1 + i % 5), 1);
      m_obj.SetMemo("period " + std::to_string(i));
    });
    std::vector<int32_t> folders;
    if (ok) {
      // One plan folder each, made in batches of one transaction.
      for (int from = 0; from < mix.plans; from += 5000) {
        if (m_obj.LockOpen(db) != KIT_OK) return false;
        for (int i = from; i < std::min(mix.plans, from + 5000); ++i) {
          int32_t folder = 0;
          if (m_obj.FukuroCreate(db, &folder, "plan", 0) != KIT_OK) ok = false;
          folders.push_back(folder);
        }
        if (m_obj.Close(db) != KIT_OK) ok = false;
      }
    }
    auto planStart = [&](int i) { return first.CalculateDate(i * 10 / 68); };
    ok = ok && Batch(db, FUKURO_PLAN, mix.plans, [&](int i) {
      m_obj.SetTipFlag(TIPFLAG_PLAN);
      m_obj.SetStartTime(planStart(i), 1);
      m_obj.SetEndTime(planStart(i).CalculateDate(20), 1);
      m_obj.SetDisplayPosition(i % 10);
      m_obj.SetParentPlanFukuro(folders[static_cast<size_t>(i)]);
      m_obj.SetMemo("plan " + std::to_string(i));
    });
    ok = ok && Batch(db, FUKURO_MILESTONE, mix.milestones, [&](int i) {
      m_obj.SetTipFlag(TIPFLAG_MILESTONE);
      m_obj.SetLimitDay(planStart(i / 3).CalculateDate((i % 3) * 5));
      m_obj.SetParentPlanFukuro(folders[static_cast<size_t>(i / 3)]);
      m_obj.SetMemo("milestone");
    });
    // The pane lists pictures only; every document names its own file, all
    // of them links to one.
    std::string documents;
    m_obj.GetDBLocation(db, 2, documents);
    std::filesystem::create_directories(documents);
    const std::string picture = documents + "/picture.jpg";
    std::ofstream(picture) << "x";
    ok = ok && Batch(db, FUKURO_DOCUMENT, mix.documents, [&](int i) {
      const std::string file = "doc" + std::to_string(i) + ".jpg";
      std::error_code linked;
      std::filesystem::create_hard_link(picture, documents + "/" + file, linked);
      m_obj.SetTipFlag(TIPFLAG_DOCUMENT);
      m_obj.SetFilename(file);
      m_obj.SetDisplayDate(first.CalculateDate(i * 5 / 68) + CPIMTimeSpan(0, 9, 0, 0));
    });
    m_obj.EstFileWriteLong(db, "MainFrame", "windowMode", 3);
    m_obj.EstFileWriteLong(db, "PlanningFrame", "iconMode", 1);
    return ok;
  }

  template <class Fill>
  bool Batch(int32_t db, int32_t folder, int count, Fill fill) {
    for (int from = 0; from < count; from += 50000) {
      CFukuroScope lock(m_obj, db, folder, CFukuroScope::kLock);
      if (!lock.IsOpen()) return false;
      for (int i = from; i < std::min(count, from + 50000); ++i) {
        fill(i);
        int32_t id = 0;
        if (m_obj.PutTip(db, folder, &id) != KIT_OK) return false;
      }
      if (lock.Close() != KIT_OK) return false;
    }
    return true;
  }

  CULDAObj m_obj;
  std::map<int, int32_t> m_dbs;
};

COpenDatabases& OpenDatabases() {
  static COpenDatabases dbs;
  return dbs;
}

void OpenWindowPlaner(benchmark::State& state) {
  const int32_t id = OpenDatabases().Of(static_cast<int>(state.range(0)));
  if (id == 0) {
    state.SkipWithError("the database could not be made");
    return;
  }
  const auto old = SetHostControlFactory([id](IHostEventTarget*) {
    return std::make_unique<CBenchHost>(id, CBenchHost::CAnswers{.windowWidth = 1200, .windowHeight = 800});
  });
  GetPartsApp()->SetCurrentDate(ViewDay());
  DeleteClosedWindows();
  double held = 0, resident = 0, first = 0, gap = 0;
  for (auto _ : state) {
    CPlanerOpening opening(state);
    const QPointer<CMainFrame>& frame = opening.frame;
    if (!frame) break;
    first = std::max(first, opening.Ms());
    // The rest arrives between events.
    while (frame && (frame->PicturePane()->Loading() || frame->PlanPane()->Loading())) QApplication::processEvents();
    opening.gaps.Stop();
    gap = std::max(gap, opening.gaps.LongestMs());
    state.PauseTiming();
    held = std::max(held, HeapInUseMb() - opening.heapBefore);
    resident = std::max(resident, ProcessMb("VmRSS"));
    frame->CloseFrame();
    QApplication::processEvents();
    DeleteClosedWindows();
    if (frame) state.SkipWithError("the closed window was not deleted");
    state.ResumeTiming();
  }
  state.counters["held_MB"] = held;
  state.counters["rss_MB"] = resident;
  state.counters["first_ms"] = first;
  state.counters["longest_gap_ms"] = gap;
  SetHostControlFactory(old);
}
BENCHMARK(OpenWindowPlaner)
    ->Name("OpenWindow/Window")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->ArgsProduct({{std::begin(kOpenSizes), std::end(kOpenSizes)}});

// The same records through the kit alone, each folder read the cheapest way
// the kit offers: the one-day schedules of the fifteen-month window around
// the view found through the date index, the period schedules and plans
// ending on or after the start of the 25 months the plan pane keeps (in
// start order the period read stops at the first one starting after them),
// every milestone and every document.
void OpenWindowKit(benchmark::State& state) {
  COpenDatabases& dbs = OpenDatabases();
  const int32_t db = dbs.Of(static_cast<int>(state.range(0)));
  if (db == 0) {
    state.SkipWithError("the database could not be made");
    return;
  }
  CULDAObj& o = dbs.Obj();
  const CPIMTime view = ViewDay();
  const CPIMTime dayFrom = D(view.GetYear(), view.GetMonth(), 1).CalculateMonth(-7);
  const CPIMTime dayTo = D(view.GetYear(), view.GetMonth(), 1).CalculateMonth(8).CalculateDate(-1);
  const CPIMTime dataFrom = D(view.GetYear(), view.GetMonth(), 1).CalculateMonth(-12);
  const CPIMTime dataTo = D(view.GetYear(), view.GetMonth(), 1).CalculateMonth(13).CalculateDate(-1);
  // The kit's filter on a period bound, as the caches write it.
  auto filter = [](const char* bound, const CPIMTime& from, const CPIMTime* to) {
    char text[96];
    if (to)
      std::snprintf(text, sizeof text, "((TIME %s ((>= \"%04d%02d%02d\") && (<= \"%04d%02d%02d235959\"))))", bound,
                    from.GetYear(), from.GetMonth(), from.GetDay(), to->GetYear(), to->GetMonth(), to->GetDay());
    else
      std::snprintf(text, sizeof text, "((TIME %s ((>= \"%04d%02d%02d\"))))", bound, from.GetYear(), from.GetMonth(),
                    from.GetDay());
    return std::string(text);
  };
  int64_t seen = 0;
  for (auto _ : state) {
    auto read = [&](int32_t folder, const std::string& search, auto take) {
      CFukuroScope open(o, db, folder);
      if (!search.empty()) o.TipSearch(db, folder, search.c_str(), 1);
      for (;;) {
        o.SetTipID(0);
        if (o.ReadTip(db, folder, 1) != KIT_OK) break;
        int32_t id = 0;
        if (!o.GetTipID(&id) || id == 0) break;
        if (!take()) break;
        ++seen;
      }
    };
    std::string text;
    read(FUKURO_DAYSCHEDULE, filter("ACSPeriodBegin", dayFrom, &dayTo), [&] {
      CPIMTime s;
      int mode = 0;
      o.GetStartTime(s, &mode);
      o.GetDisplayString(text);
      return true;
    });
    for (int32_t folder : {FUKURO_PERIODSCHEDULE, FUKURO_PLAN}) {
      read(folder, filter("ACSPeriodEnd", dataFrom, nullptr), [&] {
        CPIMTime s, e;
        int mode = 0;
        o.GetStartTime(s, &mode);
        if (folder == FUKURO_PERIODSCHEDULE && s > dataTo) return false;
        o.GetEndTime(e, &mode);
        o.GetMemo(text);
        return true;
      });
    }
    read(FUKURO_MILESTONE, "", [&] {
      CPIMTime day;
      o.GetLimitDay(day);
      o.GetMemo(text);
      return true;
    });
    read(FUKURO_DOCUMENT, "", [&] {
      CPIMTime shown;
      o.GetDisplayDate(shown);
      o.GetDisplayString(text);
      return true;
    });
  }
  state.counters["records"] = static_cast<double>(seen) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(OpenWindowKit)
    ->Name("OpenWindow/Kit")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->ArgsProduct({{std::begin(kOpenSizes), std::end(kOpenSizes)}});

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
