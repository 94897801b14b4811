#pragma once
// The address card's plain decisions: its record state pair and what it
// enables, the order of the save's checks, the close question and its
// outcome, what a change notice does to the card, the focus ring, the send
// rules, the category index rule, the reading cut, and the window a linked
// record opens in. Texts are CP932.
//
// The state pair (modified, unchanged-stored):
//   new, untouched     0 0   shown with record id 0; the database switch
//   stored, unchanged  0 1   shown with a record id; a save that wrote
//   changed            1 0   any edit
// A change notice for the card's own record keeps the pair.
#include "WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

struct CAddressCardState {
  int modified = 0;
  int unchangedStored = 0;
  bool operator==(const CAddressCardState&) const = default;
};

enum class ECardEvent { kShowNew, kShowStored, kEdit, kSaved, kOwnNotice, kSwitchDatabase };
CAddressCardState NextCardState(CAddressCardState state, ECardEvent event);

// What UpdateSaveState enables: paste to board (40009, 32800) and save
// (40005, 1034).
struct CCardSaveButtons {
  bool board = false;
  bool save = false;
  bool operator==(const CCardSaveButtons&) const = default;
};
CCardSaveButtons CardSaveButtons(CAddressCardState state);

// The save's checks in their order: 805 when the name is empty (nothing
// written), 849 to ask for a secret card, 0 to go on to the write.
int CardSaveCheck(bool nameEmpty, bool secret);

// The close question: 0 none (an unchanged card), 851 for a card opened on
// a record, 850 for a new card.
int CardCloseQuestion(bool modified, bool openedOnRecord);
// Whether QueryClose closes: without a question it does; Cancel keeps the
// card; No closes without writing; Yes closes only when the save wrote.
bool CardCloseAfter(int question, int answer, bool saveWrote);

// What a change notice (type 1 changed, 3 deleted) does to a card showing
// recordId (0: a new card) of db. items: the (database, record) pairs of
// the notice.
struct CCardNoticeAction {
  bool close = false;          // the own record was deleted
  bool refreshCheck = false;   // the own record changed under a changed card: only its check mark follows
  bool reloadAll = false;      // the own record changed under an unchanged card: read again whole
  bool refillLinks = false;    // a linked record changed
  bool rebuildLinks = false;   // a linked record was deleted
  std::vector<int32_t> deleted;  // the other ids of a deletion notice
};
CCardNoticeAction CardNoticeAction(int type, int32_t db, int32_t recordId, bool modified,
                                   const std::vector<std::pair<int32_t, int32_t>>& items);

// The focus ring. Controls of the card and the first and last field of
// each page.
enum ECardControl : int {
  kCardName = 1150,
  kCardReading = 1051,
  kCardCategoryButton = 1054,
  kCardCheck = 1064,
  kCardFace = 1028,
  kOfficeFirst = 1068,
  kOfficeLast = 1082,
  kPersonalFirst = 1078,
  kPersonalLast = 1077,
  kOtherFirst = 1002,
  kOtherLast = 1025,
};
struct CFocusTarget {
  int page = -1;    // the page to show first (0 office, 1 personal, 2 other); -1 none
  int control = 0;  // 0: nothing (or, for a ring step, the dialog order inside the form)
  bool operator==(const CFocusTarget&) const = default;
};
// A focus request of a page or the face window (MsgId[1], codes 0-8).
CFocusTarget FocusCodeTarget(int code);
// Tab (forward) or Shift+Tab from a control of the card.
CFocusTarget FocusRingStep(int fromControl, bool forward);

// Whether the card's send command (40056) is enabled.
struct CCardSendLine {
  int lineInfo = 1;
  int target = 0;
  int lineType = 1;
  int sendMode = 0;
};
bool CardSendEnabled(const CCardSendLine& line, int32_t recordId, bool modified);
// What the send command hands the host: the record (or an empty selection)
// and the protocol to set first (-1: none). call false: nothing is sent.
struct CCardSendPlan {
  bool call = false;
  bool withRecord = false;
  int protocol = -1;
  bool operator==(const CCardSendPlan&) const = default;
};
CCardSendPlan CardSendPlan(int lineType, int sendType, int32_t recordId);

// A category index as the card keeps it: 0 outside 0-99 and for a slot
// whose name is empty.
int CardCategoryIndex(int index, const std::vector<std::string>& names);

// The reading the card keeps: at most 16 bytes, never halving a character.
inline constexpr size_t kCardReadingBytes = 16;
inline constexpr size_t kCardNameBytes = 256;
std::string CardReading(const std::string& reading);

// Whether a link whose record read answered status is dropped from the
// card: only when the record no longer exists (5003); a read that failed
// for another reason (a lock held a moment, say) keeps the link.
bool CardLinkGone(int32_t status);

// The most links a card takes from one drop.
inline constexpr int kCardLinkLimit = 64;
