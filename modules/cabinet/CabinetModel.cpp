#include "CabinetModel.h"

#include "CabinetFailure.h"
#include "CodePage.h"
#include "DocTipTreat.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "EngineStatus.h"
#include "KitStatus.h"
#include "LookedTips.h"
#include "PIMList.h"
#include "RecordIdSet.h"
#include "TipFlag.h"
#include "VAVARaraze.h"
#include "WorkSteps.h"

#include <QApplication>
#include <QCursor>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr const char* kShelfCreateFailed = "棚の作成に失敗しました。";
constexpr const char* kBoxCreateFailed = "ﾌｧｲﾙﾎﾞｯｸｽの作成に失敗しました。";
constexpr const char* kMergeTooMany =
    "この棚のﾌｧｲﾙﾎﾞｯｸｽと統合する棚のﾌｧｲﾙﾎﾞｯｸｽの合計は、登録できるﾌｧｲﾙﾎﾞｯｸｽの上限を超えます。\n棚の統合はできません。";

// The wait cursor over a long operation, when there is a screen at all.
class CWaitCursor {
 public:
  CWaitCursor() : m_on(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
    if (m_on) QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~CWaitCursor() {
    if (m_on) QApplication::restoreOverrideCursor();
  }
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;

 private:
  bool m_on;
};

// The record's kind, read by id alone.
int32_t KindOf(CULDAObj& obj, int32_t db, uint32_t id, uint16_t* kind) {
  const int32_t status = obj.GetTip(db, 0, static_cast<int32_t>(id));
  if (status != KIT_OK) return status;
  return obj.GetTipFlag(kind) ? KIT_OK : KITERR_BADARG;
}

bool IsPlanMember(uint16_t kind) { return kind == TIPFLAG_MILESTONE || kind == TIPFLAG_DETAILPLAN; }

// The milestones and detail plans filed in the plan folder of plan (none
// when the plan has no folder).
int32_t PlanMembers(CULDAObj& obj, int32_t db, uint32_t plan, CSelectTips& members) {
  int32_t folder = 0;
  {
    CFukuroScope plans(obj, db, FUKURO_PLAN);
    if (!plans.IsOpen()) return plans.Status();
    const int32_t status = obj.GetTip(db, FUKURO_PLAN, static_cast<int32_t>(plan));
    if (status != KIT_OK) return status;
    if (!obj.GetParentPlanFukuro(&folder) || folder == 0) return KIT_OK;
  }
  CSelectTips list;
  int32_t status = obj.GetTipList(db, folder, list);
  if (status != KIT_OK) return status;
  for (uint32_t id : list) {
    uint16_t kind = 0;
    if ((status = KindOf(obj, db, id, &kind)) != KIT_OK) return status;
    if (IsPlanMember(kind)) members.Add(id);
  }
  return KIT_OK;
}

// One batch of this object's writes on db: what it writes lands whole when
// Commit answers 0, and nothing of it when Fail is called.
class CBatch {
 public:
  CBatch(CULDAObj& obj, int32_t db) : m_scope(obj, db, FUKURO_CABINETLIST, CFukuroScope::kLock) {}
  int32_t Status() const { return m_scope.Status(); }
  int32_t Commit() { return m_scope.Close(); }
  void Fail() {
    if (m_scope.IsOpen()) m_scope.Abandon();
  }

 private:
  CFukuroScope m_scope;
};

// References put into a folder in one slice of a long operation: some tens
// of milliseconds of the engine's writing, between two asks.
constexpr int kMembersASlice = 512;

}  // namespace

// A long operation's box and asks, from its start to its end: the steps
// ask it (GoOn), and its end notes whether the user stopped it.
class CCabinetModel::CStepsScope {
 public:
  CStepsScope(CCabinetModel& model, const char* what)
      : m_model(model), m_steps(model.m_parent, QString::fromUtf8(what)) {
    m_model.m_steps = &m_steps;
    m_model.m_stopped = false;
  }
  ~CStepsScope() {
    m_model.m_stopped = m_steps.Stopped();
    m_model.m_steps = nullptr;
  }
  CStepsScope(const CStepsScope&) = delete;
  CStepsScope& operator=(const CStepsScope&) = delete;

 private:
  CCabinetModel& m_model;
  CWorkSteps m_steps;
};

// The box deletions of a batch, told to the other windows once it has
// landed: the outermost scope holds them (an inner one, such as a shelf's
// deletion inside a merge, leaves them to it), and Landed tells them.
class CCabinetModel::CHeldDeletes {
 public:
  explicit CHeldDeletes(CCabinetModel& model) : m_model(model), m_outer(model.m_heldDeleteNotices == nullptr) {
    if (m_outer) m_model.m_heldDeleteNotices = &m_ids;
  }
  ~CHeldDeletes() {
    if (m_outer) m_model.m_heldDeleteNotices = nullptr;
  }
  CHeldDeletes(const CHeldDeletes&) = delete;
  CHeldDeletes& operator=(const CHeldDeletes&) = delete;

  void Landed() {
    if (!m_outer) return;
    m_model.m_heldDeleteNotices = nullptr;
    for (int32_t id : m_ids) m_model.NotifyBox(kBoxDeleted, id);
    m_ids.clear();
  }

 private:
  CCabinetModel& m_model;
  const bool m_outer;
  std::vector<int32_t> m_ids;
};

// The reads a change may take: every one inside the change's batch, so
// what the change decides from is what is stored while it writes. The
// change names its shelves and boxes by id; each is looked for where it is
// listed now (ENGERR_NOFOLDER: listed nowhere, gone).
class CCabinetModel::CChange {
 public:
  explicit CChange(CCabinetModel& model) : m_obj(model.m_obj), m_db(model.m_db) {}
  CChange(const CChange&) = delete;
  CChange& operator=(const CChange&) = delete;

  // The user shelves' ids as the cabinet list holds them.
  int32_t Shelves(std::vector<int32_t>& ids) {
    ids.clear();
    const int32_t status = m_obj.LoadCabCData(m_db);
    if (status != KIT_OK) return status;
    const int count = std::clamp(m_obj.GetCabCount() - 1, 0, kMaxShelves);
    for (int i = 0; i < count; ++i) ids.push_back(m_obj.GetCabFID(i + 1));
    return KIT_OK;
  }

  // Where shelf id is listed now.
  int32_t ShelfAt(int32_t id, int* at) {
    std::vector<int32_t> listed;
    const int32_t status = Shelves(listed);
    if (status != KIT_OK) return status;
    const auto it = id > 0 ? std::find(listed.begin(), listed.end(), id) : listed.end();
    if (it == listed.end()) return ENGERR_NOFOLDER;
    *at = static_cast<int>(it - listed.begin());
    return KIT_OK;
  }

  // The boxes of the shelf listed at at, and its box display position.
  int32_t BoxesOn(int at, std::vector<int32_t>& ids, int* boxDsp = nullptr) {
    ids.clear();
    int32_t status = m_obj.LoadCabCData(m_db);
    if (status == KIT_OK) status = m_obj.LoadKFlCData(m_db, at + 1);
    if (status != KIT_OK) return status;
    const int count = std::clamp(m_obj.GetKFlCount(), 0, kMaxBoxes);
    for (int k = 0; k < count; ++k) ids.push_back(m_obj.GetKFIFID(k));
    if (boxDsp) *boxDsp = std::clamp(m_obj.GetKFlDspP(), 0, std::max(count - 1, 0));
    return KIT_OK;
  }

