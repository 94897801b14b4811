#pragma once
// CExportDialog: the six-page export wizard (way, record kind, file and
// period, confirm, progress, result). The sheet keeps the run's choices
// (CExportChoices) and builds the pages, which reach it only through
// IExportSheet. The page logic lives in plain helpers (ExportWays,
// ExportFileName, ProgressPercent); the pages are thin views.
#include <QWizard>

#include <cstdint>

#include "ExportChoices.h"
#include "ExportSheet.h"

class CSelectTips;
class CULDAObj;

class CExportDialog : public QWizard, public IExportSheet {
 public:
  CExportDialog();
  ~CExportDialog() override;

  // Sets up the run and the pages; DoModal shows them modally.
  void Setup(CULDAObj* database, int32_t databaseId, const CSelectTips* selection, int callerKind, int scope,
             int secretMode);
  int DoModal(CULDAObj* database, int32_t databaseId, const CSelectTips* selection, int callerKind, int scope,
              int secretMode);

  CExportChoices& Choices() override { return m_choices; }
  bool OnUpdateTitle() override;
  void ShowResultPage() override;
  void EndWithError() override { done(QDialog::Accepted); }
  // Cancel: while a worker runs, asks and waits for it (never closes under it).
  void reject() override;

 private:
  CExportChoices m_choices;
  bool m_pagesBuilt = false;
};
