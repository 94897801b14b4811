// bench_planning: the planning core's two hot paths, each beside a baseline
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
// OpenWindow: the planning window opened in mode 3 (documents in list mode)
// on a database of 100,000 one-day schedules, 20,000 period schedules,
// 10,000 plans with 30,000 milestones and 20,000 documents (each divided by
// KORV_PLANBENCH_DIVISOR, default 10, over the same four years), to its first
// painted frame and closed; against reading the same records through the kit
// alone (the fifteen-month one-day window, every period schedule, plan,
// milestone and document record).
//
// The databases are written once per run into a temporary data folder
// (KORV_BENCH_DIR or /tmp) removed at the end.
#include "BenchHost.h"
#include "Fukuro.h"
#include "HostControlFactory.h"
#include "HostIds.h"
#include "PlanerMainFrame.h"
#include "QuenbyApp.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "PIMDateAxis.h"
#include "PIMPlanMover.h"
#include "PIMPlanner.h"
#include "PIMTime.h"
#include "SelectTips.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

CPIMTime D(int y, int m, int d) { return CPIMTime(y, m, d, 0, 0, 0); }

class CPlanDb {
 public:
  CPlanDb() {
    const char* base = std::getenv("KORV_BENCH_DIR");
    std::string pattern = std::string(base ? base : "/tmp") + "/korv-planbench-XXXXXX";
    if (char* made = mkdtemp(pattern.data())) m_path = made;
    setenv("KORVASTEL_DATA_DIR", (m_path + "/data").c_str(), 1);
    setenv("KORVASTEL_REGISTRY", (m_path + "/registry.ini").c_str(), 1);
    std::filesystem::create_directories(m_path + "/data");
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
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }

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
  std::string m_path;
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
    for (const CBar& b : bars[static_cast<size_t>(r)]) row->AddItem({2, b.start, b.end, b.name, 0xC08040, id++, 0});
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

// The full sizes, divided by KORV_PLANBENCH_DIVISOR (default 10: the plan
// cache reads the whole milestone folder for every plan it loads, so the full
// database takes far too long to open; see bench/README.md).
int Divisor() {
  const char* d = std::getenv("KORV_PLANBENCH_DIVISOR");
  const int n = d ? std::atoi(d) : 10;
  return n > 0 ? n : 10;
}

class CBigDb {
 public:
  CBigDb() {
    const int k = Divisor();
    Db();  // the data folder and registry of the run
    if (!m_obj.Init(nullptr)) return;
    std::string name = "big";
    if (m_obj.Create(name, &m_db) != KIT_OK) return;
    const CPIMTime base = D(2024, 11, 1);  // four years around the view of 2026-05
    Batch(FUKURO_DAYSCHEDULE, 100000 / k, [&](int i) {
      m_obj.SetTipFlag(TIPFLAG_DAYSCHEDULE);
      m_obj.SetStartTime(base.CalculateDate(i * k / 68) + CPIMTimeSpan(0, 8 + i % 10, 0, 0), 2);
      m_obj.SetEndTime();
      m_obj.SetMemo("one-day " + std::to_string(i));
    });
    Batch(FUKURO_PERIODSCHEDULE, 20000 / k, [&](int i) {
      m_obj.SetTipFlag(TIPFLAG_PERIODSCHEDULE);
      const CPIMTime s = base.CalculateDate(i * k / 14);
      m_obj.SetStartTime(s, 1);
      m_obj.SetEndTime(s.CalculateDate(1 + i % 5), 1);
      m_obj.SetMemo("period " + std::to_string(i));
    });
    std::vector<int32_t> folders;
    for (int i = 0; i < 10000 / k; ++i) {
      int32_t folder = 0;
      m_obj.FukuroCreate(m_db, &folder, "plan", 0);
      folders.push_back(folder);
    }
    Batch(FUKURO_PLAN, 10000 / k, [&](int i) {
      m_obj.SetTipFlag(TIPFLAG_PLAN);
      const CPIMTime s = base.CalculateDate(i * k / 7);
      m_obj.SetStartTime(s, 1);
      m_obj.SetEndTime(s.CalculateDate(20), 1);
      m_obj.SetDisplayPosition(i % 10);
      m_obj.SetParentPlanFukuro(folders[static_cast<size_t>(i)]);
      m_obj.SetMemo("plan " + std::to_string(i));
    });
    Batch(FUKURO_MILESTONE, 30000 / k, [&](int i) {
      m_obj.SetTipFlag(TIPFLAG_MILESTONE);
      m_obj.SetLimitDay(base.CalculateDate(i * k / 21 + (i % 3) * 5));
      m_obj.SetParentPlanFukuro(folders[static_cast<size_t>(i / 3)]);
      m_obj.SetMemo("milestone");
    });
    std::string documents;
    m_obj.GetDBLocation(m_db, 2, documents);
    std::filesystem::create_directories(documents);
    Batch(FUKURO_DOCUMENT, 20000 / k, [&](int i) {
      const std::string file = "doc" + std::to_string(i) + ".jpg";  // the pane lists pictures only
      std::ofstream(documents + "/" + file) << "x";
      m_obj.SetTipFlag(TIPFLAG_DOCUMENT);
      m_obj.SetFilename(file);
      m_obj.SetDisplayDate(base.CalculateDate(i * k / 14) + CPIMTimeSpan(0, 9, 0, 0));
    });
    m_obj.EstFileWriteLong(m_db, "MainFrame", "windowMode", 3);
    m_obj.EstFileWriteLong(m_db, "PlanningFrame", "iconMode", 1);
  }

