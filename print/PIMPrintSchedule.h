#pragma once
// CPIMPrintSchedule: the schedule layout. It draws the month page (kind 101)
// and the week page (kind 102) from the typed schedule caches, the one-day
// page (kind 103) with the day's remarks, each selected schedule on a page
// of its own with its memo and linked records going on to further pages
// (kind 7), the selected schedules as a table (kind 8), and the period
// schedules of a month or a week packed into lanes under a day ruler
// (kind 104).
//
// Records marked secret are left out of the date pages when the print flag
// is 1; the selected records of kinds 7 and 8 are the caller's choice and
// print whatever their mark, but their hidden linked records do not.
#include "MemoPager.h"
#include "PIMTime.h"
#include "PrintLayout.h"
#include "PrintRect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAnniversaryNames;
class CPIMPrintCalendar;
class CPrintDC;
class CSelectTips;
class CULDAObj;
struct CPageMm;

// The records linked to one selected schedule, as their display strings
// (the first kMaxLinks links, hidden ones left out): count of them.
struct ScheduleLinkCell {
  static constexpr int kMaxLinks = 64;
  int count = 0;
  std::vector<std::string> texts;
};

class CPIMPrintSchedule : public CPrintLayout {
 public:
  explicit CPIMPrintSchedule(int32_t printFlag);
  ~CPIMPrintSchedule() override;

  void DrawMonthPage(CULDAObj* obj, int32_t db, CPrintDC* dc, const CPrintRect& design, int year, int month,
                     CPIMPrintCalendar* calendar, int paper, float scale);
  void DrawWeekPage(CULDAObj* obj, int32_t db, CPrintDC* dc, const CPrintRect& design, int year, int month,
                    int day, int paper, float scale);
  // One date with its entries in rows and its remarks; rows that do not fit
  // go on to a further page (GetContinued).
  void DrawDayPage(CULDAObj* obj, int32_t db, CPrintDC* dc, const CPrintRect& design, int year, int month, int day,
                   int paper, float scale);

  void DrawPeriodMonthPage(CULDAObj* obj, int32_t db, CPrintDC* dc, const CPrintRect& design, int year, int month,
                           int paper, float scale);
  void DrawPeriodWeekPage(CULDAObj* obj, int32_t db, CPrintDC* dc, const CPrintRect& design, int year, int month,
                          int day, int paper, float scale);

  // The display strings of the records linked to the remark record of day
  // (work holds the links), hidden ones left out.
  void LoadDayRemarks(CULDAObj* obj, int32_t db, CSelectTips* work, std::vector<std::string>* out,
                      const CPIMTime& day) const;

  // Mode 1 record pages (kind 7), 2 the list (kind 8). False, with nothing
  // loaded, when the schedule folder cannot be opened. A selected record
  // that cannot be read is kept as an empty slot that prints no page.
  bool LoadRecords(CULDAObj* obj, int32_t db, const CSelectTips& ids, int mode);
  void ClearRecords();

  void DrawDayItemPage(CPrintDC* dc, const CPrintRect& design, int index, int paper, float scale);
  void DrawDayItemNextPage(CPrintDC* dc, const CPrintRect& design, int index, int paper, float scale);
  void DrawPeriodItemPage(CPrintDC* dc, const CPrintRect& design, int index, int paper, float scale);
  void DrawPeriodItemNextPage(CPrintDC* dc, const CPrintRect& design, int index, int paper, float scale);
  void DrawListPage(CPrintDC* dc, const CPrintRect& design, int first, int count, int paper, float scale, int rows);

  // The layout protocol. Within a job the holidays and anniversaries are
  // read once, on its first page that names days.
  void BeginJob(CPrintWork* work) override;
  void EndJob() override;
  bool LoadSelection(CULDAObj* obj, int32_t db, const CSelectTips& ids, int mode, int32_t folder) override;
  void DrawPage(const CPrintPage& page) override;
  bool HasRecord(int index) const override;
  int GetContinued() const override { return m_dayRowContinue; }
  void ClearContinued() override;
  bool HasOverflow() const override { return m_memo.GetNext() != 0 || m_linkContinue != 0; }
  int GetRecordPages(int index) const override;

  int GetLoadedCount() const { return static_cast<int>(m_kinds.size()); }
  const ScheduleLinkCell& GetLinkCell(int index) const { return m_links[static_cast<size_t>(index)]; }
  // The bytes the loaded records' link cells hold, their texts included.
  size_t GetLinkCellBytes() const;
  int GetMemoLineCount() const { return m_memo.GetLineCount(); }
  int GetMemoLinesPerPage() const { return m_memo.GetLinesPerPage(); }
  // Rows of the one-day page that go on to the next page (0 when all fit).
  int GetDayRowContinue() const { return m_dayRowContinue; }

 private:
  // One row of the one-day page: its two text lines, or nothing for a
  // hidden period schedule, which keeps its row.
  struct DayRow {
    std::string text;
    bool empty = false;
  };
  void DrawPeriodPage(CULDAObj* obj, int32_t db, const CPageMm& pg, const CPIMTime& first, int days,
                      const std::string& title, bool weekLabels);
  bool IsHidden(unsigned secret) const { return m_printFlag == 1 && secret == 1; }
  void Reserve(size_t n);
  void AddRecord(CULDAObj* obj, int mode);
  void AddEmptyRecord();
  void DrawItemPage(CPrintDC* dc, const CPrintRect& design, int index, int paper, float scale, bool dayHeader,
                    bool first);
  void DrawItemHeader(const CPageMm& pg, int index, bool dayHeader) const;
  void DrawItemMemo(const CPageMm& pg, int index, double middle, bool first);
  void DrawItemLinks(const CPageMm& pg, int index, double middle, bool first);
  std::vector<DayRow> ReadDayRows(CULDAObj* obj, int32_t db, const CPIMTime& day) const;
  void DrawRemarks(const CPageMm& pg, CULDAObj* obj, int32_t db, const CPIMTime& day, double top) const;
  // The holidays and anniversaries of db (read on the first call of a job);
  // null when they could not be read or the job stopped meanwhile.
  const CAnniversaryNames* Anniversaries(CULDAObj* obj, int32_t db);

  std::vector<ScheduleLinkCell> m_links;
  std::vector<std::string> m_memos;
  std::vector<CPIMTime> m_starts;
  std::vector<CPIMTime> m_ends;
  std::vector<int> m_checks;
  std::vector<uint16_t> m_kinds;  // 0 for a record that could not be read
  std::vector<int> m_startModes;
  std::vector<int> m_endModes;
  CMemoPager m_memo;
  int m_linkContinue = 0;
  int m_linksPerPage = 0;
  int m_recordPage = 0;  // pages drawn of the current record
  int m_dayRowContinue = 0;
  // The rows of the day being printed, read on its first page: its further
  // pages draw from them rather than read the whole day again each.
  std::vector<DayRow> m_dayRows;
  CPIMTime m_dayRowsDate{int64_t{0}};
  std::unique_ptr<CAnniversaryNames> m_anniversaries;
  int32_t m_anniversariesDb = 0;  // the database they were read from in this job, 0 none
  bool m_inJob = false;
  int32_t m_printFlag;
};
