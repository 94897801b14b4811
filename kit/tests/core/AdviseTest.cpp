// Change notices: registered windows get the kind and the changed records on
// their own thread and hand the list back.
#include "KitTestDb.h"

#include "AdviseDataGuard.h"
#include "AdviseRegistration.h"
#include "SelectTips.h"

#include "PostedDrain.h"
#include "ThreadsJoined.h"
#include "WaitFor.h"
#include "WindowMessages.h"

#include <QThread>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using namespace kittest;

struct Notice {
  WPARAM kind = 0;
  std::vector<CChkItem> items;
  QThread* thread = nullptr;
};

// A window that records the data notices it receives and frees each list.
class Receiver : public QObject {
 public:
  bool Init() { return m_obj.Init(this); }
  CULDAObj& Obj() { return m_obj; }

  std::vector<Notice> Notices() {
    std::lock_guard lock(m_mutex);
    return m_notices;
  }

  std::vector<int> Others() {
    std::lock_guard lock(m_mutex);
    return m_others;
  }

  bool event(QEvent* e) override {
    auto* m = e->type() == CWinMessageEvent::eventType() ? static_cast<CWinMessageEvent*>(e) : nullptr;
    if (!m) return QObject::event(e);
    if (static_cast<int>(m->message()) != WM_ON_ADVISEDATA) {
      std::lock_guard lock(m_mutex);
      m_others.push_back(static_cast<int>(m->message()));
      return true;
    }
    const CAdviseDataGuard handBack(m_obj, static_cast<int32_t>(m->wParam()));
    Notice n;
    n.kind = m->wParam();
    n.thread = QThread::currentThread();
    for (CChkItem* item : *reinterpret_cast<const CTipIDList*>(m->lParam())) n.items.push_back(*item);
    std::lock_guard lock(m_mutex);
    m_notices.push_back(std::move(n));
    m_arrived.notify_all();
    return true;
  }

  // Waits, without a clock, for the first data notice; a copy of it.
  Notice FirstNotice() {
    std::unique_lock lock(m_mutex);
    m_arrived.wait(lock, [this] { return !m_notices.empty(); });
    return m_notices.front();
  }

 private:
  CULDAObj m_obj;
  std::mutex m_mutex;
  std::condition_variable m_arrived;
  std::vector<Notice> m_notices;
  std::vector<int> m_others;
};

using korvtest::WaitFor;

bool Names(const Notice& n, int32_t db, int32_t folder, int32_t record) {
  for (const CChkItem& item : n.items)
    if (item == CChkItem(db, folder, record)) return true;
  return false;
}

using Advise = KitDb;

TEST_F(Advise, MessagesAreRegisteredWhenTheKitIsLoaded) {
  const int ids[] = {WM_ON_ADVISEDATA, WM_ON_ADVISEDBNAME, WM_ON_ADVISEDBCOLOR, WM_ON_ADVISECATEGORY,
                     WM_ON_ADVISEFREE};
  const char* names[] = {"ULDA_ON_ADVISE_DATA", "ULDA_ON_ADVISE_DBNAME", "ULDA_ON_ADVISE_DBCOLOR",
                         "ULDA_ON_ADVISE_CATEGORY", "ULDA_ON_ADVISE_FREE"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NE(ids[i], 0);
    EXPECT_EQ(static_cast<UINT>(ids[i]), RegisterWindowMessage(names[i])) << names[i];
  }
}

TEST_F(Advise, TwoWindowsOnTheirOwnThreadsReceiveTheChange) {
  const int32_t id = PutNew(m_db, FUKURO_DAYSCHEDULE, TIPFLAG_DAYSCHEDULE, "before",
                            Period("20261214100000", "20261214110000"));
  CChkItem watch(m_db, FUKURO_SCHEDULE, 0);
  CTipIDList registration;
  registration.Add(&watch);

  Receiver receivers[2];
  QThread threads[2];
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(receivers[i].Init());
    ASSERT_EQ(receivers[i].Obj().SetAdviseData(&registration), KIT_OK);
    receivers[i].moveToThread(&threads[i]);  // before the thread starts, which orders it before the thread's use
  }
  for (QThread& thread : threads) thread.start();
  {
    const korvtest::CThreadsJoined joined{&threads[0], &threads[1]};
    ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_DAYSCHEDULE, id), KIT_OK);
    SetField("MEMO", "after"s + '\0');
    EXPECT_EQ(Write(m_db, FUKURO_DAYSCHEDULE, m_obj), id);
    ASSERT_EQ(m_obj.BeginAdviseData(), KIT_OK);

    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(i);
      const Notice n = receivers[i].FirstNotice();
      EXPECT_EQ(n.kind, WPARAM(ADVISE_CHANGED));
      EXPECT_TRUE(Names(n, m_db, FUKURO_SCHEDULE, id));
      EXPECT_EQ(n.thread, &threads[i]);
    }
  }
  for (Receiver& r : receivers) EXPECT_EQ(r.Obj().DelAdviseData(&registration), KIT_OK);
}

