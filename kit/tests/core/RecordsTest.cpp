// Folders and records through the database object, against a real engine.
#include "KitTestDb.h"

#include "ClockScope.h"
#include "EngineSeams.h"
#include "PIMTime.h"
#include "SecondSuite.h"
#include "Sql.h"

#include <sqlite3.h>

#include <thread>

#include <gmock/gmock.h>

namespace {

using namespace kittest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Records = KitDb;

TEST_F(Records, OneDayScheduleFoundByAMonthSearchAndGuardedAgainstALostUpdate) {
  const int32_t id = PutNew(m_db, FUKURO_DAYSCHEDULE, TIPFLAG_DAYSCHEDULE, "meeting",
                            Period("20261214100000", "20261214110000"));
  ASSERT_NE(id, 0);
  PutNew(m_db, FUKURO_DAYSCHEDULE, TIPFLAG_DAYSCHEDULE, "next year", Period("20270115100000", "20270115110000"));

  // Read it back through a one-month search of the day-schedule folder.
  ASSERT_EQ(m_obj.FukuroOpen(m_db, FUKURO_DAYSCHEDULE), KIT_OK);
  ASSERT_EQ(m_obj.TipSearch(m_db, FUKURO_DAYSCHEDULE,
                            "((TIME ACSPeriodBegin ((>= \"20261201\") && (<= \"20261231235959\"))))", 1),
            KIT_OK);
  ASSERT_EQ(m_obj.ReadTip(m_db, FUKURO_DAYSCHEDULE, 1), KIT_OK);
  int32_t read = 0;
  m_obj.GetTipID(&read);
  EXPECT_EQ(read, id);
  EXPECT_EQ(Field("MEMO"), "meeting\0"s);
  EXPECT_EQ(Field("TIME"), Period("20261214100000", "20261214110000"));
  uint16_t kind = 0;
  m_obj.GetTipFlag(&kind);
  EXPECT_EQ(kind, TIPFLAG_DAYSCHEDULE);
  ASSERT_EQ(m_obj.ReadTip(m_db, FUKURO_DAYSCHEDULE, 1), KIT_OK);
  m_obj.GetTipID(&read);
  EXPECT_EQ(read, 0);  // the other record lies outside the month
  ASSERT_EQ(m_obj.FukuroClose(m_db, FUKURO_DAYSCHEDULE), KIT_OK);

  // The record is read; another database object changes it meanwhile.
  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_DAYSCHEDULE, id), KIT_OK);
  {
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    ASSERT_EQ(other.GetTip(m_db, FUKURO_DAYSCHEDULE, id), KIT_OK);
    SetField("MEMO", "theirs"s + '\0');
    EXPECT_EQ(Write(m_db, FUKURO_DAYSCHEDULE, other), id);
  }
  SetField("MEMO", "mine"s + '\0');
  ASSERT_EQ(m_obj.FukuroLockOpen(m_db, FUKURO_DAYSCHEDULE), KIT_OK);
  int32_t written = 0;
  EXPECT_EQ(m_obj.PutTip(m_db, FUKURO_DAYSCHEDULE, &written), KITERR_CHANGED);
  EXPECT_EQ(written, id);
  EXPECT_EQ(m_obj.PutTip(m_db, FUKURO_DAYSCHEDULE, &written), KIT_OK);  // the second write goes through
  ASSERT_EQ(m_obj.FukuroClose(m_db, FUKURO_DAYSCHEDULE), KIT_OK);
  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_DAYSCHEDULE, id), KIT_OK);
  EXPECT_EQ(Field("MEMO"), "mine\0"s);
}

// Another suite's change that sits in its open batch while this one
// writes: the last-change check and the write are one transaction, so the
// write waits for that batch and then sees its change, never lands over it.
korvtest::CSecondSuite* g_holder = nullptr;
void LetTheHolderCommit(EngineSeams::CPoint point) {
  if (point == EngineSeams::CPoint::kLockWait && g_holder) {
    g_holder->Go();
    g_holder = nullptr;
  }
}

