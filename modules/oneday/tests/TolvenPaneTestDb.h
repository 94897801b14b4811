/*
 * Fills a fresh test database with schedules, actions and memos and reads back what was stored.
 * Tests describe a record in UTF-8; the Put helpers turn the text into CP932, have one record
 * written and return its id. A failed write is reported as an expectation, so the test runs on.
 */
#pragma once
// The pane tests' database: the shared module test host with the records a
// one-day view shows, written as another program would write them, and
// reads through a second database object.
#include "CodePage.h"
#include "Fukuro.h"
#include "KitStatus.h"
#include "ModuleTestHost.h"
#include "PIMTime.h"
#include "RecordFill.h"
#include "SelectTips.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <optional>
#include <string>
#include <vector>

namespace tolventest {

// Mode 2 means the date counts with its time, mode 1 the date alone. An end left unset is passed
// on as no end.
struct Schedule {
  CPIMTime start;
  int startMode = 2;
  std::optional<CPIMTime> end;
  int endMode = 2;
  std::string memo;  // UTF-8
  std::vector<uint32_t> links;
  int secret = 0;
  int pending = 0;
};

struct Action {
  std::string memo;  // UTF-8
  std::optional<CPIMTime> due, displayStart, checkDate;
  int done = 0;
  int priority = 1;
  int secret = 0;
};

class PaneDb : public korvtest::ModuleTest {
 protected:
  PaneDb() : ModuleTest("oneday") {}

  // The record's kind follows the folder: any folder but the day schedules' gives a period
  // schedule.
  int32_t PutSchedule(const Schedule& s, int32_t folder = FUKURO_DAYSCHEDULE) {
    korvfill::CScheduleFields f;
    f.kind = folder == FUKURO_DAYSCHEDULE ? TIPFLAG_DAYSCHEDULE : TIPFLAG_PERIODSCHEDULE;
    f.memo = Utf8ToCp932(s.memo);
    f.start = s.start;
    f.timeMode = s.startMode;
    f.end = s.end;
    f.endMode = s.endMode;
    f.secret = s.secret;
    if (s.pending) f.pending = 1;
    for (uint32_t id : s.links) f.links.Add(id);
    std::vector<int32_t> ids;
    EXPECT_EQ(korvfill::FillSchedules(m_obj, m_db, folder, 1, korvfill::Same(f), &ids), KIT_OK);
    return korvfill::Only(ids);
  }
  int32_t PutAction(const Action& a) { return PutActionIn(m_obj, m_db, a); }
  // Takes the object and database as arguments, so a test can also fill a database other than the
  // fixture's.
  static int32_t PutActionIn(CULDAObj& obj, int32_t db, const Action& a) {
    korvfill::CActionFields f;
    f.memo = Utf8ToCp932(a.memo);
    f.due = a.due;
    f.start = a.displayStart;
    f.done = a.done;
    f.doneDate = a.checkDate;
    f.priority = a.priority;
    f.secret = a.secret;
    std::vector<int32_t> ids;
    EXPECT_EQ(korvfill::FillActions(obj, db, 1, korvfill::Same(f), &ids), KIT_OK);
    return korvfill::Only(ids);
  }
  int32_t PutMemo(const std::string& text, int secret = 0) { return PutMemoIn(m_obj, m_db, text, secret); }
  static int32_t PutMemoIn(CULDAObj& obj, int32_t db, const std::string& text, int secret = 0) {
    korvfill::CRecordFields f;
    f.kind = TIPFLAG_MEMO;
    f.text = Utf8ToCp932(text);
    f.secret = secret;
    std::vector<int32_t> ids;
    EXPECT_EQ(korvfill::FillNamed(obj, db, FUKURO_MEMO, 1, korvfill::Same(f), &ids), KIT_OK);
    return korvfill::Only(ids);
  }

  // The stored links of a record, read by another database object.
  std::vector<uint32_t> LinksOf(int32_t id) {
    // A fresh object reads from the database, not what m_obj may still hold from its last record.
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    std::vector<uint32_t> out;
    CSelectTips links;
    // Folder 0 lets one helper serve day and period schedules alike. An unreadable record gives an
    // empty list, the same as a record without links.
    if (other.GetTip(m_db, 0, id) != KIT_OK) return out;
    other.GetLinkData(links);
    for (uint32_t l : links) out.push_back(l);
    return out;
  }
  int32_t FolderSize(int32_t folder) { return static_cast<int32_t>(Folder(folder).size()); }
};

inline CPIMTime Day(int y, int m, int d, int hh = 0, int mm = 0) { return CPIMTime(y, m, d, hh, mm, 0); }

}  // namespace tolventest