  CULDAObj m_obj;
  int32_t m_db = 0;

 private:
  template <class Fill>
  void Batch(int32_t folder, int count, Fill fill) {
    for (int from = 0; from < count; from += 5000) {
      CFukuroScope lock(m_obj, m_db, folder, CFukuroScope::kLock);
      for (int i = from; i < std::min(count, from + 5000); ++i) {
        fill(i);
        int32_t id = 0;
        m_obj.PutTip(m_db, folder, &id);
      }
    }
  }
};

CBigDb& BigDb() {
  static CBigDb db;
  return db;
}

void OpenWindowPlaner(benchmark::State& state) {
  CBigDb& db = BigDb();
  const int32_t id = db.m_db;
  const auto old = SetHostControlFactory([id](IHostEventTarget*) {
    return std::make_unique<CBenchHost>(id, CBenchHost::CAnswers{.windowWidth = 1200, .windowHeight = 800});
  });
  GetPartsApp()->SetCurrentDate(D(2026, 5, 6));
  for (auto _ : state) {
    auto* frame = dynamic_cast<CMainFrame*>(NewPlanerFrame());
    if (!frame) {
      state.SkipWithError("the window did not open");
      break;
    }
    frame->show();
    QApplication::processEvents();
    state.PauseTiming();
    frame->CloseFrame();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  SetHostControlFactory(old);
}
BENCHMARK(OpenWindowPlaner)->Name("OpenWindow/Window")->Unit(benchmark::kMillisecond)->Iterations(3);

// The same records through the kit alone.
void OpenWindowKit(benchmark::State& state) {
  CBigDb& db = BigDb();
  CULDAObj& o = db.m_obj;
  const CPIMTime from = D(2025, 10, 1), to = D(2026, 12, 31);
  for (auto _ : state) {
    int64_t seen = 0;
    auto read = [&](int32_t folder, auto take) {
      CFukuroScope open(o, db.m_db, folder);
      for (;;) {
        o.SetTipID(0);
        if (o.ReadTip(db.m_db, folder, 1) != KIT_OK) break;
        int32_t id = 0;
        if (!o.GetTipID(&id) || id == 0) break;
        if (!take()) break;
        ++seen;
      }
    };
    std::string text;
    read(FUKURO_DAYSCHEDULE, [&] {
      CPIMTime s;
      int mode = 0;
      o.GetStartTime(s, &mode);
      if (s < from) return true;
      if (s > to) return false;
      o.GetDisplayString(text);
      return true;
    });
    for (int32_t folder : {FUKURO_PERIODSCHEDULE, FUKURO_PLAN, FUKURO_MILESTONE}) {
      read(folder, [&] {
        CPIMTime s, e;
        int mode = 0;
        o.GetStartTime(s, &mode);
        o.GetEndTime(e, &mode);
        o.GetMemo(text);
        return true;
      });
    }
    read(FUKURO_DOCUMENT, [&] {
      CPIMTime shown;
      o.GetDisplayDate(shown);
      o.GetDisplayString(text);
      return true;
    });
    benchmark::DoNotOptimize(seen);
  }
}
BENCHMARK(OpenWindowKit)->Name("OpenWindow/Kit")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
