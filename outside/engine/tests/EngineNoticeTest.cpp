// Change notices: registrations, kinds, folders, delivery on the receiver's
// thread and the life of the change lists.
#include "EngineStatus.h"
#include "EngineTestRecord.h"
#include "Notices.h"
#include "Sql.h"
#include "ThreadsJoined.h"
#include "ULDAEngine.h"
#include "WindowMessages.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <tuple>

namespace {

void EnsureApp() {
  static int argc = 1;
  static char name[] = "uldaengine_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  (void)app;
}

using Item = std::tuple<int32_t, int32_t, int32_t, int32_t>;  // kind, db, folder, record

// A window that keeps what reached it and hands every list back at once.
class CReceiver : public QObject {
 public:
  explicit CReceiver(CULDAEngine* engine) : m_engine(engine) {}
  bool event(QEvent* e) override {
    if (e->type() != CWinMessageEvent::eventType()) return QObject::event(e);
    auto* m = static_cast<CWinMessageEvent*>(e);
    std::lock_guard lock(m_mutex);
    if (m->message() == RegisterWindowMessage("ULDA_ON_ADVISE_DATA")) {
      const auto* list = reinterpret_cast<const CTipIDList*>(m->lParam());
      for (const CChkItem* item : *list)
        items.emplace_back(static_cast<int32_t>(m->wParam()), item->m_dbId, item->m_folderId, item->m_tipId);
      m_engine->FreeAdviseData(static_cast<int32_t>(m->wParam()));
    } else {
      others.push_back(m->message());
    }
    threads.push_back(QThread::currentThread());
    ++received;
    m_arrived.notify_all();
    return true;
  }
  // Waits, without a clock, until n messages have reached the window.
  void WaitReceived(int n) {
    std::unique_lock lock(m_mutex);
    m_arrived.wait(lock, [&] { return received >= n; });
  }
  std::vector<QThread*> Threads() {
    std::lock_guard lock(m_mutex);
    return threads;
  }
  std::vector<Item> Items() {
    std::lock_guard lock(m_mutex);
    auto sorted = items;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }

  std::vector<Item> items;
  std::vector<UINT> others;
  std::vector<QThread*> threads;
  std::atomic<int> received{0};

 private:
  CULDAEngine* m_engine;
  std::mutex m_mutex;
  std::condition_variable m_arrived;
};

class EngineNoticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    ASSERT_EQ(writer.Create("db", &db), ENG_OK);
    reader.Init(&receiver);
    writer.Init(&writerWindow);
  }
  void Register(std::vector<int32_t> folders) {
    for (int32_t f : folders) registration.Add(new CChkItem(db, f, 0));
    ASSERT_EQ(reader.SetAdviseData(&registration), ENG_OK);
  }
  void TearDown() override {
    reader.DelAdviseData(&registration);
    for (CChkItem* item : registration) delete item;
  }
  std::vector<Item> Deliver() {
    EXPECT_EQ(writer.BeginAdviseData(), ENG_OK);
    QCoreApplication::processEvents();
    return receiver.Items();
  }
  CULDAEngine writer, reader;
  CReceiver receiver{&reader};
  CReceiver writerWindow{&writer};
  CTipIDList registration;
  int32_t db = 0;
};

TEST_F(EngineNoticeTest, WritesReachMatchingRegistrationsWithKindAndFolder) {
  Register({0x3003, 0x3005});
  const int32_t id = Store(writer, db, 0x3005, Schedule("x", "20260101", "20260101"));
  Store(writer, db, 0x300B, CTestRecord().Kind(0x501).Stamp());  // a folder nobody watches
  EXPECT_EQ(receiver.received, 0);  // nothing before BeginAdviseData
  QCoreApplication::processEvents();
  EXPECT_EQ(receiver.received, 0);
  EXPECT_EQ(Deliver(), (std::vector<Item>{{ADVISE_ADDED, db, 0x3003, id}, {ADVISE_ADDED, db, 0x3005, id}}));

  receiver.items.clear();
  CTestRecord changed(*ReadById(writer, db, id));
  int32_t same = id;
  ASSERT_EQ(writer.PutTip(db, 0x3005, &same, changed.Fields()), ENG_OK);
  EXPECT_EQ(Deliver(), (std::vector<Item>{{ADVISE_CHANGED, db, 0x3003, id}, {ADVISE_CHANGED, db, 0x3005, id}}));

  receiver.items.clear();
  const int32_t ids[] = {id, 0};
  ASSERT_EQ(writer.RemoveTip(db, 0x3005, ids), ENG_OK);
  EXPECT_EQ(Deliver(), (std::vector<Item>{{ADVISE_REMOVED, db, 0x3003, id}, {ADVISE_REMOVED, db, 0x3005, id}}));
  EXPECT_TRUE(writerWindow.items.empty());  // the writer's window registered nothing
}