  // Where box boxId is listed now, looked for first on shelf hint (an id).
  int32_t BoxAt(int32_t hint, int32_t boxId, int* shelf, int* box) {
    std::vector<int32_t> listed;
    int32_t status = Shelves(listed);
    if (status != KIT_OK) return status;
    if (boxId <= 0) return ENGERR_NOFOLDER;
    std::vector<int> order;
    const auto first = std::find(listed.begin(), listed.end(), hint);
    if (first != listed.end()) order.push_back(static_cast<int>(first - listed.begin()));
    for (int i = 0; i < static_cast<int>(listed.size()); ++i)
      if (order.empty() || order.front() != i) order.push_back(i);
    for (int s : order) {
      std::vector<int32_t> boxes;
      if ((status = BoxesOn(s, boxes)) != KIT_OK) return status;
      const auto it = std::find(boxes.begin(), boxes.end(), boxId);
      if (it != boxes.end()) {
        *shelf = s;
        *box = static_cast<int>(it - boxes.begin());
        return KIT_OK;
      }
    }
    return ENGERR_NOFOLDER;
  }

  // The shelf shelfId of database db as stored now: its name, its boxes and
  // their display position. Another database's list is read by an object of
  // its own, so that this object's cabinet tables stay those of the change.
  int32_t SourceShelf(int32_t db, int32_t shelfId, std::string& name, std::vector<int32_t>& boxes, int* boxDsp) {
    if (db == m_db) {
      int at = -1;
      int32_t status = ShelfAt(shelfId, &at);
      if (status == KIT_OK) status = m_obj.GetFukuroName(m_db, shelfId, name);
      return status == KIT_OK ? BoxesOn(at, boxes, boxDsp) : status;
    }
    boxes.clear();
    CULDAObj other;
    if (!other.Init(nullptr)) return KITERR_BADARG;
    int32_t status = other.LoadCabCData(db);
    if (status != KIT_OK) return status;
    int n = -1;
    for (int i = 0; i + 1 < other.GetCabCount(); ++i)
      if (shelfId > 0 && other.GetCabFID(i + 1) == shelfId) n = i;
    if (n < 0) return ENGERR_NOFOLDER;
    if ((status = other.GetFukuroName(db, shelfId, name)) != KIT_OK) return status;
    if ((status = other.LoadKFlCData(db, n + 1)) != KIT_OK) return status;
    const int count = std::clamp(other.GetKFlCount(), 0, kMaxBoxes);
    for (int k = 0; k < count; ++k) boxes.push_back(other.GetKFIFID(k));
    if (boxDsp) *boxDsp = std::clamp(other.GetKFlDspP(), 0, std::max(count - 1, 0));
    return KIT_OK;
  }

  // The records box of database db holds now; a box of this database must
  // be listed on a shelf still (a box taken off its list is gone).
  int32_t Members(int32_t db, int32_t box, CSelectTips& ids) {
    if (db == m_db) {
      int s = -1, q = -1;
      const int32_t status = BoxAt(0, box, &s, &q);
      if (status != KIT_OK) return status;
    }
    return m_obj.GetTipList(db, box, ids);
  }

  // For Settle: the shelf the change took off, the one it put on (both the
  // one it moved).
  int32_t gone = 0;
  int32_t came = 0;
  // The refusal is said by the caller in words of its own (Told).
  bool told = false;

 private:
  CULDAObj& m_obj;
  const int32_t m_db;
};

CCabinetModel::CCabinetModel() = default;

CCabinetModel::~CCabinetModel() {
  DropCache();
  m_obj.End();
}

// ---- set-up

bool CCabinetModel::Init(QWidget* parent, int32_t db, int32_t* error) {
  m_db = db;
  m_parent = parent;
  if (error) *error = 0;
  m_selShelf = m_selBox = -1;
  if (!m_obj.Init(nullptr)) return false;
  const int32_t status = ReadCabinetList();
  if (status != KIT_OK) {
    if (error) *error = status;
    return false;
  }
  return true;
}

int32_t CCabinetModel::ReadCabinetList() {
  const int32_t status = m_obj.LoadCabCData(m_db);
  if (status != KIT_OK) return status;
  m_shelfCount = std::clamp(m_obj.GetCabCount() - 1, 0, kMaxShelves);
  m_shelfDsp = m_obj.GetCabDspP();
  if (m_shelfDsp < 0 || m_shelfDsp >= std::max(m_shelfCount, 1)) m_shelfDsp = 0;
  m_listed.clear();
  for (int i = 0; i < m_shelfCount; ++i) m_listed.push_back(m_obj.GetCabFID(i + 1));
  return KIT_OK;
}

void CCabinetModel::Reload() {
  m_selShelf = m_selBox = -1;
  if (const int32_t status = ReadCabinetList(); status != KIT_OK) {
    NoteReadFailure(status);
    return;
  }
  DropCache();
  Send(WM_CAB_RELOAD);
}

void CCabinetModel::Resync() {
  m_selShelf = m_selBox = -1;
  ReadCabinetList();
  DropCache();
  Send(WM_CAB_RELOAD);
}

bool CCabinetModel::Fail(int32_t status) {
  m_failed = status == KIT_OK ? KITERR_BADARG : status;
  Resync();
  return false;
}

int CCabinetModel::FailureBox(const char* what) {
  if (m_host) m_host->ChangeUIState(0);
  const std::string why = CabinetFailureCause(m_failed);
  const int answer = VAVARaraze(m_parent).TmpInfoMessageBox(Utf8ToCp932(what), why.c_str());
  if (m_host) m_host->ChangeUIState(1);
  return answer;
}

void CCabinetModel::Settle(const std::vector<int32_t>& stored, int32_t gone, int32_t came) {
  // What the window would show had no other program touched the list.
  std::vector<int32_t> expected;
  for (int32_t id : m_listed)
    if (id != gone) expected.push_back(id);
  if (came != 0) {
    const auto at = std::find(stored.begin(), stored.end(), came);
    const size_t pos = std::min(static_cast<size_t>(at - stored.begin()), expected.size());
    expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(pos), came);
  }
  // Each shelf keeps its loaded entry wherever it stands now; the selection
  // follows its shelf.
  const int32_t selected = m_selShelf >= 0 && m_selShelf < static_cast<int>(m_listed.size())
                               ? m_listed[static_cast<size_t>(m_selShelf)]
                               : 0;
  std::array<Shelf, kMaxShelves> old = std::move(m_cache);
  DropCache();
  const int count = std::min(static_cast<int>(stored.size()), kMaxShelves);
  m_selShelf = -1;
  for (int i = 0; i < count; ++i) {
    const int32_t id = stored[static_cast<size_t>(i)];
    if (id == selected) m_selShelf = i;
    for (Shelf& entry : old)
      if (entry.loaded && entry.id == id) {
        m_cache[static_cast<size_t>(i)] = std::move(entry);
        entry = Shelf{};
        break;
      }
  }
  if (m_selShelf < 0) m_selBox = -1;
  m_shelfCount = count;
  m_listed.assign(stored.begin(), stored.begin() + count);
  if (m_shelfDsp >= std::max(count, 1)) m_shelfDsp = std::max(count - 1, 0);
  if (stored == expected) return;
  size_t first = 0;
  while (first < stored.size() && first < expected.size() && stored[first] == expected[first]) ++first;
  Send(WM_CAB_SHELVESMOVED, static_cast<intptr_t>(first));
}

