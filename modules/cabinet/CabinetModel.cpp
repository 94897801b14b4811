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
  // A read that fails caches nothing: the shelf answers as absent until a
  // later read succeeds, and no operation works on half of it.
  CWaitCursor wait;
  Shelf read;
  if (const int32_t status = m_obj.LoadCabCData(m_db); status != KIT_OK) return NoteReadFailure(status);
  read.id = m_obj.GetCabFID(shelf + 1);
  if (read.id <= 0) return nullptr;
  // A cabinet whose folder is gone (a damaged database) shows no name.
  const int32_t named = m_obj.GetFukuroName(m_db, read.id, read.name);
  if (named == ENGERR_NOFOLDER) read.name.clear();
  else if (named != KIT_OK) return NoteReadFailure(named);
  if (const int32_t listed = m_obj.LoadKFlCData(m_db, shelf + 1); listed == KIT_OK) {
    const int count = std::clamp(m_obj.GetKFlCount(), 0, kMaxBoxes);
    read.boxDsp = m_obj.GetKFlDspP();
    if (read.boxDsp < 0 || read.boxDsp >= count) read.boxDsp = 0;
    for (int k = 0; k < count; ++k) read.boxIds.push_back(m_obj.GetKFIFID(k));
  } else if (named == KIT_OK) {
    return NoteReadFailure(listed);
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
  const int32_t status = StoreDisplayPos(-1, 0, pos);
  if (notify == 1) Send(WM_CAB_SHELFSCROLL, pos);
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
  const int32_t status = StoreDisplayPos(shelf, entry->id, pos);
  if (notify == 1) Send(WM_CAB_BOXESCHANGED, shelf);
  return status;
}

// A position goes into its list under a batch that holds the list from its
// read to its write, so the rest of the list goes back as stored. The batch
// is only tried: a scroll must not keep the window waiting for another
// program's long batch, and a position not stored costs nothing but where
// the list opens next time. A shelf moved away meanwhile keeps its own.
int32_t CCabinetModel::StoreDisplayPos(int shelf, int32_t shelfId, int pos) {
  CFukuroScope batch(m_obj, m_db, FUKURO_CABINETLIST, CFukuroScope::kTryLock);
  if (batch.Status() == ENGERR_BUSY) return KIT_OK;
  if (!batch.IsOpen()) return batch.Status();
  int32_t status = shelf < 0 ? m_obj.LoadCabCData(m_db) : ShelfListedAt(shelf, shelfId);
  if (status == KITERR_CHANGED) return KIT_OK;
  if (status == KIT_OK && shelf >= 0) status = m_obj.LoadKFlCData(m_db, shelf + 1);
  if (status != KIT_OK) return status;
  const int stored = shelf < 0 ? m_obj.GetCabDspP() : m_obj.GetKFlDspP();
  if (shelf < 0) m_obj.SetCabDspP(pos);
  else m_obj.SetKFlDspP(pos);
  if ((shelf < 0 ? m_obj.GetCabDspP() : m_obj.GetKFlDspP()) != stored)
    status = shelf < 0 ? m_obj.ModifyCabCData(m_db) : m_obj.ModifyKFlCData(m_db, shelf + 1);
  const int32_t closed = batch.Close();
  return status != KIT_OK ? status : closed;
}

int32_t CCabinetModel::ShelfListedAt(int shelf, int32_t id) {
  const int32_t status = m_obj.LoadCabCData(m_db);
  if (status != KIT_OK) return status;
  return id > 0 && m_obj.GetCabFID(shelf + 1) == id ? KIT_OK : KITERR_CHANGED;
}

int32_t CCabinetModel::ListedShelves(std::vector<int32_t>& ids) {
  ids.clear();
  const int32_t status = m_obj.LoadCabCData(m_db);
  if (status != KIT_OK) return status;
  const int count = std::clamp(m_obj.GetCabCount() - 1, 0, kMaxShelves);
  for (int i = 0; i < count; ++i) ids.push_back(m_obj.GetCabFID(i + 1));
  return KIT_OK;
}

