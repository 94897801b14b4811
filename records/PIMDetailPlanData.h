#pragma once
// The detail plans (kind 0x103, folder 0x3001) of one plan (joined by the
// plan folder PPLN) in ten display rows, each row in the order read.
// GetData walks the chosen row from the first entry overlapping the view
// range and answers 1 for each entry that overlaps it.
#include "ChangeList.h"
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
  int DataInit(int32_t planFolder);
  void SearchCondition(int row, CPIMTime from, CPIMTime to);
  int SearchData(int32_t id);
  int GetData(T_detailPlanData** out);
  void RemoveAllData();
  long Insert(const CTipIDList* list);
  long Delete(const CTipIDList* list);
  // For tests: how many entries the last Delete looked at, its cost.
  size_t RemovalLooks() const { return m_removalLooks; }
  long UpDate(const CTipIDList* list);
  // For tests: how many entries the last UpDate looked at to find those
  // listed, its cost.
  size_t UpdateLooks() const { return m_updateLooks; }

  const std::vector<std::unique_ptr<T_detailPlanData>>& Row(int row) const {
    return m_rows[static_cast<size_t>(row)];
  }

 private:
  void ReadFields(T_detailPlanData& d);
  bool Overlaps(const T_detailPlanData& d) const { return m_viewStart <= d.end && d.start <= m_viewEnd; }

  std::array<std::vector<std::unique_ptr<T_detailPlanData>>, kRows> m_rows;
  size_t m_removalLooks = 0;
  size_t m_updateLooks = 0;
  int32_t m_planFolder = 0;
  int m_readPos = 0;
  int m_curRow = kRows;
  CPIMTime m_viewStart, m_viewEnd;
  int32_t m_db = 0;
  CULDAObj* m_obj = nullptr;
};