TEST_F(Records, AWriteNeverLandsOverAChangeCommittedWhileItWaited) {
  const int32_t id = PutNew(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "first");
  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_MEMO, id), KIT_OK);
  SetField("MEMO", "mine"s + '\0');
  korvtest::CSecondSuite other([&](CULDAObj& obj, korvtest::CChildProcess& self) {
    if (obj.FukuroLockOpen(m_db, FUKURO_MEMO) != KIT_OK) return false;
    int32_t same = id;
    if (obj.GetTip(m_db, FUKURO_MEMO, id) != KIT_OK || !obj.SetMemo("theirs") ||
        obj.PutTip(m_db, FUKURO_MEMO, &same) != KIT_OK)
      return false;
    self.Tell('b');  // changed, in its batch, not committed
    self.AwaitGo();
    return obj.FukuroClose(m_db, FUKURO_MEMO) == KIT_OK;
  });
  ASSERT_TRUE(other.Started());
  ASSERT_EQ(other.Start(), 'b');
  g_holder = &other;
  EngineSeams::SetHook(LetTheHolderCommit);
  int32_t written = 0;
  const int32_t status = m_obj.PutTip(m_db, FUKURO_MEMO, &written);
  EngineSeams::SetHook(nullptr);
  const bool waited = g_holder == nullptr;
  g_holder = nullptr;
  if (!waited) other.Go();
  ASSERT_TRUE(other.Done());
  EXPECT_TRUE(waited);
  EXPECT_EQ(status, KITERR_CHANGED);
  EXPECT_EQ(written, id);
  CULDAObj reader;
  ASSERT_TRUE(reader.Init(nullptr));
  ASSERT_EQ(reader.GetTip(m_db, FUKURO_MEMO, id), KIT_OK);
  EXPECT_EQ(Field("MEMO"), "theirs\0"s);
}

TEST_F(Records, ReadingAnEmptyFolderEndsAtOnce) {
  EXPECT_THAT(ReadAll(m_db, FUKURO_ACTION), IsEmpty());
  CSelectTips ids{99};
  EXPECT_EQ(m_obj.GetTipList(m_db, FUKURO_ACTION, ids), KIT_OK);
  EXPECT_TRUE(ids.IsEmpty());
}

TEST_F(Records, ReadForwardBackwardAndFromAPosition) {
  const int32_t a = PutNew(m_db, FUKURO_ACTION, TIPFLAG_ACTION, "a");
  const int32_t b = PutNew(m_db, FUKURO_ACTION, TIPFLAG_ACTION, "b");
  const int32_t c = PutNew(m_db, FUKURO_ACTION, TIPFLAG_ACTION, "c");
  EXPECT_THAT(ReadAll(m_db, FUKURO_ACTION, 1), ElementsAre("a", "b", "c"));
  EXPECT_THAT(ReadAll(m_db, FUKURO_ACTION, -1), ElementsAre("c", "b", "a"));

  ASSERT_EQ(m_obj.FukuroOpen(m_db, FUKURO_ACTION), KIT_OK);
  ASSERT_EQ(m_obj.FukuroSeek(m_db, FUKURO_ACTION, 1, 0, nullptr), KIT_OK);
  ASSERT_EQ(m_obj.ReadTip(m_db, FUKURO_ACTION, 1), KIT_OK);
  EXPECT_EQ(Field("MEMO"), "b\0"s);
  ASSERT_EQ(m_obj.FukuroClose(m_db, FUKURO_ACTION), KIT_OK);

  CSelectTips ids;
  EXPECT_EQ(m_obj.GetTipList(m_db, FUKURO_ACTION, ids), KIT_OK);
  EXPECT_EQ(ids, (CSelectTips{uint32_t(a), uint32_t(b), uint32_t(c)}));
  int32_t count = 0;
  EXPECT_EQ(m_obj.GetFukuroSize(m_db, FUKURO_ACTION, &count), KIT_OK);
  EXPECT_EQ(count, 3);
}

