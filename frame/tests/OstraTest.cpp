/*
 * Drives COstra against a fake host control and checks what it asks of the host, in which order,
 * and what it passes back to a view. The fixture installs its own control factory and its own
 * numbered box function, and both write to one log, so a test can compare host calls and message
 * boxes as a single sequence. Events go the other way: they are fired into the COstra and reach a
 * view that keeps each one as a line of text. A test that uses the fake must create its COstra
 * first, since the factory sets the pointer to it. The hooks found at set-up are put back when the
 * test ends.
 */
#include "FakeHostControl.h"
#include "HostControlFactory.h"
#include "HostEventSink.h"
#include "HostIds.h"
#include "NumberedBox.h"
#include "Ostra.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QRect>
#include <QWidget>

using ::testing::ElementsAre;

namespace {

// Keeps each event as one string, name first and then the arguments, so one comparison covers
// both: OnDateChange(2024, 2, 29, 1) leaves "date 2024,2,29,1".
class CRecordingView : public QWidget, public CHostEventSink {
 public:
  std::vector<std::string> seen;
  void OnTimeModeChange() override { seen.push_back("time"); }
  void OnStartDayChange() override { seen.push_back("startday"); }
  void OnHolidayChange() override { seen.push_back("holiday"); }
  void OnDateChange(int32_t y, int32_t m, int32_t d, int32_t mode) override {
    seen.push_back("date " + Join({y, m, d, mode}));
  }
  void OnDateRangeChange(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) override {
    seen.push_back("range " + Join({a, b, c, d, e, f}));
  }
  void OnQueryClose() override { seen.push_back("close"); }
  void OnSecretModeChange() override { seen.push_back("secret"); }
  void OnBoxChange(int32_t code, int32_t box) override { seen.push_back("box " + Join({code, box})); }
  // Writes its answer through found, so an event of this kind has to carry a valid pointer; the 1
  // lets a test see that the answer gets back to whoever fired the event.
  void OnActivateSubDialog(int32_t type, int32_t* found) override {
    seen.push_back("sub " + Join({type}));
    *found = 1;
  }
  void OnRestart() override { seen.push_back("restart"); }
  void OnUIChangeState(int32_t s) override { seen.push_back("ui " + Join({s})); }
  void OnRefresh() override { seen.push_back("refresh"); }

 private:
  // Joins in decimal, with a comma before each value but the first; a box code given as 0x4002
  // therefore reads 16386 in the expected strings.
  static std::string Join(std::initializer_list<int32_t> v) {
    std::string s;
    for (int32_t x : v) s += (s.empty() ? "" : ",") + std::to_string(x);
    return s;
  }
};

class OstraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_previousFactory = SetHostControlFactory([this](IHostEventTarget*) {
      auto control = std::make_unique<CFakeHostControl>(log);
      // The control's ownership goes out with the return value; fake only watches it and must not
      // be used once the receiver has let the control go.
      fake = control.get();
      return control;
    });
    // Logs to the same list as the control, which is what lets a test see a box fall between two
    // host calls. No box appears, and the answer is 0.
    m_previousBox = SetNumberedBoxFunction([this](QWidget*, int number) {
      log.push_back("box " + std::to_string(number));
      return 0;
    });
  }
  // Both hooks capture this fixture, so leaving them installed would let a later caller reach into
  // a destroyed object.
  void TearDown() override {
    SetHostControlFactory(m_previousFactory);
    SetNumberedBoxFunction(m_previousBox);
  }

  std::vector<std::string> log;
  // Stays null in a test that installs a factory of its own, as only the one from SetUp fills it.
  CFakeHostControl* fake = nullptr;
  CRecordingView view;

 private:
  HostControlFactory m_previousFactory;
  NumberedBoxFunction m_previousBox;
};

TEST_F(OstraTest, WithoutHostCreationFailsAndEverythingAnswersZero) {
  // Replaces the fixture's factory with an empty one; TearDown still restores the right one,
  // because the earlier factory was saved in SetUp.
  SetHostControlFactory({});
  COstra ostra;
  EXPECT_EQ(ostra.Create("", 0, QRect(), &view, 1000), FALSE);
  EXPECT_FALSE(ostra.HasControl());
  EXPECT_EQ(ostra.GetDatabaseId(), 0);
  EXPECT_EQ(ostra.SetNotifyMask(0xA144), FALSE);
  EXPECT_EQ(ostra.OpenWindow(1, 7, intptr_t{0}), 0);
  COstra orphan;
  EXPECT_EQ(orphan.Create("", 0, QRect(), nullptr, 1000), FALSE);
}