TEST_F(EngineNoticeTest, ARegistrationOfFolderZeroFollowsItsRecordInAnyFolder) {
  const int32_t id = Store(writer, db, 0x300B, CTestRecord().Kind(0x501).Stamp());
  const int32_t other = Store(writer, db, 0x300B, CTestRecord().Kind(0x501).Stamp());
  Deliver();
  receiver.items.clear();
  registration.Add(new CChkItem(db, 0, id));
  ASSERT_EQ(reader.SetAdviseData(&registration), ENG_OK);
  CTestRecord changed(*ReadById(writer, db, id));
  int32_t same = id;
  ASSERT_EQ(writer.PutTip(db, 0x300B, &same, changed.Fields()), ENG_OK);
  CTestRecord untouched(*ReadById(writer, db, other));
  int32_t same2 = other;
  ASSERT_EQ(writer.PutTip(db, 0x300B, &same2, untouched.Fields()), ENG_OK);
  EXPECT_EQ(Deliver(), (std::vector<Item>{{ADVISE_CHANGED, db, 0x300B, id}}));
  receiver.items.clear();
  const int32_t ids[] = {id, 0};
  ASSERT_EQ(writer.RemoveTip(db, 0x300B, ids), ENG_OK);
  EXPECT_EQ(Deliver(), (std::vector<Item>{{ADVISE_REMOVED, db, 0x300B, id}}));
}

// A batch that changes more records of a folder than a notice lists hands on
// one "whole folder" item (record 0) for it, kind changed, which also reaches
// a registration for a single record there; other folders keep their items.
TEST_F(EngineNoticeTest, LargeBatchBecomesOneWholeFolderItem) {
  const int32_t watched = Store(writer, db, 0x300B, CTestRecord().Kind(0x501).Stamp());
  registration.Add(new CChkItem(db, 0x300B, watched));
  Register({0x3003, 0x3005});
  ASSERT_EQ(writer.BeginAdviseData(), ENG_OK);  // the first record's notice goes first
  QCoreApplication::processEvents();
  receiver.items.clear();

  const int32_t few = 3;
  const int32_t many = static_cast<int32_t>(CPendingNotices::kFolderLimit) + 10;
  ASSERT_EQ(writer.FukuroLockOpen(db, 0x300B), ENG_OK);
  ASSERT_EQ(writer.FukuroLockOpen(db, 0x3004), ENG_OK);
  std::vector<int32_t> small;
  for (int32_t i = 0; i < few; ++i)
    small.push_back(Store(writer, db, 0x3004, Schedule("p", "20260101", "20260102")));
  for (int32_t i = 0; i < many; ++i) Store(writer, db, 0x300B, CTestRecord().Kind(0x501).Stamp());
  ASSERT_EQ(writer.FukuroClose(db, 0x3004), ENG_OK);
  ASSERT_EQ(writer.FukuroClose(db, 0x300B), ENG_OK);

  std::vector<Item> expected{{ADVISE_CHANGED, db, 0x300B, 0}};
  for (int32_t id : small) expected.push_back({ADVISE_ADDED, db, 0x3003, id});  // 0x3004 is not watched
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Deliver(), expected);

  // A record watched wherever it lives (a link) may be among those of a
  // folder changed as a whole, whichever folder that is; another
  // database's whole folder is not its.
  reader.DelAdviseData(&registration);
  for (CChkItem* item : registration) delete item;
  registration.RemoveAll();
  int32_t otherDb = 0;
  ASSERT_EQ(writer.Create("other", &otherDb), ENG_OK);
  registration.Add(new CChkItem(db, 0, watched));
  ASSERT_EQ(reader.SetAdviseData(&registration), ENG_OK);
  receiver.items.clear();
  ASSERT_EQ(writer.FukuroLockOpen(db, 0x300C), ENG_OK);
  for (int32_t i = 0; i < many; ++i) Store(writer, db, 0x300C, CTestRecord().Kind(0x300).Stamp());
  ASSERT_EQ(writer.FukuroClose(db, 0x300C), ENG_OK);
  ASSERT_EQ(writer.FukuroLockOpen(otherDb, 0x300B), ENG_OK);
  for (int32_t i = 0; i < many; ++i) Store(writer, otherDb, 0x300B, CTestRecord().Kind(0x501).Stamp());
  ASSERT_EQ(writer.FukuroClose(otherDb, 0x300B), ENG_OK);
  EXPECT_EQ(Deliver(), (std::vector<Item>{{ADVISE_CHANGED, db, 0x300C, 0}}));

  // Handed on, the folder lists records again.
  receiver.items.clear();
  CTestRecord changed(*ReadById(writer, db, watched));
  int32_t same = watched;
  ASSERT_EQ(writer.PutTip(db, 0x300B, &same, changed.Fields()), ENG_OK);
  EXPECT_EQ(Deliver(), (std::vector<Item>{{ADVISE_CHANGED, db, 0x300B, watched}}));
}

