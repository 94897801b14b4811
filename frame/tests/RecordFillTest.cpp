// The record fillers the module tests and the benchmarks write their
// databases with: each writes n records of its kind, in its folder, with
// the fields of record i, as another database object reads them back.
#include "ClockScope.h"
#include "CodePage.h"
#include "Fukuro.h"
#include "KitStatus.h"
#include "ModuleTestHost.h"
#include "PIMTime.h"
#include "RecordFill.h"
#include "SelectTips.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace korvtest {
namespace {

using Fill = std::function<int32_t(CULDAObj&, int32_t db, int n, std::vector<int32_t>* ids)>;
using Read = std::function<std::string(CULDAObj&)>;

// One filler with what is needed to check it. The folder and kind must be those the filler really
// writes to, as the test reads the records back by them.
struct CFillCase {
  const char* what;
  int32_t folder;
  uint16_t kind;
  Fill fill;
  Read text;  // the field that names record i
};

// Differs from record to record, so a record stored under another's id shows up. It is converted
// to CP932 because the fields come back in that code page and are compared byte for byte.
std::string Text(int i) { return Utf8ToCp932("記録" + std::to_string(i)); }
// Counts days from 1 January 2030, so record 2 falls on the 3rd; the index has to stay small
// enough to remain within the month.
CPIMTime Day(int i) { return CPIMTime(2030, 1, 1 + i, 9, 0, 0); }

// Gives back a reader rather than a text: it is run later, on whatever record the object holds
// then.
Read Memo() {
  return [](CULDAObj& o) {
    std::string s;
    o.GetMemo(s);
    return s;
  };
}

std::vector<CFillCase> Cases() {
  using namespace korvfill;
  return {
      {"one-day entries", FUKURO_DAYSCHEDULE, TIPFLAG_DAYSCHEDULE,
       [](CULDAObj& o, int32_t db, int n, std::vector<int32_t>* ids) {
         return FillSchedules(o, db, FUKURO_DAYSCHEDULE, n, [](int i) {
           CScheduleFields f;
           f.start = Day(i);
           f.end = Day(i) + CPIMTimeSpan(0, 1, 0, 0);
           f.memo = Text(i);
           return f;
         }, ids);
       },
       Memo()},
      {"periods", FUKURO_PERIODSCHEDULE, TIPFLAG_PERIODSCHEDULE,
       [](CULDAObj& o, int32_t db, int n, std::vector<int32_t>* ids) {
         // Kind and mode are both set here because the defaults are those of a one-day entry.
         // Record i runs from Day(i) to Day(i + 2), so neighbouring periods overlap.
         return FillSchedules(o, db, FUKURO_PERIODSCHEDULE, n, [](int i) {
           CScheduleFields f;
           f.kind = TIPFLAG_PERIODSCHEDULE;
           f.timeMode = 1;
           f.start = Day(i);
           f.end = Day(i + 2);
           f.memo = Text(i);
           return f;
         }, ids);
       },
       Memo()},
      {"action items", FUKURO_ACTION, TIPFLAG_ACTION,
       [](CULDAObj& o, int32_t db, int n, std::vector<int32_t>* ids) {
         return FillActions(o, db, n, [](int i) {
           CActionFields f;
           f.memo = Text(i);
           f.due = Day(i);
           return f;
         }, ids);
       },
       Memo()},
      {"memos", FUKURO_MEMO, 0x501,
       [](CULDAObj& o, int32_t db, int n, std::vector<int32_t>* ids) {
         // Leaves the kind at its default 0x501, one of the two kinds whose text the filler stores
         // with SetMemo.
         return FillMemos(o, db, n, [](int i) {
           CMemoFields f;
           f.text = Text(i);
           return f;
         }, ids);
       },
       Memo()},
      {"address cards", FUKURO_ADDRESS, TIPFLAG_ADDRESS,
       [](CULDAObj& o, int32_t db, int n, std::vector<int32_t>* ids) {
         // The reading is the same on each card; only the name tells them apart, and so it is the
         // name that is read back.
         return FillAddresses(o, db, n, [](int i) {
           CAddressFields f;
           f.name = Text(i);
           f.reading = Utf8ToCp932("きろく");
           return f;
         }, ids);
       },
       [](CULDAObj& o) {
         std::string s;
         o.GetName(s);
         return s;
       }},
      {"documents", FUKURO_DOCUMENT, TIPFLAG_DOCUMENT,
       [](CULDAObj& o, int32_t db, int n, std::vector<int32_t>* ids) {
         // The default kind is a document, whose text FillNamed stores as the file name; hence the
         // reader below asks for that and not for a memo.
         return FillNamed(o, db, FUKURO_DOCUMENT, n, [](int i) {
           CRecordFields f;
           f.text = Text(i);
           return f;
         }, ids);
       },
       [](CULDAObj& o) {
         std::string s;
         o.GetFilename(s);
         return s;
       }},
  };
}

class RecordFill : public ModuleTest {};

TEST_F(RecordFill, EachFillerWritesItsRecordsAsAnotherObjectReadsThem) {
  constexpr int kRecords = 3;
  // One stamp for every record: the memo box is kept newest first by it,
  // and records written across a second would come later ones first.
  CClockScope sameSecond("JST-9", static_cast<int64_t>(std::time(nullptr)));
  for (const CFillCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    std::vector<int32_t> ids;
    ASSERT_EQ(c.fill(m_obj, m_db, kRecords, &ids), KIT_OK);
    ASSERT_EQ(ids.size(), static_cast<size_t>(kRecords));

    // A second object has its own buffer, so what it returns comes from the database and not from
    // what the writer still holds.
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    CSelectTips stored;
    ASSERT_EQ(other.GetTipList(m_db, c.folder, stored), KIT_OK);
    // Compares order as well as content: the folder must list the ids as they were written. Both
    // sides are copied to unsigned vectors since the two lists differ in type.
    ASSERT_EQ(std::vector<uint32_t>(stored.begin(), stored.end()),
              std::vector<uint32_t>(ids.begin(), ids.end()));
    for (int i = 0; i < kRecords; ++i) {
      ASSERT_EQ(other.GetTip(m_db, c.folder, ids[static_cast<size_t>(i)]), KIT_OK);
      uint16_t kind = 0;
      // Starts at 0, so a flag that could not be read fails the comparison instead of passing on a
      // leftover value.
      other.GetTipFlag(&kind);
      EXPECT_EQ(kind, c.kind) << i;
      EXPECT_EQ(c.text(other), Text(i)) << i;
    }
  }
}

}  // namespace
}  // namespace korvtest
