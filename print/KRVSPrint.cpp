/*
 * Turns a print request into pages. An entry point stores the selection or passes dates to
 * OnPrint, which checks that a layout exists for the kind, runs the page setup and opens the
 * document. A Job then steps through rows, records or dates, and each page goes from Job::Draw to
 * OnDraw, which works out the page geometry, lets the layout draw and adds the page number. The
 * two sides share the selection, the page setup, the rows per page and the page counter through
 * the CKRVSPrint object. A stop, a failed read or a failed device ends the paging, and OnPrint
 * then aborts the document and answers the matching result.
 */
#include "KRVSPrint.h"

#include "CodePage.h"
#include "EngineStatus.h"
#include "FukuroScope.h"
#include "PIMPrintCalendar.h"
#include "PIMPrintActionList.h"
#include "PIMPrintAddress.h"
#include "PIMPrintBoxList.h"
#include "PIMPrintDocumentList.h"
#include "PIMPrintMemo.h"
#include "PIMPrintPlan.h"
#include "PIMPrintSchedule.h"
#include "PIMTimeSpan.h"
#include "PageGeometry.h"
#include "PrintDC.h"
#include "PrintProgress.h"
#include "PrintServices.h"
#include "QPrinterDevice.h"
#include "TextFit.h"
#include "ULDAObj.h"

#include <algorithm>
#include <cstdio>

namespace {

// Folder the job opens to read a plan's start and end for kind 18 with option 1.
constexpr int32_t kPlanFolder = 0x3000;
constexpr unsigned kWarnStyleNone = 0;
constexpr unsigned kWarnStyleExclamation = 0x30;
constexpr char kDocumentName[] = "Korvastel";

// Modes handed to a layout's load.
constexpr int kRecordPages = 1;
// Used by kinds 8, 10 and 14, while 7, 9 and 13 load with kRecordPages. The other kinds that load
// a selection pass 0.
constexpr int kListPages = 2;

// A record of the job could not be read (status: why): nothing is printed,
// so that no page goes out without a record, or with it blank.
std::string ReadFailureText(int32_t status) {
  return Utf8ToCp932("データの読み込みに失敗しました（エラー番号 " + std::to_string(status) +
                     "）。\n印刷を中止しました。");
}

// Tells the user that only A4 and B5 are supported and to choose again; OnPrint shows it between
// two rounds of the page setup.
std::string PaperWarning() {
  return Utf8ToCp932("Ａ４・Ｂ５サイズのみ対応しています。\n再度選択し直してください。");
}

// Drops the day and the time, so comparing two results compares months: 31 January and 1 January
// come out equal. Day 1 exists in every month, which keeps later month steps regular.
CPIMTime FirstOfMonth(const CPIMTime& t) { return CPIMTime(t.GetYear(), t.GetMonth(), 1, 0, 0, 0); }
CPIMTime DateOf(const CPIMTime& t) { return CPIMTime(t.GetYear(), t.GetMonth(), t.GetDay(), 0, 0, 0); }

// The date of t moved back to the application's first day of the week.
CPIMTime StartOfWeek(const CPIMTime& t) {
  const int first = GetPrintServices().GetStartDayOfWeek();
  CPIMTime c = DateOf(t);
  // The count bounds the walk, so a setting that matches no weekday still ends it after seven
  // steps. With Monday as the first day, Thursday the 14th goes back three days to Monday the
  // 11th.
  for (int i = 0; i < 7 && c.GetDayOfWeek() != first; ++i) c = c.CalculateDate(-1);
  return c;
}

// Several kinds share one layout, which tells them apart by the kind in its CPrintPage. The -1 for
// a kind not listed, such as 16 or 19, becomes a null layout in LayoutOfKind and must not be used
// as an index.
int LayoutIndexOfKind(int kind) {
  using L = CKRVSPrint::Layout;
  switch (kind) {
    case 7: case 8: case 101: case 102: case 103: case 104: return static_cast<int>(L::Schedule);
    case 9: case 10: return static_cast<int>(L::ActionList);
    case 11: case 12: case 108: return static_cast<int>(L::Address);
    case 13: case 14: return static_cast<int>(L::Memo);
    case 15: return static_cast<int>(L::BoxList);
    case 17: case 18: case 20: case 105: case 106: return static_cast<int>(L::Plan);
    case 21: return static_cast<int>(L::DocumentList);
    default: return -1;
  }
}

// A layout's part in one job, ended on every way out.
class CLayoutJobScope {
 public:
  // The layout must not be null and must outlive the scope; OnPrint checks the pointer before it
  // gets here.
  CLayoutJobScope(CPrintLayout* layout, CPrintWork* work) : m_layout(layout) { m_layout->BeginJob(work); }
  ~CLayoutJobScope() { m_layout->EndJob(); }
  CLayoutJobScope(const CLayoutJobScope&) = delete;
  CLayoutJobScope& operator=(const CLayoutJobScope&) = delete;

