// The document cache against a real engine and a fixture folder of
// pictures, a broken picture, shortcuts and a symbolic link.
#include "PIMDocData.h"
#include "RecordsTestDb.h"
#include "Sql.h"
#include "ShellLinkBuilder.h"
#include "ThumbnailMaker.h"

#include <gmock/gmock.h>

#include <QImage>

#include <filesystem>
#include <fstream>

namespace {

using namespace rectest;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

class Documents : public RecordsDb {
 protected:
  void SetUp() override {
    RecordsDb::SetUp();
    ASSERT_TRUE(m_obj.GetDBLocation(m_db, 2, m_folder));
    std::filesystem::create_directories(m_folder);
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString(m_folder + "/red.jpg")));
    ASSERT_TRUE(red.save(QString::fromStdString(m_folder + "/target.JPG")));
    ASSERT_TRUE(red.save(QString::fromStdString(m_folder + "/gone.bmp")));
    ASSERT_TRUE(red.save(QString::fromStdString(m_folder + "/shot.png")));
    // Qt writes no GIF: a one-pixel one by hand.
    std::ofstream(m_folder + "/anim.GIF", std::ios::binary)
        << std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00"
                       "\x00\x02\x02\x44\x01\x00;",
                       35);
    std::ofstream(m_folder + "/broken.jpg") << "not a picture at all";
    std::ofstream(m_folder + "/notes.txt") << "text";
    std::ofstream(m_folder + "/pict.lnk", std::ios::binary) << shelltest::MakeLink(m_folder + "/", "target.JPG", "");
    std::ofstream(m_folder + "/text.lnk", std::ios::binary) << shelltest::MakeLink(m_folder + "/", "notes.txt", "");
    std::filesystem::create_symlink(m_folder + "/red.jpg", m_folder + "/alias");

    red_ = PutDocument("red.jpg", T(2026, 8, 10, 9, 0));
    broken = PutDocument("broken.jpg", T(2026, 8, 10, 10, 0));
    pict = PutDocument("pict.lnk", T(2026, 8, 11, 9, 0));
    PutDocument("text.lnk", T(2026, 8, 11, 10, 0));
    alias = PutDocument("alias", T(2026, 8, 12, 9, 0));
    PutDocument("gone.bmp", T(2026, 8, 12, 10, 0));
    std::filesystem::remove(m_folder + "/gone.bmp");
    PutDocument("notes.txt", T(2026, 8, 12, 11, 0));
    png = PutDocument("shot.png", T(2026, 8, 13, 9, 0));
    gif = PutDocument("anim.GIF", T(2026, 8, 13, 10, 0));
  }

  int32_t PutDocument(const std::string& name, CPIMTime shown) {
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_DOCUMENT));
    EXPECT_TRUE(m_obj.SetFilename(name));
    EXPECT_TRUE(m_obj.SetDisplayDate(shown));
    return Write(FUKURO_DOCUMENT);
  }

  std::vector<uint32_t> DayIds(CPIMDocData& cache, CPIMTime day) {
    int count = 0;
    std::vector<std::string> titles;
    CDWordArray ids;
    std::vector<QImage> icons;
    if (!cache.GetDocData(day, count, titles, ids, icons)) return {};
    EXPECT_EQ(count, ids.GetSize());
    EXPECT_EQ(titles.size(), icons.size());
    return std::vector<uint32_t>(ids.begin(), ids.end());
  }

  // Reads the days due to their end, as the window's turns do; the keys of the days read.
  static std::vector<std::string> ReadDue(CPIMDocData& cache) {
    std::vector<std::string> days;
    for (int turns = 0; cache.DaysDue() && turns < 100000; ++turns) cache.ReadOn(0, days);
    EXPECT_FALSE(cache.DaysDue());
    return days;
  }

  std::string m_folder;
  int32_t red_ = 0, broken = 0, pict = 0, alias = 0, png = 0, gif = 0;
};

