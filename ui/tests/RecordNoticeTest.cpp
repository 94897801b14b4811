// What a change notice says to a record window, case by case.
#include "RecordNotice.h"

#include "ChangeList.h"
#include "DWordArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs a table of change notices through ReadRecordNotice and compares three answers: whether the
// window's own record is named, which linked records are, and which folder changed as a whole.
// Each row builds a fresh list from database, folder and record triples, while the window's
// database and links stay the same.
TEST(RecordNotice, OwnLinkedAndWholeFolderCountOnlyInTheWindowsDatabase) {
  constexpr int32_t kDb = 4, kOther = 5, kRecord = 30;
  // Record 40 is linked twice, so one notice item for it yields two entries in linked.
  const CDWordArray links{40, 41, 40};
  const struct {
    const char* what;
    std::vector<CChkItem> items;  // {database, folder, record}
    int32_t record;
    bool own;
    std::vector<uint32_t> linked;
    // The folder of an item whose record is 0, or 0 when there is none.
    int32_t wholeFolder;
  } cases[] = {
      {"its own record", {{kDb, 1, kRecord}}, kRecord, true, {}, 0},
      {"the same id in another database", {{kOther, 1, kRecord}, {kOther, 1, 41}}, kRecord, false, {}, 0},
      {"a link, named as often as it is linked", {{kDb, 1, 40}}, kRecord, false, {40, 40}, 0},
      {"links in the notice's order", {{kDb, 1, 41}, {kDb, 1, 40}}, kRecord, false, {41, 40, 40}, 0},
      {"itself and a link", {{kDb, 1, 41}, {kDb, 1, kRecord}}, kRecord, true, {41}, 0},
      {"an unstored record is never named", {{kDb, 1, 0}}, 0, false, {}, 1},
      {"another record", {{kDb, 1, 99}}, kRecord, false, {}, 0},
      {"a folder as a whole names no record", {{kDb, 7, 41}, {kDb, 3, 0}}, kRecord, false, {41}, 3},
      {"a whole folder of another database", {{kOther, 3, 0}}, kRecord, false, {}, 0},
  };
  for (const auto& c : cases) {
    // Add takes a pointer to a non-const item, so the constant table row is copied first; the copy
    // outlives the list.
    std::vector<CChkItem> items = c.items;
    CTipIDList list;
    for (CChkItem& item : items) list.Add(&item);
    const CRecordNotice notice = ReadRecordNotice(&list, kDb, c.record, links);
    EXPECT_EQ(notice.own, c.own) << c.what;
    EXPECT_EQ(notice.linked, c.linked) << c.what;
    EXPECT_EQ(notice.wholeFolder, c.wholeFolder) << c.what;
  }
  // A null list reads as a notice that names nothing.
  const CRecordNotice none = ReadRecordNotice(nullptr, kDb, kRecord, links);
  EXPECT_FALSE(none.own);
  EXPECT_TRUE(none.linked.empty());
  EXPECT_EQ(none.wholeFolder, 0);
}

}  // namespace
