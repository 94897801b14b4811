// The address layout: boxes five to a page, the address book's two column
// orders, cards with the face picture, records left out, and real PDFs.
#include "CodePage.h"
#include "PIMPrintAddress.h"
#include "PrintJobFakes.h"
#include "PrintTestSupport.h"
#include "RecordDb.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

namespace {

using namespace printtest;

using printtest::kPortrait;

// Checks the three address forms (boxes, address book, cards) by loading stored records into a
// CPIMPrintAddress and reading back what it drew on a CRecordingDC: texts, rectangles and
// pictures. Records are put into the database first, then loaded, then drawn. Page counts are
// checked through whole jobs, on a fake device or as real PDFs. Seven supplies name0 to name6,
// enough to spill over a page of five boxes or six card records.
class PrintAddress : public RecordDb {
 protected:
  CFakeServices m_services;

  CSelectTips Seven() {
    CSelectTips ids;
    for (int i = 0; i < 7; ++i) ids.Add(static_cast<uint32_t>(PutAddress("name" + std::to_string(i))));
    return ids;
  }
};

TEST_F(PrintAddress, BoxesStandFiveToAPage) {
  const CSelectTips ids = Seven();
  CPIMPrintAddress layout(0);
  ASSERT_TRUE(layout.LoadRecords(&m_obj, m_db, ids));
  {
    CRecordingDC dc;
    // Starts at record 0 with all seven on offer; the layout itself has to stop after the fifth.
    layout.DrawAddressPage(&dc, kPortrait, 0, 7, 9, 1.0f);
    EXPECT_NE(dc.Find("アドレス"), nullptr);
    // The fifth box's heading stands half a text height below 20 + 210 mm.
    const DrawnText* fifth = dc.Find("　name4");
    ASSERT_NE(fifth, nullptr);
    // Positions are hundredths of a millimetre, negative downwards: 230 mm is -23000, and the
    // heading must start less than 3 mm below that.
    EXPECT_LT(fifth->rect.top, -23000);
    EXPECT_GT(fifth->rect.top, -23300);
    EXPECT_EQ(dc.Find("　name5"), nullptr);
    EXPECT_NE(dc.Find("　(会)ＴＥＬ１"), nullptr);
    EXPECT_NE(dc.Find("　(個)ポケベル"), nullptr);
  }
  RecordingPrint job({9}, &m_obj, m_db, false);
  ASSERT_EQ(job.print.PrintAddress(&ids), 0);
  EXPECT_EQ(job.log.pages, 2);
}

TEST_F(PrintAddress, AddressBookSwapsItsColumnsByOption) {
  const int32_t id = PutAddress("山田", "会社", "03-1111", "03-2222", "東京都", "大阪府");
  const CSelectTips ids{static_cast<uint32_t>(id)};
  CPIMPrintAddress layout(0);
  ASSERT_TRUE(layout.LoadRecords(&m_obj, m_db, ids));
  // Option 1 puts the personal column on the left; 2 and the otherwise unused 7 both put the
  // office column there.
  for (int option : {1, 2, 7}) {
    CRecordingDC dc;
    layout.DrawAddressBookPage(&dc, kPortrait, 0, 1, option, 9, 1.0f, 38);
    const DrawnText* personal = dc.Find("03-1111");
    const DrawnText* office = dc.Find("03-2222");
    ASSERT_TRUE(personal && office);
    // Comparing the two truths checks both directions: personal left of office for option 1, and
    // not so for the others.
    EXPECT_EQ(personal->rect.left < office->rect.left, option == 1) << option;
    EXPECT_NE(dc.Find(option == 1 ? "　〒 東京都" : "　〒 大阪府"), nullptr) << option;
    EXPECT_NE(dc.Find(option == 1 ? "　（個）住所" : "　（会）住所"), nullptr) << option;
  }
}

TEST_F(PrintAddress, CardShowsTheFacePictureAndTwoAddressLines) {
  QImage png(40, 30, QImage::Format_RGB32);
  png.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // The buffer must be open for writing before the image is saved; the encoded PNG then lies in
  // bytes, as the record stores it.
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(png.save(&buffer, "PNG"));
  std::string address;
  for (int i = 0; i < 60; ++i) address += "長";
  const int32_t withFace = PutAddress("顔", "会社", {}, {}, address, {}, 0, bytes);
  const int32_t without = PutAddress("無");
  const CSelectTips ids{static_cast<uint32_t>(withFace), static_cast<uint32_t>(without)};
  CPIMPrintAddress layout(0);
  ASSERT_TRUE(layout.LoadRecords(&m_obj, m_db, ids));
  CRecordingDC dc;
  layout.DrawCardPage(&dc, kPortrait, 0, 2, 9, 1.0f);
  // Two cards of the first record carry the picture; the second has none.
  ASSERT_EQ(dc.pictures.size(), 2u);
  EXPECT_EQ(dc.pictures[0].first, QSize(40, 30));
  // Left is 23 + 1 mm and top 20 + 4.5 mm. The size of 21.6 x 16.2 mm keeps the 4:3 shape of the
  // 40 x 30 picture.
  EXPECT_EQ(dc.pictures[0].second, (CPrintRect{2300 + 100, -(2000 + 450), 2300 + 100 + 2160, -(2000 + 450 + 1620)}));
  EXPECT_EQ(dc.pictures[1].second.left, 2000 + 9500 + 100);
  // 60 wide characters take three lines of the card: two are printed.
  int lines = 0;
  size_t printed = 0;
  for (const auto& t : dc.texts) {
    if (t.utf8.rfind("長長", 0) != 0) continue;
    ++lines;
    // Counted in bytes: each character takes three in UTF-8, so the whole address is 180 and a
    // smaller sum shows that its end was dropped.
    printed += t.utf8.size();
  }
  EXPECT_EQ(lines, 2);  // on the personal card; the office address is empty
  EXPECT_LT(printed, address.size());
}

// A face picture whose bytes were cut off prints no half picture.
TEST_F(PrintAddress, ACardWithACutOffFacePictureShowsNone) {
  QImage red(40, 30, QImage::Format_RGB32);
  red.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // JPEG on purpose: a decoder can often return the upper part of a JPEG that ends early, so a
  // half picture is a real possibility here.
  ASSERT_TRUE(red.save(&buffer, "JPEG"));
  // Drops the last third and leaves the beginning, with the header, intact.
  bytes.chop(bytes.size() / 3);
  const CSelectTips ids{static_cast<uint32_t>(PutAddress("顔", {}, {}, {}, {}, {}, 0, bytes))};
  CPIMPrintAddress layout(0);
  ASSERT_TRUE(layout.LoadRecords(&m_obj, m_db, ids));
  CRecordingDC dc;
  layout.DrawCardPage(&dc, kPortrait, 0, 1, 9, 1.0f);
  EXPECT_TRUE(dc.pictures.empty());
  EXPECT_NE(dc.Find("顔"), nullptr);  // the card itself is printed
}

TEST_F(PrintAddress, UnreadableAndHiddenRecordsAreLeftOut) {
  const int32_t open = PutAddress("open");
  const int32_t secret = PutAddress("secret", {}, {}, {}, {}, {}, 1);
  const CSelectTips ids{static_cast<uint32_t>(secret), 765432u, static_cast<uint32_t>(open)};
  for (int flag : {0, 1}) {
    CPIMPrintAddress layout(flag);
    ASSERT_TRUE(layout.LoadRecords(&m_obj, m_db, ids));
    // Unlike the action list, no empty slot is kept: flag 0 loads "secret" and "open", flag 1 only
    // "open". An assertion, because the next line indexes by this count.
    ASSERT_EQ(layout.GetLoadedCount(), flag == 0 ? 2 : 1);
    // "open" is last among the ids, so it must be the last entry under both flags.
    EXPECT_EQ(Cp932ToUtf8(layout.GetEntry(layout.GetLoadedCount() - 1).name), "open");
  }
}

TEST_F(PrintAddress, EveryEntryPointPrintsARealPdf) {
  const CSelectTips ids = Seven();
  struct Case {
    const char* name;
    std::function<int(CKRVSPrint&)> print;
    int pages;
  };
  // Seven records make two pages of boxes (5 + 2) and two of cards (6 + 1), while the address book
  // holds them on one.
  const Case cases[] = {
      {"boxes", [&](CKRVSPrint& p) { return p.PrintAddress(&ids); }, 2},
      {"book", [&](CKRVSPrint& p) { return p.PrintAddressList(&ids, 1); }, 1},
      {"cards", [&](CKRVSPrint& p) { return p.PrintAddressCard(&ids); }, 2},
  };
  for (const Case& c : cases) {
    const std::string pdf = korvtest::TestDir() + "/" + c.name + ".pdf";
    // A new print object for each case, so that no output file or loaded record carries over.
    CKRVSPrint print(nullptr, &m_obj, m_db, 0);
    print.SetOutputFile(pdf);
    ASSERT_EQ(c.print(print), 0) << c.name;
    EXPECT_EQ(PdfPages(QString::fromStdString(pdf)), c.pages) << c.name;
  }
}

}  // namespace
