#pragma once
// The protocol between the print job and a page layout. A job begins and
// ends with the layout of its kind; between, it loads the selection once
// before the first page (for the kinds that print one) and then asks for one
// page at a time; for the record-page kinds it reads after each page whether
// the record goes on.
#include "PIMTime.h"
#include "PrintRect.h"
#include "PrintWork.h"

#include <cstdint>

class CPIMPrintCalendar;
class CPrintDC;
class CSelectTips;
class CULDAObj;

// Everything one page function may need; which fields a kind reads is the
// layout's business.
struct CPrintPage {
  CPrintDC* dc = nullptr;
  int kind = 0;
  int index = 0;
  int count = 0;
  int option = 0;
  int32_t id = 0;
  CPIMTime from{int64_t{0}};
  CPIMTime to{int64_t{0}};
  CPrintRect design;  // millimetres
  int paper = 0;
  float scale = 1.0f;
  int rows = 0;
  int year = 0;
  int month = 0;
  int day = 0;
  int pageNumber = 0;
  CULDAObj* obj = nullptr;
  int32_t db = 0;
  CPIMPrintCalendar* calendar = nullptr;
};

class CPrintLayout {
 public:
  virtual ~CPrintLayout() = default;

  // A job begins: its steps go to work (null: nowhere), and what a layout
  // kept of the job before (records read once a job) is read afresh.
  virtual void BeginJob(CPrintWork* work) {
    m_work = work;
    m_readFailure = 0;
  }
  // The job has ended, on every path: what the layout read for it is let go.
  virtual void EndJob() { m_work = nullptr; }

  // Reads the selected records (mode 1 record pages, 2 list pages; folder:
  // the file box of a file-box list). False when they could not be read
  // (ReadFailure tells why) or the job was stopped. A record another program
  // removed is no failure: the pages leave it out.
  virtual bool LoadSelection(CULDAObj* obj, int32_t db, const CSelectTips& ids, int mode, int32_t folder) {
    (void)obj, (void)db, (void)ids, (void)mode, (void)folder;
    return true;
  }
  virtual void DrawPage(const CPrintPage& page) = 0;
  // Whether this layout draws the pages of kind (a job of a kind it does
  // not draw is refused as a kind without a layout).
  virtual bool PrintsKind(int kind) const {
    (void)kind;
    return true;
  }
  // How many of the selected records the pages draw, after the load: a
  // layout that leaves records out (unreadable, or hidden in secret mode)
  // answers fewer, so that no page is left empty.
  virtual int GetPrintCount(int selected) const { return selected; }

  // Record pages: false for a selected record that could not be read, which
  // then prints no page.
  virtual bool HasRecord(int index) const {
    (void)index;
    return true;
  }
  // Pages that go on (kinds 9, 13 and 103): nonzero while the record or
  // the day needs a further page.
  virtual int GetContinued() const { return 0; }
  virtual void ClearContinued() {}
  // Schedule record pages (kind 7): after the first page of record index,
  // whether it overflowed, and then how many pages the record takes in all.
  virtual bool HasOverflow() const { return false; }
  virtual int GetRecordPages(int index) const {
    (void)index;
    return 1;
  }

  // The status of the job's first read of a record that failed (the load's
  // or a page's), 0 while none has: the job ends there and says so, since a
  // page printed without a record it could not read, or with the record
  // blank, is not the page the person asked for.
  int32_t ReadFailure() const { return m_readFailure; }

 protected:
  // One step of a long read or page: false once the job is to stop, and the
  // layout then leaves the work (a load answers false, a page stays short).
  bool GoOn() const { return !m_work || m_work->GoOn(); }
  // For a read of the job's that did not answer a record (status nonzero):
  // true when it failed, its status then kept for the job (ReadFailure);
  // false for a record that is not there (removed by another program),
  // which the pages leave out.
  bool ReadFailed(int32_t status) const;

 private:
  CPrintWork* m_work = nullptr;
  mutable int32_t m_readFailure = 0;
};
