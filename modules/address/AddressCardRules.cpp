/*
 * Holds the card's decisions as plain functions: each result depends only on the arguments, and no
 * window or database is touched. The caller carries the results out. Some belong together:
 * NextCardState feeds CardSaveButtons, and the question from CardCloseQuestion goes with the
 * user's answer to CardCloseAfter.
 */
#include "AddressCardRules.h"

#include "CodePage.h"
#include "EngineStatus.h"
#include "LinkedRecordOpen.h"
#include "MessageBoxFlags.h"

CAddressCardState NextCardState(CAddressCardState state, ECardEvent event) {
  switch (event) {
    case ECardEvent::kShowNew:
    case ECardEvent::kSwitchDatabase: return {0, 0};
    case ECardEvent::kShowStored:
    case ECardEvent::kSaved: return {0, 1};
    case ECardEvent::kEdit: return {1, 0};
    case ECardEvent::kOwnNotice: return state;
  }
  return state;
}

// A new untouched card, {0, 0}, enables neither button, a stored one, {0, 1}, only the first, and
// an edited one, {1, 0}, both.
CCardSaveButtons CardSaveButtons(CAddressCardState state) {
  return {state.modified != 0 || state.unchangedStored != 0, state.modified != 0};
}

int CardSaveCheck(bool nameEmpty, bool secret) {
  // The name comes first: a secret card without a name gets 805, not 849.
  if (nameEmpty) return 805;
  if (secret) return 849;
  return 0;
}

int CardCloseQuestion(bool modified, bool openedOnRecord) {
  if (!modified) return 0;
  return openedOnRecord ? 851 : 850;
}

bool CardCloseAfter(int question, int answer, bool saveWrote) {
  if (question == 0) return true;
  if (answer == IDCANCEL) return false;
  // After yes, a save that wrote nothing keeps the card open, so the edits are not lost. An answer
  // other than yes or cancel closes without saving.
  if (answer == IDYES) return saveWrote;
  return true;
}

// Parts this database's items into the card's own record and the rest, then decides by type. With
// database 1, record 7 and items (1,7), (1,9), (2,7), own is set, 9 is collected and the last is
// skipped. Type 3 then closes the card; type 1 reloads it, or only its check mark if modified, and
// refills the links.
CCardNoticeAction CardNoticeAction(int type, int32_t db, int32_t recordId, bool modified,
                                   const std::vector<std::pair<int32_t, int32_t>>& items) {
  CCardNoticeAction a;
  if (type != 1 && type != 3) return a;
  bool own = false;
  for (const auto& [itemDb, id] : items) {
    if (itemDb != db) continue;
    // A card not yet stored has record id 0, and no item may count as its own.
    if (recordId != 0 && id == recordId)
      own = true;
    else
      a.deleted.push_back(id);
  }
  if (type == 3) {
    if (own) {
      a.close = true;
      a.deleted.clear();
      return a;
    }
    a.rebuildLinks = !a.deleted.empty();
    return a;
  }
  // A changed card keeps its edits: only the check mark follows, and the
  // stamp its save checks stays, so that the save asks before overwriting.
  if (own) {
    if (modified)
      a.refreshCheck = true;
    else
      a.reloadAll = true;
  }
  a.refillLinks = !a.deleted.empty();
  // For type 1 the collected ids only showed that other records changed, so they must not leave
  // here as deletions.
  a.deleted.clear();
  return a;
}

CFocusTarget FocusCodeTarget(int code) {
  switch (code) {
    case 0: return {-1, kCardCategoryButton};
    case 1: return {-1, kCardCheck};
    case 3: return {0, kOfficeLast};
    case 4: return {1, kPersonalFirst};
    case 5: return {1, kPersonalLast};
    case 6: return {2, kOtherFirst};
    case 7: return {2, kOtherLast};
    case 8: return {-1, kCardName};
    default: return {};
  }
}

// The ring runs name, reading, category button, the three pages, check, face and back to name.
// Going back enters a page at its last control. Moves inside a page give the default target, and a
// change to one direction needs its mirror in the other.
CFocusTarget FocusRingStep(int from, bool forward) {
  if (forward) {
    switch (from) {
      case kCardName: return {-1, kCardReading};
      case kCardReading: return {-1, kCardCategoryButton};
      case kCardCategoryButton: return {0, kOfficeFirst};
      case kOfficeLast: return {1, kPersonalFirst};
      case kPersonalLast: return {2, kOtherFirst};
      case kOtherLast: return {-1, kCardCheck};
      case kCardCheck: return {-1, kCardFace};
      case kCardFace: return {-1, kCardName};
      default: return {};
    }
  }
  switch (from) {
    case kCardName: return {-1, kCardFace};
    case kCardReading: return {-1, kCardName};
    case kCardCategoryButton: return {-1, kCardReading};
    case kOfficeFirst: return {-1, kCardCategoryButton};
    case kPersonalFirst: return {0, kOfficeLast};
    case kOtherFirst: return {1, kPersonalLast};
    case kCardCheck: return {2, kOtherLast};
    case kCardFace: return {-1, kCardCheck};
    default: return {};
  }
}

// A card with unsaved edits cannot be sent. The line rules differ by target: send mode 1 with line
// type 4 is allowed for target 4 but refused by the default case.
bool CardSendEnabled(const CCardSendLine& line, int32_t recordId, bool modified) {
  if (line.lineInfo != 1 || recordId == 0 || modified) return false;
  const int lt = line.lineType, sm = line.sendMode;
  switch (line.target) {
    case 0: return !(sm == 1 && (lt == 1 || lt == 2));
    case 2: return sm == 0 && lt == 1;
    case 4: return !((sm == 1 && lt == 1) || (sm == 0 && lt == 4));
    default: return !(sm == 1 && lt == 4);
  }
}

// Line type 1 with send type 5 calls without a record, even at id 0. Line type 3 with record 12
// calls with the record and protocol 1, whatever the send type.
CCardSendPlan CardSendPlan(int lineType, int sendType, int32_t recordId) {
  CCardSendPlan plan;
  if (lineType == 1 && sendType != 0 && sendType != 1) {
    plan.call = true;
    return plan;
  }
  if (recordId == 0) return plan;
  plan.call = true;
  plan.withRecord = true;
  plan.protocol = lineType == 1 ? sendType : 1;
  return plan;
}

int CardCategoryIndex(int index, const std::vector<std::string>& names) {
  if (index < 0 || index > 99) return 0;
  // An index without a name falls back to 0, no category, as does one beyond a short list.
  if (static_cast<size_t>(index) >= names.size() || names[static_cast<size_t>(index)].empty()) return 0;
  return index;
}

std::string CardReading(const std::string& reading) { return Cp932Cut(reading, kCardReadingBytes); }

// Only this status proves the record is gone. RebuildLinks keeps a link on other failures, since
// the record may still be there.
bool CardLinkGone(int32_t status) { return status == ENGERR_NOTIP; }
