#pragma once
// A real database for the worker tests, a page that keeps the notices it
// receives, and a runner that drives a worker on a thread of its own while
// this thread handles the page's notices.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "ConvertRun.h"
#include "CsvFieldNames.h"
#include "CsvTestUtil.h"
#include "Fukuro.h"
#include "MsgId.h"
#include "PIMTime.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WindowMessages.h"

namespace csvtest {

inline void EnsureApplication() {
  static int argc = 1;
  static char name[] = "convert_tests";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

inline CPIMTime T(int y, int mo, int d, int h = 0, int mi = 0) { return CPIMTime(y, mo, d, h, mi, 0); }

// The export's columns read back as the import's: whole values that the
// import takes in parts go to their first part.
inline std::vector<uint16_t> ImportMapOfExport(int kind) {
  std::vector<uint16_t> map;
  for (int f : CsvKindColumns(kind)) {
    if (f == 17 || f == 33 || f == 39 || f == 51 || f == 57) ++f;
    if (f == 3) f = 4;
    map.push_back(static_cast<uint16_t>(f));
  }
  return map;
}

// Notices: 2 progress, 3 end, 4 taking a cancelled run back.
class CNoticePage : public QObject {
 public:
  struct Notice {
    int message;
    WPARAM w;
    LPARAM l;
  };
  std::vector<Notice> notices;
  std::function<void(const Notice&)> onNotice;
  bool event(QEvent* e) override {
    if (e->type() != CWinMessageEvent::eventType()) return QObject::event(e);
    auto* m = static_cast<CWinMessageEvent*>(e);
    const int id = static_cast<int>(m->message()) == MsgId[2]   ? 2
                   : static_cast<int>(m->message()) == MsgId[3] ? 3
                   : m->message() == CConvertRun::TakingBackMessage() ? 4
                                                                      : 0;
    notices.push_back({id, m->wParam(), m->lParam()});
    if (onNotice) onNotice(notices.back());
    return true;
  }
  const Notice* Last(int id) const {
    for (auto it = notices.rbegin(); it != notices.rend(); ++it)
      if (it->message == id) return &*it;
    return nullptr;
  }
};

// Runs work on a thread while this thread runs events; then drains them.
inline void RunOnWorker(const std::function<void()>& work) {
  std::atomic<bool> done{false};
  std::thread worker([&] {
    work();
    done = true;
  });
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  worker.join();
  QCoreApplication::processEvents();
}

class WorkerDb : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    ASSERT_TRUE(m_obj.Init(nullptr));
    std::string name = "workers";
    ASSERT_EQ(m_obj.Create(name, &m_db), 0);
  }
  int32_t Store(int32_t folder) {
    EXPECT_EQ(m_obj.FukuroLockOpen(m_db, folder), 0);
    int32_t id = 0;
    EXPECT_EQ(m_obj.PutTip(m_db, folder, &id), 0);
    EXPECT_EQ(m_obj.FukuroClose(m_db, folder), 0);
    return id;
  }
  int32_t PutMemo(const std::string& text, uint16_t kind = TIPFLAG_MEMO, int secret = 0) {
    EXPECT_TRUE(m_obj.SetTipFlag(kind));
    EXPECT_TRUE(m_obj.SetFilename(Sj("題")));
    if (kind == TIPFLAG_MEMO) {
      EXPECT_TRUE(m_obj.SetMemo(text));
    }
    if (secret) {
      EXPECT_TRUE(m_obj.SetSecret(1));
    }
    return Store(FUKURO_MEMO);
  }
  int32_t Count(int32_t folder) {
    CSelectTips ids;
    m_obj.FukuroOpen(m_db, folder);
    m_obj.GetTipList(m_db, folder, ids);
    m_obj.FukuroClose(m_db, folder);
    return ids.GetSize();
  }

  CULDAObj m_obj;
  int32_t m_db = 0;
};

}  // namespace csvtest
