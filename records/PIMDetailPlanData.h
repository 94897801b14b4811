#pragma once
// The detail plans (kind 0x103, folder 0x3001) of one plan (joined by the
// plan folder PPLN) in ten display rows, each row in the order read.
// GetData walks the chosen row from the first entry overlapping the view
// range and answers 1 for each entry that overlaps it.
#include "ChangeList.h"
#include "LookedEntry.h"
#include "PIMTime.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CULDAObj;

class CPIMDetailPlanData {
 public:
  struct T_detailPlanData {
    CPIMTime start;
    CPIMTime end;
    std::string memo;
    uint32_t color = 0;
    int dispPos = 0;
    int32_t tipID = 0;
  };
  static constexpr int kRows = 10;

  CPIMDetailPlanData();
  virtual ~CPIMDetailPlanData();
  CPIMDetailPlanData(const CPIMDetailPlanData&) = delete;
  CPIMDetailPlanData& operator=(const CPIMDetailPlanData&) = delete;

  // Keeps the id; 0 when obj is null, else keeps it and answers 1.
  int Create(int32_t db, CULDAObj* obj);
  // The detail plans of planFolder; 0 for plan folder 0 or a failed read.
  // A read that failed (this one, or a change's read of a record) leaves the
  // rows with what was read, not whole (Whole) until the next DataInit reads
  // them through, and is told once (TakeReadFailure).
  int DataInit(int32_t planFolder);
  bool Whole() const { return m_whole; }
  bool TakeReadFailure();
  bool FailureUntold() const { return m_readFailed; }
  void SearchCondition(int row, CPIMTime from, CPIMTime to);
  int SearchData(int32_t id);
  int GetData(T_detailPlanData** out);
  void RemoveAllData();
  long Insert(const CTipIDList* list);
  long Delete(const CTipIDList* list);
  long UpDate(const CTipIDList* list);
  // For tests: how many times an entry held has been looked at since the
  // rows were made (a field read, the entry handed out, tested or moved), by
  // the reads, change lists and searches and by the callers alike: their
  // cost, however they are written.
  size_t EntryLooks() const { return m_entryLooks; }

  // Every look at an entry held counts in m_entryLooks, where every walk
  // over the rows has to pass (LookedEntry.h).
  using Entry = CLookedEntry<T_detailPlanData>;
  const std::vector<Entry>& Row(int row) const { return m_rows[static_cast<size_t>(row)]; }

 private:
  void ReadFields(T_detailPlanData& d);
  void ReadFailed();
  // Reads the listed record into the buffer: false when it is gone or cannot be read (then noted).
  bool Changed(const CChkItem& item);
  bool Overlaps(const T_detailPlanData& d) const { return m_viewStart <= d.end && d.start <= m_viewEnd; }

  Entry Held(std::unique_ptr<T_detailPlanData> d) { return Entry(std::move(d), &m_entryLooks); }

  size_t m_entryLooks = 0;
  std::array<std::vector<Entry>, kRows> m_rows;
  int32_t m_planFolder = 0;
  bool m_whole = false;
  bool m_readFailed = false;
  int m_readPos = 0;
  int m_curRow = kRows;
  CPIMTime m_viewStart, m_viewEnd;
  int32_t m_db = 0;
  CULDAObj* m_obj = nullptr;
};