 private:
  CPrintLayout* m_layout;
};

// The database object the job reads through, for as long as it runs.
class CJobObjScope {
 public:
  // Holds a reference to the slot and clears it at the end instead of restoring the earlier value,
  // so two of these on one slot must not nest.
  CJobObjScope(CULDAObj*& slot, CULDAObj* obj) : m_slot(slot) { m_slot = obj; }
  ~CJobObjScope() { m_slot = nullptr; }
  CJobObjScope(const CJobObjScope&) = delete;
  CJobObjScope& operator=(const CJobObjScope&) = delete;

 private:
  CULDAObj*& m_slot;
};

}  // namespace

// One job: the device, its drawing surface and the paging of one kind.
class CKRVSPrint::Job {
 public:
  Job(CKRVSPrint& print, CPrintJobDevice& device, CPrintDC& dc, CPrintProgress& progress)
      : m_print(print), m_device(device), m_dc(dc), m_progress(progress) {}

  // The job ended early: the device failed, a record could not be read, or
  // the user stopped it.
  bool Failed() const { return m_failed; }
  // Asks the progress object itself, since a stop while records are being loaded does not set
  // m_failed.
  bool Stopped() const { return m_progress.Stopped(); }
  // The status of the read that ended the job, 0 when none did.
  int32_t ReadFailure() const { return m_readFailure; }

  // Draws one page through OnDraw unless the job has already failed. Callers rely on that early
  // return: they call NewPage and then Draw without a test in between.
  void Draw(int kind, int index, int count, int option, int32_t id, CPIMTime from, CPIMTime to) {
    if (m_failed) return;
    // OnDraw raises m_pageNumber only once it runs, so the page about to be drawn is one more: the
    // first is announced as page 1.
    if (!m_progress.Page(m_print.m_pageNumber + 1)) {
      m_failed = true;
      return;
    }
    m_print.OnDraw(&m_dc, kind, index, count, option, id, from, to);
    // 中止 within the page: it stays short, and the job ends with it.
    if (m_progress.Stopped()) m_failed = true;
    // A page that could not read a record of its own is not printed as if
    // it had none.
    if (const CPrintLayout* layout = m_print.LayoutOfKind(kind); layout) KeepReadFailure(layout->ReadFailure());
  }
  // A read of the job's that failed (status nonzero) ends it.
  void KeepReadFailure(int32_t status) {
    // The first failure is kept. Draw passes on the layout's status after each page, and a later
    // one must not replace the status that ended the job.
    if (status == 0 || m_readFailure != 0) return;
    m_readFailure = status;
    m_failed = true;
  }
  // Asks the device for nothing more once the job has failed. A refusal here sets the flag that
  // makes the following Draw return at once.
  void NewPage() {
    if (!m_failed && !m_device.NewPage()) m_failed = true;
  }

  void Run(int kind, int option, CPIMTime from, CPIMTime to);