TEST_F(Advise, NothingArrivesUntilTheWriterAsks) {
  Receiver r;
  ASSERT_TRUE(r.Init());
  CChkItem watch(m_db, FUKURO_ACTION, 0);
  CTipIDList registration;
  registration.Add(&watch);
  ASSERT_EQ(r.Obj().SetAdviseData(&registration), KIT_OK);

  const int32_t id = PutNew(m_db, FUKURO_ACTION, TIPFLAG_ACTION, "new");
  ASSERT_TRUE(korvtest::DrainPosted());  // the engine posts a notice before its call returns
  EXPECT_TRUE(r.Notices().empty());

  ASSERT_EQ(m_obj.BeginAdviseData(), KIT_OK);
  ASSERT_TRUE(WaitFor([&r] { return !r.Notices().empty(); }));
  EXPECT_EQ(r.Notices().front().kind, WPARAM(ADVISE_ADDED));
  EXPECT_TRUE(Names(r.Notices().front(), m_db, FUKURO_ACTION, id));

  // Removed records come as kind 3 with ids that no longer exist.
  ASSERT_EQ(m_obj.FukuroLockOpen(m_db, FUKURO_ACTION), KIT_OK);
  ASSERT_EQ(m_obj.RemoveTip(m_db, FUKURO_ACTION, CSelectTips{uint32_t(id)}), KIT_OK);
  ASSERT_EQ(m_obj.FukuroClose(m_db, FUKURO_ACTION), KIT_OK);
  ASSERT_EQ(m_obj.BeginAdviseData(), KIT_OK);
  ASSERT_TRUE(WaitFor([&r] { return r.Notices().size() == 2; }));
  EXPECT_EQ(r.Notices().back().kind, WPARAM(ADVISE_REMOVED));
  EXPECT_TRUE(Names(r.Notices().back(), m_db, FUKURO_ACTION, id));
  EXPECT_EQ(r.Obj().DelAdviseData(&registration), KIT_OK);
}

TEST_F(Advise, CategoryAndFreeRegistrations) {
  Receiver r;
  ASSERT_TRUE(r.Init());
  ASSERT_EQ(r.Obj().SetAdviseCategory(), KIT_OK);
  ASSERT_EQ(r.Obj().SetAdviseFree(), KIT_OK);
  auto writePreference = [this](const char* name) {
    ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_PREFERENCE));
    SetField("PFAT", std::string(name) + '\0');
    Write(m_db, FUKURO_PREFERENCE, m_obj);
    ASSERT_EQ(m_obj.BeginAdviseData(), KIT_OK);
  };

  writePreference("Category");
  ASSERT_TRUE(WaitFor([&r] { return r.Others().size() == 1; }));
  writePreference("Free");
  ASSERT_TRUE(WaitFor([&r] { return r.Others().size() == 2; }));
  EXPECT_EQ(r.Others(), (std::vector<int>{WM_ON_ADVISECATEGORY, WM_ON_ADVISEFREE}));

  ASSERT_EQ(r.Obj().DelAdviseCategory(), KIT_OK);
  ASSERT_EQ(r.Obj().DelAdviseFree(), KIT_OK);
  writePreference("Category");
  writePreference("Free");
  ASSERT_TRUE(korvtest::DrainPosted());  // the engine posts a notice before its call returns
  EXPECT_EQ(r.Others().size(), 2u);
}

// ---- the registration scope

class AdviseScope : public KitDb {
 protected:
  void SetUp() override {
    KitDb::SetUp();
    ASSERT_TRUE(m_receiver.Init());
  }

  // Another connection adds an action and asks for delivery; answers its id.
  int32_t WriteAction(const char* memo) {
    const int32_t id = PutNew(m_db, FUKURO_ACTION, TIPFLAG_ACTION, memo);
    EXPECT_EQ(m_obj.BeginAdviseData(), KIT_OK);
    return id;
  }

  // Lets every notice already posted arrive.
  void Settle() { ASSERT_TRUE(korvtest::DrainPosted()); }

  // Whether the receiver has heard of id since it last counted.
  bool Heard(int32_t id) {
    Settle();
    for (const Notice& n : m_receiver.Notices())
      for (const CChkItem& item : n.items)
        if (item.m_tipId == id) return true;
    return false;
  }

