#pragma once
// The organizer's full backup and restore, as the host offers them: a
// backup takes the organizer's whole data into a new file of the data
// folder's Backup folder; a restore sends one of those files, chosen from
// that folder, back to the organizer. The organizer link shows the
// progress and its own errors; what ends a run without its end text
// (cancelled, failed) is told here in words.
class QWidget;

namespace HostBackup {

void BackUpOrganizer(QWidget* owner);
void RestoreOrganizer(QWidget* owner);

}  // namespace HostBackup
