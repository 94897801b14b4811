/*
 * Sets up and runs the import wizard. Setup stores the target database and host and builds the
 * seven pages once; DoModal calls it, runs the dialog and then has the host open the record the
 * import left, if there is one. The pages work on the shared m_choices and call back to set the
 * caption or to move on to the result.
 */
#include "ImportDialog.h"

#include "CallerKind.h"
#include "CodePage.h"
#include "ImportPages.h"
#include "Ostra.h"
#include "SelectTips.h"

CImportDialog::CImportDialog() {
  setWindowTitle(QStringLiteral("インポート"));
  setWizardStyle(QWizard::ClassicStyle);
  setButtonText(QWizard::BackButton, QStringLiteral("< 戻る(&B)"));
  setButtonText(QWizard::NextButton, QStringLiteral("次へ(&N) >"));
  setButtonText(QWizard::CommitButton, QStringLiteral("次へ(&N) >"));
  setButtonText(QWizard::FinishButton, QStringLiteral("完了"));
  setButtonText(QWizard::CancelButton, QStringLiteral("キャンセル"));
}

CImportDialog::~CImportDialog() = default;

void CImportDialog::Setup(CULDAObj* database, int32_t databaseId, COstra* host, int callerKind) {
  // Stored before the pages are built, because the file page's constructor already reads the
  // database from the choices.
  m_choices.SetDatabase(database, databaseId);
  m_host = host;
  // A later Setup takes the new database and host but keeps the pages, and with them the attribute
  // chosen before.
  if (m_pagesBuilt) return;
  // The kinds listed are 0 to 4; the caller's own one is chosen first.
  const int own = AttributeOfCallerKind(callerKind);
  // Must precede setPage: the attribute page's constructor takes its first row from here.
  m_choices.SetAttribute(own >= 0 && own <= 4 ? own : 0);
  setPage(kWayPage, new CImportWaySelectPage(this));
  setPage(kAttributePage, new CImportAttribSelectPage(this));
  setPage(kFilePage, new CImportFileSelectPage(this));
  setPage(kMapPage, new CImportInputheadSelectPage(this));
  setPage(kConfirmPage, new CImportExecuteConfirmPage(this));
  setPage(kProgressPage, new CImportProgressPage(this));
  setPage(kResultPage, new CImportResultReportPage(this));
  setStartId(kWayPage);
  m_pagesBuilt = true;
}

int CImportDialog::DoModal(CULDAObj* database, int32_t databaseId, COstra* host, int callerKind) {
  Setup(database, databaseId, host, callerKind);
  const int result = exec();
  OpenRecordAfterFinish(result);
  return result;
}

void CImportDialog::OpenRecordAfterFinish(int result) {
  const int32_t record = m_choices.GetOpenRecordId();
  if (result != QDialog::Accepted || currentId() != kResultPage || record == 0 || !m_host) return;
  CSelectTips one;
  one.Add(static_cast<uint32_t>(record));
  // The memo window opens with the host's default placement.
  m_host->SetWindowLeft(0);
  m_host->SetWindowTop(0);
  m_host->SetWindowWidth(0);
  m_host->SetWindowHeight(0);
  m_host->OpenWindow(m_choices.GetDatabaseId(), 13, &one);
}

bool CImportDialog::OnUpdateTitle() {
  const std::string name = m_choices.GetDatabaseName();
  if (name.empty()) return false;
  setWindowTitle(QStringLiteral("Korvastel ｲﾝﾎﾟｰﾄ - ") + FromCp932(name));
  return true;
}

void CImportDialog::ShowResultPage() {
  // Does nothing on another page, so a late call cannot skip a page.
  if (currentId() == kProgressPage) next();
}

void CImportDialog::reject() {
  // The cast holds because Setup puts a CImportProgressPage under this id; on the other pages run
  // is null.
  auto* run = currentId() == kProgressPage ? static_cast<CImportProgressPage*>(page(kProgressPage)) : nullptr;
  if (CancelClosesWizard(*this, run)) QWizard::reject();
}
