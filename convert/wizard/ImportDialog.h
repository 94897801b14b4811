#pragma once
// CImportDialog: the seven-page import wizard (way, record kind, file and
// period, column map, confirm, progress, result). The sheet holds every
// choice the pages make; after Finish it asks the host to open the record
// the import left to show (the summary memo of a suite CSV import).
#include <QWizard>

#include <cstdint>
#include <string>
#include <vector>

#include "PIMTime.h"

class COstra;
class CULDAObj;

class CImportDialog : public QWizard {
 public:
  enum EPage { kWayPage = 0, kAttributePage, kFilePage, kMapPage, kConfirmPage, kProgressPage, kResultPage };

  CImportDialog();
  ~CImportDialog() override;

  // callerKind: the caller's window kind; the record kind list starts on
  // the caller's own kind (the first for a window of no one kind).
  void Setup(CULDAObj* database, int32_t databaseId, COstra* host, int callerKind = 0);
  int DoModal(CULDAObj* database, int32_t databaseId, COstra* host, int callerKind = 0);

  CULDAObj* GetDatabaseObject() const { return m_database; }
  void SetDatabaseId(int32_t id);
  int32_t GetDatabaseId() const { return m_databaseId; }
  std::string GetDatabaseName() const;  // CP932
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
  void SetOpenRecordId(int32_t id) { m_recordToOpen = id; }
  int32_t GetOpenRecordId() const { return m_recordToOpen; }
  // 1 with the kind's name for way 1; 0 and an empty name for way 2.
  int GetAttributeName(std::string& name) const;
  bool OnUpdateTitle();

  void ShowResultPage();
  void reject() override;

  // After Finish: has the host open a memo window on the record to show.
  void OpenRecordAfterFinish(int result);

 private:
  CULDAObj* m_database = nullptr;
  int32_t m_databaseId = 0;
  COstra* m_host = nullptr;
  int m_way = 1;
  int m_attribute = 0;
  CPIMTime m_periodStart, m_periodEnd;
  std::string m_fileName;
  std::vector<uint16_t> m_columnMap;
  int m_firstLineIsData = 0;
  int m_planPosition = 0;
  int m_dataCount = 0, m_registeredCount = 0;
  int32_t m_recordToOpen = 0;
  bool m_pagesBuilt = false;
};
