/*
 * Builds the parts that wizard pages for saving and opening files are made of, and the progress
 * page that owns a conversion run. That page holds the runner, the worker's database and the
 * converter, and ReleaseRun takes the last two down once the thread is done. A cancel passes from
 * CancelClosesWizard to the page's QueryCancel and on to the runner, whose answer decides whether
 * the wizard may close.
 */
#include "ConvertPageParts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStandardPaths>
#include <QWizard>

#include "CodePage.h"
#include "ConversionRunner.h"
#include "ExportFileName.h"
#include "PIMPopCal.h"
#include "PathLabel.h"
#include "PelmarConv.h"
#include "PlainTextBoxes.h"
#include "ProgressPercent.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"
#include "WorkBox.h"

CConvertSummary::CConvertSummary(QWidget* parent, const char* kindLabel, const char* nameLabel) : QWidget(parent) {
  auto* form = new QFormLayout(this);
  database = new QLabel(this);
  attribute = new QLabel(this);
  fileKind = new QLabel(this);
  // A long path wraps, even inside a long file name, instead of widening
  // the wizard.
  fileName = new CPathLabel(this);
  // A database's name and a chosen file's path are shown as they stand:
  // markup in them would be laid out, and the pictures it names read.
  for (QLabel* label : {database, attribute, fileKind, fileName}) label->setTextFormat(Qt::PlainText);
  form->addRow(QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽ名："), database);
  form->addRow(QStringLiteral("属性："), attribute);
  form->addRow(QString::fromUtf8(kindLabel), fileKind);
  form->addRow(QString::fromUtf8(nameLabel), fileName);
}

void CConvertSummary::Show(const std::string& databaseName, const std::string& attributeName, const QString& kind,
                           const QString& name) {
  database->setText(FromCp932(databaseName));
  attribute->setText(FromCp932(attributeName));
  fileKind->setText(kind);
  fileName->setText(name);
}

void CConvertSummary::ShowAttributeRow(bool shown) {
  // Hides the row's caption along with the value; hiding the label attribute alone would leave the
  // caption standing.
  if (auto* form = qobject_cast<QFormLayout*>(layout())) form->setRowVisible(attribute, shown);
}

// The pickers stay the caller's and are only set up here, while the combo boxes they are attached
// to belong to the returned row and go with it. The caller still has to place the row in a layout.
QWidget* AddPeriodRow(QWidget* parent, CPIMPopCal& start, CPIMPopCal& end, int32_t databaseId, CULDAObj* database) {
  auto* row = new QWidget(parent);
  auto* dates = new QHBoxLayout(row);
  dates->setContentsMargins(0, 0, 0, 0);
  auto* startCombo = new QComboBox(row);
  auto* endCombo = new QComboBox(row);
  dates->addWidget(startCombo);
  dates->addWidget(new QLabel(QStringLiteral("～"), row));
  dates->addWidget(endCombo);
  for (auto [picker, combo] : {std::pair{&start, startCombo}, std::pair{&end, endCombo}}) {
    picker->InitCalendar(databaseId, database);
    picker->Attach(combo);
    picker->SetClearBtnState(TRUE);
    picker->SetDate(CPIMTime());
  }
  return row;
}

QLabel* AddNameProblemLine(QWidget* page, QBoxLayout* layout) {
  auto* line = new QLabel(page);
  line->setObjectName(QStringLiteral("nameProblem"));
  line->setWordWrap(true);
  line->setTextFormat(Qt::PlainText);
  // Takes no room in the layout until ShowNameProblem is given a text that is not empty.
  line->hide();
  layout->addWidget(line);
  return line;
}

void ShowNameProblem(QLabel* line, const std::string& problem) {
  line->setText(FromCp932(problem));
  line->setVisible(!problem.empty());
}

QString GetUserDocumentsFolderText() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // The platform may name no documents folder, or one that does not exist; the home folder then
  // serves. The result ends in exactly one added slash at most, so a file name can be appended
  // directly.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

bool BrowseConvertFile(QWidget* page, int way, bool save, QLineEdit* name) {
  QString start;
  const QFileInfo typed(name->text());
  // An empty name would resolve to the working directory, hence the first test. "/data/a.csv"
  // opens the dialog in /data if that folder exists; otherwise the start stays empty and the
  // dialog chooses.
  if (!name->text().isEmpty() && typed.absoluteDir().exists()) start = typed.absolutePath();
  QFileDialog dialog(page, QString(), start, QString::fromUtf8(GetConvertFileFilter(way).c_str()));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (!save) dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QString::fromUtf8(GetConvertDefaultExtension(way).c_str()));
  dialog.setLabelText(QFileDialog::Accept, QStringLiteral("OK"));
  // Its questions about a file named in it show the name as typed or listed.
  CPlainTextBoxes plain;
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  name->setText(dialog.selectedFiles().first());
  return true;
}

