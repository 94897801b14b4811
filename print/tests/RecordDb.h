/*
 * A test fixture that creates a fresh database and fills it with records through one engine
 * object. Each record writer sets the kind flag on m_obj, then the record's fields, and ends in
 * Write, which stores the buffer in a folder and returns the new id. PutDay and PutPeriod share
 * PutSchedule for their common fields. Since there is a single record buffer, one writer has to
 * finish before the next begins. The steps use EXPECT, so a failed setter marks the test as failed
 * but the writer still runs to its end.
 */
#pragma once
// A real database in the test's data folder, with writers for the records
// the layouts print: schedules, anniversaries, day remarks and memos (as
// records to link to).
#include "CodePage.h"
#include "Fukuro.h"
#include "KitStatus.h"
#include "PIMTime.h"
#include "SelectTips.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <string>

namespace printtest {

// Seconds are fixed at 0, and a date alone gives midnight: At(2026, 12, 28) is 28 December 2026,
// 00:00:00.
inline CPIMTime At(int y, int mo, int d, int h = 0, int mi = 0) { return CPIMTime(y, mo, d, h, mi, 0); }

// GoogleTest builds a new fixture object for each test, so m_obj and m_db are not carried over
// from one test to the next. A derived fixture that overrides SetUp must call this one first,
// because m_db stays 0 until then.
class RecordDb : public ::testing::Test {
 protected:
  // A failed ASSERT leaves SetUp at once and GoogleTest then skips the test body, but it still
  // calls TearDown.
  void SetUp() override {
    ASSERT_TRUE(m_obj.Init(nullptr));
    std::string name = "printing";
    ASSERT_EQ(m_obj.Create(name, &m_db), KIT_OK);
  }
  void TearDown() override { m_obj.End(); }

  // PutTip needs the folder held by FukuroLockOpen. EXPECT rather than ASSERT lets FukuroClose run
  // even when the put fails. The id stays 0 when PutTip gives none.
  int32_t Write(int32_t folder) {
    EXPECT_EQ(m_obj.FukuroLockOpen(m_db, folder), KIT_OK);
    int32_t id = 0;
    EXPECT_EQ(m_obj.PutTip(m_db, folder, &id), KIT_OK);
    EXPECT_EQ(m_obj.FukuroClose(m_db, folder), KIT_OK);
    return id;
  }

