#pragma once
// CCabinetModel: the one object of the file cabinet that writes to the
// database. It shows one database as up to 39 user shelves (user shelf i is
// entry i + 1 of the kit's cabinet list; entry 0 is the system shelf), each
// holding up to 100 file boxes, keeps a cache of the shelves shown so far,
// carries the selection and both display positions, and announces every
// change to its sink (CabinetNotify.h).
//
// Invariants: 0 <= shelf count <= 39; a loaded cache entry mirrors the
// database after every operation (an operation that failed or was refused
// drops the entries it touched, so the next read loads what is stored); the
// selection is (-1, -1), (s, -1) or (s, b) with b a box of shelf s.
//
// Whole or nothing. Every change (making, renaming, moving, copying,
// merging and deleting shelves and boxes, filing dropped records, copying
// records in from another database) passes one way in (Change): it takes
// one batch of this object's writes on the database (a lock-open of the
// cabinet list held around it), hands the change only reads taken inside
// that batch (CChange), and abandons the batch when a step fails, so that
// nothing of a failed one stays.
//
// What the window holds names the person's choice by id and nothing more:
// the shelf or box acted on, the shelf or box a drop landed on or before.
// Everything a change decides from (where that shelf or box stands now,
// which boxes a shelf holds, which records a box holds) is read inside the
// batch that writes, so a change another program made before it is worked
// with, never undone: a shelf merged away takes exactly the boxes it holds
// then, a box merged away exactly the records it holds then. When a choice
// no longer stands (the shelf or box is gone, a drop's place is no longer on
// its shelf, a shelf asked about as empty holds boxes now), the change is
// refused, the failure box says why (CabinetFailure.h), and the window shows
// the cabinet as stored.
//
// What an operation read of the cabinet list under its batch is what the
// window shows after it (Settle): the count, and each row the shelf listed
// there, with the cache entries kept by id; a list another program changed
// meanwhile is announced as moved shelves, never shown from the old cache.
// A shelf not yet shown is read by its id from the list the window holds,
// wherever another program has moved it since.
//
// Display positions. A scroll stores where the list was looked at (the
// lists' display positions) in a batch of its own that never waits: while
// another program's batch holds the database (a long copy), the position is
// shown but not stored for that scroll.
//
// Long ones. Those that write references or copies by the thousand (a box
// of 200,000 merged into one as large) write them in slices and ask between
// slices (WorkSteps.h): past a moment the wait box shows how far the work
// has come, the windows paint, and 中止 abandons the batch there, so that
// nothing of it lands (Stopped tells; the caller says no failure then).
// Deleting takes the entry off its list and then the folder, in one batch,
// so no box is ever listed without its folder.
#include "CabinetNotify.h"
#include "SelectTips.h"
#include "ULDAObj.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CWorkSteps;
class QWidget;

enum class CabDeleteOutcome { Done, Declined, Failed };

class CCabinetModel {
 public:
  static constexpr int kMaxShelves = 39;
  static constexpr int kMaxBoxes = 100;

  CCabinetModel();
  ~CCabinetModel();
  CCabinetModel(const CCabinetModel&) = delete;
  CCabinetModel& operator=(const CCabinetModel&) = delete;

  // ---- set-up
  bool Init(QWidget* parent, int32_t db, int32_t* error);
  void Reload();
  CULDAObj* GetDatabase() { return &m_obj; }
  int32_t GetDatabaseId() const { return m_db; }
  void SetHostControl(ICabinetHost* host) { m_host = host; }
  ICabinetHost* GetHostControl() const { return m_host; }
  QWidget* GetParentWnd() const { return m_parent; }
  void SetNotifyWindow(ICabinetSink* sink) { m_sink = sink; }
  void GetDBName(std::string& name);
  uint32_t GetDBColor();

  // ---- selection: 0 nothing, 1 a shelf, 2 a box
  int GetSelectionKind() const;
  void SelectShelf(int shelf);
  int GetSelectedShelf() const { return m_selShelf; }
  void SelectBox(int shelf, int box);
  void GetSelection(int* shelf, int* box) const;
  void ClearSelection();

  // ---- display positions
  int GetShelfDisplayPos() const { return m_shelfDsp; }
  int32_t SetShelfDisplayPos(int pos, int notify);
  int GetBoxDisplayPos(int shelf);
  int32_t SetBoxDisplayPos(int shelf, int pos, int notify);

