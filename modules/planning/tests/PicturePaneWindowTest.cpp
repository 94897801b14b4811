// The planning window's picture pane as a person sees it: the pictures of a
// day drawn once the days are wide enough for thumbnails, whichever way
// they got there (the wheel with Ctrl among them), and pictures of every
// stored depth drawn in their own colours. What is drawn is read back from
// the pane's month window as painted.
#include "PIMDocMonth.h"
#include "PIMPictureList.h"
#include "PictureRules.h"
#include "PlanerCommands.h"
#include "PlanerWindowFixture.h"
#include "RecordFill.h"
#include "HeldRead.h"
#include "HostControl.h"
#include "ScannedPage.h"
#include "ThumbnailMaker.h"
#include "ULDAEngine.h"
#include "UserWay.h"
#include "ViewMDIFrame.h"

#include <QColor>
#include <QFile>
#include <QKeySequence>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace planningtest {
namespace {

using ::testing::ElementsAre;

class PicturePaneWindow : public PlanerWindow {
 protected:
  // A document on 6 May 2026 (the fixture's today) naming a file of the
  // document folder, written here in one colour; the colour by its id.
  int32_t PutColouredPicture(const std::string& name, const char* format, QRgb colour, int hour) {
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(colour);
    EXPECT_TRUE(picture.save(QString::fromStdString(Folder() + "/" + name), format));
    return PutDocumentOf(name, colour, hour);
  }
  int32_t PutDocumentOf(const std::string& name, QRgb colour, int hour) {
    const int32_t id = PutDocumentOn(name, D(2026, 5, 6, hour));
    m_colours[static_cast<uint32_t>(id)] = colour;
    return id;
  }
  int32_t PutDocumentOn(const std::string& name, const CPIMTime& shown) {
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_DOCUMENT));
    EXPECT_TRUE(m_obj.SetFilename(Utf8ToCp932(name)));
    EXPECT_TRUE(m_obj.SetDisplayDate(shown));
    int32_t id = 0;
    CFukuroScope lock(m_obj, m_db, FUKURO_DOCUMENT, CFukuroScope::kLock);
    EXPECT_EQ(m_obj.PutTip(m_db, FUKURO_DOCUMENT, &id), KIT_OK);
    return id;
  }
  std::string Folder() {
    std::string folder;
    EXPECT_TRUE(m_obj.GetDBLocation(m_db, 2, folder));
    std::filesystem::create_directories(folder);
    return folder;
  }
  // The planning window opened on the picture pane alone (画像の時系列表示).
  CMainFrame* OpenOnPictures() {
    EXPECT_TRUE(m_obj.EstFileWriteLong(m_db, "MainFrame", "windowMode", 2));
    CMainFrame* frame = Open();
    if (frame) {
      EXPECT_TRUE(frame->PicturePane()->isVisible());
    }
    return frame;
  }
  CViewMDIFrame* Pictures() { return m_frame->PicturePane(); }
  CPIMPictureList* MayWindow() { return MonthWindow(5); }
  CPIMPictureList* MonthWindow(int month) {
    for (CPIMPictureList* w : Pictures()->Page()->MonthWindows())
      if (w->FirstShown().GetMonth() == month) return w;
    return nullptr;
  }
  // The documents a month window shows on a day.
  static std::vector<uint32_t> Shown(CPIMPictureList* w, int day) {
    const CPIMDayItems* items = w ? w->DayItems(day) : nullptr;
    return items ? items->ids : std::vector<uint32_t>();
  }
  // What the month window paints where each document of 6 May has its
  // thumbnail: the middle of the picture's part of the cell (40 x 20
  // pictures fill the top half), read from the painted window; once the
  // pictures decoded off the window's thread are in, unless said.
  struct Drawn {
    uint32_t id;
    QRgb colour;
  };
  std::vector<Drawn> DrawnOn6May(bool settled = true) {
    if (settled) CThumbnailMaker::Settle();
    std::vector<Drawn> drawn;
    CPIMPictureList* w = MayWindow();
    if (!w) return drawn;
    const CPIMDayItems* items = w->DayItems(6);
    if (!items) return drawn;
    const QImage painted = w->grab().toImage();
    const int mode = w->DisplayMode();
    const CPictureModeGeometry g = PictureModeGeometry(mode, w->ColumnWidth(), w->RowHeight());
    const bool two = PictureTwoColumns(mode, w->ColumnWidth());
    const CPictureRowFit fit = w->FitOf(*items);
    for (int i = 0; i < fit.documents; ++i) {
      const int row = two ? i / 2 : i, column = two ? i % 2 : 0;
      const QPoint middle(w->ColumnLeft(6) + g.pictureX + column * 67 + g.thumb / 2, row * g.rowHeight + 2 + g.thumb / 4);
      drawn.push_back({items->ids[static_cast<size_t>(i)], painted.pixel(middle)});
    }
    return drawn;
  }
  // The wheel with Ctrl over the middle of the pane's page, notches away
  // from the user (positive) or towards (negative).
  void CtrlWheel(int notches) {
    CPIMDocMonth* page = Pictures()->Page();
    for (int i = 0; i < std::abs(notches); ++i) {
      QString why;
      ASSERT_TRUE(userway::Wheel(page, page->rect().center(), notches > 0 ? 120 : -120, Qt::ControlModifier, &why))
          << why.toStdString();
    }
  }

  std::map<uint32_t, QRgb> m_colours;
};