  // A one-day schedule (texts UTF-8); end mode 0: no end.
  int32_t PutDay(const std::string& memo, CPIMTime start, int startMode, CPIMTime end = {}, int endMode = 0,
                 int secret = 0, const CSelectTips& links = {}, int check = 0) {
    // The flag is set here because PutSchedule only learns the folder, not the kind of record.
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_DAYSCHEDULE));
    return PutSchedule(FUKURO_DAYSCHEDULE, memo, start, startMode, end, endMode, secret, links, check);
  }
  // Unlike PutDay, this has no default end, and it writes neither links nor a check mark. A colour
  // of 0 means SetColor is not called.
  int32_t PutPeriod(const std::string& memo, CPIMTime start, int startMode, CPIMTime end, int endMode,
                    int secret = 0, uint32_t colour = 0) {
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_PERIODSCHEDULE));
    if (colour) { EXPECT_TRUE(m_obj.SetColor(colour)); }
    return PutSchedule(FUKURO_PERIODSCHEDULE, memo, start, startMode, end, endMode, secret, {}, 0);
  }
  // An anniversary on a yearly date, or by a weekday rule "MMWWDD".
  int32_t PutAnniversary(const std::string& name, CPIMTime yearly, const std::string& rule = {}) {
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_ANNIVERSARY));
    EXPECT_TRUE(m_obj.SetMemo(Utf8ToCp932(name)));
    // A rule takes precedence: when one is given, yearly is not looked at.
    if (rule.empty()) {
      EXPECT_TRUE(m_obj.SetDate(yearly));
    } else {
      m_obj.SetDate();
      EXPECT_TRUE(m_obj.SetDayofWeek(rule));
    }
    return Write(FUKURO_ANNIVERSARY);
  }
  // The remark record of a date, linking ids.
  int32_t PutRemark(CPIMTime day, const CSelectTips& ids) {
    // A remark carries the same flag as a day schedule. Only the folder it is written to,
    // FUKURO_DAYREMARK, tells the two apart.
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_DAYSCHEDULE));
    EXPECT_TRUE(m_obj.SetStartTime(day, 1));
    // The form without arguments is the one PutSchedule uses for end mode 0: the record has no
    // end.
    EXPECT_TRUE(m_obj.SetEndTime());
    EXPECT_TRUE(m_obj.SetLinkData(ids));
    return Write(FUKURO_DAYREMARK);
  }
  // An action item; a date of count 0 is left unset.
  int32_t PutAction(const std::string& memo, int priority, CPIMTime limit = {}, CPIMTime start = {}, int check = 0,
                    int secret = 0) {
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_ACTION));
    EXPECT_TRUE(m_obj.SetMemo(Utf8ToCp932(memo)));
    // A priority, check or secret of 0 means that its setter is not called.
    if (priority) { EXPECT_TRUE(m_obj.SetPriority(priority)); }
    if (limit.GetTime()) {
      EXPECT_TRUE(m_obj.SetLimitDay(limit));
    } else {
      m_obj.SetLimitDay();
    }
    // Without a start nothing is called, whereas a missing limit is set explicitly through
    // SetLimitDay without a date.
    if (start.GetTime()) { EXPECT_TRUE(m_obj.SetDisplayStart(start)); }
    if (check) { EXPECT_TRUE(m_obj.SetCheck(check)); }
    if (secret) { EXPECT_TRUE(m_obj.SetSecret(secret)); }
    return Write(FUKURO_ACTION);
  }
  // An address with a name, a company, telephones and addresses (UTF-8),
  // and a face picture of bytes.
  int32_t PutAddress(const std::string& name, const std::string& company = {}, const std::string& personalTel = {},
                     const std::string& officeTel = {}, const std::string& personalAddress = {},
                     const std::string& officeAddress = {}, int secret = 0, const QByteArray& face = {}) {
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_ADDRESS));
    EXPECT_TRUE(m_obj.SetName(Utf8ToCp932(name)));
    // The reading gets the same text as the name, so a name in kanji has a reading in kanji as
    // well.
    EXPECT_TRUE(m_obj.SetNameYomi(Utf8ToCp932(name)));
    // A company brings three fields with it: its name, its reading and a fixed position. Without a
    // company the position is left out too.
    if (!company.empty()) {
      EXPECT_TRUE(m_obj.SetOfficeName(Utf8ToCp932(company)));
      EXPECT_TRUE(m_obj.SetOfficeNameYomi(Utf8ToCp932(company)));
      EXPECT_TRUE(m_obj.SetPosition(Utf8ToCp932("課長")));
    }
    // Telephones go in without conversion, so they should be plain ASCII, whose bytes are the same
    // in UTF-8 and CP932.
    if (!personalTel.empty()) { EXPECT_TRUE(m_obj.SetPersonalTel(personalTel)); }
    if (!officeTel.empty()) { EXPECT_TRUE(m_obj.SetOfficeTel1(officeTel)); }
    if (!personalAddress.empty()) { EXPECT_TRUE(m_obj.SetPersonalAddress(Utf8ToCp932(personalAddress))); }
    if (!officeAddress.empty()) { EXPECT_TRUE(m_obj.SetOfficeAddress(Utf8ToCp932(officeAddress))); }
    if (secret) { EXPECT_TRUE(m_obj.SetSecret(secret)); }
    if (!face.isEmpty()) { EXPECT_TRUE(m_obj.SetPortrait(face.constData(), static_cast<size_t>(face.size()))); }
    return Write(FUKURO_ADDRESS);
  }
  // A plan's own folder, and a record filed in it as the writers file a
  // plan and its children there (its own plan folder number is set apart).
  int32_t PutPlanFolder() {
    int32_t folder = 0;
    EXPECT_EQ(m_obj.FukuroCreate(m_db, &folder, "PLAN", 0), KIT_OK);
    return folder;
  }
  // The record must already have been stored by one of the writers; here it is only added to the
  // plan's folder by its id. The id is handed back so that the call can wrap a writer, as in
  // Filed(f, PutPlan(memo, start, end, row, f)).
  int32_t Filed(int32_t planFolder, int32_t id) {
    EXPECT_EQ(m_obj.FukuroLockOpen(m_db, planFolder), KIT_OK);
    EXPECT_EQ(m_obj.PutTipToFukuro(m_db, planFolder, CSelectTips{static_cast<uint32_t>(id)}), KIT_OK);
    EXPECT_EQ(m_obj.FukuroClose(m_db, planFolder), KIT_OK);
    return id;
  }
  // A plan of a display row with its folder, and a milestone of that folder.
  int32_t PutPlan(const std::string& memo, CPIMTime start, CPIMTime end, int row, int32_t planFolder,
                  int secret = 0) {
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_PLAN));
    EXPECT_TRUE(m_obj.SetMemo(Utf8ToCp932(memo)));
    EXPECT_TRUE(m_obj.SetStartTime(start, 1));
    EXPECT_TRUE(m_obj.SetEndTime(end, 1));
    EXPECT_TRUE(m_obj.SetDisplayPosition(row));
    // This only notes the folder's number in the record. Being a member of that folder takes a
    // separate call to Filed.
    EXPECT_TRUE(m_obj.SetParentPlanFukuro(planFolder));
    if (secret) { EXPECT_TRUE(m_obj.SetSecret(secret)); }
    return Write(FUKURO_PLAN);
  }
  // Sets the same fields as PutPlan; only the flag and the folder it is stored in differ.
  int32_t PutDetail(const std::string& memo, CPIMTime start, CPIMTime end, int row, int32_t planFolder,
                    int secret = 0) {
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_DETAILPLAN));
    EXPECT_TRUE(m_obj.SetMemo(Utf8ToCp932(memo)));
    EXPECT_TRUE(m_obj.SetStartTime(start, 1));
    EXPECT_TRUE(m_obj.SetEndTime(end, 1));
    EXPECT_TRUE(m_obj.SetDisplayPosition(row));
    EXPECT_TRUE(m_obj.SetParentPlanFukuro(planFolder));
    if (secret) { EXPECT_TRUE(m_obj.SetSecret(secret)); }
    return Write(FUKURO_DETAILPLAN);
  }
  int32_t PutMilestone(const std::string& memo, CPIMTime day, int32_t planFolder) {
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_MILESTONE));
    EXPECT_TRUE(m_obj.SetMemo(Utf8ToCp932(memo)));
    // A milestone has a single day, held as its limit day; no start or end is set.
    EXPECT_TRUE(m_obj.SetLimitDay(day));
    EXPECT_TRUE(m_obj.SetParentPlanFukuro(planFolder));
    return Write(FUKURO_MILESTONE);
  }
  // A typed memo whose display string is its title.
  int32_t PutMemo(const std::string& title, int secret = 0) {
    EXPECT_TRUE(m_obj.SetTipFlag(0x501));
    EXPECT_TRUE(m_obj.SetFilename(Utf8ToCp932(title)));
    EXPECT_TRUE(m_obj.SetMemo(Utf8ToCp932(title)));
    if (secret) { EXPECT_TRUE(m_obj.SetSecret(secret)); }
    return Write(FUKURO_MEMO);
  }
  // Holds the current record that the setters fill and Write stores, so its contents change with
  // each writer called.
  CULDAObj m_obj;
  int32_t m_db = 0;

 private:
  // The caller must have set the kind flag first. All text arrives as UTF-8 and is converted here.
  int32_t PutSchedule(int32_t folder, const std::string& memo, CPIMTime start, int startMode, CPIMTime end,
                      int endMode, int secret, const CSelectTips& links, int check) {
    EXPECT_TRUE(m_obj.SetMemo(Utf8ToCp932(memo)));
    EXPECT_TRUE(m_obj.SetStartTime(start, startMode));
    // With end mode 0 the end argument is ignored, even if it holds a time.
    if (endMode) {
      EXPECT_TRUE(m_obj.SetEndTime(end, endMode));
    } else {
      EXPECT_TRUE(m_obj.SetEndTime());
    }
    if (secret) { EXPECT_TRUE(m_obj.SetSecret(secret)); }
    if (links.GetSize()) { EXPECT_TRUE(m_obj.SetLinkData(links)); }
    if (check) { EXPECT_TRUE(m_obj.SetCheck(check)); }
    return Write(folder);
  }
};

}  // namespace printtest