 private:
  void StepByRows(int kind, int option, int n) {
    // With 45 rows and 20 to a page, pages start at 0, 20 and 40, with two page breaks. With n at
    // 0 nothing is drawn.
    for (int first = 0; first < n && !m_failed;) {
      Draw(kind, first, n, option, 0, Zero(), Zero());
      // OnDraw sets m_rowsPerPage, so it must be read after Draw. The minimum of 1 keeps the loop
      // moving when the geometry yields no rows.
      first += std::max(1, m_print.m_rowsPerPage);
      if (first < n) NewPage();
    }
  }
  // Pages by a fixed number of entries instead of the rows OnDraw works out. With a step of 5 and
  // 12 entries, pages start at 0, 5 and 10.
  void StepBy(int kind, int step, int n) {
    for (int first = 0; first < n && !m_failed; first += step) {
      if (first > 0) NewPage();
      Draw(kind, first, n, 0, 0, Zero(), Zero());
    }
  }
  void RecordPages(int kind, CPrintLayout& layout, int n) {
    // Set once a record has been found to draw. Testing i > 0 instead would put a blank page in
    // front when the first records are missing.
    bool any = false;
    for (int i = 0; i < n && !m_failed; ++i) {
      if (!layout.HasRecord(i)) continue;
      if (any) NewPage();
      any = true;
      // Clears what the previous record left, so that the test after Draw speaks of this record
      // alone.
      layout.ClearContinued();
      Draw(kind, i, n, 0, 0, Zero(), Zero());
      // The same index is drawn again for each further page. The layout has to remember where it
      // stopped and reset its continued state when the record is finished, or the loop would go
      // on.
      while (layout.GetContinued() != 0 && !m_failed) {
        NewPage();
        Draw(kind, i, n, 0, 0, Zero(), Zero());
      }
    }
  }
  void SchedulePages(CPrintLayout& layout, int n) {
    bool any = false;
    for (int i = 0; i < n && !m_failed; ++i) {
      if (!layout.HasRecord(i)) continue;
      if (any) NewPage();
      any = true;
      layout.ClearContinued();
      Draw(7, i, n, 0, 0, Zero(), Zero());
      // Asked after the first page is drawn. GetRecordPages counts that page too, so an answer of
      // 3 adds two more, and the loop starts at 1.
      if (layout.HasOverflow()) {
        const int pages = layout.GetRecordPages(i);
        for (int k = 1; k < pages && !m_failed; ++k) {
          NewPage();
          Draw(7, i, n, 0, 0, Zero(), Zero());
        }
      }
    }
  }
  // Pages from c, advanced by step after each, while c <= to.
  void Periodic(int kind, int option, int32_t id, CPIMTime c, const CPIMTime& to,
                const std::function<CPIMTime(const CPIMTime&)>& step) {
    // The first page is drawn without comparing c to the end, so a period that ends before it
    // starts still gives one page.
    Draw(kind, 0, 0, option, id, c, Zero());
    c = step(c);
    // The end is inclusive. Steps of three months from 1 May to 31 December give pages for May,
    // August and November; the next start, 1 February, is past the end.
    while (c <= to && !m_failed) {
      NewPage();
      Draw(kind, 0, 0, option, id, c, Zero());
      c = step(c);
    }
  }
  // Fills the date arguments of pages that are picked by index, and the end date of those that
  // cover one period.
  static CPIMTime Zero() { return CPIMTime(int64_t{0}); }

  CKRVSPrint& m_print;
  CPrintJobDevice& m_device;
  CPrintDC& m_dc;
  CPrintProgress& m_progress;
  // Set once and not cleared: a Job serves a single print. The paging loops test it before they go
  // on.
  bool m_failed = false;
  // Nonzero implies m_failed as well, which is why OnPrint asks for the read failure before it
  // asks Failed.
  int32_t m_readFailure = 0;
};