  // ---- queries
  int GetShelfCount() const { return m_shelfCount; }
  // The first status of a read of the cabinet list or of a shelf that failed
  // since the last ask (0 when none): such a shelf answers as absent, and is
  // read again at its next ask.
  int32_t TakeReadFailure();
  int GetBoxCount(int shelf);
  void GetShelfName(int shelf, std::string& name);
  void GetBoxName(int shelf, int box, std::string& name);
  int32_t GetShelfId(int shelf);
  int32_t GetBoxId(int shelf, int box);
  int FindShelf(int32_t db, int32_t shelfId);
  bool FindBox(int32_t boxId, int* shelf, int* box);
  bool CheckShelfRoom();
  bool CheckBoxRoom(int shelf);
  // May the records be copied into system box systemBox (0 plans .. 5 documents)?
  bool AllOfKind(int systemBox, int32_t srcDb, int count, const uint32_t* ids);

  // ---- operations: true on success; a position of -1 is the end
  bool CreateShelf(const std::string& name, int notify);
  bool RenameShelf(int shelf, const std::string& name);
  CabDeleteOutcome DeleteShelf(int shelf, int confirm, int notify);
  bool CreateBox(int shelf, const std::string& name);
  bool RenameBox(int shelf, int box, const std::string& name);
  CabDeleteOutcome DeleteBox(int shelf, int box, int confirm);
  bool MoveShelf(int to, int32_t srcDb, int32_t shelfId);
  bool CopyShelf(int to, int32_t srcDb, int32_t shelfId);
  bool MergeShelf(int toShelf, int32_t srcDb, int32_t shelfId, int keepSource);
  bool MoveBox(int toShelf, int toPos, int32_t srcDb, int32_t boxId);
  bool CopyBox(int toShelf, int toPos, int32_t srcDb, int32_t boxId);
  bool MergeBox(int toShelf, int toPos, int32_t srcDb, int32_t boxId, int keepSource);
  bool DropRecords(int shelf, int box, int32_t srcDb, const CSelectTips& ids);
  // Files dropped on the documents box become documents; false when one
  // could not be taken (the others are), *refusedText (UTF-8) then says
  // which and why.
  bool DropFiles(const std::vector<std::string>& paths, std::string* refusedText = nullptr);
  bool CopyRecordsIn(int32_t srcDb, const CSelectTips& ids);

  // True while shelf's cache entry is filled (the pane tests check that a
  // repaint reads nothing).
  bool IsShelfLoaded(int shelf) const;
  // For tests: the ids looked up against a box's references, and every look
  // at one of the box's references (counted where they are held, however
  // the look-up walks them), by drops and merges since the model was made:
  // what a drop of many records on a box of many costs.
  size_t Work() const { return m_work; }
  // Whether the last operation that asked as it went was given up by the
  // user's 中止 (nothing of it landed).
  bool Stopped() const { return m_stopped; }
  // Whether the last operation was refused with a box of its own words
  // (a record already in the box, a merge past a shelf's hundred boxes):
  // the caller says no failure then.
  bool Told() const { return m_told; }
  // Why the last operation that failed did (KIT_OK when it said nothing
  // more than that it failed): the status behind its failure box's words.
  int32_t Failed() const { return m_failed; }

 private:
  struct Shelf {
    bool loaded = false;
    int32_t id = 0;
    std::string name;
    int boxDsp = 0;
    std::vector<int32_t> boxIds;
    std::vector<std::string> boxNames;
  };

  class CChange;

  Shelf* Entry(int shelf);  // loaded on demand; null past the count
  Shelf* NoteReadFailure(int32_t status);  // keeps the first; null
  void Send(int message, intptr_t wParam = 0, intptr_t lParam = 0);
  void SendSelection(int oldShelf, int oldBox);
  void DropCache();
  // Re-reads the count and display position and empties the cache, then
  // tells the panes to show everything afresh: the answer to a failure
  // part-way, and to a database changed by another program meanwhile.
  void Resync();
  int32_t ReadCabinetList();
  int InfoBox(int number, const char* text1 = nullptr);
  int WarnBox(int number, unsigned type);
  int TextBox(const char* utf8);
  void NotifyBox(int32_t code, int32_t id);
  // The user shelf the window shows at row shelf (0: none there).
  int32_t ListedId(int shelf) const;