// Handed on write by write while the batch is open, the items wait for its
// commit under the same bound: one whole-folder item, not one per record.
TEST_F(EngineNoticeTest, NoticesHeldForABatchStayBounded) {
  Register({0x300B});
  const int32_t many = static_cast<int32_t>(CPendingNotices::kFolderLimit) + 10;
  ASSERT_EQ(writer.FukuroLockOpen(db, 0x300B), ENG_OK);
  for (int32_t i = 0; i < many; ++i) {
    Store(writer, db, 0x300B, CTestRecord().Kind(0x501).Stamp());
    ASSERT_EQ(writer.BeginAdviseData(), ENG_OK);
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(receiver.received, 0);  // nobody can read the batch yet
  ASSERT_EQ(writer.FukuroClose(db, 0x300B), ENG_OK);
  EXPECT_EQ(Deliver(), (std::vector<Item>{{ADVISE_CHANGED, db, 0x300B, 0}}));
}

TEST_F(EngineNoticeTest, ReferencesNotifyTheirBoxAndTheWritersOwnWindow) {
  int32_t box = 0;
  ASSERT_EQ(writer.PutKFl(db, &box, "box"), ENG_OK);
  CTipIDList own;
  own.Add(new CChkItem(db, box, 0));
  ASSERT_EQ(writer.SetAdviseData(&own), ENG_OK);
  Register({box});
  const int32_t id = Store(writer, db, 0x300C, CTestRecord().Kind(0x300).Stamp());
  const int32_t ids[] = {id, 0};
  ASSERT_EQ(writer.PutTipToFukuro(db, box, ids), ENG_OK);
  ASSERT_EQ(writer.PutTipToFukuro(db, box, ids), ENG_OK);  // already there: no second item
  EXPECT_EQ(Deliver(), (std::vector<Item>{{ADVISE_ADDED, db, box, id}}));
  EXPECT_EQ(writerWindow.Items(), (std::vector<Item>{{ADVISE_ADDED, db, box, id}}));
  receiver.items.clear();
  CTestRecord changed(*ReadById(writer, db, id));
  int32_t same = id;
  ASSERT_EQ(writer.PutTip(db, 0x300C, &same, changed.Fields()), ENG_OK);  // written through its storage
  EXPECT_EQ(Deliver(), (std::vector<Item>{{ADVISE_CHANGED, db, box, id}}));
  receiver.items.clear();
  ASSERT_EQ(writer.RemoveTipFromFukuro(db, box, ids), ENG_OK);
  EXPECT_EQ(Deliver(), (std::vector<Item>{{ADVISE_REMOVED, db, box, id}}));
  writer.DelAdviseData(&own);
  delete own[0];
}

// Another program's removal reaches no window of this process; a caller
// that found the record gone has its removal announced as this process's
// own removal would have announced it: in every folder the record was in
// (its storage, the derived folder, a box referring to it), and in the
// caller's folder for a record the trash does not know. A record still
// stored is never announced.
TEST_F(EngineNoticeTest, ARemovalFoundAfterAnotherProgramIsAnnouncedAsItsOwn) {
  int32_t box = 0;
  ASSERT_EQ(writer.PutKFl(db, &box, "box"), ENG_OK);
  const int32_t gone = Store(writer, db, 0x3005, Schedule("x", "20260101", "20260101"));
  const int32_t kept = Store(writer, db, 0x3005, Schedule("y", "20260101", "20260101"));
  const int32_t both[] = {gone, kept, 0};
  ASSERT_EQ(writer.PutTipToFukuro(db, box, both), ENG_OK);
  Register({0x3003, 0x3005, box, 0x300B});
  Deliver();
  receiver.items.clear();
  {
    CULDAEngine other;  // its notices never leave it
    const int32_t ids[] = {gone, 0};
    ASSERT_EQ(other.RemoveTip(db, 0x3005, ids), ENG_OK);
  }
  EXPECT_EQ(Deliver(), std::vector<Item>{});

  const int32_t never = kept + 100;
  const int32_t found[] = {gone, kept, never, 0};
  ASSERT_EQ(writer.AdviseRemoved(db, 0x300B, found), ENG_OK);
  std::vector<Item> expected{{ADVISE_REMOVED, db, 0x3003, gone}, {ADVISE_REMOVED, db, 0x3005, gone},
                             {ADVISE_REMOVED, db, 0x300B, gone}, {ADVISE_REMOVED, db, 0x300B, never},
                             {ADVISE_REMOVED, db, box, gone}};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Deliver(), expected);
  EXPECT_EQ(writer.AdviseRemoved(db + 99, 0x300B, found), ENGERR_NODB);

  // Neither a folder nor the trash known: "wherever it lived", as a link
  // follows its record.
  receiver.items.clear();
  registration.Add(new CChkItem(db, 0, never));
  ASSERT_EQ(reader.SetAdviseData(&registration), ENG_OK);
  const int32_t link[] = {never, 0};
  ASSERT_EQ(writer.AdviseRemoved(db, 0, link), ENG_OK);
  EXPECT_EQ(Deliver(), (std::vector<Item>{{ADVISE_REMOVED, db, 0, never}}));
}