// Chooses the paging for a kind. Kinds printed from a selection are loaded first and stepped by
// index; the others are stepped by date. OnPrint has already made sure that the kind has a layout,
// so layout is not null here.
void CKRVSPrint::Job::Run(int kind, int option, CPIMTime from, CPIMTime to) {
  CKRVSPrint& p = m_print;
  const CSelectTips& ids = p.m_selection;
  const int n = ids.GetSize();
  CPrintLayout* layout = p.LayoutOfKind(kind);
  // 中止 while the records are read: no page is drawn; nor when a record
  // could not be read.
  auto load = [&](int mode, int32_t folder = 0) {
    // Reads through the job's own database object. The folder differs from 0 for kind 15 alone,
    // which passes the one stored by PrintHarnelList.
    layout->LoadSelection(p.m_jobObj, p.m_db, ids, mode, folder);
    KeepReadFailure(layout->ReadFailure());
    return !m_progress.Stopped() && m_readFailure == 0;
  };
  auto periodStep = [option](const CPIMTime& c) {
    // Months covered by one page of kinds 105 and 106: 3 for option 2, 6 for option 3 and 12 for
    // any other.
    return c.CalculateMonth(option == 2 ? 3 : option == 3 ? 6 : 12);
  };

  switch (kind) {
    case 8: case 10: case 14:
      if (!load(kListPages)) break;
      // These lists take one row per selected id, so n serves as the row count; the cases below
      // ask the layout for its count once it has loaded.
      StepByRows(kind, 0, n);
      break;
    case 12: case 21:
      if (!load(0)) break;
      StepByRows(kind, option, layout->GetPrintCount(n));
      break;
    case 15:
      if (!load(0, p.m_folderId)) break;
      StepByRows(kind, 0, layout->GetPrintCount(n));
      break;
    case 18:
      if (option != 1) {
        if (!load(0)) break;
        StepByRows(kind, 0, layout->GetPrintCount(n));
        break;
      }
      for (int i = 0; i < n && !m_failed; ++i) {
        CPIMTime s;
        CPIMTime e;
        // This branch does not go through load, so the user's stop is looked for here, before each
        // plan is read.
        if (!m_progress.GoOn()) {
          m_failed = true;
          break;
        }
        {
          // The inner braces end this scope before Draw runs. The break below leaves the loop over
          // the plans, since a folder that does not open fails for the whole selection.
          CFukuroScope folder(*p.m_jobObj, p.m_db, kPlanFolder);
          if (!folder.IsOpen()) {
            KeepReadFailure(folder.Status());
            break;
          }
          // A plan another program removed is skipped rather than drawn
          // from whatever record the buffer held before; one that cannot be
          // read ends the job.
          if (const int32_t status = p.m_jobObj->GetTip(p.m_db, kPlanFolder, static_cast<int32_t>(ids[i]));
              status != 0) {
            if (status != ENGERR_NOTIP) KeepReadFailure(status);
            continue;
          }
          int mode = 0;
          if (!p.m_jobObj->GetStartTime(s, &mode) || !p.m_jobObj->GetEndTime(e, &mode)) continue;
        }
        const int32_t id = static_cast<int32_t>(ids[i]);
        Draw(20, 0, 0, 0, id, s, e);
        while (s < e && !m_failed) {
          NewPage();
          s = s.CalculateMonth(1);
          Draw(20, 0, 0, 0, id, s, e);
        }
        if (i + 1 < n) NewPage();
      }
      break;
    case 11:
      if (!load(0)) break;
      StepBy(kind, 5, layout->GetPrintCount(n));
      break;
    case 108:
      if (!load(0)) break;
      StepBy(kind, 6, layout->GetPrintCount(n));
      break;
    case 9: case 13:
      if (!load(kRecordPages)) break;
      RecordPages(kind, *layout, n);
      break;
    case 7:
      if (!load(kRecordPages)) break;
      SchedulePages(*layout, n);
      break;
    case 17: case 101: {
      // Both ends are cut to the first of the month so that months are counted, not days: 31
      // January to 1 March gives three pages.
      CPIMTime c = FirstOfMonth(from);
      const CPIMTime e = FirstOfMonth(to);
      Draw(kind, 0, 0, 0, 0, c, Zero());
      while (c < e && !m_failed) {
        NewPage();
        c = c.CalculateMonth(1);
        Draw(kind, 0, 0, 0, 0, c, Zero());
      }
      break;
    }
    case 20: {
      CPIMTime c = FirstOfMonth(from);
      const CPIMTime e = FirstOfMonth(to);
      // Page k carries the k-th selected id, and 0 once the selection has run out: two ids over
      // January to April give two pages with an id and two with 0. The end test follows Draw, so
      // at least one page is drawn.
      for (int k = 0;; ++k) {
        Draw(kind, 0, 0, 0, k < n ? static_cast<int32_t>(ids[k]) : 0, c, e);
        if (!(c < e) || m_failed) break;
        NewPage();
        c = c.CalculateMonth(1);
      }
      break;
    }
    case 102:
      // Starting at the week's first day keeps the pages on whole weeks, even when from falls in
      // the middle of one.
      Periodic(kind, 0, 0, StartOfWeek(from), to, [](const CPIMTime& c) { return c.CalculateDate(7); });
      break;
    case 103: {
      // A day whose rows do not fit its page goes on to further pages.
      auto day = [&](const CPIMTime& c) {
        // Cleared for each day, or a day could begin where the one before it broke off.
        layout->ClearContinued();
        Draw(kind, 0, 0, 0, 0, c, Zero());
        while (layout->GetContinued() != 0 && !m_failed) {
          NewPage();
          Draw(kind, 0, 0, 0, 0, c, Zero());
        }
      };
      CPIMTime c = from;
      day(c);
      // Tested before the step, so the end day is drawn too: from the 3rd to the 5th, both at
      // midnight, gives three days.
      while (c < to && !m_failed) {
        NewPage();
        c = c.CalculateDate(1);
        day(c);
      }
      break;
    }
    case 104: {
      // Option 5 starts at the week's first day, the others at the first of the month. Only option
      // 1 then moves by months; the rest move by 7 days.
      const CPIMTime c = option == 5 ? StartOfWeek(from) : FirstOfMonth(from);
      Periodic(kind, option, 0, c, to, [option](const CPIMTime& t) {
        return option == 1 ? t.CalculateMonth(1) : t.CalculateDate(7);
      });
      break;
    }
    case 105:
      Periodic(kind, option, 0, FirstOfMonth(from), to, periodStep);
      break;
    case 106:
      // Each plan runs through the whole period before the next begins, so every plan starts on a
      // page of its own.
      for (int i = 0; i < n && !m_failed; ++i) {
        if (i > 0) NewPage();
        Periodic(kind, option, static_cast<int32_t>(ids[i]), FirstOfMonth(from), to, periodStep);
      }
      break;
    default:
      break;
  }
}

