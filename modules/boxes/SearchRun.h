#pragma once
// One search run: empties the search-result box (0x3010), searches each
// folder of the settings with its group's filter, puts the hits into the
// result box folder by folder, and at the end opens the result list or says
// that nothing was found.
//
// Refining (the box searched is 0x3010 itself): the previous results first
// move into the work box 0x300F, which is searched in their place and keeps
// them afterwards. The move lands whole before 0x3010 is emptied, so a
// refine whose move fails ends with 0x3010 as it was.
//
// Emptying. The previous results leave 0x3010 in one write, however many
// they are: the box holds them all or none, so a box half emptied never
// passes for results, and a cancel right after the run began waits for no
// emptying in parts.
//
// One run at a time. A run holds the result box (CFukuroHold) from before
// its emptying to the end of End: a run of another window or another suite
// on the database meanwhile is refused at once, in words, and touches
// nothing, so that a run's results are its own until it is done and the
// count it says is the count of its own hits. The refine's work box 0x300F
// is written only by a run, so the same hold keeps it.
//
// Locks. A folder is read through a read open, and 0x3010 is lock-opened
// only to store one folder's hits (a part of them at a time, see
// kSearchStorePart): a lock-open is a database-wide batch, and
// while it stood every other window's write to the database (made between
// records, when the run lets events through) would be refused.
//
// keepGoing is asked before every record read, and a read looks at a
// bounded number of records (a few milliseconds' worth) for its next hit,
// so it is asked often whether hits are many or none; false stops the run
// as the user's cancel does: the hits read so far are stored and the list
// opens on them. The caller decides how often it really lets events through.
// turn, when given, lets events through at once: it is called right before
// each write to a box, so that a write never comes on top of a stretch of
// reading that had no turn (the longest wait is then the longer of the
// caller's interval and one write).
#include "SearchSettings.h"
#include "SearchFilter.h"
#include "SelectTips.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CFukuroHold;
class CULDAObj;

// What the run reports upward: messages and the host's part of the end.
class CSearchRunOwner {
 public:
  virtual ~CSearchRunOwner() = default;
  // A failed database status (the kit's box with its context).
  virtual void ShowStatusError(int32_t status, int number, long context) = 0;
  virtual void ShowInfo(int number) = 0;
  // The same with a line of its own after the numbered text (CP932).
  virtual void ShowInfoWith(int number, const std::string& line) = 0;
  virtual void ShowWarning(int number) = 0;
  // A text of the run's own (CP932), as a warning.
  virtual void ShowText(const std::string& text) = 0;
  // Asks the host for the file-box list on 0x3010 (placement cleared first).
  virtual int32_t OpenResultList() = 0;
  // Tells open result lists about 0x3010: 101 gone, 102 read again.
  virtual int32_t NotifyBox(int32_t code) = 0;
};

// The references stored at once, at most: a folder with more hits stores
// them a part at a time as the run goes, so that each write is short: a few
// milliseconds for 128 references in a folder of a million records on a
// busy machine, well inside the window's pump interval (512 took 8 - 21 ms).
inline constexpr int kSearchStorePart = 128;

// One step of a run: the folders searched with one group's filter.
struct CSearchStep {
  ESearchGroup group = ESearchGroup::MemoField;
  std::vector<int32_t> folders;
  bool kindTest = false;  // only records of a selected kind count (a box holds every kind)
};

// The steps of the settings, in run order. A box search of 0x3010 searches
// the work box 0x300F (where refining moves the results).
std::vector<CSearchStep> SearchStepsOf(const CSearchSettings& settings);

// Whether a record kind passes the kind test of a box search.
bool SearchKindSelected(uint16_t kind, int kinds);

struct CSearchOutcome {
  bool failed = false;     // a step failed (message shown) before its end
  bool cancelled = false;  // keepGoing answered false
  bool refused = false;    // the result box was another run's (said): nothing was done
};

// What a run refused because another one holds the result box says (UTF-8).
inline constexpr const char* kSearchBusyText =
    "このデータベースでは、ほかの検索（もう一つの Korvastel など）が実行中です。\n"
    "その検索が終わってから、もう一度検索してください。";

class CSearchRun {
 public:
  using KeepGoing = std::function<bool()>;
  using Turn = std::function<void()>;

  CSearchRun(CULDAObj& obj, int32_t db, CSearchRunOwner& owner);
  ~CSearchRun();

  // Takes the result box for this run; false, with the reason said
  // (kSearchBusyText while another run holds it), when it cannot. Search
  // takes it itself when it was not taken before.
  bool Hold();

  // Holds the result box, clears (and for refining moves) the boxes, then
  // searches step by step, stopping at the first that fails or at a cancel.
  // A run refused the result box does nothing more (outcome.refused).
  CSearchOutcome Search(const CSearchSettings& settings, const KeepGoing& keepGoing, const Turn& turn = {});
  // The end of a run, once the window is usable again: a failure tells the
  // lists that the results are gone (101); no result gives 101 and message
  // 870; otherwise the list opens on the results and the open lists read
  // them again (102; 2003 when the host answers 2). A run the user stopped
  // looked at a part only, so it never says 870: with no result it says
  // 892, and with results it says 893 with their number before the list
  // opens on them. A result box that cannot be counted is said (785) and
  // the list opens as for results. A refused run ends with nothing said or
  // told: the result box and its lists are the other run's. The number of
  // results (0 when they cannot be counted). The hold ends here.
  int32_t End(const CSearchOutcome& outcome);

 private:
  bool Clear(bool refine);
  bool Empty(int32_t folder);
  // One folder; false when it failed or was cancelled (*cancelled says which).
  bool SearchFolder(int32_t folder, const std::string& filter, bool kindTest, int kinds, const KeepGoing& keepGoing,
                    bool* cancelled);
  bool Store(CSelectTips hits);
  void GiveTurn() const {
    if (m_turn) m_turn();
  }

  CULDAObj& m_obj;
  int32_t m_db;
  CSearchRunOwner& m_owner;
  Turn m_turn;  // of the run under way
  std::unique_ptr<CFukuroHold> m_hold;  // the result box's, from Hold to the end of End
};
