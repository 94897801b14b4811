#include "KitDatabases.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

TEST(KitDatabases, FirstStartMakesTheDefaultDatabaseOnceAndKeepsIt) {
  int32_t db = 0;
  {
    CKitDatabases dbs;
    ASSERT_TRUE(dbs.Ready());
    ASSERT_TRUE(dbs.AllIds().empty());
    std::string error;
    db = dbs.EnsureDefault(&error);
    EXPECT_TRUE(error.empty()) << error;
    ASSERT_NE(db, 0);
    EXPECT_EQ(dbs.AllIds(), std::vector<int32_t>{db});
    EXPECT_EQ(dbs.Name(db), CKitDatabases::DefaultName());
  }
  // The next start in the same data folder finds it and makes no other.
  CKitDatabases again;
  std::string error;
  EXPECT_EQ(again.EnsureDefault(&error), db);
  EXPECT_TRUE(error.empty()) << error;
  EXPECT_EQ(again.AllIds().size(), 1u);
}