int32_t CCabinetModel::ShelfPosition(int32_t id, std::vector<int32_t>& listed, int* at) {
  const int32_t status = ListedShelves(listed);
  if (status != KIT_OK) return status;
  const auto it = id > 0 ? std::find(listed.begin(), listed.end(), id) : listed.end();
  if (it == listed.end()) return ENGERR_NOFOLDER;
  *at = static_cast<int>(it - listed.begin());
  return KIT_OK;
}

int32_t CCabinetModel::BoxPosition(int32_t shelfId, int32_t boxId, std::vector<int32_t>& listed, int* shelf,
                                   int* box) {
  int32_t status = ListedShelves(listed);
  if (status != KIT_OK) return status;
  if (boxId <= 0) return ENGERR_NOFOLDER;
  std::vector<int> order;
  const auto hint = std::find(listed.begin(), listed.end(), shelfId);
  if (hint != listed.end()) order.push_back(static_cast<int>(hint - listed.begin()));
  for (int i = 0; i < static_cast<int>(listed.size()); ++i)
    if (order.empty() || order.front() != i) order.push_back(i);
  for (int s : order) {
    if ((status = m_obj.LoadKFlCData(m_db, s + 1)) != KIT_OK) return status;
    const int count = std::clamp(m_obj.GetKFlCount(), 0, kMaxBoxes);
    for (int k = 0; k < count; ++k)
      if (m_obj.GetKFIFID(k) == boxId) {
        *shelf = s;
        *box = k;
        return KIT_OK;
      }
  }
  return ENGERR_NOFOLDER;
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
    for (int i = 0; i < m_shelfCount; ++i)
      if (GetShelfId(i) == shelfId) return i;
    return -1;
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
  if (m_shelfCount >= kMaxShelves) return false;
  // The new shelf comes last on the list as stored, after any another
  // program added since this window read it.
  int32_t id = 0;
  std::vector<int32_t> stored;
  CBatch batch(m_obj, m_db);
  int32_t status = batch.Status();
  if (status == KIT_OK) status = m_obj.PutCab(m_db, name, &id);
  if (status == KIT_OK) status = ListedShelves(stored);
  if (status != KIT_OK) batch.Fail();
  else status = batch.Commit();
  m_obj.BeginAdviseData();
  if (status != KIT_OK) {
    Fail(status);
    FailureBox(kShelfCreateFailed);
    return false;
  }
  Settle(stored, 0, id);
  const int index = static_cast<int>(std::find(m_listed.begin(), m_listed.end(), id) - m_listed.begin());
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
  const int32_t id = GetShelfId(shelf);
  std::vector<int32_t> stored;
  int at = -1;
  CBatch batch(m_obj, m_db);
  int32_t status = batch.Status();
  if (status == KIT_OK) status = id == 0 ? KITERR_BADARG : ShelfPosition(id, stored, &at);
  if (status == KIT_OK) status = m_obj.SetFukuroName(m_db, id, name);
  if (status != KIT_OK) batch.Fail();
  else status = batch.Commit();
  m_obj.BeginAdviseData();
  if (status != KIT_OK) return Fail(status);
  Settle(stored);
  if (Shelf* entry = Entry(at)) entry->name = name;
  Send(WM_CAB_SHELFRENAMED, at);
  return true;
}