TEST_F(EngineNoticeTest, CancelledRegistrationGetsNothing) {
  Register({0x3005});
  ASSERT_EQ(reader.DelAdviseData(&registration), ENG_OK);
  Store(writer, db, 0x3005, Schedule("x", "20260101", "20260101"));
  EXPECT_TRUE(Deliver().empty());
  reader.FreeAdviseData(0);  // tolerated
}

TEST_F(EngineNoticeTest, DeliveredOnTheReceiversThread) {
  QThread thread;
  CULDAEngine threadEngine;
  CReceiver far(&threadEngine);
  far.moveToThread(&thread);  // before the thread starts, which orders it before the thread's use
  thread.start();
  const korvtest::CThreadsJoined joined{&thread};
  threadEngine.Init(&far);
  CTipIDList reg;
  reg.Add(new CChkItem(db, 0x3005, 0));
  ASSERT_EQ(threadEngine.SetAdviseData(&reg), ENG_OK);
  const int32_t id = Store(writer, db, 0x3005, Schedule("x", "20260101", "20260101"));
  ASSERT_EQ(writer.BeginAdviseData(), ENG_OK);
  far.WaitReceived(1);
  EXPECT_EQ(far.Items(), (std::vector<Item>{{ADVISE_ADDED, db, 0x3005, id}}));
  EXPECT_EQ(far.Threads(), std::vector<QThread*>{&thread});
  threadEngine.DelAdviseData(&reg);
  delete reg[0];
}

