// A suite CSV file through the import wizard whose records the reader
// refuses: the reader leaves a refused record where its whole-file check saw
// it end (a quoted line break or end mark inside it is its own), the records
// after it are stored as the file holds them, and the result page says how
// many were refused and why, in the reader's words.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>

#include <algorithm>
#include <string>
#include <vector>

#include "ImportDialog.h"
#include "ImportPages.h"
#include "ImportWizardFixture.h"
#include "TestEnv.h"

using namespace csvtest;

namespace {

const std::string kScheduleHead = "\"I\",\"SCRT\",\"TIM1\",\"TIM2\",\"ALRM\",\"ALON\",\"MEM1\"\r\n";

std::string Schedule(const std::string& start, const std::string& memo) {
  return "\"D\",,\"" + start + "\",\"" + start.substr(0, 8) + "235900\",,,\"" + memo + "\"\r\n";
}

const char* const kStartRefused =
    "1件目のスケジュールの「開始時刻」は日付として正しくないか、1901年から2099年の範囲の外です。";

class SuiteImportRefusal : public ImportWizardTest {
 protected:
  // The texts of the one-day schedules stored, in the order stored.
  std::vector<std::string> StoredSchedules() {
    CSelectTips ids;
    m_obj.FukuroOpen(m_db, FUKURO_DAYSCHEDULE);
    m_obj.GetTipList(m_db, FUKURO_DAYSCHEDULE, ids);
    m_obj.FukuroClose(m_db, FUKURO_DAYSCHEDULE);
    std::vector<std::string> memos;
    for (uint32_t id : ids) {
      std::string memo;
      if (m_obj.GetTip(m_db, FUKURO_DAYSCHEDULE, int32_t(id)) == 0 && m_obj.GetMemo(memo)) memos.push_back(memo);
    }
    std::sort(memos.begin(), memos.end());
    return memos;
  }
};

TEST_F(SuiteImportRefusal, ARefusedRecordEndsWhereTheCheckSawItEndAndIsToldWithItsReason) {
  const std::string good = Schedule("20240308100000", "good");
  std::string many = kScheduleHead;
  for (int i = 0; i < 9; ++i)
    many += Schedule(i % 4 == 0 ? "20240305100000" : "20240305" + std::to_string(24 + i) + "0000",
                     "s" + std::to_string(i));
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> stored;
    std::string headline;
  } cases[] = {
      // A memo of three lines whose middle one looks like a record line.
      {"a refused start, then a memo line that looks like a record",
       kScheduleHead + Schedule("20240305250000", "one\r\nD,,20240307090000,20240307100000,,,ghost\r\nthree") + good +
           "\x1A",
       {"good"},
       std::string("ｲﾝﾎﾟｰﾄが終了しました。\n次の1件は登録できませんでした。\n") + kStartRefused},
      {"a refused start, then an end mark inside its memo",
       kScheduleHead + Schedule("20240305250000", "memo\x1A" "after") + good + "\x1A",
       {"good"},
       std::string("ｲﾝﾎﾟｰﾄが終了しました。\n次の1件は登録できませんでした。\n") + kStartRefused},
      // The refused record comes last; its memo's last line opens a quote.
      {"a refused start whose memo ends in a line that opens a field",
       kScheduleHead + good + Schedule("20240305250000", "one\r\nD,") + "\x1A",
       {"good"},
       "ｲﾝﾎﾟｰﾄが終了しました。\n次の1件は登録できませんでした。\n"
       "2件目のスケジュールの「開始時刻」は日付として正しくないか、1901年から2099年の範囲の外です。"},
      {"six of nine off the clock", many + "\x1A",
       {"s0", "s4", "s8"},
       "ｲﾝﾎﾟｰﾄが終了しました。\n次の6件は登録できませんでした。\n"
       "2件目のスケジュールの「開始時刻」は日付として正しくないか、1901年から2099年の範囲の外です。\n"
       "3件目のスケジュールの「開始時刻」は日付として正しくないか、1901年から2099年の範囲の外です。\n"
       "4件目のスケジュールの「開始時刻」は日付として正しくないか、1901年から2099年の範囲の外です。\n"
       "6件目のスケジュールの「開始時刻」は日付として正しくないか、1901年から2099年の範囲の外です。\n"
       "7件目のスケジュールの「開始時刻」は日付として正しくないか、1901年から2099年の範囲の外です。\nほか 1件"},
      // Records before any field codes have no layout to be read with.
      {"records before their field codes", Schedule("20240305100000", "early") + kScheduleHead + good + "\x1A",
       {},
       "ｲﾝﾎﾟｰﾄできませんでした。ﾃﾞｰﾀの行の前に、その項目名の行がありません。\nﾃﾞｰﾀは登録していません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string name = "workers";
    ASSERT_EQ(m_obj.Create(name, &m_db), 0);  // each file into a database of its own
    const std::string path = korvtest::TestDir() + "/refused.kcf";
    WriteBytes(path, c.text);
    CImportDialog sheet;
    CImportResultReportPage* result = ImportSuiteFile(sheet, path);
    EXPECT_EQ(result->GetHeadline()->text().toStdString(), c.headline);
    EXPECT_EQ(result->GetRegisteredCount()->text().toStdString(), std::to_string(c.stored.size()) + "件");
    EXPECT_EQ(StoredSchedules(), c.stored);
    sheet.close();
  }
}

// A mark, priority or detail plan position is its digits alone: a blank
// after a digit is no zero digit ("3 " was stored as mark 30, "1 1" as 101,
// a detail plan's "12 " as row 120), and such a record is refused and told
// as other refused values are, with nothing of it stored. Blanks before the
// digits are only blanks.
TEST_F(SuiteImportRefusal, ACountWithABlankAfterItsDigitsIsRefusedAndTold) {
  const auto action = [](const char* mark, const char* memo, const char* priority) {
    return std::string("\"D\",,,\"") + mark + "\",,,,\"" + Sj(memo) + "\",\"" + priority + "\",,\r\n";
  };
  const auto plan = [](const char* name, const char* position) {
    return std::string("\"D\",,,,,\"") + Sj(name) + "\",\"20240305000000\",\"20240310000000\",,,\"" +
           "TIM1:20240306000000\x1ETIM2:20240307000000\x1EPOSN:" + position + "\x1E\x0C\",,,\r\n";
  };
  const std::string text =
      "\"I\",\"SCRT\",\"TCDY\",\"MARK\",\"FNDY\",\"LTDY\",\"ETDY\",\"MEM1\",\"PRTY\",\"tPID\",\"SKIX\"\r\n" +
      action("3 ", "三の後に空白", "01") + action("1 1", "一と一", "01") + action(" 1", "前に空白", "01") +
      action("03", "三", "01") + action("00", "重要度", "1 ") +
      "\"I\",\"SCRT\",\"TCDY\",\"MARK\",\"FNDY\",\"MEM1\",\"TIM1\",\"TIM2\",\"POSN\",\"CLOR\",\"DPLN\",\"MSTN\","
      "\"tPID\",\"SKIX\"\r\n" +
      plan("十二の後に空白", "12 ") + plan("二", "02") + "\x1A";
  const std::string path = korvtest::TestDir() + "/counts.kcf";
  WriteBytes(path, text);
  CImportDialog sheet;
  CImportResultReportPage* result = ImportSuiteFile(sheet, path);
  EXPECT_EQ(result->GetHeadline()->text().toStdString(),
            "ｲﾝﾎﾟｰﾄが終了しました。\n次の4件は登録できませんでした。\n"
            "1件目のアクションリストの「チェック」の値が正しくありません。\n"
            "2件目のアクションリストの「チェック」の値が正しくありません。\n"
            "5件目のアクションリストの「重要度」の値が正しくありません。\n"
            "1件目のプランの「詳細プラン」の値が正しくありません。");
  EXPECT_EQ(result->GetRegisteredCount()->text().toStdString(), "3件");
  sheet.close();

  // What reached the database, through a connection of its own.
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  const auto stored = [&](int32_t folder) {
    CSelectTips ids;
    other.FukuroOpen(m_db, folder);
    other.GetTipList(m_db, folder, ids);
    other.FukuroClose(m_db, folder);
    return ids;
  };
  std::vector<std::pair<std::string, int32_t>> marks;
  for (uint32_t id : stored(FUKURO_ACTION)) {
    std::string memo;
    int32_t mark = -1;
    ASSERT_EQ(other.GetTip(m_db, FUKURO_ACTION, int32_t(id)), 0);
    EXPECT_TRUE(other.GetMemo(memo) && other.GetCheck(&mark));
    marks.emplace_back(memo, mark);
  }
  std::sort(marks.begin(), marks.end());
  EXPECT_EQ(marks, (std::vector<std::pair<std::string, int32_t>>{{Sj("三"), 3}, {Sj("前に空白"), 1}}));
  const CSelectTips plans = stored(FUKURO_PLAN), details = stored(FUKURO_DETAILPLAN);
  ASSERT_EQ(plans.GetSize(), 1);
  std::string name;
  ASSERT_EQ(other.GetTip(m_db, FUKURO_PLAN, int32_t(plans[0])), 0);
  EXPECT_TRUE(other.GetMemo(name));
  EXPECT_EQ(name, Sj("二"));
  ASSERT_EQ(details.GetSize(), 1);
  int32_t position = -1;
  ASSERT_EQ(other.GetTip(m_db, FUKURO_DETAILPLAN, int32_t(details[0])), 0);
  EXPECT_TRUE(other.GetDisplayPosition(&position));
  EXPECT_EQ(position, 2);
  other.End();
}

}  // namespace
