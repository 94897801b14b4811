#pragma once
// CPlanPrintSelectDialog: the choice of one plan, for the detail-plan
// print, for a new detail plan or milestone under a plan, and for the plan
// pane's detail view. Each line shows a plan's dates and title; OK checks
// that the chosen plan can still be read (a plan deleted meanwhile keeps
// the dialog open) and hands back its id and its own folder. Typing the
// beginning of a title goes to that plan; the dialog is sized for twenty
// lines and the longest one. The plans are read before the dialog shows,
// under the wait box once the read runs past a moment (a hundred thousand
// plans); 中止 ends the choice as Cancel does, and a read that fails says
// so (box 785) and ends it too, rather than show a list that is not whole.
#include <QDialog>

#include <cstdint>

class CULDAObj;
class QListWidget;

class CPlanPrintSelectDialog : public QDialog {
 public:
  static constexpr int kPrint = 0;
  static constexpr int kCreate = 1;

  explicit CPlanPrintSelectDialog(QWidget* parent = nullptr);

  // Runs the dialog (run must be 2): 1 with the plan's id in *planId, 2 when cancelled (or the plans
  // could not be read, which was said).
  int Select(int32_t db, CULDAObj* obj, QWidget* owner, int run, int32_t* planId, int purpose, int secretMode);
  int32_t ChosenFolder() const { return m_folder; }
  QListWidget* List() const { return m_list; }
  // OK: nothing while no plan is selected.
  void accept() override;

 private:
  // The plans into the list; false when their read was stopped or failed (the failure said).
  bool Fill();
  void FitToLines();

  CULDAObj* m_obj = nullptr;
  int32_t m_db = 0;
  QListWidget* m_list;
  int32_t* m_planId = nullptr;
  int m_purpose = kPrint;
  int m_secretMode = 0;
  int32_t m_folder = 0;
};