// JPEG colours come back near, not exact.
bool Near(QRgb got, QRgb want) {
  return std::abs(qRed(got) - qRed(want)) < 24 && std::abs(qGreen(got) - qGreen(want)) < 24 &&
         std::abs(qBlue(got) - qBlue(want)) < 24;
}

TEST_F(PicturePaneWindow, ZoomingIntoThumbnailsWithTheWheelDrawsThePictures) {
  PutColouredPicture("青.jpg", "JPG", qRgb(20, 40, 220), 9);
  PutColouredPicture("緑.jpg", "JPG", qRgb(30, 180, 60), 10);
  PutColouredPicture("黄.png", "PNG", qRgb(230, 210, 20), 11);
  PutColouredPicture("紫.png", "PNG", qRgb(140, 40, 160), 12);
  PutColouredPicture("水色.png", "PNG", qRgb(40, 200, 220), 13);
  ASSERT_NE(OpenOnPictures(), nullptr);
  // Zoomed out to narrow days showing the list, closed there, opened again.
  CtrlWheel(3);
  ASSERT_EQ(Pictures()->Axis().DateScale(), CPIMDateAxis::kDay);
  ASSERT_LT(Pictures()->Axis().BaseWidth(), 50);
  ASSERT_EQ(Pictures()->Page()->EffectiveMode(), 1);
  ASSERT_TRUE(userway::ChooseMenuCommand(m_frame, PlanerCmd_PicClose));
  QApplication::processEvents();
  ASSERT_TRUE(m_frame.isNull());
  ASSERT_NE(OpenOnPictures(), nullptr);
  ASSERT_EQ(Pictures()->Page()->EffectiveMode(), 1);

  // Six notches towards the user widen the days into the small thumbnails.
  CtrlWheel(-6);
  ASSERT_NE(MayWindow(), nullptr);
  EXPECT_EQ(MayWindow()->DisplayMode(), 2);
  const std::vector<Drawn> drawn = DrawnOn6May();
  ASSERT_EQ(drawn.size(), 5u);
  for (const Drawn& d : drawn) {
    EXPECT_TRUE(Near(d.colour, m_colours[d.id]))
        << "document " << d.id << " drawn as #" << std::hex << d.colour << ", not #" << m_colours[d.id];
  }
  EXPECT_TRUE(m_boxes.empty());
}

// The square a user made with `convert -size 100x100 xc:orange 花.png` is
// stored as a palette of orange and white, one bit a pixel.
TEST_F(PicturePaneWindow, APalettePictureIsDrawnInItsColours) {
  const std::string fixture = std::string(KORV_PICTURE_FIXTURES) + "/orange-1bit.png";
  std::filesystem::copy_file(fixture, Folder() + "/花.png");
  PutDocumentOf("花.png", qRgb(255, 165, 0), 9);
  ASSERT_NE(OpenOnPictures(), nullptr);
  // Days wide enough for thumbnails, and the pictures read again (F5).
  for (int i = 0; i < 20 && (!MayWindow() || MayWindow()->DisplayMode() == 1); ++i) CtrlWheel(-1);
  QString why;
  ASSERT_TRUE(userway::PressKeys(m_frame, QKeySequence(Qt::Key_F5), &why)) << why.toStdString();
  const std::vector<Drawn> drawn = DrawnOn6May();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(QColor(drawn[0].colour), QColor(255, 165, 0)) << std::hex << drawn[0].colour;
}

