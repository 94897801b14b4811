// The entry list and the period strip, offscreen, over a database of the
// test's own: what the rows show, scrolling with reused rows, enlarging,
// opening, asking for new records, linking a drop and following changes.
#include "CodePage.h"
#include "DropTake.h"
#include "Fukuro.h"
#include "PIMButton.h"
#include "PIMDailySpec.h"
#include "PIMDailyWindow.h"
#include "PIMDropData.h"
#include "PIMPeriodSpec.h"
#include "PIMPeriodWindow.h"
#include "QuenbyApp.h"
#include "Sql.h"
#include "TolvenPaneTestDb.h"
#include "TolvenPaneTestOwner.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <optional>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

using namespace tolventest;

namespace {

// Stores schedules and memos through PaneDb, opens a daily or period pane over that database and
// checks its rows, its messages to the owner and what a drop leaves stored. The current date must
// be set before a pane is created, since the pane opens on it. FakeOwner notes each request, and
// its relay hands the pane's own writes back through ApplyChanges, so a drop shows in the rows the
// way it would in the view. Work that runs after a drop or double click returns needs a turn of
// the event loop before it is checked.
class DayPanes : public PaneDb {
 protected:
  void SetUp() override {
    PaneDb::SetUp();
    m_view.emplace();  // after the test host is in place, so the wrapper gets its control
    GetPartsApp()->SetCurrentDate(Day(2026, 12, 14));
    // The owner builds its change items with this database number, so it has to match the pane's,
    // and it is known once the base SetUp has run.
    m_owner.db = m_db;
  }
  void TearDown() override {
    GetPartsApp()->SetCurrentDate(CPIMTime(int64_t{0}));  // unset again for the tests that follow
    PaneDb::TearDown();
  }
  // Stores a half-hour entry on the day the fixture shows and returns its id. Both ends keep the
  // default mode 2, so hour 9 reads " 9:00- 9:30" in a row.
  int32_t Entry(int hour, const std::string& memo, int secret = 0, std::vector<uint32_t> links = {}) {
    Schedule s;
    s.start = Day(2026, 12, 14, hour, 0);
    s.end = Day(2026, 12, 14, hour, 30);
    s.memo = memo;
    s.secret = secret;
    s.links = std::move(links);
    return PutSchedule(s);
  }
  // The height settles the number of rows at 33 pixels each: 231 gives seven, 132 gives four.
  // Entries stored before this call are read as the list is created; later ones need a change
  // notice or a reload.
  std::unique_ptr<CPIMDailyWindow> MakeList(int height, int secretMode = 0) {
    auto list = std::make_unique<CPIMDailyWindow>(m_db, &m_obj, secretMode, &m_view->ostra, &m_owner);
    EXPECT_TRUE(list->Create(QRect(0, 0, 300, height), &m_view->window, 112));
    // The relay keeps a plain pointer to the list, so no change may be relayed once the returned
    // list is destroyed.
    m_owner.relay = [l = list.get()](int kind, const CTipIDList* changes) { l->ApplyChanges(kind, changes); };
    return list;
  }
  // Gives the entry texts from top to bottom as UTF-8. Rows with record id 0 hold no entry and are
  // skipped, so an index in the result need not be a row number.
  static std::vector<std::string> Texts(const CPIMDailyWindow& list) {
    std::vector<std::string> out;
    for (CTolvenEntryRow* row : list.Rows()) {
      auto* rowWidget = static_cast<CPIMDailySpec*>(row);
      if (rowWidget->RecordId() != 0) out.push_back(Cp932ToUtf8(rowWidget->Text()));
    }
    return out;
  }
  void DoubleClick(QWidget* w, QPoint at) {
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
  }