TEST_F(Documents, HoldsThePicturesThatExistWithTheirTitlesAndIcons) {
  CPIMDocData cache;
  int count = 0;
  std::vector<std::string> titles;
  CDWordArray ids;
  std::vector<QImage> icons;
  EXPECT_EQ(cache.GetDocData(T(2026, 8, 10), count, titles, ids, icons), 0);
  ASSERT_EQ(cache.Create(&m_obj), 1);
  ASSERT_EQ(cache.DataInit(m_db), 1);
  EXPECT_THAT(DayIds(cache, T(2026, 8, 10)), ElementsAre(red_, broken));
  EXPECT_THAT(DayIds(cache, T(2026, 8, 11)), ElementsAre(pict));  // the shortcut to a text file is not
  EXPECT_THAT(DayIds(cache, T(2026, 8, 12)), ElementsAre(alias));  // nor the deleted picture nor the text
  EXPECT_THAT(DayIds(cache, T(2026, 8, 13)), ElementsAre(png, gif));
  ASSERT_EQ(cache.GetDocData(T(2026, 8, 11), count, titles, ids, icons), 1);
  EXPECT_THAT(titles, ElementsAre("pict\n"));
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].size(), QSize(16, 16));
  ASSERT_EQ(cache.GetDocData(T(2026, 8, 10), count, titles, ids, icons), 1);
  EXPECT_THAT(titles, ElementsAre("red.jpg\n", "broken.jpg\n"));
  // The shortcut's icon carries the link arrow: it differs from a plain one.
  std::vector<QImage> linkIcons;
  cache.GetDocData(T(2026, 8, 11), count, titles, ids, linkIcons);
  EXPECT_NE(linkIcons[0], icons[0]);
}

TEST_F(Documents, IconLimitAndLateIcons) {
  for (int i = 0; i < 3; ++i) PutDocument("red.jpg", T(2026, 8, 10, 11 + i, 0));  // five on the day
  CPIMDocData cache;
  cache.Create(&m_obj);
  cache.SetReadHeight(3, 0);
  ASSERT_EQ(cache.DataInit(m_db), 1);
  int count = 0;
  std::vector<std::string> titles;
  CDWordArray ids;
  std::vector<QImage> icons;
  auto fetched = [&] {
    cache.GetDocData(T(2026, 8, 10), count, titles, ids, icons);
    std::vector<bool> has;
    for (const QImage& i : icons) has.push_back(!i.isNull());
    return has;
  };
  EXPECT_THAT(fetched(), ElementsAre(true, true, false, false, false));
  cache.ReadIconData();
  EXPECT_THAT(fetched(), ElementsAre(true, true, true, false, false));
  std::vector<QImage> all;
  EXPECT_EQ(cache.Get1DayIconData(T(2026, 8, 10), all), 1);
  EXPECT_EQ(all.size(), 5u);
  EXPECT_THAT(fetched(), ElementsAre(true, true, true, true, true));
}

TEST_F(Documents, ThumbnailCellsInThreeSizesWithTheIconForABrokenPicture) {
  CPIMDocData cache;
  cache.Create(&m_obj);
  ASSERT_EQ(cache.DataInit(m_db), 1);
  std::vector<const QImage*> cells;
  EXPECT_EQ(cache.GetPictData(T(2026, 8, 10), cells), 0);
  EXPECT_EQ(cache.SearchCondition(T(2026, 8, 10), T(2026, 8, 12), 5), 0);
  ASSERT_EQ(cache.SearchCondition(T(2026, 8, 10), T(2026, 8, 12), 3), 1);
  CThumbnailMaker::Settle();  // the pictures are decoded off the window's thread
  ASSERT_EQ(cache.GetPictData(T(2026, 8, 10), cells), 1);
  ASSERT_EQ(cells.size(), 2u);
  ASSERT_TRUE(cells[0] && cells[1]);
  EXPECT_EQ(cells[0]->size(), QSize(64, 64));
  // The 40 x 20 picture fills the top of the cell; the rest stays grey.
  const QColor top = cells[0]->pixelColor(5, 5), bottom = cells[0]->pixelColor(5, 60);
  EXPECT_GT(top.red(), 200);
  EXPECT_LT(top.green(), 60);
  EXPECT_EQ(bottom, QColor(192, 192, 192));
  // The broken one: grey ground, the icon in the middle.
  EXPECT_EQ(cells[1]->pixelColor(2, 2), QColor(192, 192, 192));
  EXPECT_NE(cells[1]->pixelColor(32, 32), QColor(192, 192, 192));
  ASSERT_EQ(cache.GetPictData(T(2026, 8, 11), cells), 1);
  EXPECT_EQ(cells.size(), 1u);

  EXPECT_EQ(cache.SearchCondition(T(2026, 8, 11), T(2026, 8, 11), 3), 1);  // inside: nothing read
  EXPECT_EQ(cache.Read1DayPictData(T(2026, 8, 10), T(2026, 8, 12), T(2026, 8, 10), 1), 1);
  EXPECT_EQ(cache.Read1DayPictData(T(2026, 8, 10), T(2026, 8, 12), T(2026, 8, 10), 4), 2);
  EXPECT_EQ(cache.Read1DayPictData(T(2026, 8, 10), T(2026, 8, 12), T(2026, 8, 10), 3), 1);

  CPIMDocData::CellList mine;
  EXPECT_EQ(cache.Get1DayPictData(T(2026, 8, 10), mine, 1), 0);
  ASSERT_EQ(cache.Get1DayPictData(T(2026, 8, 10), mine, 4), 1);
  ASSERT_EQ(mine.size(), 2u);
  EXPECT_EQ(mine[0]->size(), QSize(96, 96));
  cache.Destroy();
  EXPECT_EQ(cache.GetPictData(T(2026, 8, 10), cells), 0);
}

