#include "HostBackup.h"

#include "BackupChooser.h"
#include "BackupFiles.h"
#include "HostMessages.h"
#include "Truvel.h"

#include <QFile>

#include <cstdint>
#include <string>

namespace HostBackup {

namespace {

void TellResult(QWidget* owner, bool restore, int result, int writeError = 0) {
  if (result == 0) return;  // the progress box showed the end
  const QString text = HostMessages::OrganizerRunNotDone(restore, result, writeError,
                                                         QFile::decodeName(BackupFolder().c_str()), BackupFamilyLargest());
  ShowHostBox(owner, text, result == kBackupCancelled ? MB_OK : MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

void BackUpOrganizer(QWidget* owner) {
  int writeError = 0;
  const int result = ::Backup(owner, &writeError);
  TellResult(owner, false, result, writeError);
}

void RestoreOrganizer(QWidget* owner) {
  // Only the set family's files are offered: another family's data would
  // not fit the organizer.
  const std::string prefix = BackupFamilyPrefix();
  if (prefix.empty()) {
    TellResult(owner, true, kBackupNoFamily);
    return;
  }
  const std::string folder = BackupFolder();
  const std::vector<CBackupFile> files = ListBackupFiles(folder, prefix);
  if (files.empty()) {
    ShowHostBox(owner, HostMessages::NoBackupFiles(QFile::decodeName(folder.c_str())));
    return;
  }
  CBackupChooser chooser(files, owner);
  if (chooser.exec() != QDialog::Accepted || chooser.Chosen() < 0) return;
  const CBackupFile& chosen = files[static_cast<size_t>(chooser.Chosen())];
  // Taken again by its name: only a plain file of the folder goes to the
  // organizer, whatever happened to the folder while the list was up.
  const std::string path = BackupFilePath(folder, chosen.name);
  const auto when = static_cast<int32_t>(chosen.when);
  const int result = path.empty() ? kBackupFileGone : ::Restore(owner, &path, &when);
  if (result == kBackupFileGone) {
    ShowHostBox(owner, HostMessages::BackupFileGone(QFile::decodeName(chosen.name.c_str())),
                MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  TellResult(owner, true, result);
}

}  // namespace HostBackup
