#pragma once
// The organizer link's exports to the host. Every call but InitTruvel takes
// the handle that InitTruvel filled in. Results: 0 done or a small negative
// code (-1 memory, -2 data not in form, -3 request or reply failed, -7 time
// limit, -8 cancelled, -14 no engine, -17 nothing to send). The settings
// exports (GetCommProp, SetCommProp, GetSydParams) are in TruvelProp.h.
#include <cstdint>
#include <string>

class CSelectTips;
class CTruvelCommWnd;
class CULDAObj;
class QWidget;

// Makes the comm window (owned by host) and initialises the engine link;
// *handle is filled in even when initialising fails.
int InitTruvel(QWidget* host, CULDAObj* database, CTruvelCommWnd** handle);
// Terminates the engine link and destroys the window (handle set to null);
// -3 and the window kept when the engine does not confirm.
int TerminateTruvel(CTruvelCommWnd** handle);
int OpenTruvel(CTruvelCommWnd** handle);
int CloseTruvel(CTruvelCommWnd** handle);
int SendTruvel(CTruvelCommWnd** handle, long databaseId, CSelectTips* ids, int flag);
int SetReceiveDB(CTruvelCommWnd** handle, long databaseId);

// Full backup of the organizer into the suite's Backup folder, and restore
// of such a file, for the family that BupTarget names; -15 when there is
// none. Both return when the user has closed the progress box. Neither
// shows a box of its own for a result other than 0: the caller tells it.
enum : int {
  kBackupMemory = -1,
  kBackupOutOfForm = -2,   // data out of the family's form
  kBackupLineFailed = -3,  // the line did not open, closed or broke
  kBackupNoAdapter = -5,
  kBackupTimeLimit = -7,
  kBackupCancelled = -8,   // from the progress box
  kBackupNoFile = -11,     // the restore file could not be read
  kBackupFileGone = -12,   // the restore file is gone, or no longer a plain file
  kBackupNoLibrary = -13,  // the adapter library, an entry point or a control
  kBackupNoFamily = -15,
  kBackupFileTooLarge = -18,  // the restore file is larger than any backup of its family
  kBackupFileNotWritten = -19,  // the backup file could not be written; none is left
  kBackupTooLarge = -20,  // the organizer's data passed the largest backup of its family
  kBackupFileLongerThanItSays = -21,  // the restore file is longer than its own header allows
};
// writeError, when given, receives the system's error (errno) of a failed
// write of the backup file: 0 for every other result, and for a data folder
// that is not set.
int Backup(QWidget* host, int* writeError = nullptr);
int Restore(QWidget* host, const std::string* path, const int32_t* backupTime);
// The letters that begin the names of the backup files of the family that
// BupTarget names (those a restore can send); empty when there is none.
std::string BackupFamilyPrefix();
// The largest backup of that family, what its form can hold (the bound of
// kBackupTooLarge and kBackupFileTooLarge); 0 when there is none.
uint64_t BackupFamilyLargest();

// The partner's name: per-database setting "PDAInfo"/"UserName" (default
// empty).
void ReadCommPartnerNameFromEST(CULDAObj* database, long databaseId, std::string& name);
// The partner password unscrambled from "Korvastel"/"SetData" and
// "SetCode" with the engine's machine identity; empty when any is missing
// or out of form.
void ReadCommPartnerPasswdFromEST(CULDAObj* database, long databaseId, std::string& password);