// A window moved in the same mode reads only its new days: a picture
// changed on disk meanwhile shows as it was read on a day the window kept,
// and as it is now on a day read again; days left behind are dropped.
TEST_F(Documents, AMovedPictureWindowReadsOnlyItsNewDays) {
  CPIMDocData cache;
  cache.Create(&m_obj);
  ASSERT_EQ(cache.DataInit(m_db), 1);
  ASSERT_EQ(cache.SearchCondition(T(2026, 8, 10), T(2026, 8, 10), 3), 1);  // 7 to 13 August
  CThumbnailMaker::Settle();  // the pictures are decoded off the window's thread
  EXPECT_FALSE(cache.PicturesCover(T(2026, 8, 10), T(2026, 8, 14), 3));
  QImage blue(40, 20, QImage::Format_RGB32);
  blue.fill(Qt::blue);
  ASSERT_TRUE(blue.save(QString::fromStdString(m_folder + "/shot.png")));
  ASSERT_TRUE(blue.save(QString::fromStdString(m_folder + "/target.JPG")));
  ASSERT_EQ(cache.SearchCondition(T(2026, 8, 14), T(2026, 8, 14), 3), 1);  // 11 to 17 August
  CThumbnailMaker::Settle();
  EXPECT_TRUE(cache.PicturesCover(T(2026, 8, 14), T(2026, 8, 14), 3));
  std::vector<const QImage*> cells;
  EXPECT_EQ(cache.GetPictData(T(2026, 8, 10), cells), 0);
  ASSERT_EQ(cache.GetPictData(T(2026, 8, 13), cells), 1);
  ASSERT_FALSE(cells.empty());
  EXPECT_EQ(cells[0]->pixelColor(5, 5), QColor(Qt::red));  // kept as read
  // Another mode reads every day again.
  ASSERT_EQ(cache.SearchCondition(T(2026, 8, 14), T(2026, 8, 14), 4), 1);
  CThumbnailMaker::Settle();
  ASSERT_EQ(cache.GetPictData(T(2026, 8, 13), cells), 1);
  EXPECT_EQ(cells[0]->pixelColor(5, 5), QColor(Qt::blue));
}

// Dropping a document from a day drops the whole day only when that day's
// one document is the one named.
TEST_F(Documents, DroppingADocumentLeavesADayWhoseOnlyDocumentIsAnother) {
  CPIMDocData cache;
  cache.Create(&m_obj);
  ASSERT_EQ(cache.DataInit(m_db), 1);
  EXPECT_EQ(cache.Read1DayDocData(T(2026, 8, 11), broken), 1);
  EXPECT_THAT(DayIds(cache, T(2026, 8, 11)), ElementsAre(pict));
  EXPECT_EQ(cache.Read1DayDocData(T(2026, 8, 10), broken), 1);
  EXPECT_THAT(DayIds(cache, T(2026, 8, 10)), ElementsAre(red_));
  EXPECT_EQ(cache.Read1DayDocData("20260811", pict), 1);
  EXPECT_THAT(DayIds(cache, T(2026, 8, 11)), ElementsAre());
  EXPECT_EQ(cache.Read1DayDocData("20260801", pict), 0);
}

