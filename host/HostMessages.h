#pragma once
// The words of the host's own messages about what failed at start and while
// it runs: what failed, why (from the status the engine or the kit gave), and
// what the user can do. A status number is only ever added after the words,
// for a support request.
#include "MessageBoxFlags.h"
#include "OwnFiles.h"

#include <QString>

#include <cstdint>

class QWidget;

namespace HostMessages {

// Why a database call failed and what the user can do, for a status.
QString StatusCause(int32_t status);

QString EngineNotStarted();
// Another program holds the catalogue of the databases (path) past the wait's bound.
QString CatalogueBusy(const QString& path);
QString DatabaseNotCreated(int32_t status);
// The default database is listed but cannot be opened (name: its name).
QString DatabaseNotOpened(const QString& name, int32_t status);
QString DatabasesNotListed(int32_t status);
// The first start's turn (lockPath) was held by another program past the
// wait's bound; or the lock file gives no turn (why: what it is instead).
QString FirstStartBusy(const QString& lockPath);
QString FirstStartNoTurn(const QString& lockPath, EOwnCheck why);
// A database written by an earlier version could not be upgraded at the start.
QString DatabaseNotUpgraded(const QString& name, int32_t status);
// The settings' write lock was held by another program past the wait's
// bound: nothing could be written now.
QString RegistryBusy();
QString RegistryNotWritable();
// A write behind another program stopped in its own write (Registry::Stalled)
// failed while the suite runs: the settings are not saved until it goes on.
QString RegistryStalled();
// A setting not stored and a file that is not taken are said in the UI
// library's words (RegistryMessages.h), as every window says them.
// The registry file could not be parsed and was started anew; copy names
// the file its old bytes were kept in.
QString RegistryReplaced(const QString& copy);

// A full backup (restore false) or restore of the organizer that ended
// with a result other than 0: cancelled, or why it failed and what to do.
// A backup file that could not be written is told from the system's error
// (writeError) and the folder it was to go in (empty: no data folder set);
// data or a file refused for its size, with the largest backup of the
// family in bytes (largest).
QString OrganizerRunNotDone(bool restore, int result, int writeError = 0, const QString& folder = QString(),
                            uint64_t largest = 0);
// A restore with no backup file in folder (the Backup folder) to choose.
QString NoBackupFiles(const QString& folder);
// The chosen backup file is no longer a plain file of the Backup folder.
QString BackupFileGone(const QString& name);

}  // namespace HostMessages

// Shows one of these messages in the suite's own box, titled "Korvastel":
// a warning with MB_ICONEXCLAMATION in type, plain information otherwise.
void ShowHostBox(QWidget* parent, const QString& text, UINT type = MB_OK);