  // Optional, so that the window and its wrapper are built in SetUp and not together with the
  // fixture object.
  std::optional<FakeView> m_view;
  FakeOwner m_owner;
};

// The entries are stored out of order, eleven before nine, so the expected texts also prove that
// rows are sorted by start time and not by id.
TEST_F(DayPanes, TheDaysEntriesInRowsWithOneEmptyRowAndSecretOnesLeftOut) {
  Entry(11, "eleven");
  const int32_t nine = Entry(9, "nine");
  Entry(10, "ten, secret", 1);
  Schedule other;
  other.start = Day(2026, 12, 15, 9, 0);
  other.memo = "tomorrow";
  PutSchedule(other);

  auto list = MakeList(231);  // seven rows
  EXPECT_EQ(Texts(*list), (std::vector<std::string>{"nine", "ten, secret", "eleven"}));
  auto* first = list->RowWidget(0);
  EXPECT_EQ(first->RecordId(), nine);
  EXPECT_EQ(first->TimeText(), " 9:00- 9:30");
  EXPECT_FALSE(list->DownButton()->isEnabled());
  EXPECT_FALSE(list->UpButton()->isEnabled());
  EXPECT_EQ(list->Rows().size(), 7u);  // one window per visible row

  // Mode 1 leaves out the entry stored with secret 1, which mode 0 showed in the second row.
  list->SetSecretMode(1);
  EXPECT_EQ(Texts(*list), (std::vector<std::string>{"nine", "eleven"}));
  EXPECT_EQ(Cp932ToUtf8(list->RowWidget(1)->Text()), "eleven");  // moved up a row
  // The window is not shown in this test, so isVisible would be false for every row; isVisibleTo
  // asks whether the row itself was hidden.
  EXPECT_FALSE(list->RowWidget(2)->isVisibleTo(&m_view->window));

  // The next day, through the view's date change.
  list->ChangeDate(Day(2026, 12, 15));
  EXPECT_EQ(Texts(*list), (std::vector<std::string>{"tomorrow"}));
}

TEST_F(DayPanes, ScrollingReusesTheRowsThatStayVisible) {
  for (int h = 0; h < 8; ++h) Entry(8 + h, "e" + std::to_string(h));
  auto list = MakeList(4 * 33);
  EXPECT_TRUE(list->DownButton()->isEnabled());
  // Kept to compare addresses after the scroll: one step down must move this widget to the top,
  // not refill the old top row with e1.
  CPIMDailySpec* second = list->RowWidget(1);
  QTest::mouseClick(list->DownButton(), Qt::LeftButton);
  EXPECT_EQ(list->FirstEntry(), 1);
  EXPECT_EQ(list->RowWidget(0), second);  // the same window, still showing e1
  EXPECT_EQ(Cp932ToUtf8(second->Text()), "e1");
  EXPECT_TRUE(list->UpButton()->isEnabled());
  // Ten tries are more than enough. With eight entries in four rows the last first entry is 8 - 4
  // + 1 = 5, four clicks on from 1, and the button is then disabled.
  for (int i = 0; i < 10; ++i)
    if (list->DownButton()->isEnabled()) QTest::mouseClick(list->DownButton(), Qt::LeftButton);
  // Down to one empty row below the last entry.
  EXPECT_EQ(list->FirstEntry(), 5);
  EXPECT_EQ(Texts(*list), (std::vector<std::string>{"e5", "e6", "e7"}));
  EXPECT_EQ(list->Rows().size(), 4u);
}

TEST_F(DayPanes, LinksShowThreeIconsAndTheMoreMarkAndOpenOnDoubleClick) {
  std::vector<uint32_t> links;
  for (int i = 0; i < 5; ++i) links.push_back(static_cast<uint32_t>(PutMemo("memo" + std::to_string(i))));
  const int32_t entry = Entry(9, "with links", 0, links);
  auto list = MakeList(231);
  CPIMDailySpec* rowWidget = list->RowWidget(0);
  // Five links exceed the four places, so three icons and the mark are set up, while LinkIds still
  // holds all five.
  ASSERT_EQ(rowWidget->Slots().size(), 4u);
  EXPECT_EQ(rowWidget->Slots()[3].kind, tolven::kMoreMarkKind);
  EXPECT_EQ(rowWidget->LinkIds().size(), 5u);
  // Painting draws what the setup computed, reading nothing.
  EXPECT_FALSE(m_view->window.grab().isNull());

  // This point lies in the lower part of the row, clear of the icons at the top, so the entry
  // itself is opened.
  DoubleClick(rowWidget, QPoint(20, 25));
  ASSERT_EQ(m_owner.openedIds.size(), 1u);
  EXPECT_EQ(m_owner.openedIds[0], (std::vector<uint32_t>{static_cast<uint32_t>(entry)}));
  EXPECT_EQ(m_owner.openedKinds[0], (std::vector<uint16_t>{0x201}));
  // The first icon: the first link.
  DoubleClick(rowWidget, QPoint(rowWidget->width() + tolven::DailyIconLeft(4, 0) + 4, 5));
  // DailyIconLeft(4, 0) is -64, so the click above fell 60 pixels in from the right edge, inside
  // the first icon, and opened the memo in place of the entry.
  ASSERT_EQ(m_owner.openedIds.size(), 2u);
  EXPECT_EQ(m_owner.openedIds[1], (std::vector<uint32_t>{links[0]}));
  EXPECT_EQ(m_owner.openedKinds[1], (std::vector<uint16_t>{TIPFLAG_MEMO}));

  // The empty part asks for a one-day schedule on the shown day.
  DoubleClick(list.get(), QPoint(50, 200));
  ASSERT_EQ(m_owner.news.size(), 1u);
  EXPECT_EQ(m_owner.news[0].folder, FUKURO_DAYSCHEDULE);
  EXPECT_EQ(m_owner.news[0].start, Day(2026, 12, 14));
  // The owner notes whether it was given an end; a null one leaves the request with a start day
  // alone.
  EXPECT_FALSE(m_owner.news[0].hasEnd);
}

TEST_F(DayPanes, ARightDragEnlargesALongEntryAndEscapeGivesItsHeightBack) {
  Entry(9, "one\r\ntwo\r\nthree\r\nfour\r\nfive");
  auto list = MakeList(231);
  CPIMDailySpec* rowWidget = list->RowWidget(0);
  ASSERT_GT(rowWidget->FullHeight(), 33);
  m_view->window.show();
  QTest::mousePress(rowWidget, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
  ASSERT_TRUE(rowWidget->IsResizing());
  const QPoint global = rowWidget->mapToGlobal(QPoint(10, 10 + 300));
  // A move has no button of its own, so the right button is passed as held in the buttons
  // argument.
  QMouseEvent move(QEvent::MouseMove, QPointF(10, 310), QPointF(global), Qt::NoButton, Qt::RightButton,
                   Qt::NoModifier);
  QApplication::sendEvent(rowWidget, &move);
  // By DragHeight a drag adds a third of its distance: 33 + 300 / 3 = 133. The text needs less, so
  // the row stops at its full height.
  EXPECT_EQ(rowWidget->height(), rowWidget->FullHeight());
  EXPECT_EQ(rowWidget->y(), 0);  // never above the list's top
  // Sent while the right button is still down, so Escape has to end the drag without a release.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(rowWidget, &escape);
  EXPECT_EQ(rowWidget->height(), 33);
  EXPECT_FALSE(rowWidget->IsResizing());
}

TEST_F(DayPanes, AMemoDroppedOnAnEntryIsLinkedAndShown) {
  const int32_t entry = Entry(9, "entry");
  const uint32_t memo = static_cast<uint32_t>(PutMemo("dropped"));
  auto list = MakeList(231);
  CPIMDropData data;
  data.m_dwFlags = PIMDROP_TIPS;
  data.m_lDBID = m_db;
  data.SetTips(CSelectTips{memo});
  EXPECT_NE(list->RowWidget(0)->OnDropOperation(data), 0);
  EXPECT_NE(data.m_lAccept, 0);
  // The links are written after OnDropOperation has returned, so the events must run before the
  // database is read.
  QApplication::processEvents();
  EXPECT_EQ(LinksOf(entry), (std::vector<uint32_t>{memo}));
  EXPECT_EQ(m_owner.changedFolders, (std::vector<int32_t>{FUKURO_DAYSCHEDULE}));
  // The view's relay of the change shows the icon.
  EXPECT_EQ(list->RowWidget(0)->LinkIds(), (std::vector<uint32_t>{memo}));
  EXPECT_TRUE(m_boxes.empty());
}

// The source of a move hears whether the entry stored the links it was
// dropped: a write the storage refuses is no take, and the source keeps its
// records. It heard "moved" as the drag returned, before the links were
// written, and let its records go even when the write then failed.
TEST_F(DayPanes, ADropsSourceHearsWhetherTheEntryStoredItsLinks) {
  const int32_t entry = Entry(9, "entry");
  const uint32_t memo = static_cast<uint32_t>(PutMemo("dropped"));
  auto list = MakeList(231);
  // The failing pass comes first because it leaves the entry without links; after a successful
  // pass the memo would already be linked and the empty expectation could not hold.
  for (const bool fails : {true, false}) {
    SCOPED_TRACE(fails ? "the write fails" : "the write lands");
    m_boxes.clear();
    CPIMDropData data;
    data.m_dwFlags = PIMDROP_TIPS;
    data.m_lDBID = m_db;
    data.SetTips(CSelectTips{memo});
    // Armed after the records are stored and just before the drop, so that the fault meets the
    // write of the links and not the setup.
    if (fails) SqlFaults::FailCommit(1);
    // Non-zero even when the write is going to fail: it says the drop was accepted, and the
    // outcome comes later through m_take.
    EXPECT_NE(list->RowWidget(0)->OnDropOperation(data), 0);
    std::optional<bool> taken;
    AfterTake(data.m_take, &m_view->window, [&taken](bool t) { taken = t; });
    const bool heard = WaitFor([&taken] { return taken.has_value(); });
    // Cleared before the assertion, which may leave the test at once and would otherwise carry the
    // fault into later tests.
    SqlFaults::Clear();
    ASSERT_TRUE(heard);
    EXPECT_EQ(*taken, !fails);
    EXPECT_EQ(LinksOf(entry), fails ? std::vector<uint32_t>{} : std::vector<uint32_t>{memo});
    EXPECT_EQ(m_boxes.empty(), !fails);
  }
}

TEST_F(DayPanes, AtSixtyFourLinksACrossDatabaseDropIsRefusedAndNothingIsStored) {
  std::vector<uint32_t> many;
  for (int i = 0; i < 64; ++i) many.push_back(static_cast<uint32_t>(PutMemo("m" + std::to_string(i))));
  const int32_t entry = Entry(9, "full", 0, many);
  std::string name = "elsewhere";
  int32_t otherDb = 0;
  ASSERT_EQ(m_obj.Create(name, &otherDb), KIT_OK);
  const int32_t foreign = PutMemoIn(m_obj, otherDb, "foreign");
  // Counted after the 64 memos are stored, so a copy of the foreign memo left behind would show as
  // one more.
  const int32_t memos = FolderSize(FUKURO_MEMO);
  auto list = MakeList(231);

  CPIMDropData data;
  data.m_dwFlags = PIMDROP_TIPS;
  data.m_lDBID = otherDb;
  data.SetTips(CSelectTips{static_cast<uint32_t>(foreign)});
  list->RowWidget(0)->OnDropOperation(data);
  QApplication::processEvents();
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"789"}));
  EXPECT_EQ(FolderSize(FUKURO_MEMO), memos);
  EXPECT_EQ(LinksOf(entry), many);
  // The lock can be taken again, so the refused drop did not leave the folder open.
  CFukuroScope again(m_obj, m_db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
  EXPECT_TRUE(again.IsOpen());
  EXPECT_EQ(m_log.uiStates, (std::vector<int32_t>{0, 1}));  // the box inside the bracket
}

