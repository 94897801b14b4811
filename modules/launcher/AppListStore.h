#pragma once
// CAppListStore: the launcher's list on disk. It reads APPDATA.DAT and
// DELDATA.DAT from the suite's data folder, adds the programs that the
// desktop names as openers of file types (unless excluded or already
// known), and writes the list back; it also expands short path names and
// resolves shortcuts for programs added by hand. Only the store touches the
// data files.
//
// The data folder is "ROOTDIR" as the application profile gives it (CP932,
// ending in a separator; the registry keeps it in Windows form, with
// backslashes); the file names are appended to it.
//
// Loading never writes: the list file stays as the user left it until the
// list is saved. Writing replaces the file by a new one written beside it,
// synced and renamed over it, and only when the drive has room for the
// text: the previous list stays whole whenever the new one is not written.
// When the file the last load found held lines that were not read (or could
// not be read at all), the first save keeps it beside the new one as
// APPDATA.DAT.bak, so nothing the user had is lost by a save.
//
// Two suites on one data folder each run a launcher over the one file. A
// window's save (SaveChanges) takes its turn (AppListLock.h), reads the
// list as the file holds it then and writes the window's own changes onto
// it (AppListMerge.h), so that what the other suite saved meanwhile stays.
#include "AppDesktopScan.h"
#include "AppEntry.h"
#include "AppShortNames.h"
#include "OwnFiles.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Classify's answers.
enum AppClass : int {
  kAppClassRegistered = 1,
  kAppClassExcluded = 2,
  kAppClassMissing = 3,
  kAppClassForbidden = 4,  // listed in DELDATA.DAT
  kAppClassNew = 5,
};

class CAppListStore {
 public:
  // The file system as the store writes it; tests put failures in.
  struct CFileHooks {
    std::function<uint64_t(const std::string& folder)> freeBytes;  // local path
    std::function<bool(const std::string& path, std::string_view bytes)> replace;
  };

  explicit CAppListStore(std::string dataFolder);
  ~CAppListStore();

  void SetScanPlaces(CAppScanPlaces places) { m_places = std::move(places); }
  void SetDirLister(std::unique_ptr<IAppDirLister> lister);
  void SetFileHooks(CFileHooks hooks);

  // False when the data folder is empty (nothing else happens); otherwise
  // list becomes the file's entries completed by the scan, true. Nothing
  // is written.
  bool Load(CAppList& list);
  // Whether the last Load read APPDATA.DAT whole: false when the file could
  // not be read, or held what was not read (the list then holds what was;
  // the next save keeps the file as it was beside the new one).
  bool ListReadWhole() const { return !m_keepOldList; }
  // Writes APPDATA.DAT from list, in list order; false when it was not
  // written (no room, no permission, the old file could not be kept): the
  // previous file is then unchanged.
  bool Save(const CAppList& list);

  enum class SaveResult { kSaved, kBusy, kNoTurn, kFailed };
  // Writes the changes mine makes to the list as this store last loaded
  // (the desktop's programs included) or wrote it onto the list as the
  // file holds it now, completed by the same scan, in one turn of the file
  // (AppListLock.h), in the file's order (InFileOrder); *now gets the list
  // written and *refused mine's entries whose change was not written
  // because another suite had changed them first (AppListMerge.h) (kSaved).
  // kBusy: another suite's save held the turn past the bound; kNoTurn: the
  // lock file gives no turn (LockFilePath, TurnRefusal say which and why);
  // kFailed as Save. Nothing is written but on kSaved.
  SaveResult SaveChanges(const CAppList& mine, CAppList* now, CAppList* refused = nullptr);

  std::string ExpandShortNames(const std::string& path);
  // The target (local path), arguments, icon file (CP932; empty when the
  // shortcut names none that exists here) and icon index of a shortcut
  // file (local path); false when it cannot be read.
  bool ResolveShortcut(const std::string& shortcut, std::string* target, std::string* arguments,
                       std::string* iconFile, int* iconIndex);
  // False when DELDATA.DAT (as read by Load) lists fileName.
  bool IsNotExcluded(std::string_view fileName) const;
  // Where a program added by hand stands: 1 registered, 2 excluded, 3
  // missing (*index: its place in that list), 4 listed in DELDATA.DAT (read
  // afresh), 5 new.
  int Classify(const CAppList& registered, const CAppList& excluded, const CAppList& missing,
               std::string_view programPath, std::string_view arguments, int* index) const;

  // Icons of the application entries met by the last Load, by program (local path).
  const std::unordered_map<std::string, std::string>& DesktopIcons() const { return m_scan.iconOf; }
  const std::string& DataFolder() const { return m_dataFolder; }
  // The lock file of the saves' turns (a local path), and what it was
  // instead of a lock file at the last kNoTurn.
  std::string LockFilePath() const { return FilePath("APPDATA.DAT.lock"); }
  EOwnCheck TurnRefusal() const { return m_turnRefusal; }

 private:
  std::string FilePath(const char* name) const;  // local path
  std::vector<std::string> ReadExclusions() const;
  // The list as the file holds it, its vanished programs marked missing;
  // notes whether the file held what was not read.
  void ReadStored(CAppList& list, const std::function<const std::string&(const std::string&)>& expand);
  // Adds the programs of the last Load's scan that list does not know and
  // DELDATA.DAT does not name.
  void AddScannedPrograms(CAppList& list, const std::function<const std::string&(const std::string&)>& expand);

  std::string m_dataFolder;
  std::vector<std::string> m_exclusions;
  CAppScan m_scan;  // the desktop's application entries as the last Load found them
  std::optional<CAppScanPlaces> m_places;
  std::unique_ptr<IAppDirLister> m_lister;
  CFileHooks m_hooks;
  bool m_keepOldList = false;  // the file held what the last load did not read
  CAppList m_stored;           // the list as last loaded (scan included) or written here
  EOwnCheck m_turnRefusal = EOwnCheck::kOwn;
};
