#pragma once
// A database made through the kit in the test's own data folder (seeded
// with the national holidays and the preference tables as every new
// database is), and a window that records the notices it receives.
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WaitFor.h"
#include "WindowMessages.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <string>
#include <vector>

namespace quenbytest {

class SeededDb : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_obj.Init(nullptr));
    std::string name = "first";
    ASSERT_EQ(m_obj.Create(name, &m_db), KIT_OK);
  }
  void TearDown() override { m_obj.End(); }

  CULDAObj m_obj;
  int32_t m_db = 0;
};

// Writes one record of kind into folder, its memo the given text.
inline int32_t PutRecord(CULDAObj& obj, int32_t db, int32_t folder, uint16_t kind, const std::string& memo,
                         int secret = 0) {
  CFukuroScope scope(obj, db, folder, CFukuroScope::kLock);
  EXPECT_TRUE(scope.IsOpen());
  EXPECT_TRUE(obj.SetTipFlag(kind));
  EXPECT_TRUE(obj.SetMemo(memo));
  EXPECT_TRUE(obj.SetSecret(secret));
  int32_t id = 0;
  EXPECT_EQ(obj.PutTip(db, folder, &id), KIT_OK);
  EXPECT_EQ(scope.Close(), KIT_OK);
  return id;
}

// Receives the kit's notices through its own database object.
class NoticeWindow : public QObject {
 public:
  bool Init() { return m_obj.Init(this); }
  CULDAObj& Obj() { return m_obj; }
  const std::vector<int>& Messages() const { return m_messages; }

  bool event(QEvent* e) override {
    if (e->type() != CWinMessageEvent::eventType()) return QObject::event(e);
    auto* m = static_cast<CWinMessageEvent*>(e);
    m_messages.push_back(static_cast<int>(m->message()));
    if (static_cast<int>(m->message()) == WM_ON_ADVISEDATA) m_obj.FreeAdviseData(static_cast<int32_t>(m->wParam()));
    return true;
  }

 private:
  CULDAObj m_obj;
  std::vector<int> m_messages;
};

using korvtest::WaitFor;

}  // namespace quenbytest
