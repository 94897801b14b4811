/*
 * Declares the steps of an import, from choosing the way to reading the result, in the order of
 * IImportSheet::EPage. The pages share their state through the run's choices: each holds a
 * reference bound at construction, so the choices must outlive the pages. QWizard drives the flow:
 * it calls initializePage when a page is entered going forward, validatePage before Next leaves it
 * (false keeps the user there) and nextId to find the follower.
 */
#pragma once
// The pages of the import wizard, thin views over the run's choices and the
// plain helpers (ColumnMapModel, ColumnTemplate, RecordPager,
// ProgressPercent); the sheet is known only through IImportSheet.
#include <QWizardPage>

#include <ctime>
#include <memory>

#include "ColumnMapModel.h"
#include "ColumnTemplate.h"
#include "ConvertPageParts.h"
#include "ProgressPercent.h"
#include "RecordPager.h"

class CImportChoices;
class IImportSheet;
class CPIMPopCal;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
struct ImportJob;

class CImportWaySelectPage : public QWizardPage {
 public:
  explicit CImportWaySelectPage(IImportSheet* sheet);
  void initializePage() override;
  bool validatePage() override;
  // QWizard may ask this repeatedly, also without moving on, so the answer must have no side
  // effects.
  int nextId() const override;
  QListWidget* GetList() const { return m_list; }

 private:
  // Not owned: IImportSheet's destructor is protected, so a page cannot delete the sheet through
  // this pointer.
  IImportSheet* m_sheet;
  CImportChoices& m_choices;
  QListWidget* m_list;
};

// Unlike the other pages it keeps no sheet pointer, so after construction it works through
// m_choices.
class CImportAttribSelectPage : public QWizardPage {
 public:
  explicit CImportAttribSelectPage(IImportSheet* sheet);
  bool validatePage() override;
  int nextId() const override;
  QListWidget* GetList() const { return m_list; }

 private:
  CImportChoices& m_choices;
  QListWidget* m_list;
};

class CImportFileSelectPage : public QWizardPage {
 public:
  explicit CImportFileSelectPage(IImportSheet* sheet);
  // Must be defined where CPIMPopCal is complete, since unique_ptr cannot delete a type that is
  // only forward declared.
  ~CImportFileSelectPage() override;
  void initializePage() override;
  // Decides whether Next is enabled; after an edit on the page QWizard asks again only when
  // completeChanged is emitted.
  bool isComplete() const override;
  bool validatePage() override;
  int nextId() const override;
  QLineEdit* GetNameEdit() const { return m_name; }
  QCheckBox* GetPeriodCheck() const { return m_periodOn; }

 private:
  void OnBrowse();
  void LayOut();
  void SayNameProblem();

  IImportSheet* m_sheet;
  CImportChoices& m_choices;
  QLineEdit* m_name;
  QLabel* m_nameProblem;
  QGroupBox* m_period;
  QCheckBox* m_periodOn;
  QWidget* m_dates;
  std::unique_ptr<CPIMPopCal> m_start;
  std::unique_ptr<CPIMPopCal> m_end;
  bool m_initialised = false;
};

class CImportInputheadSelectPage : public QWizardPage {
 public:
  explicit CImportInputheadSelectPage(IImportSheet* sheet);
  void initializePage() override;
  // QWizard calls this on Back; the base version puts registered fields back to their initial
  // values.
  void cleanupPage() override;
  bool validatePage() override;
  int nextId() const override;
  QTreeWidget* GetColumns() const { return m_columns; }
  QListWidget* GetCandidates() const { return m_candidates; }
  QComboBox* GetTemplates() const { return m_templates; }
  QCheckBox* GetFirstLine() const { return m_firstLine; }
  QPushButton* GetButton(int which) const;  // 0 select, 1 release, 2 release all, 3 previous, 4 next

 private:
  void ShowRecord(int n);
  void Refresh();
  void OnPair();
  void OnRelease();
  void OnReleaseAll();
  void OnTemplate(int index);

  IImportSheet* m_sheet;
  CImportChoices& m_choices;
  QTreeWidget* m_columns;
  QListWidget* m_candidates;
  QComboBox* m_templates;
  QCheckBox* m_firstLine;
  // Indexed like GetButton's argument, 0 to 4; all five are null until assigned.
  QPushButton* m_buttons[5] = {};
  CColumnMapModel m_model;
  CRecordPager m_pager;
  SColumnTemplates m_templateFile;
  int m_builtAttribute = -1;
  std::string m_builtName;
  time_t m_builtTime = 0;
  int m_variant = 1;
};

// Shared by the confirm, progress and result pages; Fill takes the choices as const, so showing
// them cannot change the run.
class CImportSummary : public CConvertSummary {
 public:
  explicit CImportSummary(QWidget* parent);
  void Fill(const CImportChoices& choices);
};

class CImportExecuteConfirmPage : public QWizardPage {
 public:
  explicit CImportExecuteConfirmPage(IImportSheet* sheet);
  void initializePage() override;

 private:
  IImportSheet* m_sheet;
  CImportChoices& m_choices;
  CImportSummary* m_summary;
};

class CImportProgressPage : public CConvertProgressPage {
 public:
  explicit CImportProgressPage(IImportSheet* sheet);
  ~CImportProgressPage() override;
  void initializePage() override;

 private:
  void StartWorker();
  void OnEnd(long long first, long long second, int exitCode);
  // A run stopped with Cancel ended: true when it left records and the
  // result page now says what (the wizard stays open).
  bool OnCancelledEnd(long long first, long long second, int exitCode);
  // A virtual call from the base destructor no longer reaches this override, and m_job is gone by
  // then.
  void ReleaseJob() override;

  IImportSheet* m_sheet;
  CImportChoices& m_choices;
  CImportSummary* m_summary;
  std::unique_ptr<ImportJob> m_job;
  // Sums the amounts passed to Add, so a second run needs a fresh object.
  CImportPercent m_percent;
};

class CImportResultReportPage : public QWizardPage {
 public:
  explicit CImportResultReportPage(IImportSheet* sheet);
  void initializePage() override;
  QLabel* GetDataCount() const { return m_dataCount; }
  QLabel* GetRegisteredCount() const { return m_registeredCount; }
  QLabel* GetHeadline() const { return m_headline; }
  QLabel* GetCutNote() const { return m_cutNote; }

 private:
  IImportSheet* m_sheet;
  CImportChoices& m_choices;
  QLabel* m_headline;
  CImportSummary* m_summary;
  QLabel* m_dataLabel;
  QLabel* m_dataCount;
  QLabel* m_registeredCount;
  QLabel* m_cutNote;
};
