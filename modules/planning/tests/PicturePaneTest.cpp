// The picture pane as a person uses it, on a database of its own with a
// document folder of pictures, a picture that does not decode, a missing
// file and a shortcut: what the pane shows, a picture dragged to another
// day (seen through another database object), double clicks opening
// documents through the host double, the day dialog, and the re-dater's
// failures.
#include "ChangeList.h"
#include "DayPictureDialog.h"
#include "DocRedater.h"
#include "DocumentOpen.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "HostIds.h"
#include "Ostra.h"
#include "PIMDayDocumentCtrl.h"
#include "PIMDocMonth.h"
#include "PIMPictureList.h"
#include "PicturePaneOwner.h"
#include "PlanningTestDb.h"
#include "QuenbyApp.h"
#include "ShellLinkWriter.h"
#include "TipFlag.h"
#include "VAVARaraze.h"
#include "ViewMDIFrame.h"
#include "WaitFor.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>

namespace planningtest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The planning main frame as far as the pane sees it: it records what the
// pane reports and hands the re-dating notice back, as the main frame does.
class CFakeOwner : public IPicturePaneOwner {
 public:
  // After the test host is in place: the wrapper makes its control then.
  void Create(QWidget* window) {
    m_ostra = new COstra;
    m_ostra->Create("host", 0, QRect(), window, 1);
  }
  COstra* PaneHost() override { return m_ostra; }
  void PicturePaneActivated() override { ++activated; }
  void PicturePaneResized(int height) override { resized.push_back(height); }
  void PictureAxisMoved(const CPIMAxisRecord& axis) override { moved.push_back(axis); }
  void PictureDayChosen(const CPIMTime& day) override { chosen.push_back(L(day)); }
  void DocumentsRedated(int32_t folder, const CSelectTips& ids) override {
    redated.push_back({folder, std::vector<uint32_t>(ids.begin(), ids.end())});
    // The notice goes back to the pane inside the same call, so a drop has begun to re-read its
    // days by the time the mouse release returns to the test.
    if (pane) pane->OnRedated(folder, &ids);
  }
  void PictureIconModeChanged(int mode) override { iconModes.push_back(mode); }
  void PictureTitleChanged(const QString& title) override { titles.push_back(title); }

  // Not owned. Each test that makes a new pane sets it here; while it is null, re-dating is
  // recorded and goes no further.
  CViewMDIFrame* pane = nullptr;
  int activated = 0;
  std::vector<int> resized, iconModes;
  std::vector<CPIMAxisRecord> moved;
  std::vector<long> chosen;
  std::vector<CNotice> redated;
  std::vector<QString> titles;

 private:
  COstra* m_ostra = nullptr;
};

