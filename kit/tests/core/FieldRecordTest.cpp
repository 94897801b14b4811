// Field accessors over records that went through the engine: the board's
// link list (NotePut), the document file check, and a period start that
// belongs to the record it was set on.
#include "CodePage.h"
#include "Fukuro.h"
#include "KitTestDb.h"
#include "PIMTime.h"
#include "TipFieldTable.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace std::string_literals;
using kittest::Field;

class FieldRecordTest : public kittest::KitDb {
 protected:
  // Empties the board folder, whatever a new database put there.
  void ClearBoard() {
    CSelectTips ids;
    ASSERT_EQ(m_obj.GetTipList(m_db, FUKURO_BOARD, ids), KIT_OK);
    if (ids.GetSize() == 0) return;
    ASSERT_EQ(m_obj.FukuroLockOpen(m_db, FUKURO_BOARD), KIT_OK);
    ASSERT_EQ(m_obj.RemoveTip(m_db, FUKURO_BOARD, ids), KIT_OK);
    ASSERT_EQ(m_obj.FukuroClose(m_db, FUKURO_BOARD), KIT_OK);
  }

  // The board records of the folder and the links of the first one.
  int BoardRecords(CSelectTips& links) {
    links.RemoveAll();
    int boards = 0;
    EXPECT_EQ(m_obj.FukuroOpen(m_db, FUKURO_BOARD), KIT_OK);
    for (;;) {
      EXPECT_EQ(m_obj.ReadTip(m_db, FUKURO_BOARD, 1), KIT_OK);
      int32_t id = 0;
      uint16_t kind = 0;
      m_obj.GetTipID(&id);
      m_obj.GetTipFlag(&kind);
      if (id == 0) break;
      if (kind == TIPFLAG_BOARD && boards++ == 0) {
        EXPECT_TRUE(m_obj.GetLinkData(links));
      }
    }
    EXPECT_EQ(m_obj.FukuroClose(m_db, FUKURO_BOARD), KIT_OK);
    return boards;
  }

  // count stored memos, their ids in order.
  CSelectTips PutMemos(int count) {
    CSelectTips ids;
    for (int i = 0; i < count; ++i) ids.Add(static_cast<uint32_t>(PutNew(m_db, FUKURO_MEMO, 0x501, "m")));
    return ids;
  }
};

TEST_F(FieldRecordTest, NotePutMakesTheBoardRecordAndAppends) {
  ClearBoard();
  const int32_t memo = PutNew(m_db, FUKURO_MEMO, 0x501, "m");
  ASSERT_EQ(m_obj.NotePut(m_db, memo), KIT_OK);
  CSelectTips links;
  ASSERT_EQ(BoardRecords(links), 1);
  ASSERT_EQ(links.GetSize(), 1);
  EXPECT_EQ(links.GetAt(0), static_cast<uint32_t>(memo));

  // No test for an id already there: the same record twice is two links.
  ASSERT_EQ(m_obj.NotePut(m_db, memo), KIT_OK);
  ASSERT_EQ(BoardRecords(links), 1);
  EXPECT_EQ(links.GetSize(), 2);

  // A record that does not exist is reported and the board stays as it was.
  EXPECT_NE(m_obj.NotePut(m_db, memo + 1000), KIT_OK);
  ASSERT_EQ(BoardRecords(links), 1);
  EXPECT_EQ(links.GetSize(), 2);
}

TEST_F(FieldRecordTest, NotePutStopsAtNinetyLinks) {
  ClearBoard();
  const int32_t memo = PutNew(m_db, FUKURO_MEMO, 0x501, "m");
  CSelectTips links = PutMemos(89);
  ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_BOARD));
  ASSERT_TRUE(m_obj.SetLinkData(links));
  Write(m_db, FUKURO_BOARD, m_obj);

  EXPECT_EQ(m_obj.NotePut(m_db, memo), KIT_OK);
  ASSERT_EQ(BoardRecords(links), 1);
  ASSERT_EQ(links.GetSize(), 90);
  EXPECT_EQ(links.GetAt(89), static_cast<uint32_t>(memo));

  EXPECT_EQ(m_obj.NotePut(m_db, memo), KITERR_BOARDFULL);
  ASSERT_EQ(BoardRecords(links), 1);
  EXPECT_EQ(links.GetSize(), 90);
  // The folder was closed: it can be lock-opened again.
  EXPECT_EQ(m_obj.FukuroLockOpen(m_db, FUKURO_BOARD), KIT_OK);
  EXPECT_EQ(m_obj.FukuroClose(m_db, FUKURO_BOARD), KIT_OK);
}

