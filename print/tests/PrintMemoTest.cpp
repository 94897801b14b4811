// Memo pages: text continuation, ink bands, pictures and bitmaps, the list,
// and a real PDF.
#include "CodePage.h"
#include "InkData.h"
#include "MemoDb.h"
#include "PIMPrintMemo.h"
#include "PrintJobFakes.h"
#include "PrintTestSupport.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

namespace {

using namespace printtest;

using printtest::kPortrait;

// Fixture for tests that print stored memos through a recording device. It can keep the last
// recorded job alive, so that a test may go on asking the job's layout after PrintPages has
// returned.
class PrintMemo : public MemoDb {
 protected:
  // Prints ids as memo pages on the recording device; the pages started.
  int PrintPages(const CSelectTips& ids, CPIMPrintMemo** layout = nullptr) {
    auto r = std::make_unique<RecordingPrint>(std::deque<int>{9}, &m_obj, m_db, false);
    EXPECT_EQ(r->print.PrintMemo(&ids), 0);
    // The layout belongs to the job inside r, so a caller who asks for it needs the job kept in
    // m_keep, or the pointer would dangle on return. The next call that asks for a layout replaces
    // m_keep and ends the earlier pointer; a call without one leaves it valid.
    if (layout) {
      *layout = static_cast<CPIMPrintMemo*>(r->print.GetLayout(CKRVSPrint::Layout::Memo));
      m_keep = std::move(r);
      // r is empty after the move, so the log has to be read through m_keep.
      return m_keep->log.pages;
    }
    return r->log.pages;
  }
  std::unique_ptr<RecordingPrint> m_keep;
};

TEST_F(PrintMemo, TwoPagesOfTextMakeAPdfOfTwoPages) {
  const CSelectTips ids{static_cast<uint32_t>(AddMemo(0x501, "title", Lines(100)))};
  const QString pdf = QString::fromStdString(korvtest::TestDir() + "/memo.pdf");
  CKRVSPrint print(nullptr, &m_obj, m_db, 0);
  print.SetOutputFile(pdf.toStdString());
  ASSERT_EQ(print.PrintMemo(&ids), 0);
  EXPECT_EQ(PdfPages(pdf), 2);
  auto* layout = static_cast<CPIMPrintMemo*>(print.GetLayout(CKRVSPrint::Layout::Memo));
  EXPECT_EQ(layout->GetTotal(), 100);
  // The per-page figure belongs to the page drawn last. It must stay under 100, since a page with
  // room for all the lines would have left nothing for a second.
  EXPECT_GT(layout->GetPerPage(), 50);  // the lines of the second page
  EXPECT_LT(layout->GetPerPage(), 100);
}

TEST_F(PrintMemo, PdfThatCannotBeWrittenIsAFailure) {
  CFakeServices services;
  const CSelectTips ids{static_cast<uint32_t>(AddMemo(0x501, "title", "text"))};
  CKRVSPrint print(nullptr, &m_obj, m_db, 0);
  // The missing folder keeps the PDF from being created. The failure must show twice: in the job's
  // result and as exactly one warning to the user.
  print.SetOutputFile(korvtest::TestDir() + "/no/such/folder/memo.pdf");
  EXPECT_NE(print.PrintMemo(&ids), 0);
  EXPECT_EQ(services.warnings.size(), 1u);
}

TEST_F(PrintMemo, ALinePastTheFullPageAddsAPage) {
  CPIMPrintMemo* layout = nullptr;
  // A one-line memo serves only to learn how many lines a first page holds, so the counts below
  // follow the layout instead of a fixed number.
  const CSelectTips probe{static_cast<uint32_t>(AddMemo(0x501, "t", "x"))};
  PrintPages(probe, &layout);
  const int perPage = layout->GetPerPage();
  ASSERT_GT(perPage, 10);
  const CSelectTips full{static_cast<uint32_t>(AddMemo(0x501, "t", Lines(perPage)))};
  EXPECT_EQ(PrintPages(full), 1);
  const CSelectTips more{static_cast<uint32_t>(AddMemo(0x501, "t", Lines(perPage + 1)))};
  EXPECT_EQ(PrintPages(more), 2);
  // A page after the first holds more lines (its body is taller).
  const CSelectTips many{static_cast<uint32_t>(AddMemo(0x501, "t", Lines(3 * perPage)))};
  // The first page takes perPage lines and leaves 2 * perPage, which fit on two more pages as long
  // as those hold no fewer than the first.
  EXPECT_EQ(PrintPages(many), 3);
}

TEST_F(PrintMemo, ContentlessKindShowsItsHeaderOnly) {
  const int32_t id = AddMemo(0x506, Utf8ToCp932("見出し"), "", 1);
  CPIMPrintMemo layout(nullptr);
  ASSERT_TRUE(layout.LoadMemos(&m_obj, m_db, CSelectTips{static_cast<uint32_t>(id)}, 1));
  CRecordingDC dc;
  layout.DrawMemoPage(&m_obj, m_db, &dc, kPortrait, 0, 9, 1.0f);
  std::vector<std::string> texts;
  for (const auto& t : dc.texts) texts.push_back(t.utf8);
  // The comparison is exact and in drawing order: the headings come first, then the record's own
  // title and check mark, and no text after them.
  EXPECT_EQ(texts, (std::vector<std::string>{"メモ", "タイトル", "チェック", "内容", "見出し", "レ"}));
  EXPECT_EQ(dc.rects.size(), 1u);
  EXPECT_EQ(layout.GetContinued(), 0);
}

TEST_F(PrintMemo, UnreadableRecordsPrintNothingOfAnother) {
  const int32_t a = AddMemo(0x501, "first", "alpha");
  CPIMPrintMemo layout(nullptr);
  ASSERT_TRUE(layout.LoadMemos(&m_obj, m_db, CSelectTips{999999, static_cast<uint32_t>(a)}, 2));
  // The unreadable id still takes a place, so page 0 stands for it and must stay empty instead of
  // showing the memo that follows.
  ASSERT_EQ(layout.GetLoadedCount(), 2);
  CRecordingDC dc;
  layout.DrawMemoPage(&m_obj, m_db, &dc, kPortrait, 0, 9, 1.0f);
  EXPECT_TRUE(dc.texts.empty());
  layout.DrawMemoListPage(&dc, kPortrait, 0, 5, 9, 1.0f, 38);  // count beyond what loaded
  EXPECT_EQ(dc.Find("alpha") != nullptr, true);
  int titles = 0;
  for (const auto& t : dc.texts) titles += t.utf8 == "first";
  // The list was asked for five rows with two places loaded. One title shows that it stopped at
  // the loaded ones and repeated none.
  EXPECT_EQ(titles, 1);
  // A folder that cannot be opened loads nothing; its pages draw nothing.
  EXPECT_FALSE(layout.LoadMemos(&m_obj, m_db + 1000, CSelectTips{static_cast<uint32_t>(a)}, 1));
  CRecordingDC empty;
  layout.DrawMemoPage(&m_obj, m_db, &empty, kPortrait, 0, 9, 1.0f);
  EXPECT_TRUE(empty.texts.empty());
}

TEST_F(PrintMemo, ListShowsOneLineCutToItsColumn) {
  const std::string longText = std::string(200, 'w') + "\r\nsecond";
  const int32_t a = AddMemo(0x501, "one", "A\r\nB", 1);
  const int32_t b = AddMemo(0x501, "two", longText);
  CPIMPrintMemo layout(nullptr);
  ASSERT_TRUE(layout.LoadMemos(&m_obj, m_db, CSelectTips{static_cast<uint32_t>(a), static_cast<uint32_t>(b)}, 2));
  CRecordingDC dc;
  layout.DrawMemoListPage(&dc, kPortrait, 0, 2, 9, 1.0f, 38);
  // The line break inside the text becomes a single space, so both lines share the row.
  ASSERT_NE(dc.Find("A B"), nullptr);
  EXPECT_NE(dc.Find("レ"), nullptr);
  const DrawnText* cut = nullptr;
  for (const auto& t : dc.texts)
    if (!t.utf8.empty() && t.utf8[0] == 'w') cut = &t;
  ASSERT_NE(cut, nullptr);
  EXPECT_LT(cut->utf8.size(), 200u);
  // Only the letter w may remain: the cut adds no mark of its own and lets nothing of the second
  // line through.
  EXPECT_EQ(cut->utf8, std::string(cut->utf8.size(), 'w'));
  // The width is measured on CP932 bytes, while the recorded text is UTF-8, hence the conversion
  // back.
  EXPECT_LE(dc.GetTextWidth(Utf8ToCp932(cut->utf8)), cut->rect.Width());
  // Rules: the heading rule, three columns, and one under each of the two rows.
  EXPECT_EQ(dc.lines.size(), 1u + 3u + 2u);
  // Heights run downwards as negative hundredths of a millimetre: 20 + 7 + 14 = 41 mm gives -4100,
  // where 14 is the two rows of 7.
  EXPECT_EQ(dc.lines.back().y1, -100 * (20 + 7 + 14));
}

// An organizer picture of 100 x 50 pixels, all black.
std::vector<uint8_t> BlackPicture() {
  // The size is stored as the last pixel's index, low byte first: 99 for a width of 100 and 49 for
  // a height of 50.
  std::vector<uint8_t> r = {1, 0, 99, 0, 49, 0, 0, 2};
  for (int row = 0; row < 50; ++row) {
    r.push_back(0x80 + 128 - 14);  // 257 - n = 14 bytes of ...
    r.push_back(0xFF);
  }
  return r;
}

TEST_F(PrintMemo, PicturesPrintAtThreePixelsAPixelTimesTheScale) {
  const int32_t id = AddMemo(0x503, "pic", "", 0, BlackPicture());
  CPIMPrintMemo layout(nullptr);
  ASSERT_TRUE(layout.LoadMemos(&m_obj, m_db, CSelectTips{static_cast<uint32_t>(id)}, 1));
  // The surface is shared by the recording devices, so it is whitened first; pixels left from
  // earlier drawing would spoil the checks for white.
  CRecordingDC::Surface().fill(Qt::white);
  CRecordingDC dc;
  layout.DrawMemoPage(&m_obj, m_db, &dc, kPortrait, 0, 9, 1.0f);
  // The body's corner: 21 mm across, 20 - 2.5 + 14.5 = 32 mm down, at 10 pixels a millimetre.
  const QImage& s = CRecordingDC::Surface();
  // Three times 100 x 50 is 300 x 150, so black covers offsets 0 to 299 across and 0 to 149 down.
  // The four points lie just inside two opposite corners, then just past the right and the lower
  // edge.
  EXPECT_EQ(s.pixel(210 + 1, 320 + 1), qRgb(0, 0, 0));
  EXPECT_EQ(s.pixel(210 + 298, 320 + 148), qRgb(0, 0, 0));
  EXPECT_EQ(s.pixel(210 + 302, 320 + 100), qRgb(255, 255, 255));
  EXPECT_EQ(s.pixel(210 + 100, 320 + 152), qRgb(255, 255, 255));
}

TEST(BitmapMemo, HeaderMustFitTheField) {
  // Builds the 24-byte header with its numbers low byte first: width at 4, height at 8, bytes per
  // row at 12, planes at 16, bits per pixel at 18.
  auto header = [](int w, int h, int widthBytes, int bits) {
    std::vector<uint8_t> f(24, 0);
    auto put32 = [&f](int at, uint32_t v) {
      for (int i = 0; i < 4; ++i) f[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put32(4, w);
    put32(8, h);
    put32(12, widthBytes);
    f[16] = 1;
    f[18] = static_cast<uint8_t>(bits);
    return f;
  };
  std::vector<uint8_t> ok = header(2, 2, 8, 24);
  // Pixels are stored blue, green, red, with the top row first. Two of them take 6 bytes, and two
  // more pad each row to the 8 the header states.
  ok.insert(ok.end(), {0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0});
  const QImage image = BitmapMemoImage(ok.data(), ok.size());
  ASSERT_EQ(image.size(), QSize(2, 2));
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(1, 0), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(1, 1), qRgb(0, 255, 0));
  // 1000 rows of 8 bytes need 8000 bytes, but only 16 follow the header.
  std::vector<uint8_t> tall = header(2, 1000, 8, 24);
  tall.resize(24 + 16);
  EXPECT_TRUE(BitmapMemoImage(tall.data(), tall.size()).isNull());
  // 100 pixels of 3 bytes need 300 bytes a row, more than the 8 stated, though the data matches
  // that 8.
  std::vector<uint8_t> narrow = header(100, 1, 8, 24);
  narrow.resize(24 + 8);
  EXPECT_TRUE(BitmapMemoImage(narrow.data(), narrow.size()).isNull());
  // The sizes agree here, two rows of 2 bytes, so it is the depth of 8 bits that is refused.
  std::vector<uint8_t> eight = header(2, 2, 2, 8);
  eight.resize(24 + 4);
  EXPECT_TRUE(BitmapMemoImage(eight.data(), eight.size()).isNull());
  EXPECT_TRUE(BitmapMemoImage(ok.data(), 20).isNull());
}

// Notes the number of each ink band the layout draws, then lets the base class draw it as usual.
class BandCounter : public CPIMPrintMemo {
 public:
  BandCounter() : CPIMPrintMemo(nullptr) {}
  void DrawInkBand(CPrintDC* dc, int bandHeight, int bandWidth, QImage& band, CInkData& ink, int k, int left,
                   int top) override {
    bands.push_back(k);
    CPIMPrintMemo::DrawInkBand(dc, bandHeight, bandWidth, band, ink, k, left, top);
  }
  std::vector<int> bands;
};

TEST_F(PrintMemo, InkTwoAndAHalfPagesTallPrintsInBands) {
  // At 254 dpi and scale 1 lines are 50 pixels; the first body is 262 mm,
  // 2,620 pixels: 52 lines a page. 2.5 pages: 130 lines, 129 breaks.
  std::vector<uint8_t> stream;
  for (int i = 0; i < 129; ++i) stream.insert(stream.end(), {0x11, 0x00});
  stream.push_back(0);
  const int32_t id = AddMemo(0x504, "ink", "", 0, stream);
  BandCounter layout;
  ASSERT_TRUE(layout.LoadMemos(&m_obj, m_db, CSelectTips{static_cast<uint32_t>(id)}, 1));
  CRecordingDC dc;
  std::vector<std::vector<int>> pages;
  layout.DrawMemoPage(&m_obj, m_db, &dc, kPortrait, 0, 9, 1.0f);
  pages.push_back(layout.bands);
  EXPECT_EQ(layout.GetTotal(), 2 + 129 * 50 + 50);
  // Only whole lines go on a page: 52 * 50 = 2600 of the 2620 pixels, with the last 20 left blank.
  EXPECT_EQ(layout.GetPerPage(), 52 * 50);
  // The guard ends the loop should the continuation never return to 0, so a fault fails the test
  // instead of hanging it.
  for (int guard = 0; layout.GetContinued() != 0 && guard < 10; ++guard) {
    layout.bands.clear();
    layout.DrawMemoNextPage(&m_obj, m_db, &dc, kPortrait, 0, 9, 1.0f);
    pages.push_back(layout.bands);
  }
  // Band numbers run on from page to page, so each band appears once. A full page takes two, and
  // the remaining half page takes one.
  EXPECT_EQ(pages, (std::vector<std::vector<int>>{{0, 1}, {2, 3}, {4}}));
}

}  // namespace
