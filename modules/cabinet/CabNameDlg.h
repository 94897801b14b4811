#pragma once
// The name dialog of shelves and file boxes: mode 1 new shelf, 2 rename
// shelf, 3 new file box, 4 rename file box. The name is at most 30 CP932
// bytes (fifteen full-width characters); OK with an empty name shows the
// mode's message and keeps the dialog open, and so does a name with a
// character that has no CP932 form (it would be stored as '?').
#include <QDialog>

#include <string>

class CPimEdit;
class QLabel;

class CCabNameDlg : public QDialog {
 public:
  CCabNameDlg(int mode, const std::string& name, QWidget* parent = nullptr);

  std::string Name() const { return m_name; }
  CPimEdit* Edit() const { return m_edit; }

  // The caption, label and empty-name message of a mode (UTF-8).
  static const char* CaptionOf(int mode);
  static const char* LabelOf(int mode);
  static const char* EmptyMessageOf(int mode);

  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int m_mode;
  std::string m_name;
  CPimEdit* m_edit;
};
