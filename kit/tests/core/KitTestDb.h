#pragma once
// A real engine in the test's own data folder, a database made through the
// kit, and small helpers to fill the current-record buffer's fields.
#include "EngineStatus.h"
#include "Fukuro.h"
#include "TipFieldTable.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <string>
#include <string_view>

namespace kittest {

using namespace std::string_literals;

// The engine posts its notices as events: they need an application object.
inline void EnsureApplication() {
  static int argc = 1;
  static char name[] = "keldra_tests";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

inline std::string Field(std::string_view code) {
  const CTipFieldTable& t = CTipFieldTable::Current();
  return std::string(t.SlotValue(t.FindSlot(code)));
}

inline void SetField(std::string_view code, const std::string& value) {
  CTipFieldTable& t = CTipFieldTable::Current();
  const int slot = t.FindSlot(code);
  ASSERT_GE(slot, 0) << code;
  ASSERT_EQ(t.SetSlotData(value.data(), value.size(), slot), KIT_OK);
}

inline std::string Period(const std::string& start, const std::string& end) { return start + '\0' + end + '\0'; }

class KitDb : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    ASSERT_TRUE(m_obj.Init(nullptr));
    m_db = MakeDatabase("first");
  }

  int32_t MakeDatabase(std::string name) {
    int32_t db = 0;
    EXPECT_EQ(m_obj.Create(name, &db), KIT_OK);
    EXPECT_NE(db, 0);
    return db;
  }

  // Writes a new record of kind into folder (lock-open, write, close) with
  // the given MEMO and, when not empty, TIME; answers its id.
  int32_t PutNew(int32_t db, int32_t folder, uint16_t kind, const std::string& memo, const std::string& time = {},
                 CULDAObj* obj = nullptr) {
    CULDAObj& o = obj ? *obj : m_obj;
    EXPECT_TRUE(o.SetTipFlag(kind));
    if (CTipFieldTable::Current().FindSlot("MEMO") >= 0) SetField("MEMO", memo + '\0');
    if (!time.empty()) SetField("TIME", time);
    return Write(db, folder, o);
  }

  // Writes the buffer (lock-open, PutTip, close); answers the id.
  int32_t Write(int32_t db, int32_t folder, CULDAObj& o) {
    EXPECT_EQ(o.FukuroLockOpen(db, folder), KIT_OK);
    int32_t id = 0;
    EXPECT_EQ(o.PutTip(db, folder, &id), KIT_OK);
    EXPECT_EQ(o.FukuroClose(db, folder), KIT_OK);
    return id;
  }

  // The MEMO texts of a folder's records in reading order (step 1 or -1).
  std::vector<std::string> ReadAll(int32_t db, int32_t folder, int step = 1, const char* filter = nullptr) {
    std::vector<std::string> memos;
    EXPECT_EQ(m_obj.FukuroOpen(db, folder), KIT_OK);
    if (filter) {
      EXPECT_EQ(m_obj.TipSearch(db, folder, filter, 1), KIT_OK);
    }
    if (step < 0) {
      EXPECT_EQ(m_obj.FukuroSeek(db, folder, 0, 2, nullptr), KIT_OK);
    }
    for (;;) {
      EXPECT_EQ(m_obj.ReadTip(db, folder, step), KIT_OK);
      int32_t id = -1;
      m_obj.GetTipID(&id);
      if (id == 0) break;
      std::string memo = Field("MEMO");
      if (!memo.empty() && memo.back() == '\0') memo.pop_back();
      memos.push_back(memo);
    }
    EXPECT_EQ(m_obj.FukuroClose(db, folder), KIT_OK);
    return memos;
  }

  CULDAObj m_obj;
  int32_t m_db = 0;
};

}  // namespace kittest
