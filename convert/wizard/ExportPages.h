#pragma once
// The pages of the export wizard. Each is a thin view: what it offers and
// checks comes from the plain helpers, what it collects goes into the run's
// choices; the sheet is known only through IExportSheet.
#include <QWizardPage>

#include <memory>

#include "ConvertPageParts.h"
#include "PIMTime.h"
#include "ProgressPercent.h"

class CExportChoices;
class CSelectionKindCheck;
class QTimer;
class IExportSheet;
class CPIMPopCal;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
struct ExportJob;

class CExportWaySelectPage : public QWizardPage {
 public:
  explicit CExportWaySelectPage(IExportSheet* sheet);
  ~CExportWaySelectPage() override;
  void initializePage() override;
  bool validatePage() override;
  int nextId() const override;
  QListWidget* GetList() const { return m_list; }
  QRadioButton* GetFaceOff() const { return m_faceOff; }
  // Whether the ways offered are final (the selection's kinds are known).
  bool WaysKnown() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  int ChosenWay();
  void UpdateFaceGroup();
  // The ways offered; the plain CSV way of a list's records only when they
  // are known to share one kind that a plain CSV file holds. The way the
  // user chose stays chosen.
  void FillWays(bool plainHolds);
  // Whether a plain CSV file can take the caller's records: their kinds are
  // read to the end, one kind with a plain line (or no selection to read).
  bool PlainHolds() const;
  // Reads the selection's kinds a slice at a time between events while the
  // page is up (a selection can hold every record of a large folder); once
  // they are known to be one that a plain file holds, the plain way joins
  // the list of the windows that offer it only then.
  void CheckKinds();
  // Reads the rest of the kinds at once under a box that shows how far it
  // has come; false when the user gave the reading up (中止).
  bool FinishKinds();

  IExportSheet* m_sheet;
  CExportChoices& m_choices;
  QListWidget* m_list;
  QGroupBox* m_faceGroup;
  QRadioButton* m_faceOn;
  QRadioButton* m_faceOff;
  bool m_filled = false;
  bool m_filling = false;    // the list is being filled, not chosen from
  bool m_userChose = false;  // the user picked a way
  std::unique_ptr<CSelectionKindCheck> m_kindCheck;  // for the caller's selection
  QTimer* m_kindTimer = nullptr;
};

class CExportAttribSelectPage : public QWizardPage {
 public:
  explicit CExportAttribSelectPage(IExportSheet* sheet);
  void initializePage() override;
  bool validatePage() override;
  int nextId() const override;
  QListWidget* GetList() const { return m_list; }

 private:
  bool CheckChosenKind();

  IExportSheet* m_sheet;
  CExportChoices& m_choices;
  QListWidget* m_list;
  bool m_filled = false;
};

class CExportFileSelectPage : public QWizardPage {
 public:
  explicit CExportFileSelectPage(IExportSheet* sheet);
  ~CExportFileSelectPage() override;
  void initializePage() override;
  bool validatePage() override;
  bool isComplete() const override;
  int nextId() const override;
  QLineEdit* GetNameEdit() const { return m_name; }
  QCheckBox* GetPeriodCheck() const { return m_periodOn; }
  CPIMPopCal* GetStartPicker() const { return m_start.get(); }
  CPIMPopCal* GetEndPicker() const { return m_end.get(); }
  QRadioButton* GetRadio(int id) const;  // by the option ids below

  enum ERadio { kUnmarked, kMarked, kAll, kNamesOn, kNamesOff, kKeepBreaks, kBreaksToSpace, kQuoteStandard,
                kQuoteComma, kCommaOnly, kKind1, kKind2, kKind3, kRadioCount };

 private:
  void OnNameEdited();
  void OnBrowse();
  void LayOut();
  void SayNameProblem();

  IExportSheet* m_sheet;
  CExportChoices& m_choices;
  QLineEdit* m_name;
  QLabel* m_nameProblem;
  QGroupBox* m_options;
  QGroupBox* m_lower;
  QLabel* m_hint;
  QCheckBox* m_periodOn;
  QWidget* m_periodRow;
  QWidget* m_kindRow;
  QRadioButton* m_radios[kRadioCount] = {};
  std::unique_ptr<CPIMPopCal> m_start;
  std::unique_ptr<CPIMPopCal> m_end;
  bool m_nameTyped = true;
  bool m_initialised = false;
  QString m_suggested;  // the name the page put in, until the user changes it
};

// The four texts the confirm, progress and result pages show.
class CExportSummary : public CConvertSummary {
 public:
  explicit CExportSummary(QWidget* parent);
  void Fill(const CExportChoices& choices);
};

class CExportConfirmPage : public QWizardPage {
 public:
  explicit CExportConfirmPage(IExportSheet* sheet);
  void initializePage() override;

 private:
  IExportSheet* m_sheet;
  CExportChoices& m_choices;
  CExportSummary* m_summary;
};

class CExportProgressPage : public CConvertProgressPage {
 public:
  explicit CExportProgressPage(IExportSheet* sheet);
  ~CExportProgressPage() override;
  void initializePage() override;

 private:
  void StartWorker();
  void OnProgress(long long done, long long total);
  void OnEnd(long long written, int exitCode);
  void ReleaseJob() override;

  IExportSheet* m_sheet;
  CExportChoices& m_choices;
  CExportSummary* m_summary;
  std::unique_ptr<ExportJob> m_job;
  CExportPercent m_percent;
};

class CExportResultReportPage : public QWizardPage {
 public:
  explicit CExportResultReportPage(IExportSheet* sheet);
  void initializePage() override;
  QLabel* GetCountLabel() const { return m_count; }

 private:
  IExportSheet* m_sheet;
  CExportChoices& m_choices;
  CExportSummary* m_summary;
  QLabel* m_count;
};
