/*
 * Gives the database tests one fixture that stores schedules, action items and addresses and hands
 * back their ids. Each Put method fills a field struct, writes a single record through the
 * fixture's m_obj into m_db and returns the new id, so tests can compare ids with what a search or
 * delete leaves.
 */
#pragma once
// The shared module test host with schedules, action items and addresses
// written through the kit.
#include "Fukuro.h"
#include "ModuleTestHost.h"
#include "PIMTime.h"
#include "RecordFill.h"
#include "TipFlag.h"

#include <string>

namespace duptest {

class DupDb : public korvtest::ModuleTest {
 protected:
  DupDb() : ModuleTest("dup") {}

  int32_t PutSchedule(const CPIMTime& start, const std::string& memo, int secret = 0) {
    korvfill::CScheduleFields f;
    f.start = start;
    f.end = start + CPIMTimeSpan(0, 1, 0, 0);
    f.memo = memo;
    // The field is touched only for a secret record; otherwise the default of CScheduleFields
    // stands.
    if (secret) f.secret = 1;
    std::vector<int32_t> ids;
    EXPECT_EQ(korvfill::FillSchedules(m_obj, m_db, FUKURO_DAYSCHEDULE, 1, korvfill::Same(f), &ids), KIT_OK);
    return korvfill::Only(ids);
  }

  int32_t PutAction(const std::string& memo, int priority) {
    korvfill::CActionFields f;
    f.memo = memo;
    f.priority = priority;
    std::vector<int32_t> ids;
    EXPECT_EQ(korvfill::FillActions(m_obj, m_db, 1, korvfill::Same(f), &ids), KIT_OK);
    return korvfill::Only(ids);
  }

  int32_t PutAddress(const std::string& name, const std::string& reading, int secret = 0) {
    korvfill::CAddressFields f;
    f.name = name;
    f.reading = reading;
    if (secret) f.secret = 1;
    std::vector<int32_t> ids;
    EXPECT_EQ(korvfill::FillAddresses(m_obj, m_db, 1, korvfill::Same(f), &ids), KIT_OK);
    return korvfill::Only(ids);
  }
};

}  // namespace duptest
