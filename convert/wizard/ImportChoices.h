#pragma once
// CImportChoices: one import run as the wizard's pages build it up: the
// database it goes into, the way, record kind, file, period, column map and
// first-line choice, and what the worker reports back (the counts and the
// record to open after Finish). Plain data the pages share; no widget knows
// another through it.
#include <cstdint>
#include <string>
#include <vector>

#include "PIMTime.h"

class CULDAObj;

class CImportChoices {
 public:
  void SetDatabase(CULDAObj* database, int32_t databaseId);
  CULDAObj* GetDatabaseObject() const { return m_database; }
  void SetDatabaseId(int32_t id) { m_databaseId = id; }
  int32_t GetDatabaseId() const { return m_databaseId; }
  std::string GetDatabaseName() const;  // CP932; empty without a database object
  void SetWay(int way) { m_way = way; }
  int GetWay() const { return m_way; }
  void SetAttribute(int attribute) { m_attribute = attribute; }
  int GetAttribute() const { return m_attribute; }
  void SetPlanPosition(int on) { m_planPosition = on; }
  int GetPlanPosition() const { return m_planPosition; }
  void SetFileName(const std::string& path) { m_fileName = path; }
  const std::string& GetFileName() const { return m_fileName; }
  void SetPeriod(const CPIMTime& start, const CPIMTime& end);
  void GetPeriod(CPIMTime& start, CPIMTime& end) const;
  void SetColumnMap(const std::vector<uint16_t>& map) { m_columnMap = map; }
  const std::vector<uint16_t>& GetColumnMap() const { return m_columnMap; }
  void SetFirstLineIsData(int on) { m_firstLineIsData = on; }
  int GetFirstLineIsData() const { return m_firstLineIsData; }
  void SetResultCounts(int data, int registered);
  void GetResultCounts(int* data, int* registered) const;
  // Why the run failed (a conversion result code), 0 when it did not.
  void SetResultFailure(int code) { m_failure = code; }
  int GetResultFailure() const { return m_failure; }
  // Suite CSV: the reader's words for the failure, and the report of the
  // record lines it refused (CP932; each empty when there is none).
  void SetResultWords(const std::string& failure, const std::string& refusals) {
    m_failureWords = failure;
    m_refusalWords = refusals;
  }
  const std::string& GetResultFailureWords() const { return m_failureWords; }
  const std::string& GetResultRefusalWords() const { return m_refusalWords; }
  // The run was stopped with Cancel and records stayed: a suite run keeps
  // what it stored; a plain run's undo failed and left undoLeft records
  // (-1: how many could not be counted).
  void SetResultCancelled(bool cancelled, int undoLeft) {
    m_cancelled = cancelled;
    m_undoLeft = undoLeft;
  }
  bool GetResultCancelled() const { return m_cancelled; }
  // A suite run read its file to the end, but the links among its records
  // were not saved (the failure says why).
  void SetResultLinksLost(bool lost) { m_linksLost = lost; }
  bool GetResultLinksLost() const { return m_linksLost; }
  int GetResultUndoLeft() const { return m_undoLeft; }
  // Where a plain run's reading stopped short of the file (the file ended
  // inside an open quote of a record): the record (0: the field-name line),
  // the line it began on, the file's last line; line 0 when it read the
  // whole file.
  void SetResultCut(int record, int line, int lastLine) {
    m_cutRecord = record;
    m_cutLine = line;
    m_lastLine = lastLine;
  }
  void GetResultCut(int* record, int* line, int* lastLine) const {
    *record = m_cutRecord;
    *line = m_cutLine;
    *lastLine = m_lastLine;
  }
  void SetOpenRecordId(int32_t id) { m_recordToOpen = id; }
  int32_t GetOpenRecordId() const { return m_recordToOpen; }
  // 1 with the kind's name for way 1; 0 and an empty name for way 2 (a
  // suite CSV file brings its own kinds).
  int GetAttributeName(std::string& name) const;

 private:
  CULDAObj* m_database = nullptr;
  int32_t m_databaseId = 0;
  int m_way = 1;
  int m_attribute = 0;
  CPIMTime m_periodStart, m_periodEnd;
  std::string m_fileName;
  std::vector<uint16_t> m_columnMap;
  int m_firstLineIsData = 0;
  int m_planPosition = 0;
  int m_dataCount = 0, m_registeredCount = 0;
  int m_failure = 0;
  std::string m_failureWords, m_refusalWords;
  bool m_cancelled = false;
  bool m_linksLost = false;
  int m_undoLeft = 0;
  int m_cutRecord = 0, m_cutLine = 0, m_lastLine = 0;
  int32_t m_recordToOpen = 0;
};