TEST_F(EngineNoticeTest, NameColourAndPreferenceChangesNotify) {
  const UINT nameMsg = RegisterWindowMessage("ULDA_ON_ADVISE_DBNAME");
  const UINT colourMsg = RegisterWindowMessage("ULDA_ON_ADVISE_DBCOLOR");
  const UINT categoryMsg = RegisterWindowMessage("ULDA_ON_ADVISE_CATEGORY");
  const UINT freeMsg = RegisterWindowMessage("ULDA_ON_ADVISE_FREE");
  ASSERT_TRUE(writer.SetDBName(db, "renamed"));
  ASSERT_TRUE(writer.SetDBColor(db, 0x0000FF));
  QCoreApplication::processEvents();
  EXPECT_EQ(receiver.others, (std::vector<UINT>{nameMsg, colourMsg}));  // every initialised owner
  receiver.others.clear();

  ASSERT_EQ(reader.SetAdviseCategory(), ENG_OK);
  const int32_t pref = Store(writer, db, 0x3014, CTestRecord().Kind(0x900).Text("PFAT", "Category").Stamp());
  Deliver();
  EXPECT_EQ(receiver.others, (std::vector<UINT>{categoryMsg}));
  receiver.others.clear();
  ASSERT_EQ(reader.SetAdviseFree(), ENG_OK);
  ASSERT_EQ(reader.DelAdviseCategory(), ENG_OK);
  Store(writer, db, 0x3014, CTestRecord().Kind(0x900).Text("PFAT", "Free").Stamp());
  CTestRecord again(*ReadById(writer, db, pref));
  int32_t same = pref;
  ASSERT_EQ(writer.PutTip(db, 0x3014, &same, again.Fields()), ENG_OK);  // Category: nobody listens now
  Deliver();
  EXPECT_EQ(receiver.others, (std::vector<UINT>{freeMsg}));
}

// A preference table written inside a batch is announced when the batch
// commits, and never when it is abandoned or fails: nothing of it was
// written then. Handed on while the batch is open or only after: the same.
TEST_F(EngineNoticeTest, AnAbandonedBatchSendsNoPreferenceNotice) {
  const UINT categoryMsg = RegisterWindowMessage("ULDA_ON_ADVISE_CATEGORY");
  const UINT freeMsg = RegisterWindowMessage("ULDA_ON_ADVISE_FREE");
  ASSERT_EQ(reader.SetAdviseCategory(), ENG_OK);
  ASSERT_EQ(reader.SetAdviseFree(), ENG_OK);
  const int32_t category = Store(writer, db, 0x3014, CTestRecord().Kind(0x900).Text("PFAT", "Category").Stamp());
  Deliver();
  receiver.others.clear();
  enum End { kAbandon, kCommit, kFailedCommit };
  const struct {
    const char* what;
    End end;
    bool handedOnInside;
    std::vector<UINT> expected;
  } cases[] = {
      {"abandoned, handed on inside", kAbandon, true, {}},
      {"abandoned, handed on after", kAbandon, false, {}},
      {"its commit failed", kFailedCommit, true, {}},
      {"committed, handed on inside", kCommit, true, {categoryMsg, freeMsg}},
      {"committed, handed on after", kCommit, false, {categoryMsg, freeMsg}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    receiver.others.clear();
    ASSERT_EQ(writer.FukuroLockOpen(db, 0x3014), ENG_OK);
    CTestRecord again(*ReadById(writer, db, category));
    int32_t same = category;
    ASSERT_EQ(writer.PutTip(db, 0x3014, &same, again.Fields()), ENG_OK);
    Store(writer, db, 0x3014, CTestRecord().Kind(0x900).Text("PFAT", "Free").Stamp());
    if (c.handedOnInside) {
      ASSERT_EQ(writer.BeginAdviseData(), ENG_OK);
    }
    if (c.end == kAbandon) {
      ASSERT_EQ(writer.AbandonBatch(db), ENG_OK);
    }
    if (c.end == kFailedCommit) SqlFaults::FailCommit(1);
    const int32_t closed = writer.FukuroClose(db, 0x3014);
    SqlFaults::Clear();
    EXPECT_EQ(closed == ENG_OK, c.end == kCommit);
    Deliver();
    EXPECT_EQ(receiver.others, c.expected);
  }
  // A removal that fails at its commit announces nothing either.
  receiver.others.clear();
  const int32_t ids[] = {category, 0};
  SqlFaults::FailCommit(1);
  EXPECT_NE(writer.RemoveTip(db, 0x3014, ids), ENG_OK);
  SqlFaults::Clear();
  Deliver();
  EXPECT_TRUE(receiver.others.empty());
  ASSERT_EQ(writer.RemoveTip(db, 0x3014, ids), ENG_OK);
  Deliver();
  EXPECT_EQ(receiver.others, (std::vector<UINT>{categoryMsg}));
}

}  // namespace
