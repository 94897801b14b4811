// The caches' boxes go through the hook a module installs.
#include "CodePage.h"
#include "PIMActData.h"
#include "PIMMemoData.h"
#include "RecordsBox.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordsBox, ADayReadWithoutAPlaceForItShowsTheCachesTextThroughTheHook) {
  std::vector<std::string> shown;
  RecordsBoxFunction before = SetRecordsBoxFunction([&](const std::string& text) { shown.push_back(text); });
  CPIMActData actions;
  actions.Read1DayData(CPIMTime(2026, 8, 10, 0, 0, 0), nullptr);
  CPIMMemoData memos;
  memos.Read1DayData(CPIMTime(2026, 8, 10, 0, 0, 0), nullptr);
  SetRecordsBoxFunction(before);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(Cp932ToUtf8(shown[0]), "アクションリストの情報作成ができません。");
  EXPECT_EQ(Cp932ToUtf8(shown[1]), "メモの情報作成ができません。");
}

}  // namespace