TEST_F(OstraTest, CreationFollowsTheOrderAndIsHidden) {
  COstra ostra;
  SetHostControlFactory([this](IHostEventTarget*) {
    auto control = std::make_unique<CFakeHostControl>(log);
    // The value has to be there before the control is handed over, since the database id is read
    // during creation itself.
    control->props[HostProp_DatabaseId] = 42;
    return control;
  });
  // A child of a hidden window is not visible either; with the view shown, the check below speaks
  // for the COstra alone.
  view.show();
  int32_t db = 0;
  EXPECT_EQ(ostra.CreateForWindow(&view, 1000, 8, &view, 0xA144, &db), TRUE);
  EXPECT_EQ(db, 42);
  EXPECT_EQ(ostra.GetDlgCtrlID(), 1000u);
  EXPECT_FALSE(ostra.isVisible());
  EXPECT_EQ(ostra.parentWidget(), &view);
  // The mask goes last, in decimal: 0xA144 is 41284.
  EXPECT_THAT(log, ElementsAre("set 1=8", "owner", "get 14", "m26(41284)"));
}

TEST_F(OstraTest, CreationFailsWhenTheHostRefusesTheMask) {
  SetHostControlFactory([this](IHostEventTarget*) {
    auto control = std::make_unique<CFakeHostControl>(log);
    // A control is made and then answers FALSE to the notify mask; that alone must make the whole
    // creation fail.
    control->maskResult = FALSE;
    return control;
  });
  COstra ostra;
  EXPECT_EQ(ostra.CreateForWindow(&view, 1000, 9, &view, 0xA140, nullptr), FALSE);
}

