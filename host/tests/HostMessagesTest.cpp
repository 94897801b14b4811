// The host's messages say in words what failed and what to do.
#include "HostMessages.h"

#include "EngineStatus.h"
#include "JapaneseText.h"
#include "KitDatabases.h"
#include "KitStatus.h"
#include "RegistryMessages.h"
#include "TestEnv.h"
#include "Truvel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

using hosttest::HasJapanese;

TEST(HostMessages, EveryStatusGetsWordsAndAWayOn) {
  struct Case {
    int32_t status;
    const char* says;  // a part of the words the user reads
  } const cases[] = {
      {ENGERR_BUSY, "ほかのプログラム"},         {ENGERR_IO, "書き込み権限"},
      {ENGERR_CORRUPT, "壊れている"},            {KITERR_MEMORY, "もう一度お試しください"},
      {ENGERR_NODB, "ほかのデータベースを選んで"}, {424242, "エラー番号 424242"},
  };
  for (const Case& c : cases) {
    const QString text = HostMessages::DatabaseNotCreated(c.status);
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("最初のデータベースを作れませんでした。"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << text.toStdString();
    // A number alone never stands for the words.
    if (c.status != 424242) {
      EXPECT_FALSE(text.contains(QString::number(c.status))) << text.toStdString();
    }
  }
  EXPECT_TRUE(HostMessages::DatabaseNotOpened(QStringLiteral("x"), ENGERR_IO).contains(korvtest::DataDir().c_str()));
  EXPECT_TRUE(HostMessages::RegistryNotWritable().contains(korvtest::RegistryFile().c_str()));
}

// An organizer's data or a restore file refused for its size is said to
// be too large, with its family's bound, or longer than its own header
// allows, and is not blamed on the family setting.
TEST(HostMessages, ABackupRefusedForItsSizeSaysSo) {
  const QString backup = HostMessages::OrganizerRunNotDone(false, kBackupTooLarge, 0, QString(), uint64_t{256} << 20);
  EXPECT_TRUE(backup.startsWith(QString::fromUtf8("携帯情報機器の全データを保存できませんでした。"))) << backup.toStdString();
  EXPECT_TRUE(backup.contains(QString::fromUtf8("大きすぎます（256 MB を超えました）"))) << backup.toStdString();
  EXPECT_FALSE(backup.contains(QString::fromUtf8("形式と合いません"))) << backup.toStdString();
  const QString restore = HostMessages::OrganizerRunNotDone(true, kBackupFileTooLarge, 0, QString(), uint64_t{16} << 20 | 44);
  EXPECT_TRUE(restore.contains(QString::fromUtf8("大きすぎます（16 MB を超えています）"))) << restore.toStdString();
  // Longer than its own header allows: said so, with no error number.
  const QString longer = HostMessages::OrganizerRunNotDone(true, kBackupFileLongerThanItSays, 0, QString(), 0);
  EXPECT_TRUE(longer.contains(QString::fromUtf8("先頭に書かれたデータの大きさで入りきる長さを超えています")))
      << longer.toStdString();
  EXPECT_FALSE(longer.contains(QString::fromUtf8("エラー番号"))) << longer.toStdString();
}

// A registry file the suite cannot take is named, with what is wrong with
// it; a good one, or none yet, gives no message.
TEST(HostMessages, ARegistryFileThatCannotBeTakenIsSaidInWords) {
  const std::string file = korvtest::RegistryFile();
  EXPECT_TRUE(RegistryMessages::NotUsable().isEmpty());
  std::ofstream(file) << "[software]\n";
  EXPECT_TRUE(RegistryMessages::NotUsable().isEmpty());
  std::remove(file.c_str());
  ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
  const QString fifo = RegistryMessages::NotUsable();
  EXPECT_TRUE(fifo.contains(QString::fromStdString(file))) << fifo.toStdString();
  EXPECT_TRUE(fifo.contains(QString::fromUtf8("通常のファイルではありません"))) << fifo.toStdString();
  EXPECT_TRUE(fifo.contains(QString::fromUtf8("保存されません"))) << fifo.toStdString();
  std::remove(file.c_str());
  std::ofstream(file) << "[software]\n";
  std::filesystem::resize_file(file, (64u << 20));
  const QString large = RegistryMessages::NotUsable();
  EXPECT_TRUE(large.contains(QString::fromUtf8("大きすぎる"))) << large.toStdString();
  std::remove(file.c_str());
}

TEST(HostMessages, FirstStartThatCannotMakeTheDatabaseSaysSo) {
  // The data folder cannot be made: a plain file stands where it would go.
  const std::string blocker = korvtest::TestDir() + "/blocker";
  std::ofstream(blocker) << "x";
  setenv("KORVASTEL_DATA_DIR", (blocker + "/data").c_str(), 1);
  CKitDatabases dbs;
  std::string error;
  EXPECT_EQ(dbs.EnsureDefault(&error), 0);
  const QString text = QString::fromStdString(error);
  EXPECT_TRUE(HasJapanese(text)) << error;
  EXPECT_TRUE(text.contains(QString::fromUtf8("データベース"))) << error;
  EXPECT_FALSE(text.contains(QStringLiteral("status"))) << error;
}

TEST(HostMessages, StartOnADefaultDatabaseThatCannotBeOpenedSaysSo) {
  int32_t db = 0;
  {
    CKitDatabases dbs;
    std::string error;
    db = dbs.EnsureDefault(&error);
    ASSERT_NE(db, 0) << error;
    ASSERT_TRUE(error.empty()) << error;
  }
  // Another program overwrote the database's file.
  const QDir folder(QString::fromStdString(korvtest::DataDir() + "/ulda"));
  const QStringList files = folder.entryList({QStringLiteral("*.udb")}, QDir::Files);
  ASSERT_EQ(files.size(), 1);
  for (const QString& name : folder.entryList({QStringLiteral("*.udb-*")}, QDir::Files)) QFile::remove(folder.filePath(name));
  std::ofstream(folder.filePath(files.front()).toStdString(), std::ios::trunc) << std::string(8192, 'Z');

  CKitDatabases dbs;
  std::string error;
  EXPECT_EQ(dbs.EnsureDefault(&error), db);
  const QString text = QString::fromStdString(error);
  EXPECT_TRUE(text.startsWith(QString::fromUtf8("データベース「Korvastel」を開けません。"))) << error;
  EXPECT_TRUE(text.contains(QString::fromUtf8("壊れている"))) << error;
}

}  // namespace