// Each layout goes into the slot that LayoutIndexOfKind answers for its kinds. A new layout needs
// its slot, its kinds there and its paging in Job::Run.
CKRVSPrint::CKRVSPrint(QWidget* owner, CULDAObj* obj, int32_t db, int32_t printFlag)
    : m_calendar(std::make_unique<CPIMPrintCalendar>(obj, db)),
      m_obj(obj),
      m_db(db),
      m_owner(owner),
      m_printFlag(printFlag) {
  m_layouts[static_cast<int>(Layout::Memo)] = std::make_unique<CPIMPrintMemo>(owner);
  m_layouts[static_cast<int>(Layout::Schedule)] = std::make_unique<CPIMPrintSchedule>(printFlag);
  m_layouts[static_cast<int>(Layout::ActionList)] = std::make_unique<CPIMPrintActionList>(printFlag);
  m_layouts[static_cast<int>(Layout::Address)] = std::make_unique<CPIMPrintAddress>(printFlag);
  m_layouts[static_cast<int>(Layout::Plan)] = std::make_unique<CPIMPrintPlan>(printFlag);
  m_layouts[static_cast<int>(Layout::DocumentList)] = std::make_unique<CPIMPrintDocumentList>(printFlag);
  m_layouts[static_cast<int>(Layout::BoxList)] = std::make_unique<CPIMPrintBoxList>();
}

CKRVSPrint::~CKRVSPrint() = default;

// Takes ownership and destroys the layout that was in the slot. It must not be called during a
// job, which holds plain pointers to its layout. An empty pointer makes the slot's kinds print
// nothing.
void CKRVSPrint::SetLayout(Layout slot, std::unique_ptr<CPrintLayout> layout) {
  m_layouts[static_cast<int>(slot)] = std::move(layout);
}