// The records lie on three days of August 2026: red.jpg and the undecodable file on the 10th, the
// shortcut on the 11th, blue.jpg and the missing file on the 12th. The pane is not made here, so
// that a test can add records or choose a window mode before OpenPane().
class PicturePane : public PlanningDb {
 protected:
  void SetUp() override {
    PlanningDb::SetUp();
    // This has to follow the base SetUp, which puts the test host in place for the control the
    // wrapper makes.
    m_owner.Create(&m_window);
    ASSERT_TRUE(m_obj.GetDBLocation(m_db, 2, m_folder));
    std::filesystem::create_directories(m_folder);
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString(m_folder + "/red.jpg")));
    // All the picture files hold the same red image; the tests tell them apart by record id and
    // file name.
    ASSERT_TRUE(red.save(QString::fromStdString(m_folder + "/blue.jpg")));
    ASSERT_TRUE(red.save(QString::fromStdString(m_folder + "/target.jpg")));
    std::ofstream(m_folder + "/broken.jpg") << "not a picture at all";
    ASSERT_TRUE(WriteShellLinkFile(m_folder + "/pict.lnk", m_folder + "/target.jpg"));
    m_red = PutDocument("red.jpg", D(2026, 8, 10, 9));
    m_broken = PutDocument("broken.jpg", D(2026, 8, 10, 10));
    m_link = PutDocument("pict.lnk", D(2026, 8, 11, 9));
    m_blue = PutDocument("blue.jpg", D(2026, 8, 12, 9));
    // The file exists while its record is stored and is deleted afterwards, which leaves a record
    // pointing at nothing.
    ASSERT_TRUE(red.save(QString::fromStdString(m_folder + "/gone.jpg")));
    m_gone = PutDocument("gone.jpg", D(2026, 8, 12, 10));
    std::filesystem::remove(m_folder + "/gone.jpg");
    GetPartsApp()->SetCurrentDate(D(2026, 8, 10));
    GetPartsApp()->SetStartDayOfWeek(1);
    m_window.resize(760, 320);
  }
  void TearDown() override {
    // The pane works on m_obj, so it goes before the base class takes the database down. Deleting
    // it also takes it out of m_window's children, so the window won't delete it a second time.
    delete m_pane;
    m_pane = nullptr;
    PlanningDb::TearDown();
  }

  int32_t PutDocument(const std::string& name, const CPIMTime& shown) {
    // The fields are first collected in m_obj, and PutTip then stores them as one record under the
    // folder lock. An id of 0 asks for a new record, and the new id is written back into it.
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_DOCUMENT));
    EXPECT_TRUE(m_obj.SetFilename(name));
    EXPECT_TRUE(m_obj.SetDisplayDate(shown));
    int32_t id = 0;
    CFukuroScope lock(m_obj, m_db, FUKURO_DOCUMENT, CFukuroScope::kLock);
    EXPECT_EQ(m_obj.PutTip(m_db, FUKURO_DOCUMENT, &id), KIT_OK);
    EXPECT_EQ(lock.Close(), KIT_OK);
    return id;
  }
  // The display day as another database object reads it.
  long ShownDay(int32_t id) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    CPIMTime shown;
    // A record that can't be read gives 0, which matches no real day, so a lost record fails the
    // comparison.
    if (other.GetTip(m_db, 0, id) != KIT_OK || !other.GetDisplayDate(shown)) return 0;
    // The time of day is dropped, so a test compares whole days whatever hour the record was put
    // with.
    return L(CPIMTime(shown.GetYear(), shown.GetMonth(), shown.GetDay(), 0, 0, 0));
  }

  // The pane from 2026-08-08, one day 108 pixels wide (seven days in view), in icon mode 3.
  void OpenPane(int windowMode = 3) {
    m_pane = new CViewMDIFrame(m_owner, &m_window);
    // The owner learns of the pane before CreatePane, so a notice sent from then on finds it.
    m_owner.pane = m_pane;
    m_pane->setGeometry(0, 0, 700, 300);
    ASSERT_TRUE(m_pane->CreatePane(&m_obj, windowMode));
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    // Six days of 108 pixels take 648 of the pane's 700, so part of a seventh day shows and the
    // range runs on to 14 August.
    m_pane->ShowDateRange(2026, 8, 8, 2026, 8, 13);
    QApplication::processEvents();
    // The documents of the days in view come between events.
    ASSERT_TRUE(korvtest::WaitFor([this] { return !m_pane->DocumentsDue(); }));
  }
  CPIMPictureList* Month() {
    EXPECT_FALSE(m_pane->Page()->MonthWindows().empty());
    return m_pane->Page()->MonthWindows().front();
  }
  // The middle of the first picture of a day (columns from August 8).
  static QPoint PictureOf(int augustDay, int row = 0) { return QPoint((augustDay - 8) * 108 + 40, row * 101 + 30); }
  std::vector<uint32_t> IdsOn(int augustDay) {
    const CPIMDayItems* items = Month()->DayItems(augustDay);
    // A day without items gives an empty list, so tests can compare it without a null check.
    return items ? items->ids : std::vector<uint32_t>();
  }

  QWidget m_window;
  CFakeOwner m_owner;
  CViewMDIFrame* m_pane = nullptr;
  std::string m_folder;
  int32_t m_red = 0, m_broken = 0, m_link = 0, m_blue = 0, m_gone = 0;
};

