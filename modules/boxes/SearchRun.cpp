#include "SearchRun.h"

#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroHold.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include "EngineStatus.h"

namespace {

// The kit's box of a failed folder step (the number says "database work").
constexpr int kMsgDatabase = 785;
// Nothing found, by a run that looked everywhere; by a run the user
// stopped; what a stopped run found, shown.
constexpr int kMsgNothingFound = 870;
constexpr int kMsgStoppedNothingFound = 892;
constexpr int kMsgStoppedShowingFound = 893;
constexpr long kContextOpen = 0;
constexpr long kContextRead = 20000000;
// What one read may look at before keepGoing is asked again.
constexpr CReadBudget kReadSlice{2048, 5};

}  // namespace

std::vector<CSearchStep> SearchStepsOf(const CSearchSettings& s) {
  std::vector<CSearchStep> steps;
  if (s.box != 0) {
    steps.push_back({ESearchGroup::Box, {s.box == FUKURO_SEARCHRESULT ? FUKURO_SEARCHWORK : s.box}, true});
    return steps;
  }
  if (s.kinds & (kSearchKindPlan | kSearchKindSchedule | kSearchKindAction)) {
    CSearchStep step{ESearchGroup::MemoField, {}, false};
    if (s.kinds & kSearchKindPlan) step.folders.insert(step.folders.end(), {FUKURO_PLAN, FUKURO_MILESTONE, FUKURO_DETAILPLAN});
    if (s.kinds & kSearchKindSchedule) step.folders.push_back(FUKURO_SCHEDULE);
    if (s.kinds & kSearchKindAction) step.folders.push_back(FUKURO_ACTION);
    steps.push_back(std::move(step));
  }
  if (s.kinds & kSearchKindMemo) steps.push_back({ESearchGroup::Memos, {FUKURO_MEMO}, false});
  if (s.kinds & kSearchKindAddress) steps.push_back({ESearchGroup::Addresses, {FUKURO_ADDRESSBOOK}, false});
  if (s.kinds & kSearchKindDocument) steps.push_back({ESearchGroup::Documents, {FUKURO_DOCUMENT}, false});
  return steps;
}

bool SearchKindSelected(uint16_t kind, int kinds) {
  switch (kind & TIPFLAG_GROUPMASK) {
    case 0x100: return kinds & kSearchKindPlan;
    case 0x200: return kinds & kSearchKindSchedule;
    case 0x300: return kinds & kSearchKindAction;
    case 0x400: return kinds & kSearchKindAddress;
    case 0x500: return kinds & kSearchKindMemo;
    case 0xF00: return kinds & kSearchKindDocument;
    default: return false;
  }
}

CSearchRun::CSearchRun(CULDAObj& obj, int32_t db, CSearchRunOwner& owner) : m_obj(obj), m_db(db), m_owner(owner) {}

CSearchRun::~CSearchRun() = default;

bool CSearchRun::Hold() {
  if (m_hold && m_hold->IsHeld()) return true;
  m_hold = std::make_unique<CFukuroHold>(m_obj, m_db, FUKURO_SEARCHRESULT);
  if (m_hold->IsHeld()) return true;
  // Another run is filling the box: this one waits for nothing and leaves
  // it, and the lists that show it, as they are.
  if (m_hold->Status() == ENGERR_BUSY) m_owner.ShowText(Utf8ToCp932(kSearchBusyText));
  else m_owner.ShowStatusError(m_hold->Status(), kMsgDatabase, kContextOpen);
  m_hold.reset();
  return false;
}

CSearchOutcome CSearchRun::Search(const CSearchSettings& settings, const KeepGoing& keepGoing, const Turn& turn) {
  m_turn = turn;
  struct CTurnEnd {
    Turn& turn;
    ~CTurnEnd() { turn = nullptr; }
  } turnEnd{m_turn};
  CSearchOutcome outcome;
  if (!Hold()) {
    outcome.refused = true;
    return outcome;
  }
  if (!Clear(settings.box == FUKURO_SEARCHRESULT)) {
    outcome.failed = true;
    return outcome;
  }
  for (const CSearchStep& step : SearchStepsOf(settings)) {
    std::string filter;
    if (!BuildSearchFilter(settings, step.group, &filter)) {
      m_owner.ShowInfo(739);
      outcome.failed = true;
      return outcome;
    }
    for (int32_t folder : step.folders) {
      if (!SearchFolder(folder, filter, step.kindTest, settings.kinds, keepGoing, &outcome.cancelled)) {
        outcome.failed = !outcome.cancelled;
        return outcome;
      }
    }
  }
  return outcome;
}

bool CSearchRun::Clear(bool refine) {
  if (refine) {
    // The previous results move into the work box as one batch: either it
    // holds them all, or nothing changed and 0x3010 is not touched.
    CFukuroScope work(m_obj, m_db, FUKURO_SEARCHWORK, CFukuroScope::kLock);
    int32_t status = work.Status();
    CSelectTips previous;
    if (status == KIT_OK) status = m_obj.EmptyFukuro(m_db, FUKURO_SEARCHWORK);
    if (status == KIT_OK) status = m_obj.GetTipList(m_db, FUKURO_SEARCHRESULT, previous);
    if (status == KIT_OK && !previous.IsEmpty()) status = m_obj.PutTipToFukuro(m_db, FUKURO_SEARCHWORK, previous);
    if (status != KIT_OK && work.IsOpen()) work.Abandon();
    if (status == KIT_OK) status = work.Close();
    m_obj.BeginAdviseData();
    if (status != KIT_OK) {
      m_owner.ShowStatusError(status, kMsgDatabase, kContextOpen);
      return false;
    }
  }
  return Empty(FUKURO_SEARCHRESULT);
}