CPrintLayout* CKRVSPrint::GetLayout(Layout slot) const { return m_layouts[static_cast<int>(slot)].get(); }

CPrintLayout* CKRVSPrint::LayoutOfKind(int kind) const {
  const int index = LayoutIndexOfKind(kind);
  return index < 0 ? nullptr : m_layouts[index].get();
}

// Replaces the selection by a copy, so the job does not depend on the caller's list. Null leaves
// it empty.
void CKRVSPrint::CopySelection(const CSelectTips* ids) {
  m_selection.RemoveAll();
  if (ids) {
    for (uint32_t id : *ids) m_selection.Add(id);
  }
}

// Runs one print from the checks to the final warning and answers how it ended. Whatever the job
// needs besides these arguments, the selection and the folder, must be stored before the call.
int CKRVSPrint::OnPrint(int kind, int option, CPIMTime from, CPIMTime to) {
  m_pageNumber = 0;
  // A kind with no layout to draw it prints nothing; the user is not shown
  // a dialog for it.
  CPrintLayout* drawing = LayoutOfKind(kind == 18 && option == 1 ? 20 : kind);
  // PrintsKind is asked about the kind that will be drawn, 20 for a plan list of option 1, because
  // a layout may exist and still not draw that kind.
  if (!LayoutOfKind(kind) || !drawing || !drawing->PrintsKind(kind == 18 && option == 1 ? 20 : kind)) return kCancelled;

  // The paper is turned as the pages drawn are: a plan list of option 1
  // prints the landscape pages of kind 20.
  const bool landscape = pagegeo::IsLandscapeKind(kind == 18 && option == 1 ? 20 : kind);
  // A factory, when set, supplies the device in place of the printer and receives the kind as
  // requested, without the change from 18 to 20.
  std::unique_ptr<CPrintJobDevice> device =
      m_deviceFactory ? m_deviceFactory(kind) : std::make_unique<CQPrinterDevice>(m_owner, m_outputFile, landscape);
  if (!device) return kNoPrinter;

  CPrintServices& services = GetPrintServices();
  services.BeginJob();
  // The setup is offered again until the paper is accepted or the user cancels. m_setup has to be
  // filled before any page, as OnDraw takes its margins, paper and sizes from it.
  for (;;) {
    if (!device->RunPageSetup()) return kCancelled;
    m_setup = device->GetSetup();
    if (pagegeo::IsAcceptedPaper(m_setup.paper)) break;
    services.ShowWarning(PaperWarning(), kWarnStyleNone);
  }

  QPainter* painter = device->BeginDocument(kDocumentName);
  if (!painter) {
    services.ShowWarning(PrinterFailureText(*device), kWarnStyleExclamation);
    return kNoPrinter;
  }
  // The job reads through a database object of its own: its box lets the
  // window's events through in the middle of a folder's walk, and a read of
  // the window's own there (a change notice's) would move the walk's place.
  int result = kPrinted;
  std::string failure;
  {
    CULDAObj reader;
    // When the job's own object cannot be initialised, the window's is used instead; with no
    // window object the slot stays null. The locals here are destroyed in reverse order, so the
    // layout's EndJob runs while progress, dc and the reader still exist, and the slot is cleared
    // before the reader goes.
    CJobObjScope jobObj(m_jobObj, m_obj && reader.Init(nullptr) ? &reader : m_obj);
    CPrintDC dc(painter);
    CPrintProgress progress(m_owner);
    CLayoutJobScope layoutJob(drawing, &progress);
    Job job(*this, *device, dc, progress);
    job.Run(kind, option, from, to);
    // Stop comes first because it may also have set the failed flag in Draw; tested later, a
    // user's stop would be reported as a printer failure.
    if (job.Stopped()) {
      device->AbortDocument();
      result = kCancelled;
    } else if (job.ReadFailure() != 0) {
      device->AbortDocument();
      failure = ReadFailureText(job.ReadFailure());
      result = kReadFailed;
    } else if (job.Failed()) {
      device->AbortDocument();
      failure = PrinterFailureText(*device);
      result = kPrinterFailed;
    } else if (!device->EndDocument()) {
      failure = PrinterFailureText(*device);
      result = kPrinterFailed;
    }
  }
  // Said once the job's box is gone, so that the warning stands alone.
  if (!failure.empty()) services.ShowWarning(failure, kWarnStyleExclamation);
  return result;
}