TEST_F(PicturePane, ShowsThePicturesOnTheirDaysAndLeavesOutMissingFiles) {
  OpenPane();
  EXPECT_EQ(m_pane->Title().toStdString(), "画像の時系列表示 - 2026年8月8日(土)～14日(金)");
  EXPECT_EQ(m_owner.titles.back(), m_pane->Title());
  EXPECT_EQ(m_pane->Axis().BaseWidth(), 108);
  EXPECT_EQ(m_pane->Page()->EffectiveMode(), 3);
  // All seven days lie in August, so one month window covers the view.
  ASSERT_EQ(m_pane->Page()->MonthWindows().size(), 1u);
  EXPECT_EQ(Month()->DisplayMode(), 3);
  // The picture that does not decode is shown by its outline and name; the missing file not at all.
  EXPECT_THAT(IdsOn(10), ElementsAre(m_red, m_broken));
  EXPECT_THAT(IdsOn(11), ElementsAre(m_link));
  EXPECT_THAT(IdsOn(12), ElementsAre(m_blue));
  const QImage shot = m_window.grab().toImage();  // paints every month window without a crash
  EXPECT_FALSE(shot.isNull());
}

TEST_F(PicturePane, DraggingAPictureToAnotherDayChangesItsDisplayDay) {
  OpenPane();
  QTest::mousePress(Month(), Qt::LeftButton, {}, PictureOf(10));
  EXPECT_EQ(Month()->SelectedId(), m_red);
  EXPECT_TRUE(m_pane->Page()->Dragging());
  // Two moves are sent so that the drag passes over the 11th before it reaches the 12th; the
  // balloon has to name the day under the pointer last, not the first one crossed.
  QTest::mouseMove(Month(), PictureOf(11));
  QTest::mouseMove(Month(), PictureOf(12));
  EXPECT_EQ(m_pane->Page()->BalloonText().toStdString(), "12(水)  red.jpg");
  QTest::mouseRelease(Month(), Qt::LeftButton, {}, PictureOf(12));
  EXPECT_TRUE(m_pane->Page()->BalloonText().isEmpty());
  EXPECT_EQ(ShownDay(m_red), 20260812);
  // The other picture of the same day stays: a drag takes the pressed record, not the day.
  EXPECT_EQ(ShownDay(m_broken), 20260810);
  // One drop makes one report, with the moved record alone in it.
  ASSERT_EQ(m_owner.redated.size(), 1u);
  EXPECT_EQ(m_owner.redated[0].folder, FUKURO_DOCUMENT);
  EXPECT_THAT(m_owner.redated[0].ids, ElementsAre(m_red));
  // Both days are read again (the day it went to between events): the picture has moved on screen too.
  EXPECT_THAT(IdsOn(10), ElementsAre(m_broken));
  ASSERT_TRUE(korvtest::WaitFor([this] { return !m_pane->DocumentsDue(); }));
  EXPECT_THAT(IdsOn(12), ElementsAre(m_red, m_blue));
  EXPECT_THAT(m_boxes, IsEmpty());
  EXPECT_FALSE(m_pane->Page()->Dragging());
}

TEST_F(PicturePane, ADropBackOnTheStartDayChangesNothing) {
  OpenPane();
  QTest::mousePress(Month(), Qt::LeftButton, {}, PictureOf(10));
  QTest::mouseMove(Month(), PictureOf(12));
  QTest::mouseMove(Month(), PictureOf(10));
  // What counts is the day under the release, not whether the mouse moved. Back on the 10th
  // nothing is written, and as this was a drag and not a click, the day isn't reported as chosen
  // either.
  QTest::mouseRelease(Month(), Qt::LeftButton, {}, PictureOf(10));
  EXPECT_EQ(ShownDay(m_red), 20260810);
  EXPECT_THAT(m_owner.redated, IsEmpty());
  EXPECT_THAT(m_owner.chosen, IsEmpty());
  EXPECT_EQ(L(m_pane->Axis().CurrentDate()), 20260810);
}

TEST_F(PicturePane, AClickWithoutMovingMakesTheDayCurrentAndWritesNothing) {
  OpenPane();
  // Press and release on the same point are a click: the day becomes current in the axis, the
  // owner is told and the host is asked to select the date, while the record stays as it is.
  QTest::mouseClick(Month(), Qt::LeftButton, {}, PictureOf(11));
  EXPECT_EQ(ShownDay(m_link), 20260811);
  EXPECT_THAT(m_owner.redated, IsEmpty());
  ASSERT_FALSE(m_owner.chosen.empty());
  EXPECT_EQ(m_owner.chosen.back(), 20260811);
  EXPECT_EQ(L(m_pane->Axis().CurrentDate()), 20260811);
  EXPECT_NE(std::find(m_log.methods.begin(), m_log.methods.end(), HostMethod_SelectDate), m_log.methods.end());
}