  Receiver m_receiver;
};

TEST_F(AdviseScope, NoticesArriveWhileTheScopeLivesOnEveryWayOut) {
  // Each way the scope can end: it must leave nothing registered behind.
  struct Case {
    const char* name;
    std::function<void(CAdviseRegistration&)> end;
  };
  const Case cases[] = {
      {"destroyed", [](CAdviseRegistration&) {}},
      {"released", [](CAdviseRegistration& r) { r.Release(); }},
      {"registered twice, released once",
       [](CAdviseRegistration& r) {
         ASSERT_EQ(r.Register(), KIT_OK);
         r.Release();
       }},
      {"database object changed", [](CAdviseRegistration& r) { r.SetObj(nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      CAdviseRegistration scope(&m_receiver.Obj());
      scope.Add(m_db, FUKURO_ACTION, 0);
      ASSERT_EQ(scope.Register(), KIT_OK);
      EXPECT_TRUE(scope.IsRegistered());
      EXPECT_TRUE(Heard(WriteAction("while registered")));
      c.end(scope);
    }
    EXPECT_FALSE(Heard(WriteAction("after")));
  }
}

// A window that gives up half-way through opening returns early; its scope
// still hands the registration back.
TEST_F(AdviseScope, AnEarlyReturnReleasesTheRegistration) {
  auto open = [this](bool fails) {
    CAdviseRegistration scope(&m_receiver.Obj());
    scope.Add(m_db, FUKURO_ACTION, 0);
    if (scope.Register() != KIT_OK) return false;
    if (fails) return false;
    return Heard(WriteAction("open"));
  };
  EXPECT_FALSE(open(true));
  EXPECT_FALSE(Heard(WriteAction("after the early return")));
  EXPECT_TRUE(open(false));
  EXPECT_FALSE(Heard(WriteAction("after the window")));
}

TEST_F(AdviseScope, AddsAndRemovesWhileRegisteredReachTheEngine) {
  const int32_t watched = PutNew(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "watched");
  auto changeWatched = [&] {
    ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_MEMO, watched), KIT_OK);
    SetField("MEMO", "changed"s + '\0');
    Write(m_db, FUKURO_MEMO, m_obj);
    ASSERT_EQ(m_obj.BeginAdviseData(), KIT_OK);
  };

  CAdviseRegistration scope(&m_receiver.Obj());
  ASSERT_TRUE(scope.Add(m_db, FUKURO_ACTION, 0));
  ASSERT_EQ(scope.Register(), KIT_OK);
  changeWatched();
  EXPECT_FALSE(Heard(watched));

  // Added after the registration: the engine watches it at once.
  EXPECT_TRUE(scope.Add(m_db, 0, watched));
  EXPECT_FALSE(scope.Add(m_db, 0, watched));  // held once only
  EXPECT_EQ(scope.GetSize(), 2);
  changeWatched();
  EXPECT_TRUE(Heard(watched));

  // Removed: the record falls silent, the folder still speaks.
  const size_t before = m_receiver.Notices().size();
  EXPECT_TRUE(scope.Remove(m_db, 0, watched));
  EXPECT_FALSE(scope.Remove(m_db, 0, watched));
  changeWatched();
  Settle();
  EXPECT_EQ(m_receiver.Notices().size(), before);
  EXPECT_TRUE(Heard(WriteAction("folder still watched")));

  // The last item removed ends the registration itself.
  EXPECT_TRUE(scope.Remove(m_db, FUKURO_ACTION, 0));
  EXPECT_FALSE(scope.IsRegistered());
  EXPECT_FALSE(Heard(WriteAction("nothing watched")));
}

// Items added and removed under a hold reach the engine when the last hold
// ends, all at once: until then the engine watches what it watched before.
TEST_F(AdviseScope, AHoldHandsTheListOverWhenItEnds) {
  const int32_t first = PutNew(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "first");
  const int32_t second = PutNew(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "second");
  auto change = [&](int32_t id) {
    ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_MEMO, id), KIT_OK);
    SetField("MEMO", "changed"s + '\0');
    Write(m_db, FUKURO_MEMO, m_obj);
    ASSERT_EQ(m_obj.BeginAdviseData(), KIT_OK);
  };
  CAdviseRegistration scope(&m_receiver.Obj());
  ASSERT_TRUE(scope.Add(m_db, 0, first));
  ASSERT_EQ(scope.Register(), KIT_OK);
  {
    CAdviseRegistration::CHold outer(scope);
    {
      CAdviseRegistration::CHold inner(scope);
      EXPECT_TRUE(scope.Add(m_db, 0, second));
      EXPECT_TRUE(scope.Remove(m_db, 0, first));
    }
    change(second);
    Settle();
    EXPECT_FALSE(Heard(second));  // still the list before the hold
  }
  change(second);
  EXPECT_TRUE(Heard(second));
  const size_t before = m_receiver.Notices().size();
  change(first);
  Settle();
  EXPECT_EQ(m_receiver.Notices().size(), before);
}

