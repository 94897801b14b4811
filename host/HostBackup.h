#pragma once
// The organizer's full backup and restore, as the host offers them: a
// backup takes the organizer's whole data into a new file of the data
// folder's Backup folder; a restore sends one of those files, chosen from
// that folder, back to the organizer. The organizer link shows the
// progress and no box of its own; what ends a run without its end text
// (cancelled, failed, a file not read or not written) is told here once,
// in words, from the link's result.
class QWidget;

namespace HostBackup {

void BackUpOrganizer(QWidget* owner);
void RestoreOrganizer(QWidget* owner);

}  // namespace HostBackup