int32_t CCabinetModel::Change(const std::function<int32_t(CChange&)>& change) {
  m_failed = KIT_OK;
  m_told = false;
  CChange c(*this);
  std::vector<int32_t> stored;
  std::vector<int32_t> stale;
  CHeldDeletes deleted(*this);
  CBatch batch(m_obj, m_db);
  int32_t status = batch.Status();
  if (status == KIT_OK) status = DropStale(c, stale);
  if (status == KIT_OK) status = change(c);
  // The list as it stands when the change lands is what the window shows.
  if (status == KIT_OK) status = c.Shelves(stored);
  if (status != KIT_OK) batch.Fail();
  else status = batch.Commit();
  m_obj.BeginAdviseData();
  if (status != KIT_OK) {
    Fail(status);
    m_told = c.told;
    return status;
  }
  deleted.Landed();
  Settle(stored, c.gone, c.came);
  // Shelves another program changed since they were shown are shown afresh.
  int first = -1;
  for (int32_t id : stale)
    if (const int at = FindShelf(m_db, id); at >= 0 && (first < 0 || at < first)) first = at;
  if (first >= 0) Send(WM_CAB_SHELVESMOVED, first);
  return KIT_OK;
}

int32_t CCabinetModel::DropStale(CChange& change, std::vector<int32_t>& stale) {
  std::vector<int32_t> listed;
  int32_t status = change.Shelves(listed);
  if (status != KIT_OK) return status;
  for (Shelf& entry : m_cache) {
    if (!entry.loaded) continue;
    const auto it = std::find(listed.begin(), listed.end(), entry.id);
    if (it == listed.end()) continue;  // gone: the list as stored shows it no more
    std::string name;
    std::vector<int32_t> boxes;
    status = m_obj.GetFukuroName(m_db, entry.id, name);
    if (status == ENGERR_NOFOLDER) name.clear();
    else if (status != KIT_OK) return status;
    if ((status = change.BoxesOn(static_cast<int>(it - listed.begin()), boxes)) != KIT_OK) return status;
    bool same = name == entry.name && boxes == entry.boxIds;
    for (size_t k = 0; same && k < boxes.size(); ++k) {
      std::string box;
      status = m_obj.GetFukuroName(m_db, boxes[k], box);
      if (status == ENGERR_NOFOLDER) box.clear();
      else if (status != KIT_OK) return status;
      same = box == entry.boxNames[k];
    }
    if (same) continue;
    stale.push_back(entry.id);
    entry = Shelf{};
  }
  return KIT_OK;
}

int32_t CCabinetModel::ListedId(int shelf) const {
  return shelf >= 0 && shelf < static_cast<int>(m_listed.size()) ? m_listed[static_cast<size_t>(shelf)] : 0;
}

void CCabinetModel::DropCache() {
  for (Shelf& shelf : m_cache) shelf = Shelf{};
}

void CCabinetModel::GetDBName(std::string& name) { m_obj.GetDBName(m_db, name); }

uint32_t CCabinetModel::GetDBColor() {
  uint32_t colour = 0;
  m_obj.GetDBColor(m_db, &colour);
  return colour;
}

// ---- notices and boxes

void CCabinetModel::Send(int message, intptr_t wParam, intptr_t lParam) {
  if (m_sink) m_sink->CabinetNotify(message, wParam, lParam);
}

void CCabinetModel::SendSelection(int oldShelf, int oldBox) {
  int change[4] = {oldShelf, oldBox, m_selShelf, m_selBox};
  Send(WM_CAB_SELCHANGED, reinterpret_cast<intptr_t>(change));
}

void CCabinetModel::NotifyBox(int32_t code, int32_t id) {
  if (m_host) m_host->NotifyBox(code, id);
}

int CCabinetModel::InfoBox(int number, const char* text1) {
  if (m_host) m_host->ChangeUIState(0);
  const int answer = VAVARaraze(m_parent).InfoMessageBox(number, text1);
  if (m_host) m_host->ChangeUIState(1);
  return answer;
}

int CCabinetModel::WarnBox(int number, unsigned type) {
  if (m_host) m_host->ChangeUIState(0);
  const int answer = VAVARaraze(m_parent).WarnMessageBox(number, type);
  if (m_host) m_host->ChangeUIState(1);
  return answer;
}

int CCabinetModel::TextBox(const char* utf8) {
  if (m_host) m_host->ChangeUIState(0);
  const int answer = VAVARaraze(m_parent).TmpInfoMessageBox(Utf8ToCp932(utf8));
  if (m_host) m_host->ChangeUIState(1);
  return answer;
}

// ---- the cache

CCabinetModel::Shelf* CCabinetModel::Entry(int shelf) {
  if (shelf < 0 || shelf >= m_shelfCount) return nullptr;
  Shelf& entry = m_cache[static_cast<size_t>(shelf)];
  if (entry.loaded) return &entry;
  // The row shows the shelf the window's list holds there, read by its id
  // wherever another program has moved it since: no shelf shows twice, none
  // goes missing. A read that fails caches nothing: the shelf answers as
  // absent until a later read succeeds, and no operation works on half of it.
  CWaitCursor wait;
  Shelf read;
  read.id = ListedId(shelf);
  if (read.id <= 0) return nullptr;
  if (const int32_t status = m_obj.LoadCabCData(m_db); status != KIT_OK) return NoteReadFailure(status);
  int at = -1;
  const int listed = std::clamp(m_obj.GetCabCount() - 1, 0, kMaxShelves);
  for (int i = 0; i < listed && at < 0; ++i)
    if (m_obj.GetCabFID(i + 1) == read.id) at = i;
  // A cabinet whose folder is gone (a damaged database, or a shelf another
  // program deleted since the list was read) shows no name.
  const int32_t named = m_obj.GetFukuroName(m_db, read.id, read.name);
  if (named == ENGERR_NOFOLDER) read.name.clear();
  else if (named != KIT_OK) return NoteReadFailure(named);
  const int32_t boxesRead = at >= 0 ? m_obj.LoadKFlCData(m_db, at + 1) : KIT_OK;
  if (at >= 0 && boxesRead == KIT_OK) {
    const int count = std::clamp(m_obj.GetKFlCount(), 0, kMaxBoxes);
    read.boxDsp = m_obj.GetKFlDspP();
    if (read.boxDsp < 0 || read.boxDsp >= count) read.boxDsp = 0;
    for (int k = 0; k < count; ++k) read.boxIds.push_back(m_obj.GetKFIFID(k));
  } else if (at >= 0 && named == KIT_OK) {
    return NoteReadFailure(boxesRead);
  }
  for (int32_t id : read.boxIds) {
    std::string name;
    const int32_t status = m_obj.GetFukuroName(m_db, id, name);
    if (status == ENGERR_NOFOLDER) name.clear();
    else if (status != KIT_OK) return NoteReadFailure(status);
    read.boxNames.push_back(std::move(name));
  }
  read.loaded = true;
  entry = std::move(read);
  return &entry;
}

