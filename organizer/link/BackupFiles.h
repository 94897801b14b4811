#pragma once
// The full-backup files in the suite's folder: ROOTDIR/Backup/, one file a
// backup, named <prefix>YYYYMMDDhhmmss[n].buf after the moment its data was
// complete (the prefix the organizer family's letters, n a number added
// when the name was taken). A restore chooses one of them by its name; a
// name is taken only for a plain file directly in that folder, so that no
// chosen name leads out of it.
#include <ctime>
#include <string>
#include <vector>

struct CBackupFile {
  std::string name;  // the file's name in the folder (the file system's bytes)
  std::time_t when;  // the moment of the backup: from the name, else the file's last change
};

// ROOTDIR's Backup folder as a local path ending in '/'; empty when ROOTDIR
// is not set (or longer than a ROOTDIR can be).
std::string BackupFolder();
// The backup files of one organizer family in folder (plain files named
// <prefix>...buf, the letters before the first digit exactly the family's
// prefix; no links, no folders), newest first. A file of another family is
// not offered: its data would not fit the organizer.
std::vector<CBackupFile> ListBackupFiles(const std::string& folder, const std::string& prefix);
// The path of the backup file called name in folder; empty when name is not
// a plain *.buf file directly in it (a name with a separator, a link, a
// folder, a name that is not there).
std::string BackupFilePath(const std::string& folder, const std::string& name);
// The moment a backup file's name gives (local time); false when the name
// does not carry one.
bool BackupTimeOfName(const std::string& name, std::time_t* when);
