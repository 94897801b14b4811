#include "ExportDialog.h"

#include "CodePage.h"
#include "ExportPages.h"
#include "ExportWays.h"
#include "ULDAObj.h"

CExportDialog::CExportDialog() {
  setWindowTitle(QStringLiteral("エクスポート"));
  setWizardStyle(QWizard::ClassicStyle);
  setOption(QWizard::NoBackButtonOnStartPage, false);
  setButtonText(QWizard::BackButton, QStringLiteral("< 戻る(&B)"));
  setButtonText(QWizard::NextButton, QStringLiteral("次へ(&N) >"));
  setButtonText(QWizard::CommitButton, QStringLiteral("次へ(&N) >"));
  setButtonText(QWizard::FinishButton, QStringLiteral("完了"));
  setButtonText(QWizard::CancelButton, QStringLiteral("キャンセル"));
}

CExportDialog::~CExportDialog() = default;

void CExportDialog::Setup(CULDAObj* database, int32_t databaseId, const CSelectTips* selection, int callerKind,
                          int scope, int secretMode) {
  m_database = database;
  m_callerDatabaseId = m_databaseId = databaseId;
  m_selection.reset();
  if (selection && selection->GetSize() > 0) {
    m_selection = std::make_unique<CSelectTips>();
    for (int i = 0; i < selection->GetSize(); ++i) m_selection->Add(selection->GetAt(i));
  }
  m_callerKind = callerKind;
  m_scope = scope;
  m_secretMode = secretMode;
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

int CExportDialog::DoModal(CULDAObj* database, int32_t databaseId, const CSelectTips* selection, int callerKind,
                           int scope, int secretMode) {
  Setup(database, databaseId, selection, callerKind, scope, secretMode);
  return exec();
}

void CExportDialog::SetDatabaseId(int32_t id) {
  m_databaseId = id;
  OnUpdateTitle();
}

void CExportDialog::SetCsvOptions(int checkFilter, int headerLine, int lineBreaks, int quoting) {
  m_checkFilter = checkFilter;
  m_headerLine = headerLine;
  m_lineBreaks = lineBreaks;
  m_quoting = quoting;
}

void CExportDialog::GetCsvOptions(int* checkFilter, int* headerLine, int* lineBreaks, int* quoting) const {
  *checkFilter = m_checkFilter;
  *headerLine = m_headerLine;
  *lineBreaks = m_lineBreaks;
  *quoting = m_quoting;
}

void CExportDialog::SetPeriod(const CPIMTime& start, const CPIMTime& end) {
  m_periodStart = start;
  m_periodEnd = end;
}

void CExportDialog::GetPeriod(CPIMTime* start, CPIMTime* end) const {
  *start = m_periodStart;
  *end = m_periodEnd;
}

void CExportDialog::SetRecordIds(const CSelectTips& ids) {
  m_recordIds.RemoveAll();
  for (int i = 0; i < ids.GetSize(); ++i) m_recordIds.Add(ids.GetAt(i));
}

std::string CExportDialog::GetDatabaseName() const {
  std::string name;
  if (m_database) m_database->GetDBName(m_databaseId, name);
  return name;
}

std::string CExportDialog::GetAttributeName() const {
  return GetExportAttributeName(m_way, m_attribute, m_dataKind, m_selection ? m_selection->GetSize() : 0, m_scope);
}

bool CExportDialog::OnUpdateTitle() {
  const std::string name = GetDatabaseName();
  if (name.empty()) return false;
  setWindowTitle(QStringLiteral("Korvastel ｴｸｽﾎﾟｰﾄ - ") + FromCp932(name));
  return true;
}

void CExportDialog::ShowResultPage() {
  if (currentId() == kProgressPage) next();
}

void CExportDialog::reject() {
  if (currentId() == kProgressPage) {
    auto* progress = static_cast<CExportProgressPage*>(page(kProgressPage));
    if (!progress->QueryCancel()) return;
  }
  QWizard::reject();
}