// A record that cannot be read is a failure the caller sees, with nothing
// in the buffer: never the end of the folder, never the record after it.
TEST_F(Records, AFailedReadIsAFailureAndNotTheEnd) {
  PutNew(m_db, FUKURO_ACTION, TIPFLAG_ACTION, "a");
  PutNew(m_db, FUKURO_ACTION, TIPFLAG_ACTION, "b");
  ASSERT_EQ(m_obj.FukuroOpen(m_db, FUKURO_ACTION), KIT_OK);
  ASSERT_EQ(m_obj.ReadTip(m_db, FUKURO_ACTION, 1), KIT_OK);
  ASSERT_EQ(Field("MEMO"), "a\0"s);
  SqlFaults::Clear();
  SqlFaults::FailStatement(1);
  const int32_t status = m_obj.ReadTip(m_db, FUKURO_ACTION, 1);
  SqlFaults::Clear();
  EXPECT_EQ(status, ENGERR_IO);
  int32_t id = -1;
  ASSERT_TRUE(m_obj.GetTipID(&id));
  EXPECT_EQ(id, 0);
  // The place is kept: read again, the record that failed comes next.
  ASSERT_EQ(m_obj.ReadTip(m_db, FUKURO_ACTION, 1), KIT_OK);
  EXPECT_EQ(Field("MEMO"), "b\0"s);
  ASSERT_EQ(m_obj.FukuroClose(m_db, FUKURO_ACTION), KIT_OK);
}

TEST_F(Records, NewRecordsGetAnEntryDayUnlessAskedNot) {
  korvtest::CClockScope clock("JST-9", 1784116800);  // 2026-07-15 12:00 UTC
  ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_ACTION));
  ASSERT_EQ(m_obj.FukuroLockOpen(m_db, FUKURO_ACTION), KIT_OK);
  int32_t first = 0, second = 0, third = 0;
  ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_ACTION, &first), KIT_OK);
  ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_ACTION, &second), KIT_OK);  // id 0 still: a second record
  ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_ACTION));
  ASSERT_EQ(m_obj.PutTipNoEntryDay(m_db, FUKURO_ACTION, &third), KIT_OK);
  ASSERT_EQ(m_obj.FukuroClose(m_db, FUKURO_ACTION), KIT_OK);
  EXPECT_NE(first, 0);
  EXPECT_NE(second, 0);
  EXPECT_NE(first, second);
  int32_t buffered = -1;
  m_obj.GetTipID(&buffered);
  EXPECT_EQ(buffered, 0);

  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_ACTION, first), KIT_OK);
  EXPECT_EQ(Field("TCDY"), "20260715210000\0"s);
  ASSERT_EQ(m_obj.GetTip(m_db, 0, third), KIT_OK);  // folder 0: by id alone
  EXPECT_EQ(Field("TCDY"), "");
}

// The value of the first slot with the code in a stored record body, read
// from the bytes as the engine lays them out: u16 slot count; per slot the
// four-byte code, u8 label flag, u16 label length and label, u32 attribute,
// u8 data flag, u16 value length and value; little-endian.
std::optional<std::string> SlotValue(std::string_view body, std::string_view code) {
  size_t at = 0;
  auto u16 = [&]() -> std::optional<size_t> {
    if (at + 2 > body.size()) return std::nullopt;
    const size_t v = static_cast<unsigned char>(body[at]) | (static_cast<unsigned char>(body[at + 1]) << 8);
    at += 2;
    return v;
  };
  const auto count = u16();
  for (size_t i = 0; count && i < *count; ++i) {
    if (at + 5 > body.size()) return std::nullopt;
    const std::string_view slotCode = body.substr(at, 4);
    at += 5;  // code and label flag
    const auto label = u16();
    if (!label) return std::nullopt;
    at += *label + 4 + 1;  // label, attribute, data flag
    const auto length = u16();
    if (!length || at + *length > body.size()) return std::nullopt;
    if (slotCode == code) return std::string(body.substr(at, *length));
    at += *length;
  }
  return std::nullopt;
}

