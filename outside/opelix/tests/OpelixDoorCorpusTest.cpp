// The door's fuzz target replayed without libFuzzer: its seed pictures and
// every checked-in finding through the target's own entry, the forecast
// taken and skipped, each decode held to the bound (PictureDoorFeed.h).
#include "DecodedPicture.h"
#include "PictureDoorFeed.h"
#include "PictureDoorSeeds.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

namespace {

TEST(OpelixDoorCorpus, EverySeedKeepsToTheBoundAndTheOrdinaryOnesAreShown) {
  const auto seeds = opelixtest::PictureDoorSeeds(KORV_PICTURE_FIXTURES);
  ASSERT_GE(seeds.size(), 20u);
  for (const opelixtest::CPictureDoorSeed& seed : seeds) {
    // An ordinary seed that is no picture starts the fuzzer nowhere.
    if (seed.ordinary) {
      EXPECT_FALSE(DecodedPicture(seed.bytes).isNull()) << seed.name;
    }
    const auto* data = reinterpret_cast<const uint8_t*>(seed.bytes.constData());
    for (const bool skipped : {false, true})
      EXPECT_EQ(FeedPictureDoor(data, static_cast<size_t>(seed.bytes.size()), skipped), "") << seed.name;
  }
}

TEST(OpelixDoorCorpus, EveryFindingKeepsToTheBound) {
  // A folder moved or emptied would replay nothing and pass.
  const QDir findings(QStringLiteral(KORV_DOOR_FINDINGS));
  ASSERT_TRUE(findings.exists()) << KORV_DOOR_FINDINGS;
  int replayed = 0;
  for (const QString& name : findings.entryList(QDir::Files, QDir::Name)) {
    if (name.endsWith(QLatin1String(".md"))) continue;
    ++replayed;
    QFile file(findings.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    const QByteArray bytes = file.readAll();
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    for (const bool skipped : {false, true})
      EXPECT_EQ(FeedPictureDoor(data, static_cast<size_t>(bytes.size()), skipped), "") << name.toStdString();
  }
  EXPECT_GT(replayed, 0) << "no finding in " << KORV_DOOR_FINDINGS;
}

}  // namespace