  // The one way into a change: takes the batch, runs change with the reads
  // it may take inside it, and lands the batch whole or abandons it. Landed,
  // the box deletions are told and the window shows the list as stored
  // (Settle, with the shelf the change took off or put on); failed, the
  // cause is noted (Failed) and the cabinet is shown afresh. The status.
  int32_t Change(const std::function<int32_t(CChange&)>& change);
  // Inside the change's batch, before it writes: the shelves shown whose
  // name, boxes or box names another program changed since they were read
  // are dropped from the cache (their ids into stale), so that the window
  // shows them as stored once the change lands.
  int32_t DropStale(CChange& change, std::vector<int32_t>& stale);

  // Steps run inside a batch; each answers a status (KITERR_CANCELLED: the
  // user chose 中止 in the work's box).
  bool GoOn();
  // ids put into folder a slice at a time, asking between slices.
  int32_t PutMembers(int32_t folder, const CSelectTips& ids);
  int32_t CopyBoxInto(int shelf, int pos, int32_t srcDb, int32_t boxId, int32_t* newId);
  int32_t CopyRecordsFrom(int32_t srcDb, const CSelectTips& ids, CSelectTips& copies);
  int32_t DeleteBoxFolder(int32_t id);
  // The box id listed at box of shelf (as read in the change) comes off its
  // shelf, then its references and its folder go.
  int32_t RemoveBoxAt(int shelf, int box, int32_t id);
  // The shelf id listed at shelf (as read in the change) with every box it
  // holds as stored, then its entry and its folder.
  int32_t RemoveShelfAt(CChange& change, int shelf, int32_t id);
  int32_t WithPlanMembers(CSelectTips& ids);
  // Inside the change: where a box dropped on shelf shelfId before box
  // before (0: at the end) goes now: *shelf the shelf's position, *pos the
  // box position (-1: the end). Refused when the shelf is gone
  // (ENGERR_NOFOLDER), or when the box dropped before is no longer on that
  // shelf (KITERR_CHANGED; gone: ENGERR_NOFOLDER).
  int32_t DropPlaceNow(CChange& change, int32_t shelfId, int32_t before, int* shelf, int* pos);
  // Stores a display position: the shelf list's (shelfId 0), or the boxes'
  // of shelf shelfId, wherever it is listed now; stored gets the user
  // shelves as read under its batch (nothing when none was taken).
  int32_t StoreDisplayPos(int32_t shelfId, int pos, std::optional<std::vector<int32_t>>& stored);
  // After an operation's batch landed: the window shows the list stored as
  // read under it. gone is the shelf the operation took off, came the one it
  // put on (both the one it moved); whatever else differs from the list the
  // window showed was changed by another program, and the rows are assigned
  // afresh.
  void Settle(const std::vector<int32_t>& stored, int32_t gone = 0, int32_t came = 0);
  // Notes why an operation failed, shows the cabinet as stored, and answers false.
  bool Fail(int32_t status);
  // The failure box of the model's own operations: what failed (UTF-8), and why.
  int FailureBox(const char* what);

  CULDAObj m_obj;
  int32_t m_db = 0;
  ICabinetSink* m_sink = nullptr;
  ICabinetHost* m_host = nullptr;
  QWidget* m_parent = nullptr;
  int m_selShelf = -1;
  int m_selBox = -1;
  int m_shelfDsp = 0;
  int m_shelfCount = 0;
  int32_t m_readFailure = 0;  // a read that failed, until taken
  // The user shelves' ids as the window shows them (the last list read).
  std::vector<int32_t> m_listed;
  int32_t m_failed = 0;
  std::array<Shelf, kMaxShelves> m_cache;
  // Inside a batch, deleted boxes are told to other windows only once the
  // batch has landed (CHeldDeletes).
  std::vector<int32_t>* m_heldDeleteNotices = nullptr;
  size_t m_work = 0;
  // The long operation under way, which the steps ask (WorkSteps.h).
  CWorkSteps* m_steps = nullptr;
  bool m_stopped = false;
  bool m_told = false;
  class CStepsScope;
  class CHeldDeletes;
};