// Inside the caller's batch (with its CHeldDeletes): the box id listed at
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
  if (!Entry(shelf) || box < 0 || box >= GetBoxCount(shelf)) return CabDeleteOutcome::Failed;
  const int32_t shelfId = GetShelfId(shelf);
  const int32_t id = GetBoxId(shelf, box);
  if (confirm == 1 && WarnBox(837, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
    return CabDeleteOutcome::Declined;
  CWaitCursor wait;
  std::vector<int32_t> stored;
  int s = -1, q = -1;
  CHeldDeletes deleted(*this);
  CBatch batch(m_obj, m_db);
  int32_t status = batch.Status();
  if (status == KIT_OK) status = BoxPosition(shelfId, id, stored, &s, &q);
  if (status == KIT_OK) status = RemoveBoxAt(s, q, id);
  if (status != KIT_OK) batch.Fail();
  else status = batch.Commit();
  m_obj.BeginAdviseData();
  if (status != KIT_OK) {
    Fail(status);
    return CabDeleteOutcome::Failed;
  }
  deleted.Landed();
  Settle(stored);
  m_cache[static_cast<size_t>(s)].loaded = false;
  ClearSelection();
  Send(WM_CAB_BOXESCHANGED, s);
  return CabDeleteOutcome::Done;
}

// Inside the caller's batch: a shelf another program moved since the window
// read the list is refused (KITERR_CHANGED), never taken off in place of
// this one; its boxes go as stored now, one added meanwhile included.
int32_t CCabinetModel::RemoveShelfAt(int shelf, int32_t id) {
  int32_t status = ShelfListedAt(shelf, id);
  if (status != KIT_OK) return status;
  std::vector<int32_t> boxes;
  if ((status = m_obj.LoadKFlCData(m_db, shelf + 1)) != KIT_OK) return status;
  const int count = std::clamp(m_obj.GetKFlCount(), 0, kMaxBoxes);
  for (int k = 0; k < count; ++k) boxes.push_back(m_obj.GetKFIFID(k));
  for (int k = count - 1; k >= 0 && status == KIT_OK; --k) status = RemoveBoxAt(shelf, k, boxes[static_cast<size_t>(k)]);
  if (status == KIT_OK) status = ShelfListedAt(shelf, id);
  if (status == KIT_OK) status = m_obj.DelCab(m_db, shelf + 1);
  // The shelf folder goes after its entry; the keep cabinet's folder is
  // never deleted.
  if (status == KIT_OK && id != FUKURO_KEEPCABINET) {
    status = m_obj.FukuroDelete(m_db, id);
    if (status == ENGERR_NOFOLDER) status = KIT_OK;
  }
  return status;
}

CabDeleteOutcome CCabinetModel::DeleteShelf(int shelf, int confirm, int notify) {
  m_failed = KIT_OK;
  if (!Entry(shelf)) return CabDeleteOutcome::Failed;
  if (confirm == 1) {
    const int number = GetBoxCount(shelf) > 0 ? 834 : 836;
    if (WarnBox(number, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES) return CabDeleteOutcome::Declined;
  }
  CWaitCursor wait;
  // One batch from the first look at the lists to the folder's removal: a
  // shelf another program moves meanwhile waits for it.
  const int32_t id = GetShelfId(shelf);
  std::vector<int32_t> stored;
  CHeldDeletes deleted(*this);
  CBatch batch(m_obj, m_db);
  int32_t status = batch.Status();
  if (status == KIT_OK) status = RemoveShelfAt(shelf, id);
  if (status == KIT_OK) status = ListedShelves(stored);
  if (status != KIT_OK) batch.Fail();
  else status = batch.Commit();
  m_obj.BeginAdviseData();
  if (status != KIT_OK) {
    Fail(status);
    return CabDeleteOutcome::Failed;
  }
  deleted.Landed();
  m_selShelf = m_selBox = -1;
  Settle(stored, id);
  if (notify == 1) Send(WM_CAB_SHELFREMOVED, shelf);
  return CabDeleteOutcome::Done;
}

bool CCabinetModel::MoveShelf(int to, int32_t srcDb, int32_t shelfId) {
  m_failed = KIT_OK;
  if (srcDb != m_db) return false;
  CWaitCursor wait;
  const int n = FindShelf(m_db, shelfId);
  if (n < 0) return false;
  if (n == to) return true;
  std::string name;
  CBatch batch(m_obj, m_db);
  int32_t status = batch.Status();
  if (status == KIT_OK) status = m_obj.GetFukuroName(m_db, shelfId, name);
  if (status == KIT_OK) status = ShelfListedAt(n, shelfId);
  if (status == KIT_OK) status = m_obj.MoveCab(m_db, n + 1, to == -1 ? -1 : to + 1);
  std::vector<int32_t> stored;
  if (status == KIT_OK) status = ListedShelves(stored);
  if (status != KIT_OK) batch.Fail();
  else status = batch.Commit();
  m_obj.BeginAdviseData();
  if (status != KIT_OK) return Fail(status);
  m_selShelf = m_selBox = -1;
  Settle(stored, shelfId, shelfId);
  const int target = static_cast<int>(std::find(m_listed.begin(), m_listed.end(), shelfId) - m_listed.begin());
  Send(WM_CAB_SHELVESMOVED, std::min(n, target));
  return true;
}

// The box ids of a shelf of any database, read by an object of its own, and
// the shelf's box display position.
int32_t CCabinetModel::ShelfBoxIds(int32_t db, int32_t shelfId, std::vector<int32_t>& ids, int* boxDsp) {
  ids.clear();
  if (db == m_db) {
    const int n = FindShelf(db, shelfId);
    const Shelf* entry = n < 0 ? nullptr : Entry(n);
    if (!entry) return ENGERR_NOFOLDER;
    ids = entry->boxIds;
    if (boxDsp) *boxDsp = entry->boxDsp;
    return KIT_OK;
  }
  CULDAObj other;
  if (!other.Init(nullptr)) return KITERR_BADARG;
  int32_t status = other.LoadCabCData(db);
  if (status != KIT_OK) return status;
  int n = -1;
  for (int i = 0; i + 1 < other.GetCabCount(); ++i)
    if (other.GetCabFID(i + 1) == shelfId) n = i;
  if (n < 0) return ENGERR_NOFOLDER;
  if ((status = other.LoadKFlCData(db, n + 1)) != KIT_OK) return status;
  const int count = std::clamp(other.GetKFlCount(), 0, kMaxBoxes);
  for (int k = 0; k < count; ++k) ids.push_back(other.GetKFIFID(k));
  if (boxDsp) *boxDsp = std::clamp(other.GetKFlDspP(), 0, std::max(count - 1, 0));
  return KIT_OK;
}

bool CCabinetModel::CopyShelf(int to, int32_t srcDb, int32_t shelfId) {
  m_failed = KIT_OK;
  if (!CheckShelfRoom()) return false;
  ClearSelection();
  CWaitCursor wait;
  CStepsScope steps(*this, "棚をｺﾋﾟｰしています。");
  std::string name;
  std::vector<int32_t> boxes;
  int boxDsp = 0;
  if (FindShelf(srcDb, shelfId) < 0) return false;
  if (m_obj.GetFukuroName(srcDb, shelfId, name) != KIT_OK) return false;
  if (ShelfBoxIds(srcDb, shelfId, boxes, &boxDsp) != KIT_OK) return false;

  CBatch batch(m_obj, m_db);
  int32_t status = batch.Status();
  int32_t newId = 0;
  if (status == KIT_OK) status = m_obj.PutCab(m_db, name, &newId);
  // Counted as stored: another program may have added a shelf since this
  // window read the list, and the copy is the last one now.
  if (status == KIT_OK) status = m_obj.LoadCabCData(m_db);
  const int count = status == KIT_OK ? std::clamp(m_obj.GetCabCount() - 1, 0, kMaxShelves) : m_shelfCount + 1;
  const int index = to == -1 ? count - 1 : to;
  if (status == KIT_OK && to != -1) status = m_obj.MoveCab(m_db, count, to + 1);
  for (size_t i = 0; i < boxes.size() && status == KIT_OK; ++i) {
    int32_t copy = 0;
    status = CopyBoxInto(index, -1, srcDb, boxes[i], &copy);
  }
  if (status == KIT_OK) status = m_obj.LoadCabCData(m_db);
  if (status == KIT_OK) status = m_obj.LoadKFlCData(m_db, index + 1);
  if (status == KIT_OK) {
    m_obj.SetKFlDspP(boxDsp);
    status = m_obj.ModifyKFlCData(m_db, index + 1);
  }
  std::vector<int32_t> stored;
  if (status == KIT_OK) status = ListedShelves(stored);
  if (status != KIT_OK) batch.Fail();
  else status = batch.Commit();
  m_obj.BeginAdviseData();
  if (status != KIT_OK) return Fail(status);
  Settle(stored, 0, newId);
  Send(WM_CAB_SHELVESMOVED, index);
  return true;
}

bool CCabinetModel::MergeShelf(int toShelf, int32_t srcDb, int32_t shelfId, int keepSource) {
  m_failed = KIT_OK;
  CWaitCursor wait;
  CStepsScope steps(*this, "棚を統合しています。");
  if (!Entry(toShelf)) return false;
  const int a = GetBoxCount(toShelf);
  const int n = FindShelf(srcDb, shelfId);
  if (n < 0) return false;
  if (srcDb == m_db && n == toShelf) return false;  // a shelf cannot take in its own boxes
  std::vector<int32_t> boxes;
  if (ShelfBoxIds(srcDb, shelfId, boxes, nullptr) != KIT_OK) return false;
  if (a + static_cast<int>(boxes.size()) > kMaxBoxes) {
    TextBox(kMergeTooMany);
    return false;
  }
  ClearSelection();
  const bool deleteSource = keepSource == 0 && srcDb == m_db;
  const int32_t target = GetShelfId(toShelf);
  CHeldDeletes deleted(*this);
  CBatch batch(m_obj, m_db);
  int32_t status = batch.Status();
  if (status == KIT_OK) status = ShelfListedAt(toShelf, target);
  for (size_t i = 0; i < boxes.size() && status == KIT_OK; ++i) {
    int32_t copy = 0;
    status = CopyBoxInto(toShelf, -1, srcDb, boxes[i], &copy);
  }
  if (status == KIT_OK && deleteSource) status = RemoveShelfAt(n, shelfId);
  std::vector<int32_t> stored;
  if (status == KIT_OK) status = ListedShelves(stored);
  if (status != KIT_OK) batch.Fail();
  else status = batch.Commit();
  m_obj.BeginAdviseData();
  if (status != KIT_OK) return Fail(status);
  deleted.Landed();
  Settle(stored, deleteSource ? shelfId : 0);
  const int at = static_cast<int>(std::find(m_listed.begin(), m_listed.end(), target) - m_listed.begin());
  if (at < m_shelfCount) m_cache[static_cast<size_t>(at)].loaded = false;
  Send(WM_CAB_SHELVESMOVED, deleteSource ? std::min(n, at) : at);
  return true;
}

// ---- boxes

// The box goes on the shelf the person chose, found by its id inside the
// batch wherever another program has moved it.
bool CCabinetModel::CreateBox(int shelf, const std::string& name) {
  m_failed = KIT_OK;
  const int32_t shelfId = GetShelfId(shelf);
  int32_t id = 0;
  int at = -1;
  std::vector<int32_t> stored;
  CBatch batch(m_obj, m_db);
  int32_t status = batch.Status();
  if (status == KIT_OK) status = shelfId == 0 ? KITERR_BADARG : ShelfPosition(shelfId, stored, &at);
  if (status == KIT_OK) status = m_obj.PutKFl(m_db, at + 1, name, &id);
  if (status != KIT_OK) batch.Fail();
  else status = batch.Commit();
  m_obj.BeginAdviseData();
  if (status != KIT_OK) {
    Fail(status);
    FailureBox(kBoxCreateFailed);
    return false;
  }
  Settle(stored);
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
  const int32_t shelfId = GetShelfId(shelf);
  const int32_t id = GetBoxId(shelf, box);
  std::vector<int32_t> stored;
  int s = -1, q = -1;
  CBatch batch(m_obj, m_db);
  int32_t status = batch.Status();
  if (status == KIT_OK) status = id == 0 ? KITERR_BADARG : BoxPosition(shelfId, id, stored, &s, &q);
  if (status == KIT_OK) status = m_obj.SetFukuroName(m_db, id, name);
  if (status != KIT_OK) batch.Fail();
  else status = batch.Commit();
  m_obj.BeginAdviseData();
  if (status != KIT_OK) {
    Fail(status);
    InfoBox(733, CabinetFailureCause(m_failed).c_str());
    return false;
  }
  Settle(stored);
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
  ClearSelection();
  if (!Entry(toShelf)) return false;
  CWaitCursor wait;
  CStepsScope steps(*this, "ﾌｧｲﾙﾎﾞｯｸｽをｺﾋﾟｰしています。");
  const int32_t target = GetShelfId(toShelf);
  CBatch batch(m_obj, m_db);
  int32_t status = batch.Status();
  int32_t newId = 0;
  if (status == KIT_OK) status = ShelfListedAt(toShelf, target);
  if (status == KIT_OK) status = CopyBoxInto(toShelf, toPos, srcDb, boxId, &newId);
  std::vector<int32_t> stored;
  if (status == KIT_OK) status = ListedShelves(stored);
  if (status != KIT_OK) batch.Fail();
  else status = batch.Commit();
  m_obj.BeginAdviseData();
  if (status != KIT_OK) return Fail(status);
  Settle(stored);
  m_cache[static_cast<size_t>(toShelf)].loaded = false;
  Send(WM_CAB_BOXESCHANGED, toShelf);
  return true;
}

bool CCabinetModel::MoveBox(int toShelf, int toPos, int32_t srcDb, int32_t boxId) {
  m_failed = KIT_OK;
  if (srcDb != m_db || !Entry(toShelf)) return false;
  CWaitCursor wait;
  int s = -1, q = -1;
  if (!FindBox(boxId, &s, &q)) return false;
  const int pos = toPos == -1 ? GetBoxCount(toShelf) : toPos;
  int32_t newId = 0;
  const int32_t target = GetShelfId(toShelf);
  CBatch batch(m_obj, m_db);
  int32_t status = batch.Status();
  if (status == KIT_OK) status = ShelfListedAt(toShelf, target);
  if (status == KIT_OK) status = m_obj.LoadKFlCData(m_db, s + 1);
  if (status == KIT_OK && m_obj.GetKFIFID(q) != boxId) status = KITERR_CHANGED;
  if (status == KIT_OK) status = m_obj.MoveKFl(m_db, s + 1, q, toShelf + 1, pos, &newId);
  std::vector<int32_t> stored;
  if (status == KIT_OK) status = ListedShelves(stored);
  if (status != KIT_OK) batch.Fail();
  else status = batch.Commit();
  m_obj.BeginAdviseData();
  if (status != KIT_OK) return Fail(status);
  Settle(stored);
  m_cache[static_cast<size_t>(toShelf)].loaded = false;
  m_cache[static_cast<size_t>(s)].loaded = false;
  m_selShelf = m_selBox = -1;
  Send(WM_CAB_BOXESCHANGED, toShelf);
  if (s != toShelf) Send(WM_CAB_BOXESCHANGED, s);
  return true;
}

bool CCabinetModel::MergeBox(int toShelf, int toPos, int32_t srcDb, int32_t boxId, int keepSource) {
  m_failed = KIT_OK;
  ClearSelection();
  CWaitCursor wait;
  CStepsScope steps(*this, "ﾌｧｲﾙﾎﾞｯｸｽを統合しています。");
  const int32_t target = GetBoxId(toShelf, toPos);
  if (target == 0 || (srcDb == m_db && target == boxId)) return false;
  const int32_t targetShelf = GetShelfId(toShelf);
  CSelectTips list;
  if (m_obj.GetTipList(srcDb, boxId, list) != KIT_OK) return false;
  std::vector<int32_t> stored;
  int ts = -1, tq = -1;
  CHeldDeletes deleted(*this);
  CBatch batch(m_obj, m_db);
  int32_t status = batch.Status();
  // The target is merged into by its id, wherever it stands now.
  if (status == KIT_OK) status = BoxPosition(targetShelf, target, stored, &ts, &tq);
  if (status == KIT_OK && !list.IsEmpty()) {
    // References the target holds already stay single.
    CSelectTips stored, add;
    status = m_obj.GetTipList(m_db, target, stored);
    CSelectTips source = list;
    if (status == KIT_OK && srcDb != m_db) {
      source.RemoveAll();
      status = CopyRecordsFrom(srcDb, list, source);
    }
    // Looked up in the target's references at once, not sought through
    // them one id at a time (a box of 200,000 merged into one as large).
    CLookedTips present(&m_work);  // every look at one of the box's ids counts
    present.Take(std::move(stored));
    const CRecordIdSet held(present.Tips());
    m_work += static_cast<size_t>(source.GetSize());
    for (uint32_t id : source)
      if (!held.Has(static_cast<int32_t>(id))) add.Add(id);
    if (status == KIT_OK && !add.IsEmpty()) status = PutMembers(target, add);
  }
  // The source comes off its shelf where it is listed now: looked for
  // inside the batch, since another program may have moved it.
  int s = -1, q = -1;
  if (status == KIT_OK && srcDb == m_db && keepSource == 0) {
    std::vector<int32_t> unused;
    int32_t found = BoxPosition(0, boxId, unused, &s, &q);
    if (found == ENGERR_NOFOLDER) s = -1, found = KIT_OK;  // gone already: nothing left to take off
    status = found;
    if (status == KIT_OK && s >= 0) status = RemoveBoxAt(s, q, boxId);
  }
  if (status == KIT_OK) status = ListedShelves(stored);
  if (status != KIT_OK) batch.Fail();
  else status = batch.Commit();
  m_obj.BeginAdviseData();
  if (status != KIT_OK) return Fail(status);
  if (!list.IsEmpty()) NotifyBox(kBoxContentChanged, target);
  deleted.Landed();
  Settle(stored);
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

bool CCabinetModel::DropRecords(int shelf, int box, int32_t srcDb, const CSelectTips& ids) {
  CWaitCursor wait;
  m_told = false;
  m_failed = KIT_OK;
  const int32_t target = GetBoxId(shelf, box);
  const int32_t targetShelf = GetShelfId(shelf);
  if (target == 0 || ids.IsEmpty()) return false;
  CStepsScope steps(*this, "ﾌｧｲﾙﾎﾞｯｸｽに登録しています。");
  CSelectTips filed;
  int32_t status = KIT_OK;
  if (srcDb == m_db) {
    filed = ids;
    if ((status = WithPlanMembers(filed)) != KIT_OK) return false;
    CSelectTips stored;
    if (m_obj.GetTipList(m_db, target, stored) != KIT_OK) return false;
    CLookedTips present(&m_work);  // every look at one of the box's ids counts
    present.Take(std::move(stored));
    const CRecordIdSet held(present.Tips());
    m_work += static_cast<size_t>(filed.GetSize());
    for (uint32_t id : filed) {
      if (held.Has(static_cast<int32_t>(id))) {
        InfoBox(755);
        m_told = true;
        return false;
      }
    }
  }
  // The references go in slices, in one batch: all of them land, or none;
  // into the box by its id, as long as it is listed still.
  std::vector<int32_t> stored;
  int s = -1, q = -1;
  CBatch batch(m_obj, m_db);
  status = batch.Status();
  if (status == KIT_OK) status = BoxPosition(targetShelf, target, stored, &s, &q);
  if (status == KIT_OK && srcDb != m_db) status = CopyRecordsFrom(srcDb, ids, filed);
  if (status == KIT_OK) status = PutMembers(target, filed);
  if (status != KIT_OK) batch.Fail();
  else status = batch.Commit();
  m_obj.BeginAdviseData();
  if (status != KIT_OK) return Fail(status);
  Settle(stored);
  NotifyBox(kBoxContentChanged, target);
  return true;
}

bool CCabinetModel::CopyRecordsIn(int32_t srcDb, const CSelectTips& ids) {
  m_failed = KIT_OK;
  CWaitCursor wait;
  CStepsScope steps(*this, "ﾃﾞｰﾀをｺﾋﾟｰしています。");
  CSelectTips copies;
  CBatch batch(m_obj, m_db);
  int32_t status = batch.Status();
  if (status == KIT_OK) status = CopyRecordsFrom(srcDb, ids, copies);
  if (status != KIT_OK) batch.Fail();
  else status = batch.Commit();
  m_obj.BeginAdviseData();
  m_failed = status;
  return status == KIT_OK;
}

bool CCabinetModel::DropFiles(const std::vector<std::string>& paths, std::string* refusedText) {
  CDocTipTreat treat(&m_obj, m_db, m_parent);
  std::vector<CDocDropRefusal> refused;
  const bool taken = treat.DropCreateTips(paths, nullptr, 1, &refused) == KIT_OK;
  if (refusedText) *refusedText = refused.empty() ? std::string() : DocDropRefusalText(refused);
  return taken;
}
