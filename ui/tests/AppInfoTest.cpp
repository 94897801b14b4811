// Application information kept in a database's preference records.
#include "QuenbyTestDb.h"

#include "CodePage.h"
#include "FukuroScope.h"
#include "QuenbyApp.h"
#include "Sql.h"

#include <algorithm>
#include <cstring>

namespace {

using namespace quenbytest;

// The bytes of a category table entry: a 32-bit index, then a 28-byte name.
std::string Entry(const std::string& block, int i) { return block.substr(32 * static_cast<size_t>(i), 32); }
std::string NameOf(const std::string& entry) { return std::string(entry.c_str() + 4); }

class AppInfo : public SeededDb {};

TEST_F(AppInfo, ANewDatabaseHoldsTheSeededCategoriesAndAShortReadWorks) {
  CQuenbyApp* app = GetPartsApp();
  std::string block(3200, '\0');
  unsigned short size = 3200;
  ASSERT_NE(app->GetApplicationInfo(m_db, &m_obj, "Category", block.data(), &size), 0);
  EXPECT_EQ(size, 3200);
  EXPECT_EQ(NameOf(Entry(block, 1)), Utf8ToCp932("仕事"));
  EXPECT_EQ(NameOf(Entry(block, 3)), Utf8ToCp932("親類"));
  EXPECT_EQ(block[32 * 2], 2);  // the stored index

  // Reading just the first entry answers nonzero and touches nothing beyond.
  std::string first(64, 'x');
  size = 32;
  ASSERT_NE(app->GetApplicationInfo(m_db, &m_obj, "Category", first.data(), &size), 0);
  EXPECT_EQ(size, 32);
  EXPECT_EQ(first.substr(0, 32), Entry(block, 0));
  EXPECT_EQ(first.substr(32), std::string(32, 'x'));

  size = 192;
  char none[192] = {};
  // A missing block and an unreadable database both answer 0; failed tells them apart.
  bool failed = true;
  EXPECT_EQ(app->GetApplicationInfo(m_db, &m_obj, "Nope", none, &size, &failed), 0);
  EXPECT_FALSE(failed);
  EXPECT_EQ(app->GetApplicationInfo(m_db + 99, &m_obj, "Category", none, &size, &failed), 0);
  EXPECT_TRUE(failed);
  EXPECT_NE(app->GetApplicationInfo(m_db, &m_obj, "Category", none, &size, &failed), 0);
  EXPECT_FALSE(failed);
}

TEST_F(AppInfo, StoredBlockReadsBackThroughAnotherObjectAndNoticesReachSubscribers) {
  NoticeWindow window;
  ASSERT_TRUE(window.Init());
  ASSERT_EQ(window.Obj().SetAdviseCategory(), KIT_OK);

  std::string block(3200, '\0');
  for (int i = 0; i < 100; ++i) block[32 * static_cast<size_t>(i)] = static_cast<char>(i);
  const std::string name = Utf8ToCp932("取引先");
  std::memcpy(block.data() + 32 * 7 + 4, name.data(), name.size());
  CQuenbyApp* app = GetPartsApp();
  ASSERT_NE(app->SetApplicationInfo(m_db, &m_obj, "Category", block.data(), 3200), 0);
  ASSERT_EQ(m_obj.BeginAdviseData(), KIT_OK);
  ASSERT_TRUE(WaitFor([&] {
    return std::count(window.Messages().begin(), window.Messages().end(), WM_ON_ADVISECATEGORY) == 1;
  }));

  // Another database object sees the new block, and the block was replaced,
  // not added beside the seeded one.
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  std::string back(3200, '\x7f');
  unsigned short size = 3200;
  ASSERT_NE(app->GetApplicationInfo(m_db, &other, "Category", back.data(), &size), 0);
  EXPECT_EQ(back, block);
  int32_t count = 0;
  ASSERT_EQ(other.GetFukuroSize(m_db, FUKURO_PREFERENCE, &count), KIT_OK);
  EXPECT_EQ(count, 2);
  other.End();
}

// A read and a write of one batch of the caller's (the folder already open,
// its read position past the block): the write replaces the block, never
// adds another beside it. A write whose look for the block fails, at any of
// its statements, answers 0 and leaves the block as it was; one that
// answers nonzero replaced it.
TEST_F(AppInfo, AWriteReplacesTheBlockWhereverItsLookStartsOrFails) {
  CQuenbyApp* app = GetPartsApp();
  // A block whose every name is the one letter; read back, the first name.
  const auto block = [](char fill) {
    std::string b(3200, '\0');
    for (int i = 1; i < 100; ++i) b[32 * static_cast<size_t>(i) + 4] = fill;
    return b;
  };
  const auto stored = [&]() -> std::string {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    std::string back(3200, '\0');
    unsigned short size = 3200;
    EXPECT_NE(app->GetApplicationInfo(m_db, &other, "Category", back.data(), &size), 0);
    int32_t count = 0;
    EXPECT_EQ(other.GetFukuroSize(m_db, FUKURO_PREFERENCE, &count), KIT_OK);
    EXPECT_EQ(count, 2);  // the category and the free-item blocks, once each
    other.End();
    return NameOf(Entry(back, 1));
  };
  {
    CFukuroScope batch(m_obj, m_db, FUKURO_PREFERENCE, CFukuroScope::kLock);
    std::string read(3200, '\0');
    unsigned short size = 3200;
    ASSERT_NE(app->GetApplicationInfo(m_db, &m_obj, "Category", read.data(), &size), 0);
    ASSERT_NE(app->SetApplicationInfo(m_db, &m_obj, "Category", block('a').data(), 3200), 0);
    ASSERT_EQ(batch.Close(), KIT_OK);
  }
  EXPECT_EQ(stored(), "a");
  std::string now = "a";
  for (int64_t n = 1;; ++n) {
    ASSERT_LT(n, 200) << "no end to the statements";
    SCOPED_TRACE("statement " + std::to_string(n));
    const char letter = static_cast<char>('b' + n % 20);
    const std::string next = block(letter);
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    const int written = app->SetApplicationInfo(m_db, &m_obj, "Category", next.data(), 3200);
    const int64_t ran = SqlFaults::Statements();
    SqlFaults::Clear();
    if (written) now = std::string(1, letter);
    EXPECT_EQ(stored(), now);
    if (ran < n || HasFailure()) break;
  }
}

TEST_F(AppInfo, ANewNameAddsItsOwnBlock) {
  CQuenbyApp* app = GetPartsApp();
  const std::string data = "\x01\x02\x03";
  ASSERT_NE(app->SetApplicationInfo(m_db, &m_obj, "Extra", data.data(), 3), 0);
  char back[8] = {};
  unsigned short size = 8;
  ASSERT_NE(app->GetApplicationInfo(m_db, &m_obj, "Extra", back, &size), 0);
  EXPECT_EQ(size, 3);
  EXPECT_EQ(std::string(back, 3), data);
  EXPECT_EQ(app->SetApplicationInfo(m_db, nullptr, "Extra", data.data(), 3), 0);
}

}  // namespace
