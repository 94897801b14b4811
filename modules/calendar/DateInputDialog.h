#pragma once
// The date dialog ("日付指定"): one edit that takes digits and '/' only, and
// OK, which completes a year or a year and month to its first day and
// accepts the text only when the kit reads it as a date. A refused text
// stays as typed and the dialog stays open. What passes is DateEntryRules'.
#include "PimEdit.h"

#include <QDialog>

#include <string>

// The edit: digits and '/' only, while fewer than ten characters lie
// outside the selection; anything else beeps and is dropped.
class CDateEdit : public CPimEdit {
  Q_OBJECT
 public:
  explicit CDateEdit(QWidget* parent = nullptr);
  ~CDateEdit() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

class CDateInputDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CDateInputDialog(QWidget* parent);
  ~CDateInputDialog() override;

  // The accepted text (CP932), after OK.
  const std::string& DateText() const { return m_text; }
  CDateEdit* Edit() const { return m_edit; }

 public Q_SLOTS:
  void accept() override;

 private:
  std::string m_text;
  CDateEdit* m_edit;
};