// Many records leave the registration at once, as a window's delete of its
// selection takes them out: what each removal costs is a lookup, and the
// engine gets what is left once, not once a record (each hand-over copies
// the whole list). Both ways, the engine then watches exactly what is left.
TEST_F(AdviseScope, ManyRecordsLeaveWithOneHandOverOfWhatIsLeft) {
  constexpr int kRecords = 300;
  struct Case {
    const char* name;
    std::function<void(CAdviseRegistration&, int32_t db, const CSelectTips&)> remove;
  };
  const Case cases[] = {
      {"together",
       [](CAdviseRegistration& r, int32_t db, const CSelectTips& ids) {
         EXPECT_EQ(r.RemoveRecords(db, FUKURO_MEMO, ids), ids.GetSize());
       }},
      {"one by one under a hold",
       [](CAdviseRegistration& r, int32_t db, const CSelectTips& ids) {
         CAdviseRegistration::CHold hold(r);
         for (uint32_t id : ids) EXPECT_TRUE(r.Remove(db, FUKURO_MEMO, static_cast<int32_t>(id)));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t kept = PutNew(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "kept");
    const int32_t gone = PutNew(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "gone");
    ASSERT_EQ(m_obj.BeginAdviseData(), KIT_OK);  // their own notices go out before the watch
    CAdviseRegistration scope(&m_receiver.Obj());
    CSelectTips leaving{static_cast<uint32_t>(gone)};
    scope.Add(m_db, FUKURO_MEMO, kept);
    scope.Add(m_db, FUKURO_MEMO, gone);
    // Records that were never written stand for the rest of a large result.
    for (int i = 1; i <= kRecords; ++i) {
      scope.Add(m_db, FUKURO_MEMO, -i);
      if (i % 2 == 0) leaving.Add(static_cast<uint32_t>(-i));
    }
    ASSERT_EQ(scope.Register(), KIT_OK);
    const size_t before = scope.Work();
    c.remove(scope, m_db, leaving);
    EXPECT_LE(scope.Work() - before, static_cast<size_t>(2 * scope.GetSize() + 2 * leaving.GetSize()));
    EXPECT_EQ(scope.GetSize(), kRecords + 2 - leaving.GetSize());
    EXPECT_TRUE(scope.Holds(m_db, FUKURO_MEMO, kept));
    EXPECT_FALSE(scope.Holds(m_db, FUKURO_MEMO, gone));
    EXPECT_TRUE(scope.Holds(m_db, FUKURO_MEMO, -1));
    EXPECT_FALSE(scope.Holds(m_db, FUKURO_MEMO, -2));

    auto change = [&](int32_t id) {
      ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_MEMO, id), KIT_OK);
      SetField("MEMO", "changed"s + '\0');
      Write(m_db, FUKURO_MEMO, m_obj);
      ASSERT_EQ(m_obj.BeginAdviseData(), KIT_OK);
    };
    Settle();
    const size_t heard = m_receiver.Notices().size();
    change(gone);
    Settle();
    EXPECT_EQ(m_receiver.Notices().size(), heard) << "a record that left is still watched";
    change(kept);
    EXPECT_TRUE(Heard(kept));
  }
}

TEST_F(AdviseScope, NothingHeldRegistersNothingAndACategoryWatchEndsWithTheScope) {
  CAdviseRegistration empty(&m_receiver.Obj());
  EXPECT_EQ(empty.Register(), KIT_OK);
  EXPECT_FALSE(empty.IsRegistered());

  auto writeCategory = [this] {
    ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_PREFERENCE));
    SetField("PFAT", "Category"s + '\0');
    Write(m_db, FUKURO_PREFERENCE, m_obj);
    ASSERT_EQ(m_obj.BeginAdviseData(), KIT_OK);
    Settle();
  };
  {
    CAdviseRegistration scope(&m_receiver.Obj());
    scope.WatchCategory(true);
    scope.Add(m_db, FUKURO_ADDRESSBOOK, 0);
    ASSERT_EQ(scope.Register(), KIT_OK);
    writeCategory();
    EXPECT_EQ(m_receiver.Others(), (std::vector<int>{WM_ON_ADVISECATEGORY}));
  }
  writeCategory();
  EXPECT_EQ(m_receiver.Others().size(), 1u);
}

}  // namespace
