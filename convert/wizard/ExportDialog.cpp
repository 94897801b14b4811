/*
 * Runs the export wizard: Setup stores the caller's arguments and builds the pages once, and
 * DoModal shows them. The pages work on the shared choices and call back to retitle the window,
 * move on to the result or end the run.
 */
#include "ExportDialog.h"

#include "CodePage.h"
#include "ExportPages.h"

CExportDialog::CExportDialog() {
  setWindowTitle(QStringLiteral("エクスポート"));
  setWizardStyle(QWizard::ClassicStyle);
  setOption(QWizard::NoBackButtonOnStartPage, false);
  setButtonText(QWizard::BackButton, QStringLiteral("< 戻る(&B)"));
  setButtonText(QWizard::NextButton, QStringLiteral("次へ(&N) >"));
  // Qt shows Commit in place of Next on a commit page, so both carry the same words.
  setButtonText(QWizard::CommitButton, QStringLiteral("次へ(&N) >"));
  setButtonText(QWizard::FinishButton, QStringLiteral("完了"));
  setButtonText(QWizard::CancelButton, QStringLiteral("キャンセル"));
}

// m_choices is destroyed before the QWizard base deletes the pages, so page destructors must not
// use the sheet.
CExportDialog::~CExportDialog() = default;

void CExportDialog::Setup(CULDAObj* database, int32_t databaseId, const CSelectTips* selection, int callerKind,
                          int scope, int secretMode) {
  m_choices.SetCaller(database, databaseId, selection, callerKind, scope, secretMode);
  // A later call only renews the choices; QWizard ignores a page whose id is already taken.
  if (m_pagesBuilt) return;
  setPage(kWayPage, new CExportWaySelectPage(this));
  setPage(kAttributePage, new CExportAttribSelectPage(this));
  setPage(kFilePage, new CExportFileSelectPage(this));
  setPage(kConfirmPage, new CExportConfirmPage(this));
  setPage(kProgressPage, new CExportProgressPage(this));
  setPage(kResultPage, new CExportResultReportPage(this));
  setStartId(kWayPage);
  m_pagesBuilt = true;
  OnUpdateTitle();
}

// Accepted does not prove success, since EndWithError closes with it too.
int CExportDialog::DoModal(CULDAObj* database, int32_t databaseId, const CSelectTips* selection, int callerKind,
                           int scope, int secretMode) {
  Setup(database, databaseId, selection, callerKind, scope, secretMode);
  return exec();
}

bool CExportDialog::OnUpdateTitle() {
  const std::string name = m_choices.GetDatabaseName();
  if (name.empty()) return false;
  setWindowTitle(QStringLiteral("Korvastel ｴｸｽﾎﾟｰﾄ - ") + FromCp932(name));
  return true;
}

void CExportDialog::ShowResultPage() {
  // The check keeps a call made on another page from skipping that page.
  if (currentId() == kProgressPage) next();
}

void CExportDialog::reject() {
  // Only the progress page has a run to ask about; elsewhere null is passed.
  auto* run = currentId() == kProgressPage ? static_cast<CExportProgressPage*>(page(kProgressPage)) : nullptr;
  if (CancelClosesWizard(*this, run)) QWizard::reject();
}