CCabinetModel::Shelf* CCabinetModel::NoteReadFailure(int32_t status) {
  if (m_readFailure == KIT_OK) m_readFailure = status;
  return nullptr;
}

int32_t CCabinetModel::TakeReadFailure() { return std::exchange(m_readFailure, KIT_OK); }

bool CCabinetModel::IsShelfLoaded(int shelf) const {
  return shelf >= 0 && shelf < kMaxShelves && m_cache[static_cast<size_t>(shelf)].loaded;
}

// ---- selection

int CCabinetModel::GetSelectionKind() const {
  if (m_selShelf < 0) return 0;
  return m_selBox < 0 ? 1 : 2;
}

void CCabinetModel::SelectShelf(int shelf) {
  if (shelf == m_selShelf && m_selBox == -1) return;
  const int oldShelf = m_selShelf, oldBox = m_selBox;
  m_selShelf = shelf;
  m_selBox = -1;
  SendSelection(oldShelf, oldBox);
}

void CCabinetModel::SelectBox(int shelf, int box) {
  if (shelf == m_selShelf && box == m_selBox) return;
  const int oldShelf = m_selShelf, oldBox = m_selBox;
  m_selShelf = shelf;
  m_selBox = box;
  SendSelection(oldShelf, oldBox);
}

void CCabinetModel::GetSelection(int* shelf, int* box) const {
  if (shelf) *shelf = m_selShelf;
  if (box) *box = m_selBox;
}

void CCabinetModel::ClearSelection() {
  const int oldShelf = m_selShelf, oldBox = m_selBox;
  m_selShelf = m_selBox = -1;
  SendSelection(oldShelf, oldBox);
}

// ---- display positions

// The window shows the new position whatever becomes of storing it.
int32_t CCabinetModel::SetShelfDisplayPos(int pos, int notify) {
  m_shelfDsp = pos;
  std::optional<std::vector<int32_t>> stored;
  const int32_t status = StoreDisplayPos(0, pos, stored);
  // Scrolled to shelves another program moved, added or took off since the
  // list was read: the rows show the list as stored, each shelf once.
  if (stored) Settle(*stored);
  if (notify == 1) Send(WM_CAB_SHELFSCROLL, m_shelfDsp);
  return status;
}

int CCabinetModel::GetBoxDisplayPos(int shelf) {
  const Shelf* entry = Entry(shelf);
  return entry ? entry->boxDsp : 0;
}

int32_t CCabinetModel::SetBoxDisplayPos(int shelf, int pos, int notify) {
  Shelf* entry = Entry(shelf);
  if (!entry) return KITERR_BADARG;
  entry->boxDsp = pos;
  const int32_t id = entry->id;
  std::optional<std::vector<int32_t>> stored;
  const int32_t status = StoreDisplayPos(id, pos, stored);
  if (stored) Settle(*stored);
  const int now = FindShelf(m_db, id);
  if (notify == 1 && now >= 0) Send(WM_CAB_BOXESCHANGED, now);
  return status;
}

// A position goes into its list under a batch that holds the list from its
// read to its write, so the rest of the list goes back as stored. The batch
// is only tried: a scroll must not keep the window waiting for another
// program's long batch, and a position not stored costs nothing but where
// the list opens next time. A shelf's boxes keep theirs wherever another
// program has moved the shelf; a shelf gone keeps none. stored gets the
// user shelves as the batch read them (nothing when it was not taken).
int32_t CCabinetModel::StoreDisplayPos(int32_t shelfId, int pos, std::optional<std::vector<int32_t>>& stored) {
  CFukuroScope batch(m_obj, m_db, FUKURO_CABINETLIST, CFukuroScope::kTryLock);
  if (batch.Status() == ENGERR_BUSY) return KIT_OK;
  if (!batch.IsOpen()) return batch.Status();
  CChange c(*this);
  std::vector<int32_t> listed;
  int32_t status = c.Shelves(listed);
  if (status != KIT_OK) return status;
  int at = -1;
  if (shelfId != 0) {
    const auto it = std::find(listed.begin(), listed.end(), shelfId);
    if (it != listed.end()) at = static_cast<int>(it - listed.begin());
  }
  if (shelfId != 0 && at < 0) {
    // Gone: nothing to keep a position for.
    stored = std::move(listed);
    return KIT_OK;
  }
  if (shelfId != 0 && (status = m_obj.LoadKFlCData(m_db, at + 1)) != KIT_OK) return status;
  const int was = shelfId == 0 ? m_obj.GetCabDspP() : m_obj.GetKFlDspP();
  if (shelfId == 0) m_obj.SetCabDspP(pos);
  else m_obj.SetKFlDspP(pos);
  if ((shelfId == 0 ? m_obj.GetCabDspP() : m_obj.GetKFlDspP()) != was)
    status = shelfId == 0 ? m_obj.ModifyCabCData(m_db) : m_obj.ModifyKFlCData(m_db, at + 1);
  const int32_t closed = batch.Close();
  if (status == KIT_OK && closed == KIT_OK) stored = std::move(listed);
  return status != KIT_OK ? status : closed;
}

// ---- queries

int CCabinetModel::GetBoxCount(int shelf) {
  const Shelf* entry = Entry(shelf);
  return entry ? static_cast<int>(entry->boxIds.size()) : 0;
}

void CCabinetModel::GetShelfName(int shelf, std::string& name) {
  const Shelf* entry = Entry(shelf);
  name = entry ? entry->name : std::string();
}

void CCabinetModel::GetBoxName(int shelf, int box, std::string& name) {
  const Shelf* entry = Entry(shelf);
  name = entry && box >= 0 && box < static_cast<int>(entry->boxNames.size()) ? entry->boxNames[static_cast<size_t>(box)]
                                                                             : std::string();
}

int32_t CCabinetModel::GetShelfId(int shelf) {
  const Shelf* entry = Entry(shelf);
  return entry ? entry->id : 0;
}

int32_t CCabinetModel::GetBoxId(int shelf, int box) {
  const Shelf* entry = Entry(shelf);
  return entry && box >= 0 && box < static_cast<int>(entry->boxIds.size()) ? entry->boxIds[static_cast<size_t>(box)] : 0;
}

int CCabinetModel::FindShelf(int32_t db, int32_t shelfId) {
  if (shelfId <= 0) return -1;  // no folder has it; an unreadable shelf answers 0
  if (db == m_db) {
    const auto it = std::find(m_listed.begin(), m_listed.end(), shelfId);
    return it == m_listed.end() ? -1 : static_cast<int>(it - m_listed.begin());
  }
  // Another database's list is read by an object of its own, so this
  // object's cabinet tables stay those of the database shown.
  CULDAObj other;
  if (!other.Init(nullptr) || other.LoadCabCData(db) != KIT_OK) return -1;
  const int count = other.GetCabCount();
  for (int i = 0; i < count - 1; ++i)
    if (other.GetCabFID(i + 1) == shelfId) return i;
  return -1;
}

bool CCabinetModel::FindBox(int32_t boxId, int* shelf, int* box) {
  for (int s = 0; s < m_shelfCount; ++s) {
    const Shelf* entry = Entry(s);
    if (!entry) return false;  // unreadable now: not found rather than a wrong place
    const auto it = std::find(entry->boxIds.begin(), entry->boxIds.end(), boxId);
    if (it != entry->boxIds.end()) {
      if (shelf) *shelf = s;
      if (box) *box = static_cast<int>(it - entry->boxIds.begin());
      return true;
    }
  }
  return false;
}

