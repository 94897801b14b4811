/*
 * Gives each test a new database and helpers that fill it with known records. SetUp opens m_obj
 * and creates m_db; the helpers then set fields on m_obj, and Store writes them to a folder and
 * returns the record id. Since m_obj is the one buffer for all records, the setters of one record
 * must be followed by its Store before the next record is begun. The ids are kept in members, so
 * Basic and the tests can name the records after FillFixture or FillPlan has run.
 */
#pragma once
// A real database in the test's data folder holding one record of every
// kind with fixed values, for the writer's golden texts and the round trips
// through the reader.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdint>
#include <string>

#include "Fukuro.h"
#include "KcfTestUtil.h"
#include "PIMTime.h"
#include "SelectTips.h"
#include "TipFlag.h"
#include "ULDAObj.h"

namespace kcftest {

// QCoreApplication keeps referring to argc and argv for as long as it lives, so they are static. A
// process may hold one instance only; the first test creates it and it is left in place for the
// later ones.
inline void EnsureApplication() {
  static int argc = 1;
  static char name[] = "pelmar_tests";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

inline CPIMTime T(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return CPIMTime(y, mo, d, h, mi, s); }

class KcfDb : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so tests can count on an initialised
  // m_obj.
  void SetUp() override {
    EnsureApplication();
    ASSERT_TRUE(m_obj.Init(nullptr));
    m_db = MakeDatabase("kcf");
  }

  // Uses EXPECT because ASSERT macros return without a value and so do not compile in a function
  // that returns one. The same holds for the other helpers that return an id.
  int32_t MakeDatabase(std::string name) {
    int32_t db = 0;
    EXPECT_EQ(m_obj.Create(name, &db), 0);
    return db;
  }

  // Writes the buffer as a new record of folder, keeping the entry day set.
  int32_t Store(int32_t folder, int32_t db = 0) {
    // 0 stands for the fixture's own database.
    if (!db) db = m_db;
    EXPECT_EQ(m_obj.FukuroLockOpen(db, folder), 0);
    // The id goes in as 0 for a new record and comes back as the number it was given.
    int32_t id = 0;
    EXPECT_EQ(m_obj.PutTipNoEntryDay(db, folder, &id), 0);
    EXPECT_EQ(m_obj.FukuroClose(db, folder), 0);
    return id;
  }

  // Sets the fields shared by the kinds. The entry day is fixed, and Store writes without
  // replacing it, so texts made from these records do not change with the day of the run. A check
  // mark comes with its own fixed date; an empty memo is not set at all.
  void Common(const std::string& memo, int check = 0, int secret = 0) {
    if (!memo.empty()) {
      EXPECT_TRUE(m_obj.SetMemo(memo));
    }
    EXPECT_TRUE(m_obj.SetEntryDay(T(2024, 1, 2, 9, 15, 30)));
    if (check) {
      EXPECT_TRUE(m_obj.SetCheck(1));
      EXPECT_TRUE(m_obj.SetCheckDate(T(2024, 1, 20, 18, 0, 0)));
    }
    if (secret) {
      EXPECT_TRUE(m_obj.SetSecret(1));
    }
  }

  // endMode 0 means no end time, and end is then ignored. In FillFixture mode 2 goes with a clock
  // time and mode 1 with a bare date.
  int32_t PutDay(const std::string& memo, CPIMTime start, int startMode, CPIMTime end, int endMode,
                 int secret = 0, CPIMTime alarm = CPIMTime()) {
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_DAYSCHEDULE));
    Common(memo, 0, secret);
    // A default CPIMTime, whose GetTime is 0, means no alarm.
    if (alarm.GetTime() != 0) {
      EXPECT_TRUE(m_obj.SetAlarm(1));
      EXPECT_TRUE(m_obj.SetAlarmTime(alarm));
    }
    EXPECT_TRUE(m_obj.SetStartTime(start, startMode));
    if (endMode) {
      EXPECT_TRUE(m_obj.SetEndTime(end, endMode));
    } else {
      EXPECT_TRUE(m_obj.SetEndTime());
    }
    EXPECT_TRUE(m_obj.SetColor(0x0080FF));
    return Store(FUKURO_DAYSCHEDULE);
  }

  int32_t PutPeriod(const std::string& memo, CPIMTime start, CPIMTime end) {
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_PERIODSCHEDULE));
    Common(memo);
    EXPECT_TRUE(m_obj.SetStartTime(start, 1));
    EXPECT_TRUE(m_obj.SetEndTime(end, 1));
    return Store(FUKURO_PERIODSCHEDULE);
  }

  // The fixture: every kind, some with quotes, line breaks and CP932 text.
  void FillFixture() {
    m_day = PutDay(Sj("会議 \"A\"\r\n資料を持参"), T(2024, 3, 5, 10, 0), 2, T(2024, 3, 5, 11, 30), 2, 0,
                   T(2024, 3, 5, 9, 50));
    m_dayDateOnly = PutDay(Sj("終日の予定"), T(2024, 3, 6), 1, CPIMTime(), 0);
    // The 19 letters put the first two-byte character at bytes 19 and 20 of the memo, so a cut
    // after 20 bytes would fall inside it.
    m_period = PutPeriod(Sj("ABCDEFGHIJKLMNOPQRS長期出張の予定です"), T(2024, 3, 10), T(2024, 3, 12));

    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_ANNIVERSARY));
    Common(Sj("結婚記念日"));
    EXPECT_TRUE(m_obj.SetDate(T(2000, 5, 3)));
    EXPECT_TRUE(m_obj.SetHoliday(1));
    m_anniversary = Store(FUKURO_ANNIVERSARY);
    // The second anniversary is given by a weekday rule in place of a date.
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_ANNIVERSARY));
    Common(Sj("母の日"));
    EXPECT_TRUE(m_obj.SetDayofWeek("050201"));
    m_weekday = Store(FUKURO_ANNIVERSARY);

    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_ADDRESS));
    Common("", 1);
    EXPECT_TRUE(m_obj.SetName(Sj("山田 太郎")));
    EXPECT_TRUE(m_obj.SetNameYomi(Sj("ﾔﾏﾀﾞ ﾀﾛｳ")));
    EXPECT_TRUE(m_obj.SetOfficeName(Sj("北星商事")));
    EXPECT_TRUE(m_obj.SetOfficeNameYomi(Sj("ﾎｸｾｲｼｮｳｼﾞ")));
    EXPECT_TRUE(m_obj.SetSection(Sj("営業部")));
    EXPECT_TRUE(m_obj.SetPersonalZip("123-4567"));
    EXPECT_TRUE(m_obj.SetPersonalAddress(Sj("東京都港区1-2-3")));
    EXPECT_TRUE(m_obj.SetPersonalTel("03-1234-5678"));
    EXPECT_TRUE(m_obj.SetOfficeTel1("03-9999-0000"));
    EXPECT_TRUE(m_obj.SetPersonalEmailAddress("taro@example.jp"));
    EXPECT_TRUE(m_obj.SetPersonalRemark(Sj("昔の同僚")));
    EXPECT_TRUE(m_obj.SetFree1(Sj("囲碁")));
    EXPECT_TRUE(m_obj.SetBirthday("19700401"));
    EXPECT_TRUE(m_obj.SetNenga(1));
    EXPECT_TRUE(m_obj.SetSeibo(3));
    m_address = Store(FUKURO_ADDRESS);

    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_MEMO));
    // The only secret record of the fixture.
    Common(Sj("買い物\r\n牛乳、卵"), 0, 1);
    EXPECT_TRUE(m_obj.SetFilename(Sj("買い物")));
    m_memo = Store(FUKURO_MEMO);

    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_ACTION));
    Common(Sj("報告書を出す"), 1);
    EXPECT_TRUE(m_obj.SetPriority(2));
    EXPECT_TRUE(m_obj.SetLimitDay(T(2024, 3, 31)));
    m_action = Store(FUKURO_ACTION);

    // The day schedule links to the action and to a record that is gone.
    ASSERT_EQ(m_obj.FukuroLockOpen(m_db, FUKURO_DAYSCHEDULE), 0);
    // Loads the day record first, since the buffer still holds the action stored last; writing
    // without this would put the action's fields in its place.
    ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_DAYSCHEDULE, m_day), 0);
    EXPECT_TRUE(m_obj.SetLinkData(CSelectTips{static_cast<uint32_t>(m_action), 0x7FFFFFF0u}));
    // A copy goes in as the id, so m_day keeps its value whatever the call writes back.
    int32_t same = m_day;
    EXPECT_EQ(m_obj.PutTipNoEntryDay(m_db, FUKURO_DAYSCHEDULE, &same), 0);
    EXPECT_EQ(m_obj.FukuroClose(m_db, FUKURO_DAYSCHEDULE), 0);
  }

  // A plan with a folder of its own holding one detail plan and one
  // milestone.
  void FillPlan() {
    // The folder comes first because the detail plan, the milestone and the plan each carry its
    // number. The two children are then stored in their own folders, and only after that can their
    // ids be entered in the plan's folder.
    ASSERT_EQ(m_obj.FukuroCreate(m_db, &m_planFolder, "plan", 0), 0);
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_DETAILPLAN));
    Common(Sj("設計"));
    EXPECT_TRUE(m_obj.SetStartTime(T(2024, 4, 1), 2));
    EXPECT_TRUE(m_obj.SetEndTime(T(2024, 4, 15), 2));
    EXPECT_TRUE(m_obj.SetColor(0x00FF00));
    EXPECT_TRUE(m_obj.SetDisplayPosition(1));
    EXPECT_TRUE(m_obj.SetParentPlanFukuro(m_planFolder));
    m_detail = Store(FUKURO_DETAILPLAN);
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_MILESTONE));
    Common(Sj("中間審査"));
    EXPECT_TRUE(m_obj.SetLimitDay(T(2024, 4, 20)));
    EXPECT_TRUE(m_obj.SetColor(0x0000FF));
    EXPECT_TRUE(m_obj.SetParentPlanFukuro(m_planFolder));
    m_milestone = Store(FUKURO_MILESTONE);
    ASSERT_EQ(m_obj.FukuroLockOpen(m_db, m_planFolder), 0);
    EXPECT_EQ(m_obj.PutTipToFukuro(m_db, m_planFolder, CSelectTips{uint32_t(m_detail), uint32_t(m_milestone)}), 0);
    EXPECT_EQ(m_obj.FukuroClose(m_db, m_planFolder), 0);
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_PLAN));
    Common(Sj("新製品開発"));
    EXPECT_TRUE(m_obj.SetStartTime(T(2024, 4, 1), 2));
    EXPECT_TRUE(m_obj.SetEndTime(T(2024, 6, 30), 2));
    EXPECT_TRUE(m_obj.SetColor(0xFF8000));
    EXPECT_TRUE(m_obj.SetDisplayPosition(3));
    EXPECT_TRUE(m_obj.SetParentPlanFukuro(m_planFolder));
    m_plan = Store(FUKURO_PLAN);
  }

  // A document whose file (name, bytes) lies in the document folder.
  int32_t PutDocument(const std::string& name, const std::string& bytes) {
    // The record holds the bare file name; the bytes lie under the folder that GetDBLocation gives
    // for 2.
    std::string folder;
    EXPECT_TRUE(m_obj.GetDBLocation(m_db, 2, folder));
    WriteBytes(folder + "/" + name, bytes);
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_DOCUMENT));
    Common("");
    EXPECT_TRUE(m_obj.SetFilename(name));
    EXPECT_TRUE(m_obj.SetDisplayDate(T(2024, 2, 1, 12, 0)));
    return Store(FUKURO_DOCUMENT);
  }

  // The eight records of FillFixture, in this fixed order. Plans and documents are not among them,
  // and before FillFixture every id is 0.
  CSelectTips Basic() const {
    return CSelectTips{uint32_t(m_day), uint32_t(m_dayDateOnly), uint32_t(m_period), uint32_t(m_anniversary),
                       uint32_t(m_weekday), uint32_t(m_address), uint32_t(m_memo), uint32_t(m_action)};
  }

  CULDAObj m_obj;
  int32_t m_db = 0;
  int32_t m_day = 0, m_dayDateOnly = 0, m_period = 0, m_anniversary = 0, m_weekday = 0, m_address = 0, m_memo = 0,
          m_action = 0;
  int32_t m_planFolder = 0, m_plan = 0, m_detail = 0, m_milestone = 0;
};

}  // namespace kcftest