TEST_F(FieldRecordTest, NotePutCountsOnlyRecordsStillStored) {
  ClearBoard();
  const CSelectTips pinned = PutMemos(90);
  ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_BOARD));
  ASSERT_TRUE(m_obj.SetLinkData(pinned));
  Write(m_db, FUKURO_BOARD, m_obj);
  // Every other one deleted, as a list deletes them: their ids stay in the
  // board's list until it is next written.
  CSelectTips gone, left;
  for (int i = 0; i < pinned.GetSize(); ++i) (i % 2 ? gone : left).Add(pinned.GetAt(i));
  ASSERT_EQ(m_obj.FukuroLockOpen(m_db, FUKURO_MEMO), KIT_OK);
  ASSERT_EQ(m_obj.RemoveTip(m_db, FUKURO_MEMO, gone), KIT_OK);
  ASSERT_EQ(m_obj.FukuroClose(m_db, FUKURO_MEMO), KIT_OK);

  const int32_t memo = PutNew(m_db, FUKURO_MEMO, 0x501, "new");
  ASSERT_EQ(m_obj.NotePut(m_db, memo), KIT_OK);

  // Read by another connection: the records left, in their order, then the new one.
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  CSelectTips boards, stored;
  ASSERT_EQ(other.GetTipList(m_db, FUKURO_BOARD, boards), KIT_OK);
  ASSERT_EQ(boards.GetSize(), 1);
  ASSERT_EQ(other.GetTip(m_db, 0, static_cast<int32_t>(boards.GetAt(0))), KIT_OK);
  ASSERT_TRUE(other.GetLinkData(stored));
  CSelectTips expected = left;
  expected.Add(static_cast<uint32_t>(memo));
  EXPECT_EQ(stored, expected);
}

TEST_F(FieldRecordTest, FileCheckLooksOnlyInTheDocumentFolder) {
  std::string location;
  ASSERT_TRUE(m_obj.GetDBLocation(m_db, 2, location));
  const std::filesystem::path folder(Cp932ToUtf8(location));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "doc.txt") << "x";
  std::ofstream(folder.parent_path() / "outside.txt") << "x";
  std::ofstream(folder / Cp932ToUtf8("\x95\x5C.txt")) << "x";  // "表.txt"

  const struct {
    std::string name;
    bool exists;
  } cases[] = {
      {"doc.txt", true},
      {"\x95\x5C.txt", true},  // a kanji whose second byte is a backslash is no separator
      {"missing.txt", false},
      {"../outside.txt", false},
      {"..\\outside.txt", false},
      {"", false},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_DOCUMENT));
    if (!c.name.empty()) {
      ASSERT_TRUE(m_obj.SetFilename(c.name));
    }
    EXPECT_EQ(m_obj.IsFileExist(m_db), c.exists) << c.name;
  }
  ASSERT_TRUE(m_obj.SetTipFlag(0x501));  // a memo's file name is not a document
  ASSERT_TRUE(m_obj.SetFilename("doc.txt"));
  EXPECT_TRUE(m_obj.IsFileExist(m_db));
}

TEST_F(FieldRecordTest, AKeptStartStaysWithItsRecord) {
  const int32_t a = PutNew(m_db, FUKURO_DAYSCHEDULE, TIPFLAG_DAYSCHEDULE, "a", kittest::Period("19980101", ""));
  const int32_t b = PutNew(m_db, FUKURO_DAYSCHEDULE, TIPFLAG_DAYSCHEDULE, "b", kittest::Period("19990202", ""));

  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_DAYSCHEDULE, a), KIT_OK);
  ASSERT_TRUE(m_obj.SetStartTime(CPIMTime(1998, 1, 5, 0, 0, 0), 1));
  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_DAYSCHEDULE, b), KIT_OK);
  ASSERT_TRUE(m_obj.SetEndTime(CPIMTime(1999, 2, 3, 0, 0, 0), 1));
  EXPECT_EQ(Field("TIME"), "19990202\0" "19990203\0"s);
  EXPECT_EQ(Write(m_db, FUKURO_DAYSCHEDULE, m_obj), b);

  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_DAYSCHEDULE, b), KIT_OK);
  std::string digest;
  EXPECT_TRUE(m_obj.GetDisplayString(digest));
  EXPECT_EQ(digest, "99/02/02 b");
}

}  // namespace