TEST_F(PicturePane, APressOnARecordDeletedElsewhereSaysSoAndStartsNoDrag) {
  OpenPane();
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  {
    CFukuroScope lock(other, m_db, FUKURO_DOCUMENT, CFukuroScope::kLock);
    // The pane gets no notice of this removal, so it still shows the picture; the press finds out
    // when it looks for the record.
    ASSERT_EQ(other.RemoveTip(m_db, FUKURO_DOCUMENT, CSelectTips{static_cast<uint32_t>(m_blue)}), KIT_OK);
  }
  QTest::mousePress(Month(), Qt::LeftButton, {}, PictureOf(12));
  EXPECT_THAT(m_boxes, ElementsAre("771"));
  EXPECT_FALSE(m_pane->Page()->Dragging());
  // The release lies on another day on purpose: had a drag begun in spite of the message, it would
  // be reported here.
  QTest::mouseRelease(Month(), Qt::LeftButton, {}, PictureOf(13));
  EXPECT_THAT(m_owner.redated, IsEmpty());
}

TEST_F(PicturePane, DoubleClickOpensTheDocumentThroughTheHost) {
  OpenPane();
  QTest::mouseDClick(Month(), Qt::LeftButton, {}, PictureOf(10));
  ASSERT_EQ(m_log.opened.size(), 1u);
  EXPECT_EQ(m_log.opened[0].kind, WindowKind_DocumentList);
  EXPECT_EQ(m_log.opened[0].db, m_db);
  // The record holds a bare file name; the host is handed the full path in the document folder.
  EXPECT_EQ(m_log.documentPath, m_folder + "/red.jpg");
}

TEST_F(PicturePane, DoubleClickOnAShortcutOpensItsTarget) {
  OpenPane();
  QTest::mouseDClick(Month(), Qt::LeftButton, {}, PictureOf(11));
  ASSERT_EQ(m_log.opened.size(), 1u);
  // The host gets the picture the shortcut points to, not the .lnk file.
  EXPECT_EQ(m_log.documentPath, m_folder + "/target.jpg");
}

TEST_F(PicturePane, TheMarkOpensTheDayDialogAndItsChoiceIsOpened) {
  // With blue.jpg these make five pictures on the 12th. The missing file belongs to that day too
  // but doesn't count, as the dialog's list of five confirms.
  for (int i = 0; i < 4; ++i) PutDocument("blue.jpg", D(2026, 8, 12, 11 + i));
  OpenPane();
  // 250 pixels of page hold two medium rows and 45 pixels of a third: the mark stands there.
  const CPIMDayItems* items = Month()->DayItems(12);
  ASSERT_NE(items, nullptr);
  const CPictureRowFit fit = Month()->FitOf(*items);
  ASSERT_TRUE(fit.overflow);
  ASSERT_EQ(fit.rows, 2);
  ASSERT_EQ(fit.markRow, 2);
  std::vector<QString> titles;
  // The double click below does not return while the dialog is open. The choice is therefore
  // queued beforehand and runs inside the dialog's own event loop.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    titles.push_back(dialog->windowTitle());
    auto* list = dialog->findChild<CPIMDayDocumentCtrl*>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 5);
    EXPECT_EQ(list->viewMode(), QListView::IconMode);
    // Two of the five are selected, hence the two openings expected below; both records name
    // blue.jpg, so the last path is the same for either.
    list->item(0)->setSelected(true);
    list->item(3)->setSelected(true);
    dialog->accept();
  });
  // Row 2 is where the overflow mark stands, so the double click asks for the whole day instead of
  // one document.
  QTest::mouseDClick(Month(), Qt::LeftButton, {}, PictureOf(12, 2));
  EXPECT_THAT(titles, ElementsAre(QString("画像 - 2026年8月12日(水)")));
  ASSERT_EQ(m_log.opened.size(), 2u);
  EXPECT_EQ(m_log.documentPath, m_folder + "/blue.jpg");
  EXPECT_THAT(m_log.uiStates, ::testing::Contains(0));
}

