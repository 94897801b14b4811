#pragma once
// The picture documents (kind 0xF00, folder 0x300D) of one database by their
// display day: for each day the documents' ids, one-line titles, stored
// paths and small icons; and for a window of days one thumbnail cell per
// document in one of three sizes.
//
// A document names a file in the database's document folder, or a shortcut
// (".lnk") there that points at the file; only documents whose file (or
// shortcut target) is a picture (PictureName.h) and exists are held. A
// plain file that is a symbolic link stands for its target.
//
// State: the document map (day key "YYYYMMDD" to the day's documents) and
// the picture map, empty (mode 0, window 1901-01-01) or filled for one mode
// and one window of days with a margin of three days each side. Change lists
// touch only the document map; the client rebuilds the picture window.
//
// The walk (DataInitFrom, ReadOn) reads the folder in its own database
// object, whose read position is the walk's alone. It adds documents only to
// the days it made itself: a day that a change list or a redating reads again
// meanwhile is read whole from the database, and the walk leaves it alone
// from then on. A change list also starts the walk again from the folder's
// first record (the days it made are dropped and made again), as a record
// added or removed meanwhile moves every position after it.
//
// Days read whole (the first screen of DataInitFrom, a day a change list or
// a redating reads again) are found by the display day, which no index
// serves: the engine passes the whole folder for them, a second or more at a
// million documents. They are read between events too, by a read of the
// days due in a database object of its own (ReadOn takes it before the
// walk), in the engine's budgeted reads: a day keeps what it held until its
// read ends, then holds what is stored, and the walk leaves it alone. Days
// asked for meanwhile, and any change list, begin that read again over all
// the days due. Where no such read can begin the days are read at once.
//
// Icons and cells are owned images; the Get calls hand out copies or
// pointers that stay valid until the day is read again or dropped.
//
// The cells of the picture window show the file's icon when read; each
// picture is decoded off the window's thread (CThumbnailMaker) and drawn
// into its cell when ready, and the client is told (SetPicturesReady) to
// paint again. A picture that cannot be decoded keeps its icon.
#include "ChangeList.h"
#include "DWordArray.h"
#include "PIMTime.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

class CThumbnailMaker;
class CULDAObj;

class CPIMDocData {
 public:
  struct DocDayData {
    int count = 0;
    CDWordArray ids;
    std::vector<std::string> titles;  // each ends in "\n"
    std::vector<std::string> paths;   // CP932: the document's file, or the shortcut itself
    std::vector<QImage> icons;        // a null image: not fetched yet
    // The leading icons the day has been read with; they are fetched when the day is first asked for, as a
    // folder of a hundred thousand documents is read whole and shown a few months at a time.
    size_t iconsDue = 0;
  };
  using CellList = std::vector<std::unique_ptr<QImage>>;  // a null entry: not a picture

  CPIMDocData();
  virtual ~CPIMDocData();
  CPIMDocData(const CPIMDocData&) = delete;
  CPIMDocData& operator=(const CPIMDocData&) = delete;

  int Create(CULDAObj* obj);
  // Icons per day after a read (0: all) and thumbnails per day (0: all).
  void SetReadHeight(int iconLimit, int pictureLimit);
  // Drops every document and reads all of the database's; 1 done.
  int DataInit(int32_t db);
  // The same in two steps, for a folder too big to read at once: the documents shown from .. to now, and a
  // walk over the whole folder for the rest, which ReadOn takes on between events; once the walk has ended
  // the cache holds what DataInit reads. 1 done (the walk may go on), 0 when the first read failed.
  int DataInitFrom(int32_t db, CPIMTime from, CPIMTime to);
  // Reads on until budgetMs have passed (one budgeted read of the engine at least): the days due, then the
  // walk; appends the keys of the days read whole and of those the walk added documents to. 1 while either
  // goes on, 0 once both have ended or failed (what was read stays).
  int ReadOn(int budgetMs, std::vector<std::string>& days);
  bool Walking() const { return m_walk != nullptr || m_dayRead != nullptr; }
  // Whether days are being read whole between events.
  bool DaysDue() const { return m_dayRead != nullptr; }
  // Whether a read of days due could not read the folder to its end (the days hold what it read), once.
  bool TakeReadFailure();
  int GetDocData(CPIMTime day, int& count, std::vector<std::string>& titles, CDWordArray& ids,
                 std::vector<QImage>& icons);
  // Makes the picture map cover from .. to in mode (2, 3 or 4), reading
  // only the days it does not hold in that mode yet; 1 done. Cells of the
  // days it leaves behind are freed.
  int SearchCondition(CPIMTime from, CPIMTime to, int mode);
  // True when the picture map holds mode's cells for every day from .. to.
  bool PicturesCover(CPIMTime from, CPIMTime to, int mode) const;
  // Called on the window's thread each time a picture was drawn into a
  // cell of the picture window.
  void SetPicturesReady(std::function<void()> ready) { m_picturesReady = std::move(ready); }
  // The day's cells (borrowed); 0 when none are cached.
  int GetPictData(CPIMTime day, std::vector<const QImage*>& cells);
  // id 0: reads the day again (between events where it can: 1 once begun); otherwise drops that document
  // from it.
  int Read1DayDocData(CPIMTime day, int32_t id);
  int Read1DayDocData(const std::string& dayKey, int32_t id);
  // Reads one day's cells again; 1 done or nothing to do, 2 when the
  // caller must rebuild the whole picture window.
  int Read1DayPictData(CPIMTime from, CPIMTime to, CPIMTime day, int mode);
  // Fetches the missing icons of every day up to the icon limit.
  void ReadIconData();
  // Completes one day's icons and appends all of them to icons.
  int Get1DayIconData(CPIMTime day, std::vector<QImage>& icons);
  // New cells for every document of the day, appended (the caller's). With
  // pictures, the cells show the files' icons and pictures gets, for each
  // cell, the picture file to decode into it off the window's thread
  // (empty for none); without, the pictures are decoded now.
  int Get1DayPictData(CPIMTime day, CellList& cells, int mode, std::vector<std::string>* pictures = nullptr);
  long Insert(const CTipIDList* list);
  long Delete(const CTipIDList* list);
  // For tests: the held documents the last Delete looked at and the days it
  // has read again, its cost besides the one read of the days due.
  size_t DeleteWork() const { return m_deleteWork; }
  long UpDate(const CTipIDList* list);
  void RemoveDocData();
  void RemovePictData();
  void Destroy();

