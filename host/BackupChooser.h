#pragma once
// The choice of the full-backup file that a restore sends back to the
// organizer: the files of the data folder's Backup folder, newest first,
// each shown with the moment of its backup and its name. Only a listed file
// can be chosen.
#include <QDialog>

#include <string>
#include <vector>

struct CBackupFile;
class QListWidget;
class QPushButton;

class CBackupChooser : public QDialog {
 public:
  CBackupChooser(const std::vector<CBackupFile>& files, QWidget* parent);

  // The file chosen (an index into the files given); -1 before a choice.
  int Chosen() const { return m_chosen; }

 private:
  QListWidget* m_list;
  QPushButton* m_restore;
  int m_chosen = -1;
};