bool CSearchRun::Empty(int32_t folder) {
  // One write, whatever the previous results held: the box is emptied whole
  // or left as it was, never half emptied to pass for results, and a cancel
  // waits for no emptying (it is answered at the first record read after).
  GiveTurn();
  const int32_t status = m_obj.EmptyFukuro(m_db, folder);
  // Windows that show the box learn that its references left.
  m_obj.BeginAdviseData();
  if (status != KIT_OK) {
    m_owner.ShowStatusError(status, kMsgDatabase, kContextOpen);
    return false;
  }
  return true;
}

bool CSearchRun::SearchFolder(int32_t folder, const std::string& filter, bool kindTest, int kinds,
                              const KeepGoing& keepGoing, bool* cancelled) {
  CSelectTips hits;
  bool ok = true;
  {
    CFukuroScope source(m_obj, m_db, folder);
    if (!source.IsOpen()) {
      m_owner.ShowStatusError(source.Status(), kMsgDatabase, kContextOpen);
      return false;
    }
    if (!filter.empty()) {
      if (const int32_t status = m_obj.TipSearch(m_db, folder, filter.c_str(), 1); status != KIT_OK) {
        m_owner.ShowStatusError(status, kMsgDatabase, kContextRead);
        return false;
      }
    }
    for (;;) {
      if (keepGoing && !keepGoing()) {
        *cancelled = true;
        ok = false;
        break;
      }
      // A read looks at a bounded number of records for the next hit, so
      // keepGoing is asked often however rare the hits are.
      const int32_t status = m_obj.ReadTipWithin(m_db, folder, 1, kReadSlice);
      if (status == ENG_NOTYET) continue;
      if (status != KIT_OK) {
        m_owner.ShowStatusError(status, kMsgDatabase, kContextRead);
        ok = false;
        break;
      }
      int32_t id = 0;
      m_obj.GetTipID(&id);
      if (id == 0) break;
      uint16_t kind = 0;
      if (kindTest && (!m_obj.GetTipFlag(&kind) || !SearchKindSelected(kind, kinds))) continue;
      hits.Add(static_cast<uint32_t>(id));
      // Many hits are stored a part at a time between reads: one store of
      // them all would keep the user waiting for as long as it takes.
      if (hits.GetSize() >= kSearchStorePart) {
        if (!Store(std::move(hits))) return false;
        hits = CSelectTips();
      }
    }
  }
  // What was found before a cancel or a failed read is kept too.
  return Store(std::move(hits)) && ok;
}

bool CSearchRun::Store(CSelectTips hits) {
  if (hits.IsEmpty()) return true;
  GiveTurn();
  CFukuroScope result(m_obj, m_db, FUKURO_SEARCHRESULT, CFukuroScope::kLock);
  int32_t status = result.Status();
  if (status == KIT_OK) {
    status = m_obj.PutTipToFukuro(m_db, FUKURO_SEARCHRESULT, hits);
    if (status == ENGERR_NOTIP) {
      // Events went through between the reads: a hit deleted meanwhile by
      // another window is left out rather than losing the folder's others.
      CSelectTips still;
      for (uint32_t id : hits) {
        if (m_obj.GetTip(m_db, 0, static_cast<int32_t>(id)) == KIT_OK) still.Add(id);
      }
      status = still.IsEmpty() ? KIT_OK : m_obj.PutTipToFukuro(m_db, FUKURO_SEARCHRESULT, still);
    }
  }
  if (status != KIT_OK && result.IsOpen()) result.Abandon();
  if (status == KIT_OK) status = result.Close();
  if (status != KIT_OK) m_owner.ShowStatusError(status, kMsgDatabase, kContextOpen);
  m_obj.BeginAdviseData();
  return status == KIT_OK;
}

int32_t CSearchRun::End(const CSearchOutcome& outcome) {
  if (outcome.refused) return 0;
  // The box is this run's until its end has been said and shown.
  const std::unique_ptr<CFukuroHold> hold = std::move(m_hold);
  int32_t count = 0;
  const int32_t status = m_obj.GetFukuroSize(m_db, FUKURO_SEARCHRESULT, &count);
  if (status != KIT_OK) count = 0;
  if (outcome.failed) {
    m_owner.NotifyBox(101);
    return count;
  }
  // A box that cannot be counted may hold every hit: "nothing found" would
  // hide them. The failure is said, and the list opens on what the box holds.
  if (status != KIT_OK) m_owner.ShowStatusError(status, kMsgDatabase, kContextRead);
  if (status == KIT_OK && count == 0) {
    m_owner.NotifyBox(101);
    m_owner.ShowInfo(outcome.cancelled ? kMsgStoppedNothingFound : kMsgNothingFound);
    return 0;
  }
  if (outcome.cancelled) {
    // The list shows a part of what the search would have found: the user
    // learns so before it opens, with how many it holds.
    if (status == KIT_OK)
      m_owner.ShowInfoWith(kMsgStoppedShowingFound, Utf8ToCp932("見つかったデータ：" + std::to_string(count) + "件"));
    else
      m_owner.ShowInfo(kMsgStoppedShowingFound);
  }
  m_owner.OpenResultList();
  if (m_owner.NotifyBox(102) == 2) m_owner.ShowWarning(2003);
  return count;
}