TEST_F(Documents, ChangeListsReadTheTouchedDaysAgain) {
  CPIMDocData cache;
  cache.Create(&m_obj);
  ASSERT_EQ(cache.DataInit(m_db), 1);
  const int32_t added = PutDocument("red.jpg", T(2026, 9, 1, 9, 0));
  std::vector<CChkItem> a{{m_db, FUKURO_DOCUMENT, added}};
  CTipIDList addedList = ListOf(a);
  EXPECT_EQ(cache.Insert(&addedList), 0);
  EXPECT_THAT(ReadDue(cache), ElementsAre("20260901"));
  EXPECT_THAT(DayIds(cache, T(2026, 9, 1)), ElementsAre(added));

  ASSERT_EQ(m_obj.FukuroLockOpen(m_db, FUKURO_DOCUMENT), KIT_OK);
  ASSERT_EQ(m_obj.RemoveTip(m_db, FUKURO_DOCUMENT, CSelectTips{uint32_t(red_)}), KIT_OK);
  ASSERT_EQ(m_obj.FukuroClose(m_db, FUKURO_DOCUMENT), KIT_OK);
  std::vector<CChkItem> g{{m_db, FUKURO_DOCUMENT, red_}};
  CTipIDList goneList = ListOf(g);
  EXPECT_EQ(cache.Delete(&goneList), 0);
  // The day keeps what it held until its read ends.
  EXPECT_THAT(DayIds(cache, T(2026, 8, 10)), ElementsAre(red_, broken));
  EXPECT_THAT(ReadDue(cache), ElementsAre("20260810"));
  EXPECT_THAT(DayIds(cache, T(2026, 8, 10)), ElementsAre(broken));
}

// A delete of many documents reads each day it touches again once, all in
// one read: its work grows with the list, whether the documents share one
// day or each has its own.
TEST_F(Documents, ADeleteOfManyReadsEachDayItTouchesAgainOnce) {
  int year = 2030;
  // Half of 2n documents deleted: all of one day, or one of each of n days.
  // Its work, and what stayed held checked.
  auto deleteWork = [&](int n, bool oneDay) -> size_t {
    const int y = year++;
    std::vector<int32_t> ids;
    EXPECT_EQ(m_obj.FukuroLockOpen(m_db, FUKURO_DOCUMENT), KIT_OK);
    for (int i = 0; i < 2 * n; ++i) {
      EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_DOCUMENT));
      EXPECT_TRUE(m_obj.SetFilename("red.jpg"));
      EXPECT_TRUE(m_obj.SetDisplayDate(T(y, 1, 1, 9).CalculateDate(oneDay ? 0 : i / 2)));
      int32_t id = 0;
      EXPECT_EQ(m_obj.PutTip(m_db, FUKURO_DOCUMENT, &id), KIT_OK);
      ids.push_back(id);
    }
    EXPECT_EQ(m_obj.FukuroClose(m_db, FUKURO_DOCUMENT), KIT_OK);
    CPIMDocData cache;
    cache.Create(&m_obj);
    EXPECT_EQ(cache.DataInit(m_db), 1);
    std::vector<CChkItem> items;
    CSelectTips gone, rest;
    for (size_t i = 0; i < ids.size(); ++i) (i % 2 == 0 ? gone : rest).Add(static_cast<uint32_t>(ids[i]));
    for (uint32_t id : gone) items.emplace_back(m_db, FUKURO_DOCUMENT, static_cast<int32_t>(id));
    EXPECT_EQ(m_obj.FukuroLockOpen(m_db, FUKURO_DOCUMENT), KIT_OK);
    EXPECT_EQ(m_obj.RemoveTip(m_db, FUKURO_DOCUMENT, gone), KIT_OK);
    EXPECT_EQ(m_obj.FukuroClose(m_db, FUKURO_DOCUMENT), KIT_OK);
    CTipIDList list = ListOf(items);
    EXPECT_EQ(cache.Delete(&list), 0);
    ReadDue(cache);
    std::vector<uint32_t> left;
    for (int d = 0; d < (oneDay ? 1 : n); ++d)
      for (uint32_t id : DayIds(cache, T(y, 1, 1).CalculateDate(d))) left.push_back(id);
    EXPECT_EQ(left, std::vector<uint32_t>(rest.begin(), rest.end()));
    // The next call holds only the fixture's documents and its own.
    EXPECT_EQ(m_obj.FukuroLockOpen(m_db, FUKURO_DOCUMENT), KIT_OK);
    EXPECT_EQ(m_obj.RemoveTip(m_db, FUKURO_DOCUMENT, rest), KIT_OK);
    EXPECT_EQ(m_obj.FukuroClose(m_db, FUKURO_DOCUMENT), KIT_OK);
    return cache.DeleteWork();
  };
  for (bool oneDay : {true, false}) {
    SCOPED_TRACE(oneDay ? "one day" : "a day each");
    const size_t single = deleteWork(200, oneDay);
    const size_t twice = deleteWork(400, oneDay);
    ASSERT_GT(single, 0u);
    EXPECT_LT(twice, 3 * single) << "doubling the list more than doubled the work: " << single << " then " << twice;
  }
}