bool CCabinetModel::CheckShelfRoom() {
  if (m_shelfCount != kMaxShelves) return true;
  InfoBox(735);
  return false;
}

bool CCabinetModel::CheckBoxRoom(int shelf) {
  if (GetBoxCount(shelf) != kMaxBoxes) return true;
  InfoBox(736);
  return false;
}

bool CCabinetModel::AllOfKind(int systemBox, int32_t srcDb, int count, const uint32_t* ids) {
  static constexpr uint16_t kClasses[] = {TIPFLAG_PLAN, 0x200, 0x500, 0x300, 0x400, 0xF00};
  if (systemBox < 0 || systemBox > 5 || count <= 0 || !ids) return false;
  for (int i = 0; i < count; ++i) {
    uint16_t kind = 0;
    if (KindOf(m_obj, srcDb, ids[i], &kind) != KIT_OK) return false;
    const bool fits = systemBox == 0 ? kind == TIPFLAG_PLAN : (kind & 0xF00) == kClasses[systemBox];
    if (!fits) return false;
  }
  return true;
}

// ---- shelves

bool CCabinetModel::CreateShelf(const std::string& name, int notify) {
  m_failed = KIT_OK;
  m_told = false;
  if (m_shelfCount >= kMaxShelves) return false;
  // The new shelf comes last on the list as stored, after any another
  // program added since this window read it.
  int32_t id = 0;
  const int32_t status = Change([&](CChange& c) {
    const int32_t put = m_obj.PutCab(m_db, name, &id);
    c.came = id;
    return put;
  });
  if (status != KIT_OK) {
    FailureBox(kShelfCreateFailed);
    return false;
  }
  const int index = FindShelf(m_db, id);
  Entry(index);
  const int oldShelf = m_selShelf, oldBox = m_selBox;
  m_selShelf = index;
  m_selBox = -1;
  SendSelection(oldShelf, oldBox);
  if (notify == 1) Send(WM_CAB_SHELFADDED, index);
  return true;
}

// The shelf is renamed by its id, wherever another program has moved it.
bool CCabinetModel::RenameShelf(int shelf, const std::string& name) {
  m_failed = KIT_OK;
  m_told = false;
  const int32_t id = ListedId(shelf);
  int at = -1;
  const int32_t status = Change([&](CChange& c) {
    int32_t step = id == 0 ? KITERR_BADARG : c.ShelfAt(id, &at);
    if (step == KIT_OK) step = m_obj.SetFukuroName(m_db, id, name);
    return step;
  });
  if (status != KIT_OK) return false;
  if (Shelf* entry = Entry(at)) entry->name = name;
  Send(WM_CAB_SHELFRENAMED, at);
  return true;
}

// Inside the change's batch (with its CHeldDeletes): the box id listed at
// box of shelf comes off its shelf, then its references and its folder go.
// The batch lands all of it or none, so no box stays listed without its folder.
int32_t CCabinetModel::RemoveBoxAt(int shelf, int box, int32_t id) {
  int32_t status = m_obj.LoadCabCData(m_db);
  if (status == KIT_OK) status = m_obj.LoadKFlCData(m_db, shelf + 1);
  if (status == KIT_OK && m_obj.GetKFIFID(box) != id) status = KITERR_CHANGED;
  if (status == KIT_OK) status = m_obj.DelKFl(m_db, shelf + 1, box);
  if (status != KIT_OK) return status;
  status = DeleteBoxFolder(id);
  // Gone from every list, so gone for every window, even when its folder stays.
  if (m_heldDeleteNotices) m_heldDeleteNotices->push_back(id);
  else NotifyBox(kBoxDeleted, id);
  return status;
}

int32_t CCabinetModel::DeleteBoxFolder(int32_t id) {
  CSelectTips tips;
  int32_t status = m_obj.GetTipList(m_db, id, tips);
  if (status == ENGERR_NOFOLDER) return KIT_OK;  // already gone: as good as deleted
  if (status != KIT_OK) return status;
  if (!tips.IsEmpty() && (status = m_obj.RemoveTipFromFukuro(m_db, id, tips)) != KIT_OK) return status;
  status = m_obj.FukuroDelete(m_db, id);
  return status == ENGERR_NOFOLDER ? KIT_OK : status;
}