// Properties 16 to 19 are the placement's left, top, width and height. They are set to 0 before
// the host is asked, whatever it answers.
TEST_F(OstraTest, AskingForWindowsClearsPlacementAndReportsNotOpenedInsideTheBracket) {
  COstra ostra;
  ASSERT_TRUE(ostra.Create("", 0, QRect(), &view, 1000));
  struct Case {
    int32_t result;
    std::function<int32_t()> ask;
    std::string call;
  };
  const Case cases[] = {
      {1, [&] { return ostra.AskNewRecordWindow(3, 7); }, "m20(3,7)"},
      {2, [&] { return ostra.AskOpenWindow(3, 23, 0); }, "m21(3,23)"},
      {2, [&] { return ostra.AskOpenListWindow(3, 12, 0x3009); }, "m22(3,12,12297)"},
      {0, [&] { return ostra.AskOpenWindow(3, 9, 0); }, "m21(3,9)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    log.clear();
    fake->openResult = c.result;
    EXPECT_EQ(c.ask(), c.result);
    std::vector<std::string> expected = {"set 16=0", "set 17=0", "set 18=0", "set 19=0", c.call};
    // Only result 2 brings a box, and it stands between m46(0) and m46(1); results 0 and 1 are
    // returned without a word.
    if (c.result == 2) expected.insert(expected.end(), {"m46(0)", "box 2003", "m46(1)"});
    EXPECT_EQ(log, expected);
  }
}

TEST_F(OstraTest, ModalBracketEndsOnEveryWayOut) {
  COstra ostra;
  ASSERT_TRUE(ostra.Create("", 0, QRect(), &view, 1000));
  auto dialog = [&](bool fail) {
    CModalBracket bracket(ostra);
    log.push_back("dialog");
    // Leaves before "after" is logged, yet m46(1) still follows, because the bracket's destructor
    // sends it when the scope is left.
    if (fail) return;
    log.push_back("after");
  };
  dialog(true);
  dialog(false);
  EXPECT_THAT(log, ElementsAre("m46(0)", "dialog", "m46(1)", "m46(0)", "dialog", "after", "m46(1)"));
}

TEST_F(OstraTest, PlacementUsesDefaultsAndMinimumSize) {
  COstra ostra;
  ASSERT_TRUE(ostra.Create("", 0, QRect(), &view, 1000));
  QWidget frame;
  struct Case {
    int32_t l, t, w, h;
    QSize expected;
  };
  const Case cases[] = {
      {10, 20, 0, 0, QSize(400, 300)},    // 0 = the module's default
      {10, 20, 50, 40, QSize(200, 150)},  // never below the minimum
      {10, 20, 640, 480, QSize(640, 480)},
  };
  for (const auto& c : cases) {
    // Set in the fake's own table, standing for a placement the host already holds when the frame
    // is placed.
    fake->props[HostProp_WindowLeft] = c.l;
    fake->props[HostProp_WindowTop] = c.t;
    fake->props[HostProp_WindowWidth] = c.w;
    fake->props[HostProp_WindowHeight] = c.h;
    ostra.PlaceFrame(&frame, QSize(400, 300), QSize(200, 150));
    EXPECT_EQ(frame.size(), c.expected);
    EXPECT_EQ(frame.pos(), QPoint(c.l, c.t));
  }
}

TEST_F(OstraTest, ClosingWritesPlacementBeforeSayingSo) {
  COstra ostra;
  ASSERT_TRUE(ostra.Create("", 0, QRect(), &view, 1000));
  QWidget frame;
  frame.move(30, 40);
  frame.resize(320, 240);
  // With false only the position is written; with true the size follows it. In both cases m25(0)
  // comes last, so the placement is already with the host when it hears of the closing.
  ostra.CloseWindow(&frame, false);
  EXPECT_THAT(log, ElementsAre("set 16=30", "set 17=40", "m25(0)"));
  log.clear();
  ostra.CloseWindow(&frame, true);
  EXPECT_THAT(log, ElementsAre("set 16=30", "set 17=40", "set 18=320", "set 19=240", "m25(0)"));
}

TEST_F(OstraTest, WrappersCallTheirDispatchIds) {
  COstra ostra;
  ASSERT_TRUE(ostra.Create("", 0, QRect(), &view, 1000));
  ostra.SetParentRecord(5);
  ostra.SetCreateFlag(1);
  ostra.SetStartDate(20240131);
  ostra.SetEndDate(20240201);
  ostra.SetStartTime(930);
  ostra.SetEndTime(1015);
  ostra.SetSearchKinds(63);
  ostra.SetRecordId(77);
  ostra.SetDatabaseId(2);
  ostra.SetDocumentPath("C:\\doc.txt");
  EXPECT_EQ(ostra.GetStartDate(), 20240131);
  EXPECT_EQ(ostra.GetEndDate(), 20240201);
  EXPECT_EQ(ostra.GetStartTime(), 930);
  EXPECT_EQ(ostra.GetEndTime(), 1015);
  EXPECT_EQ(ostra.GetRecordId(), 77);
  // Drops the entries of the setters and getters above, leaving only the method calls for the list
  // below. There, 0x4000 shows as 16384, 0x4001 as 16385 and 0x10001 as 65537.
  log.clear();
  ostra.SendToOrganizer(2, intptr_t{0});
  ostra.SelectDate(2024, 1, 31);
  ostra.SelectDateRange();
  ostra.Notify(0x4000);
  ostra.GetDatabaseList(8, intptr_t{0});
  ostra.NotifyBox(101, 0x4001);
  ostra.ActivateSubDialog(12, 2);
  ostra.Activated();
  EXPECT_EQ(ostra.GetSecretMode(2), 1);
  ostra.ShowCalendarSettings(0x10001);
  EXPECT_THAT(log, ElementsAre("m23(2)", "m27(2024,1,31)", "m28()", "m29(16384)", "m30(8)",
                               "m31(101,16385)", "m32(12,2)", "m40()", "m41(2)", "m45(65537)"));
}

TEST_F(OstraTest, EventsReachTheViewsHandlersWithTheirArguments) {
  COstra ostra;
  ASSERT_TRUE(ostra.Create("", 0, QRect(), &view, 1000));
  struct Case {
    CHostEvent event;
    std::string seen;
  };
  int32_t found = 0;
  const Case cases[] = {
      {{HostEvent_TimeModeChange, {}, nullptr}, "time"},
      {{HostEvent_StartDayChange, {}, nullptr}, "startday"},
      {{HostEvent_HolidayChange, {}, nullptr}, "holiday"},
      {{HostEvent_DateChange, {2024, 2, 29, 1}, nullptr}, "date 2024,2,29,1"},
      {{HostEvent_DateRangeChange, {2024, 1, 1, 2024, 3, 31}, nullptr}, "range 2024,1,1,2024,3,31"},
      {{HostEvent_QueryClose, {}, nullptr}, "close"},
      {{HostEvent_SecretModeChange, {}, nullptr}, "secret"},
      {{HostEvent_BoxChange, {104, 0x4002}, nullptr}, "box 104,16386"},
      {{HostEvent_ActivateSubDialog, {2}, &found}, "sub 2"},
      {{HostEvent_Restart, {}, nullptr}, "restart"},
      {{HostEvent_UIChangeState, {0}, nullptr}, "ui 0"},
      {{HostEvent_Refresh, {}, nullptr}, "refresh"},
      {{99, {}, nullptr}, ""},
  };
  for (const auto& c : cases) {
    view.seen.clear();
    ostra.FireHostEvent(c.event);
    // An event that reached no handler leaves seen empty, where front() may not be called; it
    // counts as "", which is what the unknown id 99 expects.
    EXPECT_EQ(view.seen.empty() ? "" : view.seen.front(), c.seen) << c.event.id;
  }
  EXPECT_EQ(found, 1);
}

// The bits do not follow the ids' order (event 4 has 0x0010, event 5 has 0x0001), so they cannot
// be had by shifting. The mask 0xA144 used above is thus events 2, 7, 8, 14 and 16. Ids without a
// bit give 0.
TEST(HostEventMaskBit, EachEventHasItsBit) {
  const std::pair<int32_t, int32_t> cases[] = {
      {5, 0x0001}, {2, 0x0004}, {3, 0x0008}, {4, 0x0010}, {6, 0x0020},  {8, 0x0040},
      {9, 0x0080}, {7, 0x0100}, {10, 0x0200}, {12, 0x0800}, {14, 0x2000}, {16, 0x8000},
      {1, 0},      {11, 0},     {13, 0},     {15, 0},
  };
  for (const auto& [event, bit] : cases) EXPECT_EQ(HostEventMaskBit(event), bit) << event;
}

}  // namespace
