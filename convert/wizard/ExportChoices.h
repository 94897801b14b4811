#pragma once
// CExportChoices: one export run as the wizard's pages build it up: the
// caller's arguments (database, selection, caller kind, scope, secret mode)
// and what each page collects (way, record kind, file, CSV options, period,
// data kind, record ids, face images) down to the count the worker wrote.
// Plain data the pages share; no widget knows another through it.
#include <cstdint>
#include <memory>
#include <string>

#include "PIMTime.h"
#include "SelectTips.h"

class CULDAObj;

class CExportChoices {
 public:
  CExportChoices();
  ~CExportChoices();

  // A new caller: its arguments, and the database chosen back to its own.
  // An empty selection is no selection (the whole folder is offered); the
  // ids are copied, so the caller's list may go.
  void SetCaller(CULDAObj* database, int32_t databaseId, const CSelectTips* selection, int callerKind, int scope,
                 int secretMode);

  CULDAObj* GetDatabaseObject() const { return m_database; }
  int32_t GetCallerDatabaseId() const { return m_callerDatabaseId; }
  const CSelectTips* GetSelection() const { return m_selection.get(); }
  int GetCallerKind() const { return m_callerKind; }
  int GetScope() const { return m_scope; }
  int GetSecretMode() const { return m_secretMode; }
  void SetWay(int way) { m_way = way; }
  int GetWay() const { return m_way; }
  void SetDatabaseId(int32_t id) { m_databaseId = id; }
  int32_t GetDatabaseId() const { return m_databaseId; }
  void SetAttribKind(int attribute) { m_attribute = attribute; }
  int GetAttribKind() const { return m_attribute; }
  // The target file's path, in the file system's own bytes.
  void SetFileName(const std::string& path) { m_fileName = path; }
  const std::string& GetFileName() const { return m_fileName; }
  void SetCsvOptions(int checkFilter, int headerLine, int lineBreaks, int quoting);
  void GetCsvOptions(int* checkFilter, int* headerLine, int* lineBreaks, int* quoting) const;
  void SetPeriod(const CPIMTime& start, const CPIMTime& end);
  void GetPeriod(CPIMTime* start, CPIMTime* end) const;
  void SetDataKind(int kind) { m_dataKind = kind; }
  int GetDataKind() const { return m_dataKind; }
  void SetRecordIds(const CSelectTips& ids);
  CSelectTips& GetRecordIds() { return m_recordIds; }
  void SetFaceImages(int on) { m_faceImages = on; }
  int GetFaceImages() const { return m_faceImages; }
  void SetResultCount(int count) { m_resultCount = count; }
  int GetResultCount() const { return m_resultCount; }

  std::string GetDatabaseName() const;   // CP932; empty without a database object
  std::string GetAttributeName() const;  // CP932

 private:
  CULDAObj* m_database = nullptr;
  int32_t m_callerDatabaseId = 0;
  std::unique_ptr<CSelectTips> m_selection;
  int m_callerKind = 0;
  int m_scope = 0;
  int m_secretMode = 0;
  int m_way = 0;
  int32_t m_databaseId = 0;
  int m_attribute = 0;
  std::string m_fileName;
  int m_checkFilter = -1, m_headerLine = -1, m_lineBreaks = -1, m_quoting = -1;
  CPIMTime m_periodStart, m_periodEnd;
  int m_dataKind = -1;
  CSelectTips m_recordIds;
  int m_faceImages = 0;
  int m_resultCount = 0;
};
