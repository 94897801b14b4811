#pragma once
// A real engine in the test's own data folder, a database made (and seeded)
// through the kit, writers for the record kinds the caches read, and a
// window that receives change notices and keeps their lists.
#include "Fukuro.h"
#include "PIMTime.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WindowMessages.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <string>
#include <vector>

namespace rectest {

inline void EnsureApplication() {
  static int argc = 1;
  static char name[] = "vindle_tests";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

inline CPIMTime T(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return CPIMTime(y, mo, d, h, mi, s); }

// A window that keeps the change lists of the data notices it receives.
class CNoticeCatcher : public QObject {
 public:
  bool Init() { return m_obj.Init(this); }
  CULDAObj& Obj() { return m_obj; }
  struct Notice {
    int kind = 0;
    std::vector<CChkItem> items;
  };
  std::vector<Notice> notices;

  bool event(QEvent* e) override {
    if (e->type() != CWinMessageEvent::eventType()) return QObject::event(e);
    auto* m = static_cast<CWinMessageEvent*>(e);
    if (static_cast<int>(m->message()) != WM_ON_ADVISEDATA) return true;
    Notice n;
    n.kind = static_cast<int>(m->wParam());
    for (CChkItem* item : *reinterpret_cast<const CTipIDList*>(m->lParam())) n.items.push_back(*item);
    m_obj.FreeAdviseData(n.kind);
    notices.push_back(std::move(n));
    return true;
  }

  // Waits (events running) until a notice arrived; false after 5 s.
  bool Wait(size_t count = 1) {
    QElapsedTimer timer;
    timer.start();
    while (notices.size() < count) {
      if (timer.elapsed() > 5000) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
  }

 private:
  CULDAObj m_obj;
};

// A change list over items (which must outlive it).
inline CTipIDList ListOf(std::vector<CChkItem>& items) {
  CTipIDList list;
  for (CChkItem& i : items) list.Add(&i);
  return list;
}

// Every day of a cache's window as its GetData hands it out, asked in
// ascending order: "YYYYMMDD:id,id|text|text".
template <class Cache>
std::vector<std::string> DumpDays(Cache& cache) {
  std::vector<std::string> out;
  for (CPIMTime d = cache.GetWindowStart(); d <= cache.GetWindowEnd(); d = d.CalculateDate(1)) {
    int count = 0;
    std::vector<std::string> texts;
    CDWordArray ids;
    std::vector<uint32_t> secrets;
    if (!cache.GetData(d, count, texts, ids, secrets)) continue;
    std::string line = d.Format("%Y%m%d") + ":";
    for (uint32_t id : ids) line += std::to_string(id) + ",";
    for (const std::string& t : texts) line += "|" + t;
    out.push_back(line);
  }
  return out;
}

class RecordsDb : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    ASSERT_TRUE(m_obj.Init(nullptr));
    std::string name = "records";
    ASSERT_EQ(m_obj.Create(name, &m_db), KIT_OK);
    ASSERT_NE(m_db, 0);
  }

  // Writes the buffer as a new record (or over the record read) of folder.
  int32_t Write(int32_t folder, CULDAObj* obj = nullptr) {
    CULDAObj& o = obj ? *obj : m_obj;
    EXPECT_EQ(o.FukuroLockOpen(m_db, folder), KIT_OK);
    int32_t id = 0;
    EXPECT_EQ(o.PutTip(m_db, folder, &id), KIT_OK);
    EXPECT_EQ(o.FukuroClose(m_db, folder), KIT_OK);
    return id;
  }

  // An action item; limit or display start may be unset (count 0).
  int32_t PutAction(const std::string& memo, CPIMTime limit, CPIMTime displayStart = CPIMTime(), int secret = 0,
                    CULDAObj* obj = nullptr) {
    CULDAObj& o = obj ? *obj : m_obj;
    EXPECT_TRUE(o.SetTipFlag(TIPFLAG_ACTION));
    EXPECT_TRUE(o.SetMemo(memo));
    if (limit.GetTime() != 0) {
      EXPECT_TRUE(o.SetLimitDay(limit));
    } else {
      o.SetLimitDay();
    }
    if (displayStart.GetTime() != 0) {
      EXPECT_TRUE(o.SetDisplayStart(displayStart));
    }
    if (secret) {
      EXPECT_TRUE(o.SetSecret(secret));
    }
    return Write(FUKURO_ACTION, &o);
  }

  // An address record entered at entered, with a name and its reading.
  int32_t PutAddress(const std::string& name, const std::string& reading, CPIMTime entered,
                     CULDAObj* obj = nullptr) {
    CULDAObj& o = obj ? *obj : m_obj;
    EXPECT_TRUE(o.SetTipFlag(TIPFLAG_ADDRESS));
    EXPECT_TRUE(o.SetName(name));
    EXPECT_TRUE(o.SetNameYomi(reading));
    EXPECT_TRUE(o.SetEntryDay(entered));
    return WriteKeepingEntryDay(FUKURO_ADDRESS, o);
  }

  // A typed memo entered at entered.
  int32_t PutMemo(const std::string& text, CPIMTime entered, CULDAObj* obj = nullptr) {
    CULDAObj& o = obj ? *obj : m_obj;
    EXPECT_TRUE(o.SetTipFlag(TIPFLAG_MEMO));
    EXPECT_TRUE(o.SetMemo(text));
    EXPECT_TRUE(o.SetEntryDay(entered));
    return WriteKeepingEntryDay(FUKURO_MEMO, o);
  }

  int32_t WriteKeepingEntryDay(int32_t folder, CULDAObj& o) {
    EXPECT_EQ(o.FukuroLockOpen(m_db, folder), KIT_OK);
    int32_t id = 0;
    EXPECT_EQ(o.PutTipNoEntryDay(m_db, folder, &id), KIT_OK);
    EXPECT_EQ(o.FukuroClose(m_db, folder), KIT_OK);
    return id;
  }

  // A one-day schedule; end mode 0 means no end.
  int32_t PutDay(const std::string& memo, CPIMTime start, int startMode, CPIMTime end, int endMode, int secret = 0,
                 int pending = 0, CULDAObj* obj = nullptr) {
    CULDAObj& o = obj ? *obj : m_obj;
    EXPECT_TRUE(o.SetTipFlag(TIPFLAG_DAYSCHEDULE));
    EXPECT_TRUE(o.SetMemo(memo));
    EXPECT_TRUE(o.SetStartTime(start, startMode));
    if (endMode) {
      EXPECT_TRUE(o.SetEndTime(end, endMode));
    } else {
      EXPECT_TRUE(o.SetEndTime());
    }
    if (secret) {
      EXPECT_TRUE(o.SetSecret(secret));
    }
    if (pending) {
      EXPECT_TRUE(o.SetPending(pending));
    }
    return Write(FUKURO_DAYSCHEDULE, &o);
  }

  // A period schedule from start to end (date only).
  int32_t PutPeriod(const std::string& memo, CPIMTime start, CPIMTime end, CULDAObj* obj = nullptr) {
    CULDAObj& o = obj ? *obj : m_obj;
    EXPECT_TRUE(o.SetTipFlag(TIPFLAG_PERIODSCHEDULE));
    EXPECT_TRUE(o.SetMemo(memo));
    EXPECT_TRUE(o.SetStartTime(start, 1));
    EXPECT_TRUE(o.SetEndTime(end, 1));
    return Write(FUKURO_PERIODSCHEDULE, &o);
  }

  CULDAObj m_obj;
  int32_t m_db = 0;
};

}  // namespace rectest