CConvertProgressPage::CConvertProgressPage(const char* question)
    : m_runner(std::make_unique<CConversionRunner>()), m_question(question) {
  // A run cannot be gone through twice: the result page's Back does not
  // lead back here, to a progress page whose run is spent.
  setCommitPage(true);
}

// A subclass's own members are already destroyed when this runs, so a worker that uses them has to
// be ended before that.
CConvertProgressPage::~CConvertProgressPage() { EndWorker(); }

// Destroying the runner cancels a running worker and waits for its thread while pumping events.
// m_runner is null afterwards, so QueryCancel must not be called any more.
void CConvertProgressPage::EndWorker() { m_runner.reset(); }

// Has to be called before ShowPercent or ShowStep, which use the label and bar made here without
// checking for them.
void CConvertProgressPage::AddPercent(QBoxLayout* layout, const char* caption) {
  m_percentText = new QLabel(this);
  if (caption) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QString::fromUtf8(caption), this));
    row->addWidget(m_percentText);
    row->addStretch();
    layout->addLayout(row);
  } else {
    layout->addWidget(m_percentText);
  }
  m_bar = new QProgressBar(this);
  m_bar->setRange(0, 100);
  m_bar->setTextVisible(false);
  layout->addWidget(m_bar);
}

void CConvertProgressPage::ShowPercent(int percent) {
  m_percentText->setText(QString::fromUtf8(FormatPercentText(percent).c_str()));
  // ShowStep may have left the range at 0 to 0, so it is set again before the value.
  m_bar->setRange(0, 100);
  m_bar->setValue(percent);
}

// A negative percent stands for a step without a count: the text is shown alone, and the range 0
// to 0 turns the bar into a busy indicator. With 40, the formatted percentage follows the text and
// the bar stands at 40.
void CConvertProgressPage::ShowStep(const char* what, int percent) {
  QString text = QString::fromUtf8(what);
  if (percent >= 0) text += QString::fromUtf8(FormatPercentText(percent).c_str());
  m_percentText->setText(text);
  m_bar->setRange(0, percent >= 0 ? 100 : 0);
  if (percent >= 0) m_bar->setValue(percent);
}

// The page keeps ownership, so the pointer is good only until ReleaseRun. Null means that Init
// failed.
CULDAObj* CConvertProgressPage::MakeWorkerDatabase() {
  m_workerDatabase = std::make_unique<CULDAObj>();
  if (!m_workerDatabase->Init(nullptr)) m_workerDatabase.reset();
  return m_workerDatabase.get();
}

void CConvertProgressPage::ReleaseRun(bool announce) {
  ReleaseJob();
  m_converter.reset();
  // Must come before the reset below, as the announcement is made through the worker's own
  // database object.
  if (m_workerDatabase && announce) m_workerDatabase->BeginAdviseData();
  m_workerDatabase.reset();
}

bool CancelClosesWizard(QWizard& wizard, CConvertProgressPage* runPage) {
  // Cancel is grey on the result page, where Finish takes its place, and also while QueryCancel is
  // still asking; in neither case does a cancel close the wizard from here.
  if (!wizard.button(QWizard::CancelButton)->isEnabled()) {
    CWorkBox::PressIfUsable(wizard.button(QWizard::FinishButton));
    return false;
  }
  return !runPage || runPage->QueryCancel();
}

bool CConvertProgressPage::QueryCancel() {
  if (!m_runner->IsRunning()) return true;
  QAbstractButton* cancel = wizard()->button(QWizard::CancelButton);
  // The runner pumps events while it waits, so a second click could otherwise enter this method
  // again.
  cancel->setEnabled(false);
  const bool close = m_runner->QueryCancel([this] {
    // MB_DEFBUTTON2 makes No the default, so pressing Enter lets the run go on.
    return VAVARaraze(this).TmpWarnMessageBox(Utf8ToCp932(m_question), MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) ==
           IDYES;
  });
  // A run that ended meanwhile, or that left records its cancel kept, has
  // moved the wizard on to the result page, whose Cancel stays grey.
  if (wizard()->currentPage() == this) cancel->setEnabled(true);
  // At this point close is true only after the worker's thread has been joined, so the thread no
  // longer uses what is released here.
  if (close) ReleaseRun();
  return close;
}