TEST_F(DayPanes, ChangesOfOtherWindowsAreFollowed) {
  Entry(9, "first");
  auto list = MakeList(231);
  // A second database object writes the entry, so the list learns of it from the notices below and
  // not from its own work.
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  int32_t added = 0;
  {
    CFukuroScope lock(other, m_db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
    ASSERT_TRUE(other.SetTipFlag(TIPFLAG_DAYSCHEDULE));
    other.SetMemo("added");
    other.SetStartTime(Day(2026, 12, 14, 8, 0), 2);
    other.SetEndTime();
    ASSERT_EQ(other.PutTip(m_db, FUKURO_DAYSCHEDULE, &added), KIT_OK);
  }
  // A notice about holidays alone leaves the list as it is.
  Changes holidays(m_db, FUKURO_ANNIVERSARY, {added});
  // The new entry is already stored, so a needless reload here would show it and fail the next
  // check.
  list->ApplyChanges(2, &holidays.list);
  EXPECT_EQ(Texts(*list), (std::vector<std::string>{"first"}));
  Changes change(m_db, FUKURO_DAYSCHEDULE, {added});
  list->ApplyChanges(2, &change.list);
  EXPECT_EQ(Texts(*list), (std::vector<std::string>{"added", "first"}));
  EXPECT_EQ(list->RowWidget(0)->TimeText(), " 8:00-");  // a start without an end
  Changes gone(m_db, FUKURO_DAYSCHEDULE, {added});
  // The record is still in the database, so its row has to go on the word of the notice; reading
  // the day again would bring it back.
  list->ApplyChanges(3, &gone.list);
  EXPECT_EQ(Texts(*list), (std::vector<std::string>{"first"}));
}

// Adds the period strip to the same fixture. MakeStrip replaces the date from SetUp before
// creating the strip, and takes over the relay, so changes reach the strip.
class PeriodStrip : public DayPanes {
 protected:
  std::unique_ptr<CPIMPeriodWindow> MakeStrip(const CPIMTime& day) {
    GetPartsApp()->SetCurrentDate(day);
    auto strip = std::make_unique<CPIMPeriodWindow>(m_db, &m_obj, 0, &m_view->ostra, &m_owner);
    EXPECT_TRUE(strip->Create(QRect(0, 0, 300, 80), &m_view->window, 105));
    m_owner.relay = [s = strip.get()](int kind, const CTipIDList* changes) { s->ApplyChanges(kind, changes); };
    return strip;
  }
};

TEST_F(PeriodStrip, PeriodSchedulesThenHolidaysWithTheirColoursAndOpening) {
  Schedule trip;
  trip.start = Day(2025, 12, 30);
  trip.startMode = 1;
  trip.end = Day(2026, 1, 3);
  trip.endMode = 1;
  trip.memo = "trip\r\nsecond line";
  // Pending puts "(P)" before the painted line, while Text stays the bare first line of the memo.
  trip.pending = 1;
  const int32_t tripId = PutSchedule(trip, FUKURO_PERIODSCHEDULE);
  auto strip = MakeStrip(Day(2026, 1, 1));  // New Year's Day, a holiday of every new database

  CPIMPeriodSpec* first = strip->RowWidget(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->RecordId(), tripId);
  EXPECT_EQ(Cp932ToUtf8(first->Text()), "trip");
  EXPECT_EQ(first->LineText(), "(P)trip");
  EXPECT_EQ(first->TextColor(), RGB(0, 0, 0));
  // Holidays come after the period schedules, so New Year's Day is expected in the second row.
  CPIMPeriodSpec* holiday = strip->RowWidget(1);
  ASSERT_NE(holiday->RecordId(), 0);
  EXPECT_NE(holiday->Kind(), TIPFLAG_PERIODSCHEDULE);
  EXPECT_EQ(holiday->TextColor(), GetPartsApp()->GetAppColor(1));

  DoubleClick(holiday, QPoint(20, 10));
  EXPECT_TRUE(m_owner.openedIds.empty());  // holidays open nothing
  DoubleClick(first, QPoint(20, 10));
  ASSERT_EQ(m_owner.openedIds.size(), 1u);
  EXPECT_EQ(m_owner.openedKinds[0], (std::vector<uint16_t>{TIPFLAG_PERIODSCHEDULE}));

  // A memo dropped on the period schedule is linked to it; the holiday
  // takes none.
  const uint32_t memo = static_cast<uint32_t>(PutMemo("packing list"));
  CPIMDropData data;
  data.m_dwFlags = PIMDROP_TIPS;
  data.m_lDBID = m_db;
  data.SetTips(CSelectTips{memo});
  // The holiday refuses with 0, and the same data can then be offered to the period schedule.
  EXPECT_EQ(holiday->OnDropOperation(data), 0);
  EXPECT_NE(first->OnDropOperation(data), 0);
  QApplication::processEvents();
  EXPECT_EQ(LinksOf(tripId), (std::vector<uint32_t>{memo}));
  EXPECT_EQ(m_owner.changedFolders, (std::vector<int32_t>{FUKURO_PERIODSCHEDULE}));
  EXPECT_TRUE(m_boxes.empty());
  // The icon arrives through the relay: the strip reports its write, the owner returns it as a
  // change, and the row is set up again.
  EXPECT_EQ(strip->RowWidget(0)->Slots().size(), 1u);
  EXPECT_FALSE(m_view->window.grab().isNull());

  // The empty part asks for a period schedule on the day.
  DoubleClick(strip.get(), QPoint(30, 75));
  ASSERT_EQ(m_owner.news.size(), 1u);
  EXPECT_EQ(m_owner.news[0].folder, FUKURO_PERIODSCHEDULE);
}

TEST_F(PeriodStrip, SecretRowsAndAnyRelevantNoticeReloads) {
  Schedule s;
  s.start = Day(2026, 6, 1);
  s.startMode = 1;
  s.end = Day(2026, 6, 30);
  s.endMode = 1;
  s.memo = "secret period";
  s.secret = 1;
  PutSchedule(s, FUKURO_PERIODSCHEDULE);
  auto strip = MakeStrip(Day(2026, 6, 10));
  strip->SetSecretMode(1);
  // The period covers the shown day, 10 June, so the secret mode alone keeps it out of the first
  // row.
  EXPECT_EQ(strip->RowWidget(0)->RecordId(), 0);
  strip->SetSecretMode(0);
  EXPECT_EQ(Cp932ToUtf8(strip->RowWidget(0)->Text()), "secret period");

  s.secret = 0;
  s.memo = "another";
  // Stored after the strip was filled and not announced, so the strip still shows the old state
  // here.
  const int32_t another = PutSchedule(s, FUKURO_PERIODSCHEDULE);
  Changes holidays(m_db, FUKURO_ANNIVERSARY, {1});
  // The notice names a holiday and not the new schedule. Finding the schedule afterwards proves
  // that the whole strip is read again, not just the record listed.
  strip->ApplyChanges(1, &holidays.list);  // the holidays' folder reloads the strip too
  EXPECT_EQ(strip->RowWidget(1)->RecordId(), another);
}

}  // namespace
