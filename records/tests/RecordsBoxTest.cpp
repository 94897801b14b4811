// The caches' boxes go through the text-box hook that the UI library fills.
#include "CodePage.h"
#include "PIMActData.h"
#include "PIMMemoData.h"
#include "TextBox.h"

#include <gtest/gtest.h>

namespace {

// Records the boxes' text instead of showing it, has both caches read a day into nullptr, and
// expects one message from each, in call order.
TEST(RecordsBox, ADayReadWithoutAPlaceForItShowsTheCachesTextThroughTheHook) {
  std::vector<std::string> shown;
  TextBoxFunction before = SetTextBoxFunction([&](QWidget*, const std::string& text, UINT) {
    shown.push_back(text);
    return IDOK;
  });
  CPIMActData actions;
  actions.Read1DayData(CPIMTime(2026, 8, 10, 0, 0, 0), nullptr);
  CPIMMemoData memos;
  memos.Read1DayData(CPIMTime(2026, 8, 10, 0, 0, 0), nullptr);
  // Restored before the ASSERT, which returns on failure and would leave a hook holding a dangling
  // reference to shown.
  SetTextBoxFunction(before);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(Cp932ToUtf8(shown[0]), "アクションリストの情報作成ができません。");
  EXPECT_EQ(Cp932ToUtf8(shown[1]), "メモの情報作成ができません。");
}

}  // namespace