// A record's stored slot value as another connection reads it from the file.
std::string StoredValue(CULDAObj& obj, int32_t db, int32_t id, std::string_view code) {
  std::string file, value;
  if (!obj.GetDBLocation(db, 1, file)) return "no file";
  sqlite3* conn = nullptr;
  if (sqlite3_open_v2(file.c_str(), &conn, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(conn, "SELECT body FROM records WHERE id = ?", -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_int(st, 1, id);
      if (sqlite3_step(st) == SQLITE_ROW) {
        const std::string body(static_cast<const char*>(sqlite3_column_blob(st, 0)),
                               static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        if (auto v = SlotValue(body, code)) value = std::move(*v);
      }
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(conn);
  return value;
}

// The entry day (kit) and the last change (engine) of one write come from one
// clock: the wall clock of the user's zone, daylight saving included.
TEST_F(Records, EntryDayAndLastChangeOfOneWriteAgree) {
  const struct {
    const char* zone;
    int64_t now;
    const char* stamp;
  } cases[] = {
      {"Europe/Berlin", 1784116800, "20260715140000"},     // 2026-07-15 12:00 UTC, summer time
      {"Europe/Berlin", 1768478400, "20260115130000"},     // 2026-01-15 12:00 UTC, winter time
      {"Australia/Sydney", 1768478400, "20260115230000"},  // summer time there
      {"JST-9", 1784116800, "20260715210000"},
      {"UTC0", 1784116800, "20260715120000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    korvtest::CClockScope clock(c.zone, c.now);
    const int32_t id = PutNew(m_db, FUKURO_ACTION, TIPFLAG_ACTION, "stamped");
    const std::string expected = c.stamp + "\0"s;
    EXPECT_EQ(StoredValue(m_obj, m_db, id, "TCDY"), expected);
    EXPECT_EQ(StoredValue(m_obj, m_db, id, "LMTM"), expected);
    // The kit's date type reads the stamp back as the same wall-clock time,
    // and its "now" is that time too.
    ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_ACTION, id), KIT_OK);
    CPIMTime changed;
    ASSERT_TRUE(m_obj.GetLastModifiedTime(changed));
    EXPECT_EQ(changed.Format("%Y%m%d%H%M%S"), c.stamp);
    EXPECT_EQ(CPIMTime::GetTickCount().Format("%Y%m%d%H%M%S"), c.stamp);
  }
}

TEST_F(Records, DupAndRemove) {
  const int32_t a = PutNew(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "memo");
  ASSERT_EQ(m_obj.FukuroLockOpen(m_db, FUKURO_MEMO), KIT_OK);
  int32_t copy = 0;
  ASSERT_EQ(m_obj.DupTip(m_db, FUKURO_MEMO, &copy, a), KIT_OK);
  EXPECT_NE(copy, a);
  EXPECT_EQ(m_obj.RemoveTip(m_db, FUKURO_MEMO, CSelectTips{uint32_t(a)}), KIT_OK);
  ASSERT_EQ(m_obj.FukuroClose(m_db, FUKURO_MEMO), KIT_OK);
  EXPECT_THAT(ReadAll(m_db, FUKURO_MEMO), ElementsAre("memo"));
  EXPECT_NE(m_obj.GetTip(m_db, 0, a), KIT_OK);
}

TEST_F(Records, FindingARecordLeavesTheRecordBeingEditedAlone) {
  const int32_t kept = PutNew(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "kept");
  const int32_t gone = PutNew(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "gone");
  {
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    ASSERT_EQ(other.RemoveTip(m_db, FUKURO_MEMO, CSelectTips{uint32_t(gone)}), KIT_OK);
  }
  // A record read to be changed; finds meanwhile do not replace it.
  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_MEMO, kept), KIT_OK);
  SetField("MEMO", "edited"s + '\0');
  bool stored = false;
  EXPECT_EQ(m_obj.FindTip(m_db, 0, kept, &stored), KIT_OK);
  EXPECT_TRUE(stored);
  stored = true;
  EXPECT_EQ(m_obj.FindTip(m_db, 0, gone, &stored), KIT_OK);
  EXPECT_FALSE(stored);
  EXPECT_EQ(m_obj.FindTip(m_db, FUKURO_MEMO, gone, &stored), KIT_OK);
  EXPECT_FALSE(stored);
  int32_t id = 0;
  m_obj.GetTipID(&id);
  EXPECT_EQ(id, kept);
  EXPECT_EQ(Field("MEMO"), "edited\0"s);
  // An unknown database is no answer about the record.
  stored = true;
  EXPECT_NE(m_obj.FindTip(m_db + 99, 0, kept, &stored), KIT_OK);
  EXPECT_FALSE(stored);
}

// A caller that adds writes a new record, whatever id a read left in the
// buffer since it laid the record out; the record read stays as stored.
TEST_F(Records, AWriteMeantToAddTakesNoIdLeftInTheBuffer) {
  const int32_t stored = PutNew(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "stored");
  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_MEMO, stored), KIT_OK);
  SetField("MEMO", "added"s + '\0');
  ASSERT_EQ(m_obj.FukuroLockOpen(m_db, FUKURO_MEMO), KIT_OK);
  int32_t added = 0;
  EXPECT_EQ(m_obj.PutNewTip(m_db, FUKURO_MEMO, &added), KIT_OK);
  ASSERT_EQ(m_obj.FukuroClose(m_db, FUKURO_MEMO), KIT_OK);
  EXPECT_NE(added, 0);
  EXPECT_NE(added, stored);
  EXPECT_EQ(StoredValue(m_obj, m_db, stored, "MEMO"), "stored\0"s);
  EXPECT_EQ(StoredValue(m_obj, m_db, added, "MEMO"), "added\0"s);
}

