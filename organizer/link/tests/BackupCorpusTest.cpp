// The backup families' fuzz targets replayed without libFuzzer: each
// family's seeds (whole backups as the organizer makes them, and what an
// organizer that started over sends) and every checked-in finding through
// the targets' own entry (BackupFamilyFeed.h); and the TX sizes too large
// for a fuzz input, held to the family's model the same way.
#include "BackupFamilyFeed.h"
#include "BackupFamilyModels.h"
#include "CxBackupReader.h"
#include "FamilyData.h"
#include "OxBackupReader.h"
#include "PxBackupReader.h"
#include "TxBackupReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QDir>
#include <QFile>

namespace {

struct CFamilyCorpus {
  const char* target;
  EBackupFamily family;
  bool (*whole)(const unsigned char*, size_t);
};

const CFamilyCorpus kCorpora[] = {
    {"truvel_backup_ox_fuzz", EBackupFamily::kOx, [](const unsigned char* d, size_t n) { return IsWholeOxBackup(d, n); }},
    {"truvel_backup_px_fuzz", EBackupFamily::kPx, [](const unsigned char* d, size_t n) { return IsWholePxBackup(d, n); }},
    {"truvel_backup_cx_fuzz", EBackupFamily::kCx, [](const unsigned char* d, size_t n) { return IsWholeCxBackup(d, n); }},
    {"truvel_backup_tx_fuzz", EBackupFamily::kTx, [](const unsigned char* d, size_t n) { return IsWholeTxBackup(d, n); }},
};

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(BackupCorpus, EverySeedKeepsTheRulesAndEachBackupSeedIsWhole) {
  for (const CFamilyCorpus& corpus : kCorpora) {
    SCOPED_TRACE(corpus.target);
    // A folder moved or emptied would replay nothing and pass.
    const QDir seeds(QStringLiteral(KORV_BACKUP_FUZZ_DIR "/%1/seeds").arg(QLatin1String(corpus.target)));
    const QStringList names = seeds.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty()) << seeds.path().toStdString();
    for (const QString& name : names) {
      SCOPED_TRACE(name.toStdString());
      const QByteArray bytes = ReadAll(seeds.filePath(name));
      ASSERT_FALSE(bytes.isEmpty());
      const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
      const auto size = static_cast<size_t>(bytes.size());
      EXPECT_EQ(FeedBackupFamily(corpus.family, data, size), "");
      EXPECT_EQ(corpus.whole(data, size), name.startsWith(QLatin1String("backup-")));
    }
  }
}

TEST(BackupCorpus, EveryFindingKeepsTheRules) {
  for (const CFamilyCorpus& corpus : kCorpora) {
    SCOPED_TRACE(corpus.target);
    const QDir crashes(QStringLiteral(KORV_BACKUP_FUZZ_DIR "/%1/crashes").arg(QLatin1String(corpus.target)));
    for (const QString& name : crashes.entryList(QDir::Files, QDir::Name)) {
      if (name.endsWith(QLatin1String(".md"))) continue;
      const QByteArray bytes = ReadAll(crashes.filePath(name));
      EXPECT_EQ(FeedBackupFamily(corpus.family, reinterpret_cast<const unsigned char*>(bytes.constData()),
                                 static_cast<size_t>(bytes.size())),
                "")
          << name.toStdString();
    }
  }
}

// A TX header announces its body in three bytes, and 0x80000 stands for a
// body of 0x60000 bytes: the backup and the restore's check both read it
// so, and the model holds them to it. The sizes around it are their own.
TEST(BackupCorpus, TxBodySizesAroundTheOneThatStandsForAnother) {
  const struct {
    size_t announced, sent;
    bool whole;
  } rows[] = {
      {0x80000, 0x60000, true},   {0x80000, 0x80000, false}, {0x80000, 0x5FE00, false},
      {0x60000, 0x60000, true},   {0x7FE00, 0x7FE00, true},  {0x80200, 0x80200, true},
      {0x80200, 0x60000, false},  {0x7FE00, 0x60000, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.announced) + " announced, " + std::to_string(r.sent) + " sent");
    const std::string file = familydata::TxData(r.announced, r.sent);
    const auto* data = reinterpret_cast<const unsigned char*>(file.data());
    EXPECT_EQ(IsWholeTxBackup(data, file.size()), r.whole);
    EXPECT_EQ(FeedBackupFamily(EBackupFamily::kTx, data, file.size()), "");
  }
  // What the model writes of a part of the body: the rest as zeros, up to
  // the body the header stands for.
  const std::string part = familydata::TxData(0x80000, 1024);
  const CModelBackup modelled = ModelTxBackUp(reinterpret_cast<const uint8_t*>(part.data()), part.size());
  ASSERT_TRUE(modelled.written);
  ASSERT_EQ(modelled.text.size(), 44u + 0x60000);
  std::vector<unsigned char> expected(part.begin(), part.end());
  expected.resize(44 + 0x60000, 0);
  EXPECT_TRUE(modelled.text == expected);
}

}  // namespace