// A scanned page (5,600 x 5,600 pixels in a 4 KB PNG) takes seconds to
// decode whole: its cell shows the file's icon at once and the picture once
// decoded off the window's thread.
TEST_F(PicturePaneWindow, AScannedPageShowsItsIconUntilItsPictureIsReady) {
  const QByteArray page = opelixtest::ScannedPagePng(0xFFFFA500);
  {
    QFile file(QString::fromStdString(Folder() + "/scan.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(page);
  }
  PutDocumentOf("scan.png", qRgb(255, 165, 0), 9);
  ASSERT_NE(OpenOnPictures(), nullptr);
  CThumbnailMaker::Settle();
  // Days wide enough for thumbnails: the pictures are read for them.
  for (int i = 0; i < 20 && (!MayWindow() || MayWindow()->DisplayMode() == 1); ++i) CtrlWheel(-1);
  const std::vector<Drawn> waiting = DrawnOn6May(false);
  ASSERT_EQ(waiting.size(), 1u);
  EXPECT_NE(QColor(waiting[0].colour), QColor(255, 165, 0)) << "drawn before it was decoded";
  const std::vector<Drawn> drawn = DrawnOn6May();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(QColor(drawn[0].colour), QColor(255, 165, 0)) << std::hex << drawn[0].colour;
}

// The opening shows the days in view at once and reads the documents of the other days between events: the
// window answers a press meanwhile, a month that comes into view before the reading reaches it fills when it
// does, and once the reading has ended every day holds the documents stored on it, each once.
TEST_F(PicturePaneWindow, DocumentsOutOfViewArriveBetweenEventsWhileTheWindowAnswers) {
  const uint32_t first = PutColouredPicture("朝.png", "PNG", qRgb(200, 0, 0), 9);
  const uint32_t far = PutDocumentOn("朝.png", D(2025, 1, 10, 9));
  const uint32_t august1 = PutDocumentOn("朝.png", D(2026, 8, 20, 9));
  const uint32_t august2 = PutDocumentOn("朝.png", D(2026, 8, 20, 10));
  const uint32_t second = PutDocumentOf("朝.png", qRgb(200, 0, 0), 11);
  bool open = false;
  struct CGate {
    ~CGate() { CPIMDocMonth::SetWalkGate(nullptr); }
  } gate;
  // The days in view are read; the reading of the others waits.
  CPIMDocMonth::SetWalkGate([&] { return open || (m_frame && Pictures()->Page()->DaysDue()); });
  ASSERT_NE(OpenOnPictures(), nullptr);
  CPIMDocMonth* page = Pictures()->Page();
  ASSERT_TRUE(page->Walking());
  EXPECT_THAT(Shown(MayWindow(), 6), ElementsAre(first, second));

  CPIMPictureList* may = MayWindow();
  ASSERT_NE(may, nullptr);
  QString why;
  ASSERT_TRUE(userway::Click(may, QPoint(may->ColumnLeft(7) + may->ColumnWidth() / 2, may->height() - 4),
                             Qt::LeftButton, {}, &why))
      << why.toStdString();
  EXPECT_EQ(L(Pictures()->Axis().CurrentDate()), 20260507);
  EXPECT_TRUE(page->Walking());

  CHostEvent e;
  e.id = HostEvent_DateChange;
  e.args[0] = 2026, e.args[1] = 8, e.args[2] = 20, e.args[3] = 0;
  m_frame->Ostra()->FireHostEvent(e);
  ASSERT_NE(MonthWindow(8), nullptr);
  EXPECT_THAT(Shown(MonthWindow(8), 20), ElementsAre());

  open = true;
  ASSERT_TRUE(WaitFor([&] { return !page->Walking(); }));
  EXPECT_THAT(Shown(MonthWindow(8), 20), ElementsAre(august1, august2));
  auto held = [&](const CPIMTime& day) {
    int count = 0;
    std::vector<std::string> titles;
    CDWordArray ids;
    std::vector<QImage> icons;
    page->Cache().GetDocData(day, count, titles, ids, icons);
    return std::vector<uint32_t>(ids.begin(), ids.end());
  };
  EXPECT_THAT(held(D(2025, 1, 10)), ElementsAre(far));
  EXPECT_THAT(held(D(2026, 5, 6)), ElementsAre(first, second));
  EXPECT_TRUE(m_boxes.empty());
}

// The documents of the days in view, and of a day a picture is dragged to, are found by their display day,
// which the engine finds by passing the whole document folder (20,000 documents of other days here, a
// million for some). Both are read between events: the opening's turns up to the first turn of the reading,
// and the drop that moves a picture to another day, look at next to none of them (each passed them all
// inside one turn, the window frozen); the window answers meanwhile, and the days fill when their reading
// ends.
TEST_F(PicturePaneWindow, TheDaysInViewAndADayAPictureGoesToAreReadBetweenEvents) {
  constexpr int kElsewhere = 20000;
  const uint32_t picture = PutColouredPicture("朝.png", "PNG", qRgb(200, 0, 0), 9);
  ASSERT_EQ(korvfill::FillNamed(m_obj, m_db, FUKURO_DOCUMENT, kElsewhere, [](int i) {
              korvfill::CRecordFields f;
              f.kind = TIPFLAG_DOCUMENT;
              f.text = "elsewhere.png";
              f.displayDate = D(2020, 1 + i % 12, 1 + i % 28, 9);
              return f;
            }),
            KIT_OK);
  korvtest::CHeldRead<&CPIMDocMonth::SetWalkGate> held;
  ASSERT_TRUE(m_obj.EstFileWriteLong(m_db, "MainFrame", "windowMode", 2));
  const uint64_t before = CULDAEngine::MembersLooked();
  m_frame = dynamic_cast<CMainFrame*>(NewPlanerFrame());
  ASSERT_NE(m_frame, nullptr);
  m_frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame));
  ASSERT_TRUE(WaitFor([&] { return held.asked; }));
  // The window's redraws read the holidays of the months shown, a few thousand records: the days' reading
  // has looked at none yet.
  EXPECT_LT(CULDAEngine::MembersLooked() - before, static_cast<uint64_t>(kElsewhere) / 2);
  EXPECT_TRUE(Pictures()->DocumentsDue());
  CPIMPictureList* may = MayWindow();
  ASSERT_NE(may, nullptr);
  EXPECT_THAT(Shown(may, 6), ElementsAre());
  QString why;
  ASSERT_TRUE(userway::Click(may, QPoint(may->ColumnLeft(7) + may->ColumnWidth() / 2, may->height() - 4),
                             Qt::LeftButton, {}, &why))
      << why.toStdString();
  EXPECT_EQ(L(Pictures()->Axis().CurrentDate()), 20260507);
  held.open = true;
  ASSERT_TRUE(WaitFor([&] { return !Pictures()->Loading(); }, 60000));
  may = MayWindow();
  ASSERT_NE(may, nullptr);
  EXPECT_THAT(Shown(may, 6), ElementsAre(picture));

  // The picture dragged from the 6th to the 8th.
  held.open = false;
  const int y = may->RowHeight() / 2;
  QTest::mousePress(may, Qt::LeftButton, {}, QPoint(may->ColumnLeft(6) + 10, y));
  ASSERT_EQ(may->SelectedId(), static_cast<int32_t>(picture));
  QTest::mouseMove(may, QPoint(may->ColumnLeft(7) + 10, y));
  QTest::mouseMove(may, QPoint(may->ColumnLeft(8) + 10, y));
  const uint64_t drop = CULDAEngine::MembersLooked();
  QTest::mouseRelease(may, Qt::LeftButton, {}, QPoint(may->ColumnLeft(8) + 10, y));
  EXPECT_LT(CULDAEngine::MembersLooked() - drop, static_cast<uint64_t>(kElsewhere) / 10);
  EXPECT_TRUE(Pictures()->DocumentsDue());
  EXPECT_THAT(Shown(MayWindow(), 6), ElementsAre());
  held.open = true;
  ASSERT_TRUE(WaitFor([&] { return !Pictures()->Loading(); }, 60000));
  EXPECT_THAT(Shown(MayWindow(), 8), ElementsAre(picture));
  EXPECT_TRUE(m_boxes.empty());
}

}  // namespace
}  // namespace planningtest