// The box is found by its id inside the batch, wherever another program
// has moved it.
CabDeleteOutcome CCabinetModel::DeleteBox(int shelf, int box, int confirm) {
  m_failed = KIT_OK;
  m_told = false;
  if (!Entry(shelf) || box < 0 || box >= GetBoxCount(shelf)) return CabDeleteOutcome::Failed;
  const int32_t shelfId = GetShelfId(shelf);
  const int32_t id = GetBoxId(shelf, box);
  if (confirm == 1 && WarnBox(837, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
    return CabDeleteOutcome::Declined;
  CWaitCursor wait;
  int s = -1, q = -1;
  const int32_t status = Change([&](CChange& c) {
    int32_t step = c.BoxAt(shelfId, id, &s, &q);
    if (step == KIT_OK) step = RemoveBoxAt(s, q, id);
    return step;
  });
  if (status != KIT_OK) return CabDeleteOutcome::Failed;
  m_cache[static_cast<size_t>(s)].loaded = false;
  ClearSelection();
  Send(WM_CAB_BOXESCHANGED, s);
  return CabDeleteOutcome::Done;
}

int32_t CCabinetModel::RemoveShelfAt(CChange& change, int shelf, int32_t id) {
  std::vector<int32_t> boxes;
  int32_t status = change.BoxesOn(shelf, boxes);
  for (int k = static_cast<int>(boxes.size()) - 1; k >= 0 && status == KIT_OK; --k)
    status = RemoveBoxAt(shelf, k, boxes[static_cast<size_t>(k)]);
  if (status == KIT_OK) status = m_obj.LoadCabCData(m_db);
  if (status == KIT_OK && m_obj.GetCabFID(shelf + 1) != id) status = KITERR_CHANGED;
  if (status == KIT_OK) status = m_obj.DelCab(m_db, shelf + 1);
  // The shelf folder goes after its entry; the keep cabinet's folder is
  // never deleted.
  if (status == KIT_OK && id != FUKURO_KEEPCABINET) {
    status = m_obj.FukuroDelete(m_db, id);
    if (status == ENGERR_NOFOLDER) status = KIT_OK;
  }
  change.gone = id;
  return status;
}

// The shelf goes by its id, wherever another program has moved it, with
// the boxes it holds as stored. A shelf the person was asked about as empty
// (836) that holds boxes now is not deleted: that was not what was asked.
CabDeleteOutcome CCabinetModel::DeleteShelf(int shelf, int confirm, int notify) {
  m_failed = KIT_OK;
  m_told = false;
  if (!Entry(shelf)) return CabDeleteOutcome::Failed;
  const bool askedEmpty = confirm == 1 && GetBoxCount(shelf) == 0;
  if (confirm == 1) {
    const int number = askedEmpty ? 836 : 834;
    if (WarnBox(number, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES) return CabDeleteOutcome::Declined;
  }
  CWaitCursor wait;
  const int32_t id = GetShelfId(shelf);
  const int32_t status = Change([&](CChange& c) {
    int at = -1;
    int32_t step = c.ShelfAt(id, &at);
    std::vector<int32_t> boxes;
    if (step == KIT_OK && askedEmpty) step = c.BoxesOn(at, boxes);
    if (step == KIT_OK && !boxes.empty()) step = KITERR_CHANGED;
    if (step == KIT_OK) step = RemoveShelfAt(c, at, id);
    return step;
  });
  if (status != KIT_OK) return CabDeleteOutcome::Failed;
  m_selShelf = m_selBox = -1;
  if (notify == 1) Send(WM_CAB_SHELFREMOVED, shelf);
  return CabDeleteOutcome::Done;
}

// The shelf moves before the shelf the window showed at row to (-1: to the
// end), both found by their ids wherever another program has moved them.
bool CCabinetModel::MoveShelf(int to, int32_t srcDb, int32_t shelfId) {
  if (srcDb != m_db) return false;
  m_failed = KIT_OK;
  m_told = false;
  CWaitCursor wait;
  const int n = FindShelf(m_db, shelfId);
  if (n >= 0 && n == to) return true;
  const int32_t before = to == -1 ? 0 : ListedId(to);
  if (to != -1 && before == 0) return false;
  const int32_t status = Change([&](CChange& c) {
    int from = -1, at = -1;
    int32_t step = c.ShelfAt(shelfId, &from);
    if (step == KIT_OK && before != 0) step = c.ShelfAt(before, &at);
    if (step == KIT_OK) step = m_obj.MoveCab(m_db, from + 1, before == 0 ? -1 : at + 1);
    c.gone = c.came = shelfId;
    return step;
  });
  if (status != KIT_OK) return false;
  m_selShelf = m_selBox = -1;
  const int target = FindShelf(m_db, shelfId);
  Send(WM_CAB_SHELVESMOVED, n >= 0 ? std::min(n, target) : target);
  return true;
}

// The copy lands before the shelf the window showed at row to (-1: at the
// end), found by its id; the source's name and boxes are read as stored
// while the copy is made.
bool CCabinetModel::CopyShelf(int to, int32_t srcDb, int32_t shelfId) {
  m_failed = KIT_OK;
  m_told = false;
  if (!CheckShelfRoom()) return false;
  ClearSelection();
  CWaitCursor wait;
  CStepsScope steps(*this, "棚をｺﾋﾟｰしています。");
  const int32_t before = to == -1 ? 0 : ListedId(to);
  if (to != -1 && before == 0) return false;
  int32_t newId = 0;
  const int32_t status = Change([&](CChange& c) {
    std::string name;
    std::vector<int32_t> boxes;
    int boxDsp = 0;
    int32_t step = c.SourceShelf(srcDb, shelfId, name, boxes, &boxDsp);
    if (step == KIT_OK) step = m_obj.PutCab(m_db, name, &newId);
    c.came = newId;
    int index = -1, at = -1;
    if (step == KIT_OK) step = c.ShelfAt(newId, &index);
    if (step == KIT_OK && before != 0 && (step = c.ShelfAt(before, &at)) == KIT_OK) {
      if ((step = m_obj.MoveCab(m_db, index + 1, at + 1)) == KIT_OK) step = c.ShelfAt(newId, &index);
    }
    for (size_t i = 0; i < boxes.size() && step == KIT_OK; ++i) {
      int32_t copy = 0;
      step = CopyBoxInto(index, -1, srcDb, boxes[i], &copy);
    }
    if (step == KIT_OK) step = m_obj.LoadCabCData(m_db);
    if (step == KIT_OK) step = m_obj.LoadKFlCData(m_db, index + 1);
    if (step == KIT_OK) {
      m_obj.SetKFlDspP(boxDsp);
      step = m_obj.ModifyKFlCData(m_db, index + 1);
    }
    return step;
  });
  if (status != KIT_OK) return false;
  Send(WM_CAB_SHELVESMOVED, FindShelf(m_db, newId));
  return true;
}

// The boxes the source holds when the merge lands are the boxes copied,
// and, the source deleted, exactly those deleted with it.
bool CCabinetModel::MergeShelf(int toShelf, int32_t srcDb, int32_t shelfId, int keepSource) {
  m_failed = KIT_OK;
  m_told = false;
  CWaitCursor wait;
  CStepsScope steps(*this, "棚を統合しています。");
  const int32_t target = ListedId(toShelf);
  if (target == 0) return false;
  if (srcDb == m_db && shelfId == target) return false;  // a shelf cannot take in its own boxes
  ClearSelection();
  const bool deleteSource = keepSource == 0 && srcDb == m_db;
  const int n = srcDb == m_db ? FindShelf(m_db, shelfId) : -1;
  const int32_t status = Change([&](CChange& c) {
    int at = -1;
    std::string name;
    std::vector<int32_t> held, boxes;
    int32_t step = c.ShelfAt(target, &at);
    if (step == KIT_OK) step = c.BoxesOn(at, held);
    if (step == KIT_OK) step = c.SourceShelf(srcDb, shelfId, name, boxes, nullptr);
    if (step == KIT_OK && held.size() + boxes.size() > static_cast<size_t>(kMaxBoxes)) {
      c.told = true;
      return KITERR_FULL;
    }
    for (size_t i = 0; i < boxes.size() && step == KIT_OK; ++i) {
      int32_t copy = 0;
      step = CopyBoxInto(at, -1, srcDb, boxes[i], &copy);
    }
    int from = -1;
    if (step == KIT_OK && deleteSource && (step = c.ShelfAt(shelfId, &from)) == KIT_OK)
      step = RemoveShelfAt(c, from, shelfId);
    return step;
  });
  if (status != KIT_OK) {
    if (m_told) TextBox(kMergeTooMany);
    return false;
  }
  const int at = FindShelf(m_db, target);
  if (at >= 0) m_cache[static_cast<size_t>(at)].loaded = false;
  Send(WM_CAB_SHELVESMOVED, deleteSource && n >= 0 ? std::min(n, at) : at);
  return true;
}

// ---- boxes

// The box goes on the shelf the person chose, found by its id inside the
// batch wherever another program has moved it.
bool CCabinetModel::CreateBox(int shelf, const std::string& name) {
  m_failed = KIT_OK;
  m_told = false;
  const int32_t shelfId = ListedId(shelf);
  int32_t id = 0;
  int at = -1;
  const int32_t status = Change([&](CChange& c) {
    int32_t step = shelfId == 0 ? KITERR_BADARG : c.ShelfAt(shelfId, &at);
    if (step == KIT_OK) step = m_obj.PutKFl(m_db, at + 1, name, &id);
    return step;
  });
  if (status != KIT_OK) {
    FailureBox(kBoxCreateFailed);
    return false;
  }
  m_cache[static_cast<size_t>(at)].loaded = false;
  const Shelf* entry = Entry(at);
  const int oldShelf = m_selShelf, oldBox = m_selBox;
  m_selShelf = at;
  m_selBox = entry ? static_cast<int>(std::find(entry->boxIds.begin(), entry->boxIds.end(), id) - entry->boxIds.begin()) : -1;
  Send(WM_CAB_BOXADDED, at);
  SendSelection(oldShelf, oldBox);
  return true;
}

// The box is renamed by its id, wherever another program has moved it.
bool CCabinetModel::RenameBox(int shelf, int box, const std::string& name) {
  m_failed = KIT_OK;
  m_told = false;
  const int32_t shelfId = ListedId(shelf);
  const int32_t id = GetBoxId(shelf, box);
  int s = -1, q = -1;
  const int32_t status = Change([&](CChange& c) {
    int32_t step = id == 0 ? KITERR_BADARG : c.BoxAt(shelfId, id, &s, &q);
    if (step == KIT_OK) step = m_obj.SetFukuroName(m_db, id, name);
    return step;
  });
  if (status != KIT_OK) {
    InfoBox(733, CabinetFailureCause(m_failed).c_str());
    return false;
  }
  NotifyBox(kBoxRenamed, id);
  Shelf& entry = m_cache[static_cast<size_t>(s)];
  if (entry.loaded && q < static_cast<int>(entry.boxIds.size()) && entry.boxIds[static_cast<size_t>(q)] == id) {
    entry.boxNames[static_cast<size_t>(q)] = name;
    Send(WM_CAB_BOXRENAMED, s, q);
    return true;
  }
  // Its shelf's boxes changed meanwhile: shown as stored.
  entry.loaded = false;
  Send(WM_CAB_BOXESCHANGED, s);
  return true;
}

// Copies box boxId of srcDb onto shelf t at pos (-1 the end), inside the
// caller's batch. The copy of a box of this database refers to the same
// records; a box of another database gets copies of its records.
bool CCabinetModel::GoOn() { return !m_steps || m_steps->GoOn(); }

int32_t CCabinetModel::PutMembers(int32_t folder, const CSelectTips& ids) {
  const int n = ids.GetSize();
  for (int first = 0; first < n; first += kMembersASlice) {
    if (m_steps) m_steps->SetProgress(first, n);
    if (!GoOn()) return KITERR_CANCELLED;
    CSelectTips slice;
    for (int i = first; i < std::min(n, first + kMembersASlice); ++i) slice.Add(ids[i]);
    const int32_t status = m_obj.PutTipToFukuro(m_db, folder, slice);
    if (status != KIT_OK) return status;
  }
  return KIT_OK;
}

int32_t CCabinetModel::CopyBoxInto(int shelf, int pos, int32_t srcDb, int32_t boxId, int32_t* newId) {
  std::string name;
  int32_t status = m_obj.GetFukuroName(srcDb, boxId, name);
  if (status == KIT_OK) status = m_obj.LoadCabCData(m_db);
  if (status == KIT_OK) status = m_obj.PutKFl(m_db, shelf + 1, name, newId);
  if (status != KIT_OK) return status;
  if (pos != -1) {
    if ((status = m_obj.LoadKFlCData(m_db, shelf + 1)) != KIT_OK) return status;
    const int last = m_obj.GetKFlCount() - 1;
    int32_t same = 0;
    if (pos < last && (status = m_obj.MoveKFl(m_db, shelf + 1, last, shelf + 1, pos, &same)) != KIT_OK) return status;
  }
  CSelectTips list;
  if ((status = m_obj.GetTipList(srcDb, boxId, list)) != KIT_OK) return status;
  if (list.IsEmpty()) return KIT_OK;
  if (srcDb == m_db) return PutMembers(*newId, list);
  CSelectTips copies;
  if ((status = CopyRecordsFrom(srcDb, list, copies)) != KIT_OK) return status;
  return copies.IsEmpty() ? KIT_OK : PutMembers(*newId, copies);
}

// Copies records of srcDb into this database, inside the caller's batch:
// the other records first, then each plan followed by the milestones and
// detail plans of its copy. Plans go through the one plan copy of the UI
// library, which gives the copy a plan folder of its own.
int32_t CCabinetModel::CopyRecordsFrom(int32_t srcDb, const CSelectTips& ids, CSelectTips& copies) {
  std::vector<uint32_t> plans;
  int32_t status = KIT_OK;
  for (uint32_t id : ids) {
    if (m_steps) m_steps->SetProgress(copies.GetSize(), ids.GetSize());
    if (!GoOn()) return KITERR_CANCELLED;
    uint16_t kind = 0;
    if ((status = KindOf(m_obj, srcDb, id, &kind)) != KIT_OK) return status;
    if (kind == TIPFLAG_PLAN) {
      plans.push_back(id);
      continue;
    }
    int32_t copy = 0;
    if ((status = m_obj.CopyTip(m_db, &copy, srcDb, static_cast<int32_t>(id))) != KIT_OK) return status;
    copies.Add(static_cast<uint32_t>(copy));
  }
  for (uint32_t plan : plans) {
    if (!GoOn()) return KITERR_CANCELLED;
    int32_t copy = 0;
    if ((status = CPIMList::CopyPlan(&m_obj, m_db, &copy, srcDb, static_cast<int32_t>(plan), 0)) != KIT_OK)
      return status;
    copies.Add(static_cast<uint32_t>(copy));
    if ((status = PlanMembers(m_obj, m_db, static_cast<uint32_t>(copy), copies)) != KIT_OK) return status;
  }
  return KIT_OK;
}

bool CCabinetModel::CopyBox(int toShelf, int toPos, int32_t srcDb, int32_t boxId) {
  m_failed = KIT_OK;
  m_told = false;
  ClearSelection();
  if (!Entry(toShelf)) return false;
  CWaitCursor wait;
  CStepsScope steps(*this, "ﾌｧｲﾙﾎﾞｯｸｽをｺﾋﾟｰしています。");
  // The place: before the box the window showed there, or the end.
  const int32_t shelfId = ListedId(toShelf);
  const int32_t before = toPos < 0 ? 0 : GetBoxId(toShelf, toPos);
  int t = -1;
  const int32_t status = Change([&](CChange& c) {
    int pos = -1;
    int32_t step = DropPlaceNow(c, shelfId, before, &t, &pos);
    // A box of this database is copied while it is listed still.
    CSelectTips unused;
    if (step == KIT_OK && srcDb == m_db) step = c.Members(m_db, boxId, unused);
    int32_t newId = 0;
    if (step == KIT_OK) step = CopyBoxInto(t, pos, srcDb, boxId, &newId);
    return step;
  });
  if (status != KIT_OK) return false;
  m_cache[static_cast<size_t>(t)].loaded = false;
  Send(WM_CAB_BOXESCHANGED, t);
  return true;
}

// The box moves before the box the window showed at toPos (past the last
// box: to the end, on its own shelf too), each found by its id.
bool CCabinetModel::MoveBox(int toShelf, int toPos, int32_t srcDb, int32_t boxId) {
  m_failed = KIT_OK;
  m_told = false;
  if (srcDb != m_db || !Entry(toShelf)) return false;
  CWaitCursor wait;
  // The place: before the box the window showed there, or the end.
  const int32_t shelfId = ListedId(toShelf);
  const int32_t before = toPos < 0 || toPos >= GetBoxCount(toShelf) ? 0 : GetBoxId(toShelf, toPos);
  int s = -1, t = -1;
  const int32_t status = Change([&](CChange& c) {
    int q = -1, pos = -1;
    int32_t step = c.BoxAt(shelfId, boxId, &s, &q);
    if (step == KIT_OK) step = DropPlaceNow(c, shelfId, before, &t, &pos);
    if (step != KIT_OK || before == boxId) return step;  // onto its own place
    int32_t newId = 0;
    return m_obj.MoveKFl(m_db, s + 1, q, t + 1, pos, &newId);
  });
  if (status != KIT_OK) return false;
  m_cache[static_cast<size_t>(t)].loaded = false;
  m_cache[static_cast<size_t>(s)].loaded = false;
  m_selShelf = m_selBox = -1;
  Send(WM_CAB_BOXESCHANGED, t);
  if (s != t) Send(WM_CAB_BOXESCHANGED, s);
  return true;
}

int32_t CCabinetModel::DropPlaceNow(CChange& change, int32_t shelfId, int32_t before, int* shelf, int* pos) {
  int32_t status = change.ShelfAt(shelfId, shelf);
  *pos = -1;
  if (status != KIT_OK || before == 0) return status;
  std::vector<int32_t> boxes;
  if ((status = change.BoxesOn(*shelf, boxes)) != KIT_OK) return status;
  const auto it = std::find(boxes.begin(), boxes.end(), before);
  if (it == boxes.end()) {
    // Gone, or moved to another shelf: the place dropped on is no more.
    int s = -1, q = -1;
    status = change.BoxAt(0, before, &s, &q);
    return status == KIT_OK ? KITERR_CHANGED : status;
  }
  *pos = static_cast<int>(it - boxes.begin());
  return KIT_OK;
}

// The records the source holds when the merge lands are the records merged,
// and, the source deleted, exactly those it is deleted with.
bool CCabinetModel::MergeBox(int toShelf, int toPos, int32_t srcDb, int32_t boxId, int keepSource) {
  m_failed = KIT_OK;
  m_told = false;
  ClearSelection();
  CWaitCursor wait;
  CStepsScope steps(*this, "ﾌｧｲﾙﾎﾞｯｸｽを統合しています。");
  const int32_t target = GetBoxId(toShelf, toPos);
  if (target == 0 || (srcDb == m_db && target == boxId)) return false;
  const int32_t targetShelf = ListedId(toShelf);
  bool merged = false;
  int s = -1;
  const int32_t status = Change([&](CChange& c) {
    int ts = -1, tq = -1;
    CSelectTips list;
    // The target is merged into by its id, wherever it stands now.
    int32_t step = c.BoxAt(targetShelf, target, &ts, &tq);
    if (step == KIT_OK) step = c.Members(srcDb, boxId, list);
    if (step == KIT_OK && !list.IsEmpty()) {
      // References the target holds already stay single.
      CSelectTips held, add;
      step = m_obj.GetTipList(m_db, target, held);
      CSelectTips source = list;
      if (step == KIT_OK && srcDb != m_db) {
        source.RemoveAll();
        step = CopyRecordsFrom(srcDb, list, source);
      }
      // Looked up in the target's references at once, not sought through
      // them one id at a time (a box of 200,000 merged into one as large).
      CLookedTips present(&m_work);  // every look at one of the box's ids counts
      present.Take(std::move(held));
      const CRecordIdSet in(present.Tips());
      m_work += static_cast<size_t>(source.GetSize());
      for (uint32_t id : source)
        if (!in.Has(static_cast<int32_t>(id))) add.Add(id);
      if (step == KIT_OK && !add.IsEmpty()) step = PutMembers(target, add);
      merged = true;
    }
    // The source comes off its shelf where it is listed now.
    int q = -1;
    if (step == KIT_OK && srcDb == m_db && keepSource == 0 && (step = c.BoxAt(0, boxId, &s, &q)) == KIT_OK)
      step = RemoveBoxAt(s, q, boxId);
    return step;
  });
  if (status != KIT_OK) return false;
  if (merged) NotifyBox(kBoxContentChanged, target);
  if (s >= 0) {
    m_cache[static_cast<size_t>(s)].loaded = false;
    Send(WM_CAB_BOXESCHANGED, s);
  }
  return true;
}

// ---- records and files

// Appends to ids the milestones and detail plans of every plan among them.
int32_t CCabinetModel::WithPlanMembers(CSelectTips& ids) {
  CSelectTips extra;
  for (uint32_t id : ids) {
    if (!GoOn()) return KITERR_CANCELLED;
    uint16_t kind = 0;
    int32_t status = KindOf(m_obj, m_db, id, &kind);
    if (status != KIT_OK) return status;
    if (kind == TIPFLAG_PLAN && (status = PlanMembers(m_obj, m_db, id, extra)) != KIT_OK) return status;
  }
  for (uint32_t id : extra) ids.Add(id);
  return KIT_OK;
}

// The records go into the box by its id, as long as it is listed still;
// whether one is there already is looked at in the box as stored.
bool CCabinetModel::DropRecords(int shelf, int box, int32_t srcDb, const CSelectTips& ids) {
  m_failed = KIT_OK;
  m_told = false;
  CWaitCursor wait;
  const int32_t target = GetBoxId(shelf, box);
  const int32_t targetShelf = ListedId(shelf);
  if (target == 0 || ids.IsEmpty()) return false;
  CStepsScope steps(*this, "ﾌｧｲﾙﾎﾞｯｸｽに登録しています。");
  const int32_t status = Change([&](CChange& c) {
    int s = -1, q = -1;
    CSelectTips filed;
    int32_t step = c.BoxAt(targetShelf, target, &s, &q);
    if (step == KIT_OK && srcDb == m_db) {
      filed = ids;
      if ((step = WithPlanMembers(filed)) != KIT_OK) return step;
      CSelectTips stored;
      if ((step = m_obj.GetTipList(m_db, target, stored)) != KIT_OK) return step;
      CLookedTips present(&m_work);  // every look at one of the box's ids counts
      present.Take(std::move(stored));
      const CRecordIdSet held(present.Tips());
      m_work += static_cast<size_t>(filed.GetSize());
      for (uint32_t id : filed)
        if (held.Has(static_cast<int32_t>(id))) {
          c.told = true;  // 755 says it
          return KITERR_CHANGED;
        }
    }
    // The references go in slices, in one batch: all of them land, or none.
    if (step == KIT_OK && srcDb != m_db) step = CopyRecordsFrom(srcDb, ids, filed);
    if (step == KIT_OK) step = PutMembers(target, filed);
    return step;
  });
  if (status != KIT_OK) {
    if (m_told) InfoBox(755);
    return false;
  }
  NotifyBox(kBoxContentChanged, target);
  return true;
}

bool CCabinetModel::CopyRecordsIn(int32_t srcDb, const CSelectTips& ids) {
  m_failed = KIT_OK;
  m_told = false;
  CWaitCursor wait;
  CStepsScope steps(*this, "ﾃﾞｰﾀをｺﾋﾟｰしています。");
  return Change([&](CChange&) {
           CSelectTips copies;
           return CopyRecordsFrom(srcDb, ids, copies);
         }) == KIT_OK;
}

bool CCabinetModel::DropFiles(const std::vector<std::string>& paths, std::string* refusedText) {
  CDocTipTreat treat(&m_obj, m_db, m_parent);
  std::vector<CDocDropRefusal> refused;
  const bool taken = treat.DropCreateTips(paths, nullptr, 1, &refused) == KIT_OK;
  if (refusedText) *refusedText = refused.empty() ? std::string() : DocDropRefusalText(refused);
  return taken;
}