// Draws one page: geometry first, then the layout, then the page number. The font and the map mode
// are put back at the end, so one page's settings do not reach the next.
void CKRVSPrint::OnDraw(CPrintDC* dc, int kind, int index, int count, int option, int32_t id, CPIMTime from,
                        CPIMTime to) {
  CPrintLayout* layout = LayoutOfKind(kind == 18 && option == 1 ? 20 : kind);
  if (!layout) return;
  const CPrintDC::MapMode oldMode = dc->SetMapMode(CPrintDC::kHiMetric);
  // The order matters: the scale is worked out from the design rectangle, and the rows per page
  // from both.
  m_design = pagegeo::DesignRect(kind, m_setup.marginLeft, m_setup.marginTop);
  m_scale = pagegeo::PageScale(m_setup.horzSize, m_setup.vertSize, m_setup.marginRight, m_setup.marginBottom,
                               m_design);
  const int paper = m_setup.paper;
  m_rowsPerPage = pagegeo::RowsPerPage(paper, m_design, m_scale);
  // Raised before the page is filled in, so the layout and the footer show the same number,
  // starting at 1.
  ++m_pageNumber;

  CPrintPage page;
  page.dc = dc;
  page.kind = kind;
  page.index = index;
  page.count = count;
  page.option = option;
  page.id = id;
  page.from = from;
  page.to = to;
  page.design = m_design;
  page.paper = paper;
  page.scale = m_scale;
  page.rows = m_rowsPerPage;
  page.year = from.GetYear();
  page.month = from.GetMonth();
  page.day = from.GetDay();
  page.pageNumber = m_pageNumber;
  // Null outside OnPrint, since the slot is set only while a job runs.
  page.obj = m_jobObj;
  page.db = m_db;
  page.calendar = m_calendar.get();
  layout->DrawPage(page);

  const QFont before = dc->SelectFont(CPrintDC::CreatePointFont(pagegeo::GetA4A5SizeFont(paper, 90, m_scale)));
  // Room for any 32-bit int: at most 11 characters and the terminator.
  char number[16];
  std::snprintf(number, sizeof number, "%d", m_pageNumber);
  dc->DrawText(number, pagegeo::GetA4A5SizeRect(paper, pagegeo::FooterRect(m_design), m_scale, m_design),
               CPrintDC::kSingleLine | CPrintDC::kBottom | CPrintDC::kCenter);
  dc->SelectFont(before);
  dc->SetMapMode(oldMode);
}

// ---- entry points

int CKRVSPrint::PrintScheduleMonth(CPIMTime from, CPIMTime to) { return OnPrint(101, 0, from, to); }
int CKRVSPrint::PrintScheduleWeek(CPIMTime from, CPIMTime to) { return OnPrint(102, 0, from, to); }
int CKRVSPrint::PrintScheduleDay(CPIMTime from, CPIMTime to) { return OnPrint(103, 0, from, to); }

// Defines an entry point that stores the selection and prints it with option 0. The zero dates are
// placeholders, as these kinds are paged by index.
#define KRVS_SELECTION_PRINT(Name, kind)          \
  int CKRVSPrint::Name(const CSelectTips* ids) {  \
    CopySelection(ids);                           \
    return OnPrint(kind, 0, CPIMTime(int64_t{0}), CPIMTime(int64_t{0})); \
  }