// Each thread reads into a buffer of its own: a record read on another
// thread, by another database object, leaves the one this thread is laying
// out as it was. The other thread's buffer ends with its thread, holding a
// record of an engine that ended before it.
TEST_F(Records, EachThreadHasARecordBufferOfItsOwn) {
  const int32_t stored = PutNew(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "stored");
  ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_MEMO));
  SetField("MEMO", "mine"s + '\0');
  std::string seen;
  std::thread reader([&] {
    CULDAObj other;
    if (!other.Init(nullptr) || other.GetTip(m_db, FUKURO_MEMO, stored) != KIT_OK) return;
    seen = Field("MEMO");
  });
  reader.join();
  EXPECT_EQ(seen, "stored\0"s);
  int32_t id = -1;
  m_obj.GetTipID(&id);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(Field("MEMO"), "mine\0"s);
}

TEST_F(Records, ReferencesInAFileBox) {
  const int32_t a = PutNew(m_db, FUKURO_ACTION, TIPFLAG_ACTION, "a");
  const int32_t b = PutNew(m_db, FUKURO_ACTION, TIPFLAG_ACTION, "b");
  int32_t box = 0;
  ASSERT_EQ(m_obj.FukuroCreate(m_db, &box, "box", 0), KIT_OK);
  std::string name = "stale";
  EXPECT_EQ(m_obj.GetFukuroName(m_db, box, name), KIT_OK);
  EXPECT_EQ(name, "box");
  EXPECT_EQ(m_obj.SetFukuroName(m_db, box, "renamed"), KIT_OK);
  EXPECT_EQ(m_obj.GetFukuroName(m_db, box, name), KIT_OK);
  EXPECT_EQ(name, "renamed");

  ASSERT_EQ(m_obj.FukuroLockOpen(m_db, box), KIT_OK);
  EXPECT_EQ(m_obj.PutTipToFukuro(m_db, box, CSelectTips{uint32_t(a), uint32_t(b)}), KIT_OK);
  EXPECT_EQ(m_obj.RemoveTipFromFukuro(m_db, box, CSelectTips{uint32_t(a)}), KIT_OK);
  ASSERT_EQ(m_obj.FukuroClose(m_db, box), KIT_OK);
  CSelectTips ids;
  EXPECT_EQ(m_obj.GetTipList(m_db, box, ids), KIT_OK);
  EXPECT_EQ(ids, CSelectTips{uint32_t(b)});
  EXPECT_THAT(ReadAll(m_db, FUKURO_ACTION), ElementsAre("a", "b"));  // the records stay
  EXPECT_EQ(m_obj.FukuroDelete(m_db, box), KIT_OK);
}