 protected:
  int ReadDocData(CPIMTime from, CPIMTime to);
  int ReadPictData(const std::string& dayKey, const std::vector<std::string>& paths, int mode);
  // The target of the shortcut at linkPath (CP932 paths); 0 when unreadable.
  int GetLinkFileAhead(const std::string& linkPath, std::string& target);
  // The free-resource test of the system this came from; nothing here runs
  // short of such resources, so it always passes.
  int GetResourceStat();

 private:
  // The file a stored path stands for (shortcut or symbolic link followed),
  // as a local UTF-8 path.
  std::string TargetOf(const std::string& path);
  // The record in obj's buffer names a picture in the document folder that exists: *path its stored path.
  // plainFiles: the folder's plain files as listed once (null: each file is looked at).
  bool ExistingPicture(CULDAObj& obj, const std::string& documentFolder, std::string* path,
                       const std::unordered_set<std::string>* plainFiles);
  struct CDocument;
  struct CWalk;
  struct CDayRead;
  // The document in obj's buffer (record id), when it is a picture shown from .. to that exists.
  bool ReadDocument(CULDAObj& obj, int32_t id, const std::string& documentFolder, const CPIMTime& from,
                    const CPIMTime& to, CDocument* doc, const std::unordered_set<std::string>* plainFiles = nullptr);
  void Hold(CDocument&& doc);
  int ReadDocData(CPIMTime from, CPIMTime to, bool bounded);
  bool BeginWalk();
  void EndWalk();
  // A change list came while walking: the walk starts again from the first record.
  void RestartWalk();
  // Reads the days keys again, whole: between events (with the days due already, from the folder's first
  // record) where it can, else at once; 1, or 0 when a read at once failed. Empty keys begin a read under way
  // again (a change list came).
  int ReadDaysAgain(const std::vector<std::string>& keys);
  bool BeginDayRead(std::set<std::string> days);
  // One slice of the read of the days due; 1 while it goes on, 0 once its days hold what it read.
  int DayReadOn(int budgetMs, std::vector<std::string>& days);
  bool DayDue(const std::string& dayKey) const;
  // The day is read whole from the database: the walk no longer adds to it.
  void LeftByWalk(const std::string& dayKey);
  bool IsPicture(const std::string& localPath) const;
  std::unique_ptr<QImage> MakeCell(const std::string& path, int mode);
  // Asks for the pictures of the day's cells (which show the files' icons),
  // each drawn into its cell when decoded.
  void AskPictures(const std::string& dayKey, const std::vector<std::string>& paths, int mode);
  static std::string DayKey(const CPIMTime& day) { return day.Format("%Y%m%d"); }
  void FillIcons(DocDayData& day, size_t from, size_t to);
  void FetchDueIcons(DocDayData& day);

  size_t m_deleteWork = 0;
  size_t m_documentsRead = 0;  // by ReadDocData, ever
  int m_iconLimit = 0;
  int m_pictureLimit = 0;
  int m_lowResource = 0;
  CULDAObj* m_obj = nullptr;
  int32_t m_db = 0;
  std::map<std::string, std::unique_ptr<DocDayData>> m_docs;
  int m_pictMode = 0;
  CPIMTime m_pictEnd;
  CPIMTime m_pictStart;
  std::map<std::string, CellList> m_picts;
  std::unique_ptr<CWalk> m_walk;
  std::unique_ptr<CDayRead> m_dayRead;
  bool m_readFailed = false;
  std::function<void()> m_picturesReady;
  // Last: it goes first, so no picture arrives for cells already gone.
  std::unique_ptr<CThumbnailMaker> m_maker;
};
