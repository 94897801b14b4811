#pragma once
// CExportDialog: the six-page export wizard (way, record kind, file and
// period, confirm, progress, result). The sheet holds the caller's
// arguments and what the pages collect; the pages read and write it through
// its accessors. The page logic lives in plain helpers (ExportWays,
// ExportFileName, ProgressPercent); the pages here are thin views.
#include <QWizard>

#include <cstdint>
#include <memory>
#include <string>

#include "PIMTime.h"
#include "SelectTips.h"

class CULDAObj;

class CExportDialog : public QWizard {
 public:
  enum EPage { kWayPage = 0, kAttributePage, kFilePage, kConfirmPage, kProgressPage, kResultPage };

  CExportDialog();
  ~CExportDialog() override;

  // Sets up the run and the pages; DoModal shows them modally.
  void Setup(CULDAObj* database, int32_t databaseId, const CSelectTips* selection, int callerKind, int scope,
             int secretMode);
  int DoModal(CULDAObj* database, int32_t databaseId, const CSelectTips* selection, int callerKind, int scope,
              int secretMode);

  CULDAObj* GetDatabaseObject() const { return m_database; }
  int32_t GetCallerDatabaseId() const { return m_callerDatabaseId; }
  const CSelectTips* GetSelection() const { return m_selection.get(); }
  int GetCallerKind() const { return m_callerKind; }
  int GetScope() const { return m_scope; }
  int GetSecretMode() const { return m_secretMode; }
  void SetWay(int way) { m_way = way; }
  int GetWay() const { return m_way; }
  void SetDatabaseId(int32_t id);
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

  std::string GetDatabaseName() const;   // CP932
  std::string GetAttributeName() const;  // CP932
  // Sets the caption from the database name; false when it has none.
  bool OnUpdateTitle();

  void ShowResultPage();
  // Cancel: while a worker runs, asks and waits for it (never closes under it).
  void reject() override;
  // A failed run: the sheet closes after its warning.
  void EndWithError() { done(QDialog::Accepted); }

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
  bool m_pagesBuilt = false;
};