TEST_F(Records, SortConditionIsStoredAndFollowed) {
  EXPECT_EQ(m_obj.FukuroSort(m_db, FUKURO_MEMO, nullptr), KITERR_NOSORTCND);
  PutNew(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "b");
  PutNew(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "c");
  PutNew(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "a");
  const SortCnd cnd{{"MEMO", SORTTYPE_TEXT, SORTDIR_DESCENDING}, {"IDID", SORTTYPE_NUMBER, SORTDIR_ASCENDING}};
  ASSERT_EQ(m_obj.FukuroSort(m_db, FUKURO_MEMO, &cnd), KIT_OK);
  SortCnd back;
  ASSERT_EQ(m_obj.GetFukuroSortCnd(m_db, FUKURO_MEMO, &back), KIT_OK);
  EXPECT_EQ(back, cnd);
  EXPECT_THAT(ReadAll(m_db, FUKURO_MEMO), ElementsAre("c", "b", "a"));
}

class CopyTip : public KitDb {
 protected:
  void SetUp() override {
    KitDb::SetUp();
    m_dst = MakeDatabase("second");
  }
  CSelectTips Alarms(int32_t db) {
    CSelectTips ids;
    EXPECT_EQ(m_obj.GetTipList(db, FUKURO_ALARM, ids), KIT_OK);
    return ids;
  }
  int32_t m_dst = 0;
};

TEST_F(CopyTip, KindsWithoutStorageFolderAreNotCopied) {
  for (auto [kind, folder] : {std::pair{TIPFLAG_ANNIVERSARY, FUKURO_ANNIVERSARY}, {TIPFLAG_DOCUMENT, FUKURO_DOCUMENT}}) {
    const int32_t id = PutNew(m_db, folder, kind, "x");
    // A new database is seeded (its holidays live among the anniversaries),
    // so what counts is that the copy adds nothing.
    int32_t before = -1;
    ASSERT_EQ(m_obj.GetFukuroSize(m_dst, folder, &before), KIT_OK);
    int32_t newId = 77;
    EXPECT_EQ(m_obj.CopyTip(m_dst, &newId, m_db, id), KITERR_NOTCOPYABLE);
    EXPECT_EQ(newId, 0);
    int32_t after = -1;
    ASSERT_EQ(m_obj.GetFukuroSize(m_dst, folder, &after), KIT_OK);
    EXPECT_EQ(after, before);
  }
}

