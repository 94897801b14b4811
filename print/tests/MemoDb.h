#pragma once
// A real database in the test's data folder with memo records.
#include "KitStatus.h"
#include "SelectTips.h"
#include "ULDAObj.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace printtest {

inline constexpr int32_t kMemoFolder = 0x300B;

class MemoDb : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_obj.Init(nullptr));
    std::string name = "memos";
    ASSERT_EQ(m_obj.Create(name, &m_db), KIT_OK);
  }
  void TearDown() override { m_obj.End(); }

  // A memo of kind with a title, a text (CP932) and a check mark, or with
  // bytes in its ink, picture or bitmap field.
  int32_t AddMemo(uint16_t kind, const std::string& title, const std::string& text, int check = 0,
                  const std::vector<uint8_t>& bytes = {}) {
    EXPECT_TRUE(m_obj.SetTipFlag(kind));
    m_obj.SetFilename(title);
    if (!text.empty()) {
      EXPECT_TRUE(m_obj.SetMemo(text));
    }
    m_obj.SetCheck(check);
    bool stored = true;
    if (kind == 0x502) stored = m_obj.SetBitmapData(bytes.data(), bytes.size());
    if (kind == 0x503) stored = m_obj.SetImageData(bytes.data(), bytes.size());
    if (kind == 0x504) stored = m_obj.SetInkData(bytes.data(), bytes.size());
    EXPECT_TRUE(stored);
    EXPECT_EQ(m_obj.FukuroLockOpen(m_db, kMemoFolder), KIT_OK);
    int32_t id = 0;
    EXPECT_EQ(m_obj.PutTip(m_db, kMemoFolder, &id), KIT_OK);
    EXPECT_EQ(m_obj.FukuroClose(m_db, kMemoFolder), KIT_OK);
    return id;
  }

  static std::string Lines(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "line " + std::to_string(i) + "\r\n";
    text.resize(text.size() - 2);
    return text;
  }

  CULDAObj m_obj;
  int32_t m_db = 0;
};

}  // namespace printtest