TEST_F(PicturePane, IconModeAndZoomChangeWhatThePaneShows) {
  OpenPane();
  m_pane->SetIconMode(1);
  EXPECT_THAT(m_owner.iconModes, ElementsAre(1));
  EXPECT_EQ(Month()->DisplayMode(), 1);
  m_pane->SetIconMode(1);  // unchanged: nothing
  EXPECT_THAT(m_owner.iconModes, ElementsAre(1));
  m_pane->SetIconMode(4);
  EXPECT_EQ(Month()->DisplayMode(), 3);  // 108 pixels lower large to medium
  const QString before = m_pane->Title();
  // The event is built by hand to carry both Ctrl and a negative turn of 120, which takes the day
  // width from 108 to 114.
  QWheelEvent wheel(QPointF(300, 150), m_pane->mapToGlobal(QPointF(300, 150)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(m_pane, &wheel);
  EXPECT_EQ(m_pane->Axis().BaseWidth(), 114);  // a turn towards the user widens the days
  EXPECT_NE(m_pane->Title(), before);
  // Without Ctrl the wheel does nothing.
  QWheelEvent plain(QPointF(300, 150), m_pane->mapToGlobal(QPointF(300, 150)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(m_pane, &plain);
  EXPECT_EQ(m_pane->Axis().BaseWidth(), 114);  // a turn towards the user widens the days
}

TEST_F(PicturePane, SettingsAreWrittenByTheShownPaneAndReadBack) {
  OpenPane(3);
  m_pane->SetIconMode(2);
  m_pane->SaveSettings();  // both panes shown: only the icon mode
  int32_t value = 0;
  EXPECT_TRUE(m_obj.EstFileReadLong(m_db, "PlanningFrame", "iconMode", -1, &value));
  EXPECT_EQ(value, 2);
  // The read fails because no width has been stored yet: while both panes show, the picture pane
  // leaves the axis settings alone.
  EXPECT_FALSE(m_obj.EstFileReadLong(m_db, "PlanningFrame", "baseWidth", -1, &value));
  // In window mode 2 the same call stores the width as well.
  m_pane->SetWindowMode(2);
  m_pane->SaveSettings();
  EXPECT_TRUE(m_obj.EstFileReadLong(m_db, "PlanningFrame", "baseWidth", -1, &value));
  EXPECT_EQ(value, 108);
  delete m_pane;
  m_pane = nullptr;
  // A new pane on the same database can know the icon mode, width and first day only from what was
  // stored.
  m_pane = new CViewMDIFrame(m_owner, &m_window);
  m_owner.pane = m_pane;
  m_pane->setGeometry(0, 0, 700, 300);
  ASSERT_TRUE(m_pane->CreatePane(&m_obj, 2));
  EXPECT_EQ(m_pane->IconMode(), 2);
  EXPECT_EQ(m_pane->Axis().BaseWidth(), 108);
  EXPECT_EQ(L(m_pane->Axis().RangeStart()), 20260808);
  // A damaged icon mode takes the default.
  m_obj.EstFileWriteLong(m_db, "PlanningFrame", "iconMode", 9);
  CViewMDIFrame third(m_owner, &m_window);
  third.setGeometry(0, 0, 700, 300);
  ASSERT_TRUE(third.CreatePane(&m_obj, 2));
  EXPECT_EQ(third.IconMode(), 3);
  m_owner.pane = m_pane;
  EXPECT_THAT(m_boxes, IsEmpty());
}

TEST_F(PicturePane, AHiddenPaneLoadsNothing) {
  // In window mode 1 the picture pane is hidden: neither opening it nor an outright Reload() makes
  // a month window.
  OpenPane(1);
  EXPECT_TRUE(m_pane->Page()->MonthWindows().empty());
  m_pane->Reload();
  EXPECT_TRUE(m_pane->Page()->MonthWindows().empty());
}

TEST_F(PicturePane, TheAxisMovesByRulerSpinsAndThePlanPane) {
  OpenPane();
  // A click on the ruler makes that day current.
  const QRect ruler = m_pane->Layout().ruler;
  // 108 + 50 pixels from the ruler's left edge is the middle of the second column, 9 August.
  QTest::mouseClick(m_pane, Qt::LeftButton, {}, QPoint(ruler.left() + 108 + 50, ruler.center().y()));
  ASSERT_FALSE(m_owner.chosen.empty());
  EXPECT_EQ(m_owner.chosen.back(), 20260809);
  // A spin step reports the new axis to the owner once.
  const size_t before = m_owner.moved.size();
  QTest::mouseClick(m_pane->findChild<QWidget*>("leftForward"), Qt::LeftButton);
  ASSERT_EQ(m_owner.moved.size(), before + 1);
  EXPECT_EQ(L(m_owner.moved.back().rangeStart), 20260809);
  EXPECT_EQ(L(m_pane->Axis().RangeStart()), 20260809);
  // The plan pane's axis is taken over without being reported back.
  m_pane->SyncDateScale({CPIMDateAxis::kWeek, 30, -10, D(2026, 9, 1), D(2026, 9, 22), D(2026, 8, 10)});
  EXPECT_EQ(m_pane->Axis().DateScale(), CPIMDateAxis::kWeek);
  EXPECT_EQ(L(m_pane->Axis().RangeStart()), 20260901);
  EXPECT_EQ(m_owner.moved.size(), before + 1);
  EXPECT_EQ(m_pane->Page()->EffectiveMode(), 1);  // 30-pixel days show the list
  EXPECT_EQ(m_pane->Title().toStdString(), "画像の時系列表示 - 2026年9月第1週～第4週");
}

TEST_F(PicturePane, AGestureDrawsOutlinesUntilItEnds) {
  OpenPane();
  // The point is in the pane's own coordinates and lies over the page; the events go to the pane
  // itself, which runs the gesture.
  const QPoint at(m_pane->Layout().page.left() + 300, m_pane->Layout().page.top() + 40);
  QTest::mousePress(m_pane, Qt::RightButton, {}, at);
  EXPECT_EQ(m_pane->Gesture().Mode(), 1);  // the right-button zoom
  EXPECT_TRUE(Month()->Gesture());
  // A move has no button of its own: the right one is given as held, which keeps the gesture
  // going.
  QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(40, 0)), m_pane->mapToGlobal(QPointF(at + QPoint(40, 0))),
                   Qt::NoButton, Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(m_pane, &move);
  EXPECT_GT(m_pane->Axis().BaseWidth(), 108);
  EXPECT_TRUE(Month()->Gesture());
  QTest::mouseRelease(m_pane, Qt::RightButton, {}, at + QPoint(40, 0));
  EXPECT_EQ(m_pane->Gesture().Mode(), 0);
  // Until the release the month windows draw outlines; this flag must drop with the gesture's end,
  // or the pictures would stay away.
  EXPECT_FALSE(Month()->Gesture());
  // The pictures are back, the axis told to the owner once.
  EXPECT_THAT(IdsOn(10), ElementsAre(m_red, m_broken));
  EXPECT_EQ(m_owner.moved.size(), 1u);
}

TEST_F(PicturePane, MonthWindowsAreReusedAndMonthScalesStartNoDrag) {
  OpenPane();
  m_pane->ShowDateRange(2026, 3, 1, 2026, 10, 31);
  EXPECT_EQ(m_pane->Axis().DateScale(), CPIMDateAxis::kNarrowMonth);
  const auto windows = m_pane->Page()->MonthWindows();
  // The pane's 700 pixels hold eight months of 81 and part of a ninth, so November gets a window
  // although the range asked for ends in October.
  ASSERT_EQ(windows.size(), 9u);  // 81-pixel months: March to a part of November
  m_pane->ShowDateRange(2026, 8, 1, 2026, 8, 20);
  EXPECT_EQ(m_pane->Page()->MonthWindows().size(), 1u);
  // The eight windows no longer in view are kept as spares instead of being deleted.
  EXPECT_EQ(m_pane->Page()->SpareCount(), 8);
  // The August window kept its place and contents; the others wait hidden.
  EXPECT_EQ(m_pane->Page()->MonthWindows()[0], windows[5]);
  m_pane->ShowDateRange(2026, 3, 1, 2026, 10, 31);
  // Going back to the wide range takes all the spares into use again.
  EXPECT_EQ(m_pane->Page()->SpareCount(), 0);
  CPIMPictureList* august = m_pane->Page()->MonthWindows()[5];
  EXPECT_EQ(august->DayItems(10)->ids.size(), 2u);
  // At this scale a whole month is 81 pixels wide and a point stands for no single day, so a press
  // must not start re-dating.
  QTest::mousePress(august, Qt::LeftButton, {}, QPoint(august->width() / 2, august->height() / 2));
  EXPECT_FALSE(m_pane->Page()->Dragging());
  QTest::mouseRelease(august, Qt::LeftButton, {}, QPoint(august->width() / 2, august->height() / 2));
  EXPECT_FALSE(m_window.grab().isNull());
  EXPECT_THAT(m_owner.redated, IsEmpty());
}

TEST_F(PicturePane, ADocumentWrittenElsewhereAppearsWithItsChangeNotice) {
  OpenPane();
  // The record is written through a second object, so the pane can learn of it only from the
  // notice passed on below.
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  ASSERT_TRUE(other.SetTipFlag(TIPFLAG_DOCUMENT));
  ASSERT_TRUE(other.SetFilename("blue.jpg"));
  ASSERT_TRUE(other.SetDisplayDate(D(2026, 8, 13, 9)));
  int32_t id = 0;
  {
    CFukuroScope lock(other, m_db, FUKURO_DOCUMENT, CFukuroScope::kLock);
    ASSERT_EQ(other.PutTip(m_db, FUKURO_DOCUMENT, &id), KIT_OK);
  }
  // The item names the database, folder and record that changed; the same list serves for the
  // removal later.
  CChkItem item(m_db, FUKURO_DOCUMENT, id);
  CTipIDList list;
  list.Add(&item);
  m_pane->OnRecordsChanged(ADVISE_ADDED, &list);
  ASSERT_TRUE(korvtest::WaitFor([this] { return !m_pane->DocumentsDue(); }));
  EXPECT_THAT(IdsOn(13), ElementsAre(id));
  {
    CFukuroScope lock(other, m_db, FUKURO_DOCUMENT, CFukuroScope::kLock);
    ASSERT_EQ(other.RemoveTip(m_db, FUKURO_DOCUMENT, CSelectTips{static_cast<uint32_t>(id)}), KIT_OK);
  }
  // The record is already gone from the database, so the pane has to find the day from what it
  // shows or by reading its days again.
  m_pane->OnRecordsChanged(ADVISE_REMOVED, &list);
  ASSERT_TRUE(korvtest::WaitFor([this] { return !m_pane->DocumentsDue(); }));
  EXPECT_THAT(IdsOn(13), IsEmpty());
}

// ---- the re-dater and the opener on their own

TEST_F(PicturePane, RedaterMovesOneRecordAndTellsItsOwnerOnce) {
  CDocRedater redater(nullptr, m_db, &m_obj, Notices());
  // 1 means the record was stored; both failures in the next test give 0.
  EXPECT_EQ(redater.Redate(m_blue, D(2026, 9, 1)), 1);
  EXPECT_EQ(ShownDay(m_blue), 20260901);
  ASSERT_EQ(m_notices.size(), 1u);
  EXPECT_EQ(m_notices[0].folder, FUKURO_DOCUMENT);
  EXPECT_THAT(m_notices[0].ids, ElementsAre(m_blue));
  EXPECT_THAT(m_boxes, IsEmpty());
}

TEST_F(PicturePane, RedaterFailuresSayWhyAndLeaveTheRecord) {
  CDocRedater redater(nullptr, m_db, &m_obj, Notices());
  // A record deleted meanwhile.
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  {
    CFukuroScope lock(other, m_db, FUKURO_DOCUMENT, CFukuroScope::kLock);
    ASSERT_EQ(other.RemoveTip(m_db, FUKURO_DOCUMENT, CSelectTips{static_cast<uint32_t>(m_blue)}), KIT_OK);
  }
  // With the record gone the re-dater says 771, the same message as a press on such a picture.
  EXPECT_EQ(redater.Redate(m_blue, D(2026, 9, 1)), 0);
  // The folder held by another window: said as a save another program
  // (or window) keeps out, not as a bare failed write.
  {
    CFukuroScope held(other, m_db, FUKURO_DOCUMENT, CFukuroScope::kLock);
    ASSERT_TRUE(held.IsOpen());
    // The record exists this time, but its folder is locked through the other object, so the store
    // is refused and the busy message follows.
    EXPECT_EQ(redater.Redate(m_red, D(2026, 9, 1)), 0);
  }
  // The inner block has ended and released the lock, so the day can be read.
  EXPECT_EQ(ShownDay(m_red), 20260810);
  EXPECT_THAT(m_boxes, ElementsAre("771", std::to_string(kBoxSaveBusy)));
  // A failure sends no notice here, unlike the plan and schedule movers, which send one in either
  // case.
  EXPECT_THAT(m_notices, IsEmpty());
}

TEST_F(PicturePane, TheOpenerOpensOnlyFilesOfTheDocumentFolder) {
  QImage red(8, 8, QImage::Format_RGB32);
  red.fill(Qt::red);
  // The file really exists, one level above the document folder, so the first two cases are
  // refused for its place and not because it is missing.
  const std::string outside = std::filesystem::path(m_folder).parent_path().string() + "/outside.jpg";
  ASSERT_TRUE(red.save(QString::fromStdString(outside)));
  // The capital extension checks that shortcuts are recognised whatever the case of their letters.
  ASSERT_TRUE(WriteShellLinkFile(m_folder + "/UPPER.LNK", m_folder + "/target.jpg"));
  std::ofstream(m_folder + "/broken.lnk") << "no shortcut";
  ASSERT_TRUE(WriteShellLinkFile(m_folder + "/stale.lnk", m_folder + "/deleted.jpg"));
  struct Case {
    std::string name;
    CDocumentOpenResult result;
    std::string opened;  // the path the host is given
  };
  const Case cases[] = {
      {"../outside.jpg", CDocumentOpenResult::kNoSafeFile, ""},
      {outside, CDocumentOpenResult::kNoSafeFile, ""},
      {"missing.jpg", CDocumentOpenResult::kNoSafeFile, ""},
      {"red.jpg", CDocumentOpenResult::kOpened, m_folder + "/red.jpg"},
      {"UPPER.LNK", CDocumentOpenResult::kOpened, m_folder + "/target.jpg"},
      {"broken.lnk", CDocumentOpenResult::kOpened, m_folder + "/broken.lnk"},  // the shortcut itself
      {"stale.lnk", CDocumentOpenResult::kOpened, m_folder + "/stale.lnk"},    // its target is gone
  };
  // The opener needs just the records and the host, so no pane is made in this test.
  COstra* host = m_owner.PaneHost();
  for (const Case& c : cases) {
    m_log.opened.clear();
    m_log.documentPath.clear();
    m_boxes.clear();
    // Each case stores a record of its own, whose name goes in exactly as listed, path parts
    // included.
    const int32_t id = PutDocument(c.name, D(2026, 8, 20));
    EXPECT_EQ(OpenDocumentRecord(m_obj, m_db, id, *host, nullptr), c.result) << c.name;
    EXPECT_EQ(m_log.documentPath, c.opened) << c.name;
    if (c.result == CDocumentOpenResult::kOpened) {
      EXPECT_EQ(m_log.opened.size(), 1u) << c.name;
      EXPECT_THAT(m_boxes, IsEmpty()) << c.name;
    } else {
      EXPECT_THAT(m_log.opened, IsEmpty()) << c.name;
      // A refusal shows one message and must not reach the host at all.
      ASSERT_EQ(m_boxes.size(), 1u) << c.name;
      EXPECT_NE(m_boxes[0].find("文書のファイルを開けません"), std::string::npos);
    }
  }
}

TEST_F(PicturePane, DayDialogOkWithoutASelectionEndsLikeCancel) {
  CDayPictureDialog dialog(&m_obj, m_db, 1, D(2026, 8, 10), &m_window);
  // The third id belongs to no record and has no image. The two real records get empty images and
  // must still be listed.
  dialog.AddIcons({static_cast<uint32_t>(m_red), static_cast<uint32_t>(m_broken), 999999}, {QImage(), QImage()});
  dialog.Populate();
  EXPECT_EQ(dialog.minimumSize(), QSize(200, 200));
  EXPECT_EQ(dialog.windowTitle().toStdString(), "画像 - 2026年8月10日(月)");
  // A record that cannot be read adds nothing.
  EXPECT_EQ(dialog.List()->count(), 2);
  EXPECT_EQ(dialog.List()->viewMode(), QListView::ListMode);
  // open() shows the dialog without waiting for it, so the test can call accept() itself.
  dialog.open();
  dialog.accept();
  // OK with nothing selected ends as Rejected, so a caller that checks the result never goes on
  // with an empty choice.
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_THAT(dialog.Selection(), IsEmpty());
  dialog.open();
  // The items follow the order given to AddIcons, so item 1 is the picture that doesn't decode.
  dialog.List()->item(1)->setSelected(true);
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_THAT(dialog.Selection(), ElementsAre(m_broken));
}

}  // namespace
}  // namespace planningtest