// Both of the first two names print kind 7. PrintSchedulePeriod also has an overload that takes
// dates, and that one prints kind 104.
KRVS_SELECTION_PRINT(PrintSchedule, 7)
KRVS_SELECTION_PRINT(PrintSchedulePeriod, 7)
KRVS_SELECTION_PRINT(PrintScheduleList, 8)
KRVS_SELECTION_PRINT(PrintActionList1, 9)
KRVS_SELECTION_PRINT(PrintActionList2, 10)
KRVS_SELECTION_PRINT(PrintAddress, 11)
KRVS_SELECTION_PRINT(PrintMemo, 13)
KRVS_SELECTION_PRINT(PrintMemoList, 14)
KRVS_SELECTION_PRINT(PrintFileList, 21)
KRVS_SELECTION_PRINT(PrintAddressCard, 108)
#undef KRVS_SELECTION_PRINT

int CKRVSPrint::PrintAddressList(const CSelectTips* ids, int option) {
  CopySelection(ids);
  return OnPrint(12, option, CPIMTime(int64_t{0}), CPIMTime(int64_t{0}));
}

// The folder is stored before OnPrint because Job::Run reads it from the member when it loads kind
// 15.
int CKRVSPrint::PrintHarnelList(int32_t folder, const CSelectTips* ids) {
  CopySelection(ids);
  m_folderId = folder;
  return OnPrint(15, 0, CPIMTime(int64_t{0}), CPIMTime(int64_t{0}));
}

int CKRVSPrint::PrintPlan(CPIMTime from, CPIMTime to) {
  m_selection.RemoveAll();
  return OnPrint(17, 0, from, to);
}

// With option 1 each plan gets pages of kind 20 over its own start and end; any other option
// prints rows of kind 18.
int CKRVSPrint::PrintPlanList(const CSelectTips* ids, int option) {
  CopySelection(ids);
  return OnPrint(18, option, CPIMTime(int64_t{0}), CPIMTime(int64_t{0}));
}

// Also prints kind 20, but over the dates given here instead of those stored in each plan.
int CKRVSPrint::PrintDetailPlan(const CSelectTips* plans, CPIMTime from, CPIMTime to) {
  CopySelection(plans);
  return OnPrint(20, 0, from, to);
}

int CKRVSPrint::PrintSchedulePeriod(CPIMTime from, CPIMTime to, int option) { return OnPrint(104, option, from, to); }
int CKRVSPrint::PrintPlanPeriod(CPIMTime from, CPIMTime to, int option) { return OnPrint(105, option, from, to); }

// Repeats the period for each selected plan, unlike PrintPlanPeriod, which runs through it once
// with id 0. An empty selection draws no page.
int CKRVSPrint::PrintDetailPlanPeriod(const CSelectTips* plans, CPIMTime from, CPIMTime to, int option) {
  CopySelection(plans);
  return OnPrint(106, option, from, to);
}

// ---- scaling and text fitting

CPrintRect CKRVSPrint::GetA4A5SizeRect(int paper, const CPrintRect& r, float scale, const CPrintRect& design) {
  return pagegeo::GetA4A5SizeRect(paper, r, scale, design);
}
// These forward unchanged to the pagegeo functions OnDraw calls directly, so sizes obtained either
// way agree.
int CKRVSPrint::GetA4A5SizeFont(int paper, int size, float scale) { return pagegeo::GetA4A5SizeFont(paper, size, scale); }
int CKRVSPrint::GetA4A5NumSize(int paper, int size, float scale) { return pagegeo::GetA4A5NumSize(paper, size, scale); }
int CKRVSPrint::GetLineCnt(const std::string& text, int width, const CTextMeasure& dc) {
  return textfit::GetLineCnt(text, width, dc);
}
std::string CKRVSPrint::GetStrSingleLineData(const std::string& text, int line, int width, const CTextMeasure& dc) {
  return textfit::GetStrSingleLineData(text, line, width, dc);
}
// The unnamed int is accepted and ignored; only the text, the width and the measure count.
std::string CKRVSPrint::GetDispMoji(const std::string& text, int width, int, const CTextMeasure& dc) {
  return textfit::GetDispMoji(text, width, dc);
}
std::string CKRVSPrint::GetOneLineString(const char* text) { return textfit::GetOneLineString(text); }
void CKRVSPrint::CrLfToSpc(std::string& text) { textfit::CrLfToSpc(text); }