TEST_F(CopyTip, AlarmedScheduleTakesItsAlarmReferenceAlong) {
  for (auto [alon, folder] : {std::pair{"1", FUKURO_DAYSCHEDULE}, {"0", FUKURO_DAYSCHEDULE},
                              {"1", FUKURO_PERIODSCHEDULE}}) {
    SCOPED_TRACE(std::string(alon) + " " + std::to_string(folder));
    const uint16_t kind = folder == FUKURO_DAYSCHEDULE ? TIPFLAG_DAYSCHEDULE : TIPFLAG_PERIODSCHEDULE;
    ASSERT_TRUE(m_obj.SetTipFlag(kind));
    SetField("MEMO", "alarm"s + '\0');
    SetField("TIME", Period("20261214100000", "20261214110000"));
    SetField("ALON", std::string(alon) + '\0');
    const int32_t id = Write(m_db, folder, m_obj);
    const CSelectTips before = Alarms(m_dst);

    int32_t newId = 0;
    ASSERT_EQ(m_obj.CopyTip(m_dst, &newId, m_db, id), KIT_OK);
    ASSERT_NE(newId, 0);
    int32_t buffered = 0;
    m_obj.GetTipID(&buffered);
    EXPECT_EQ(buffered, newId);
    CSelectTips expected = before;
    if (std::string(alon) == "1") expected.Add(uint32_t(newId));
    EXPECT_EQ(Alarms(m_dst), expected);
    ASSERT_EQ(m_obj.GetTip(m_dst, folder, newId), KIT_OK);
    EXPECT_EQ(Field("MEMO"), "alarm\0"s);
  }
}

TEST_F(CopyTip, AlarmedCopyLandsWithItsReferenceOrNotAtAll) {
  ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_DAYSCHEDULE));
  SetField("ALON", "1"s + '\0');
  const int32_t id = Write(m_db, FUKURO_DAYSCHEDULE, m_obj);

  // Another writer holds the target's alarm list: the copy must not land alone.
  CULDAObj holder;
  ASSERT_TRUE(holder.Init(nullptr));
  ASSERT_EQ(holder.FukuroLockOpen(m_dst, FUKURO_ALARM), KIT_OK);
  int32_t newId = 5;
  EXPECT_NE(m_obj.CopyTip(m_dst, &newId, m_db, id), KIT_OK);
  EXPECT_EQ(newId, 0);
  ASSERT_EQ(holder.FukuroClose(m_dst, FUKURO_ALARM), KIT_OK);
  int32_t count = -1;
  ASSERT_EQ(m_obj.GetFukuroSize(m_dst, FUKURO_DAYSCHEDULE, &count), KIT_OK);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(Alarms(m_dst).IsEmpty());

  // Once the list is free the copy goes through, once.
  ASSERT_EQ(m_obj.CopyTip(m_dst, &newId, m_db, id), KIT_OK);
  ASSERT_EQ(m_obj.GetFukuroSize(m_dst, FUKURO_DAYSCHEDULE, &count), KIT_OK);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(Alarms(m_dst), CSelectTips{uint32_t(newId)});
}

TEST_F(CopyTip, AddressLosesItsCategoriesAndLinks) {
  ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_ADDRESS));
  SetField("NAME", "Sato\0sato\0"s);
  for (const char* code : {"CTG1", "CTG2", "CTG3"}) SetField(code, "07\0"s);
  SetField("LIDS", "\x01\0\0\0\x2A\0\0\0"s);
  const int32_t id = Write(m_db, FUKURO_ADDRESS, m_obj);
  int32_t newId = 0;
  ASSERT_EQ(m_obj.CopyTip(m_dst, &newId, m_db, id), KIT_OK);
  ASSERT_EQ(m_obj.GetTip(m_dst, FUKURO_ADDRESS, newId), KIT_OK);
  EXPECT_EQ(Field("NAME"), "Sato\0sato\0"s);
  for (const char* code : {"CTG1", "CTG2", "CTG3"}) EXPECT_EQ(Field(code), "00\0"s) << code;
  EXPECT_EQ(Field("LIDS"), "\0\0\0\0"s);
  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_ADDRESS, id), KIT_OK);  // the original keeps them
  EXPECT_EQ(Field("CTG2"), "07\0"s);
}

}  // namespace