// For a folder too big to read at once: the days asked for first, then the rest, both by walks between
// events. A change list that comes while they walk reads the days it touches again, and once the walks have
// ended each day holds what is stored, in the stored order, each document once.
TEST_F(Documents, ReadInTwoStepsEndsHoldingWhatIsStoredThroughChangesMeanwhile) {
  CPIMDocData cache;
  cache.Create(&m_obj);
  ASSERT_EQ(cache.DataInitFrom(m_db, T(2026, 8, 12), T(2026, 8, 12, 23, 59, 59)), 1);
  ASSERT_TRUE(cache.Walking());
  EXPECT_THAT(DayIds(cache, T(2026, 8, 12)), ElementsAre());  // not read yet
  EXPECT_THAT(ReadDue(cache), ElementsAre("20260812"));
  EXPECT_THAT(DayIds(cache, T(2026, 8, 12)), ElementsAre(alias));
  EXPECT_THAT(DayIds(cache, T(2026, 8, 10)), ElementsAre());
  std::vector<std::string> days;
  ASSERT_EQ(cache.ReadOn(0, days), 1);  // the folder's listing
  EXPECT_THAT(days, ElementsAre());
  ASSERT_EQ(cache.ReadOn(0, days), 1);  // then one record a step: red.jpg on the 10th
  EXPECT_THAT(days, ElementsAre("20260810"));
  EXPECT_THAT(DayIds(cache, T(2026, 8, 10)), ElementsAre(red_));

  // A picture added on the 10th, which the walk has begun, and one on the 12th, read whole.
  const int32_t tenth = PutDocument("red.jpg", T(2026, 8, 10, 12, 0));
  const int32_t twelfth = PutDocument("shot.png", T(2026, 8, 12, 12, 0));
  std::vector<CChkItem> a{{m_db, FUKURO_DOCUMENT, tenth}, {m_db, FUKURO_DOCUMENT, twelfth}};
  CTipIDList addedList = ListOf(a);
  cache.Insert(&addedList);
  EXPECT_THAT(ReadDue(cache), ElementsAre("20260810", "20260812"));
  EXPECT_THAT(DayIds(cache, T(2026, 8, 10)), ElementsAre(red_, broken, tenth));
  ASSERT_EQ(cache.ReadOn(0, days), 1);
  ASSERT_EQ(cache.ReadOn(0, days), 1);
  // The gif, not read yet, goes.
  ASSERT_EQ(m_obj.FukuroLockOpen(m_db, FUKURO_DOCUMENT), KIT_OK);
  ASSERT_EQ(m_obj.RemoveTip(m_db, FUKURO_DOCUMENT, CSelectTips{uint32_t(gif)}), KIT_OK);
  ASSERT_EQ(m_obj.FukuroClose(m_db, FUKURO_DOCUMENT), KIT_OK);
  std::vector<CChkItem> g{{m_db, FUKURO_DOCUMENT, gif}};
  CTipIDList goneList = ListOf(g);
  cache.Delete(&goneList);
  int steps = 0;
  while (cache.ReadOn(0, days) == 1) ASSERT_LT(++steps, 100);
  EXPECT_FALSE(cache.Walking());
  EXPECT_THAT(DayIds(cache, T(2026, 8, 10)), ElementsAre(red_, broken, tenth));
  EXPECT_THAT(DayIds(cache, T(2026, 8, 11)), ElementsAre(pict));
  EXPECT_THAT(DayIds(cache, T(2026, 8, 12)), ElementsAre(alias, twelfth));
  EXPECT_THAT(DayIds(cache, T(2026, 8, 13)), ElementsAre(png));
}

}  // namespace
