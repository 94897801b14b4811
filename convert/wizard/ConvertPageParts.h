#pragma once
// What the export and import wizards' pages share: the summary of a run,
// the period row with its two date pickers, the file page's starting folder
// and browse dialog, and the progress page's percent, worker and Cancel.
#include <QWidget>
#include <QWizardPage>

#include <cstdint>
#include <memory>
#include <string>

class CConversionRunner;
class CPIMPopCal;
class CPelmarConv;
class CConvertProgressPage;
class CULDAObj;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;

// The four texts the confirm, progress and result pages show.
class CConvertSummary : public QWidget {
 public:
  // kindLabel, nameLabel: the captions of the file's kind and name (UTF-8).
  CConvertSummary(QWidget* parent, const char* kindLabel, const char* nameLabel);
  // databaseName and attributeName are Shift-JIS.
  void Show(const std::string& databaseName, const std::string& attributeName, const QString& kind,
            const QString& name);
  // The attribute row with its label, or neither (a suite file names its
  // records' kinds itself).
  void ShowAttributeRow(bool shown);
  QLabel* database;
  QLabel* attribute;
  QLabel* fileKind;
  QLabel* fileName;
};

// A row "start ～ end" of two date pickers, both starting empty, in parent.
QWidget* AddPeriodRow(QWidget* parent, CPIMPopCal& start, CPIMPopCal& end, int32_t databaseId, CULDAObj* database);

// The line under a file page's name that says why the name cannot be used
// (named "nameProblem"); hidden while there is nothing to say.
QLabel* AddNameProblemLine(QWidget* page, QBoxLayout* layout);
// The reason (CP932) on the line; empty hides it.
void ShowNameProblem(QLabel* line, const std::string& problem);

// The user's documents folder (the home folder when there is none) with its
// closing slash: where an export file goes and an import file is looked for
// unless the user says otherwise.
QString GetUserDocumentsFolderText();

// The file dialog of a file page's browse button for a way, starting in the
// folder of what is typed; true when a file was chosen (into name).
bool BrowseConvertFile(QWidget* page, int way, bool save, QLineEdit* name);

// What the wizard's Esc, its title bar's close and its Cancel do: what
// Cancel does as it stands. Where Cancel is greyed (the result page, or
// while the run's question is up) they press 完了 when it is there, and
// are refused otherwise; on the run page Cancel asks (QueryCancel). True
// when the wizard may close as cancelled.
bool CancelClosesWizard(QWizard& wizard, CConvertProgressPage* runPage);

class CConvertProgressPage : public QWizardPage {
  // First, so that it goes last: the worker and the converter use it.
  std::unique_ptr<CULDAObj> m_workerDatabase;

 public:
  ~CConvertProgressPage() override;
  bool isComplete() const override { return false; }
  // The Cancel button: true when the wizard may close.
  bool QueryCancel();
  QLabel* GetPercentLabel() const { return m_percentText; }
  CConversionRunner* GetRunner() const { return m_runner.get(); }

 protected:
  // question: asked while the worker runs (UTF-8).
  explicit CConvertProgressPage(const char* question);
  // The percent text (after caption, when there is one) and the bar.
  void AddPercent(QBoxLayout* layout, const char* caption);
  void ShowPercent(int percent);
  // Work of the run that is no share of its file (what: UTF-8 words), with
  // its percent, or -1 when it has no count: the bar then only shows that
  // it goes on.
  void ShowStep(const char* what, int percent);
  // Ends a worker still running; a page calls it before its job goes.
  void EndWorker();
  // The database object a run's worker works on: made here for the run, on
  // this thread, and used on the worker's thread alone until the worker has
  // been joined. The window's own object stays the window's while the run
  // goes on (its notices and timers read through it). Null when it cannot
  // be made.
  CULDAObj* MakeWorkerDatabase();
  // Lets the job, the converter and the worker's database object of a run
  // go; with announce, the change notices of what the run wrote go out
  // first.
  void ReleaseRun(bool announce = false);
  virtual void ReleaseJob() = 0;

  std::unique_ptr<CConversionRunner> m_runner;
  std::unique_ptr<CPelmarConv> m_converter;

 private:
  const char* m_question;
  QLabel* m_percentText = nullptr;
  QProgressBar* m_bar = nullptr;
};
