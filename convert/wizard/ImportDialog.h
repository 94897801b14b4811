#pragma once
// CImportDialog: the seven-page import wizard (way, record kind, file and
// period, column map, confirm, progress, result). The sheet keeps the run's
// choices (CImportChoices) and builds the pages, which reach it only
// through IImportSheet; after Finish it asks the host to open the record
// the import left to show (the summary memo of a suite CSV import).
#include <QWizard>

#include <cstdint>

#include "ImportChoices.h"
#include "ImportSheet.h"

class COstra;
class CULDAObj;

class CImportDialog : public QWizard, public IImportSheet {
 public:
  CImportDialog();
  ~CImportDialog() override;

  // callerKind: the caller's window kind; the record kind list starts on
  // the caller's own kind (the first for a window of no one kind).
  void Setup(CULDAObj* database, int32_t databaseId, COstra* host, int callerKind = 0);
  int DoModal(CULDAObj* database, int32_t databaseId, COstra* host, int callerKind = 0);

  CImportChoices& Choices() override { return m_choices; }
  bool OnUpdateTitle() override;
  void ShowResultPage() override;
  void reject() override;

  // After Finish: has the host open a memo window on the record to show.
  void OpenRecordAfterFinish(int result);

 private:
  CImportChoices m_choices;
  COstra* m_host = nullptr;
  bool m_pagesBuilt = false;
};
