/*
 * These tests cover what a module's window can ask of the host through its COstra, and what the
 * other windows are told as a result. Open takes a kind and, optionally, an event mask, a database
 * id and parameters. A test then acts through Ostra(window) or on the host itself and compares the
 * strings from Events, each an event number, a colon and the arguments, as in "5:2024,5,6,0".
 * MakeHost replaces the host, so windows are gone afterwards while stored settings such as
 * placement and secret mode remain.
 */
#include "HostFixture.h"

#include "HostIds.h"
#include "HostSettings.h"
#include "SelectTips.h"

#include <functional>

namespace {
// All sixteen mask bits. Taking one case's bit away leaves the rest: without 0x0001 the mask is
// 0xFFFE.
constexpr int32_t kAll = 0xFFFF;
}

TEST_F(HostFixture, EventsReachOnlyWindowsWhoseMaskAsksForThem) {
  struct Case {
    const char* name;
    int32_t bit;
    std::function<void(CHost&, COstra&)> trigger;  // done from the other window
    QString expected;
  };
  // Arguments are expected in decimal, so the box value 0x4001 reads 16385.
  const Case cases[] = {
      {"date", 0x0001, [](CHost&, COstra& o) { o.SelectDate(2024, 5, 6); }, "5:2024,5,6,0"},
      {"range", 0x0020,
       [](CHost&, COstra& o) {
         // Both dates must be set before SelectDateRange, which takes no arguments and sends the
         // dates held by the sender's COstra, split into year, month and day.
         o.SetStartDate(20240101);
         o.SetEndDate(20241231);
         o.SelectDateRange();
       },
       "6:2024,1,1,2024,12,31"},
      {"refresh", 0x8000, [](CHost&, COstra& o) { o.Notify(0x4000); }, "16:"},
      {"box", 0x0080, [](CHost&, COstra& o) { o.NotifyBox(104, 0x4001); }, "9:104,16385"},
      {"modal", 0x2000, [](CHost&, COstra& o) { o.ChangeUIState(0); }, "14:0"},
      {"subdialog", 0x0200, [](CHost&, COstra& o) { o.ActivateSubDialog(kTestListKind, 1); }, "10:1"},
      {"secret", 0x0040, [](CHost& h, COstra&) { h.SetSecretMode(1, 1); }, "8:1"},
      {"timemode", 0x0004, [](CHost& h, COstra&) { h.SetTimeMode(2); }, "2:"},
      {"startday", 0x0008, [](CHost& h, COstra&) { h.SetStartDay(2); }, "3:"},
      {"close", 0x0100, [](CHost& h, COstra&) { h.QueryCloseAll(); }, "7:"},
  };
  for (const auto& c : cases) {
    for (const bool asked : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (asked ? " asked" : " not asked"));
      // A new host for each pass keeps windows and events of the previous pass out of the count.
      MakeHost();
      QWidget* sender = Open(kTestDocKind, 0);
      // The asked pass sets only the case's bit, to show that it is enough. The other pass sets
      // every bit but that one, to show that no other bit lets the event through.
      QWidget* receiver = Open(kTestListKind, asked ? c.bit : (kAll & ~c.bit));
      ASSERT_TRUE(sender && receiver);
      QPointer<QWidget> alive = receiver;
      c.trigger(*host, *Ostra(sender));
      ASSERT_FALSE(alive.isNull());  // a closing window is only deleted later
      EXPECT_EQ(Events(receiver), asked ? QStringList{c.expected} : QStringList{});
      EXPECT_EQ(Events(sender), QStringList{});  // mask 0: nothing, also not its own
    }
  }
}

TEST_F(HostFixture, ModalBracketDisablesAndEnablesTheOtherWindows) {
  QWidget* modal = Open(kTestDocKind);
  QWidget* other = Open(kTestListKind);
  QWidget* third = Open(kBareDocKind);
  ASSERT_TRUE(modal && other && third);
  std::vector<bool> hostWindow;
  host->SetModalStateListener([&](bool enabled) { hostWindow.push_back(enabled); });

  COstra& ostra = *Ostra(modal);
  ostra.ChangeUIState(0);
  EXPECT_TRUE(modal->isEnabled());
  EXPECT_FALSE(other->isEnabled());
  EXPECT_FALSE(third->isEnabled());
  {
    // Brackets nest. When this inner one ends, the outer one is still open, so the other windows
    // must stay disabled, and the inner pair must send no "14:" events of its own.
    CModalBracket nested(ostra);  // a box from inside the dialog
  }
  EXPECT_FALSE(other->isEnabled());
  ostra.ChangeUIState(1);
  EXPECT_TRUE(other->isEnabled());
  EXPECT_TRUE(third->isEnabled());
  EXPECT_EQ(Events(other), (QStringList{"14:0", "14:1"}));
  EXPECT_EQ(Events(modal), QStringList{});
  EXPECT_EQ(hostWindow, (std::vector<bool>{false, true}));
  ostra.ChangeUIState(1);  // unmatched: nothing happens
  EXPECT_EQ(Events(other).size(), 2);
}

TEST_F(HostFixture, AWindowClosingInsideItsBracketLeavesTheOthersEnabled) {
  QWidget* modal = Open(kTestDocKind);
  QWidget* other = Open(kTestListKind);
  Ostra(modal)->ChangeUIState(0);
  ASSERT_FALSE(other->isEnabled());
  // The window goes without its closing ChangeUIState(1). The host has to end the bracket for it,
  // or the other windows would stay disabled.
  delete modal;
  EXPECT_TRUE(other->isEnabled());
}

TEST_F(HostFixture, PlacementIsRememberedPerKindAcrossARestart) {
  QWidget* w = Open(kTestDocKind);
  ASSERT_TRUE(w);
  w->move(50, 60);
  w->resize(333, 222);
  w->close();
  EXPECT_EQ(HostSettings::ReadPlacement(kTestDocKind), (CPlacement{50, 60, 333, 222}));

  // The placement now has to come from the settings, since the host that saw the window close is
  // gone.
  MakeHost();
  QWidget* again = Open(kTestDocKind);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->pos(), QPoint(50, 60));
  EXPECT_EQ(again->size(), QSize(333, 222));
  QWidget* otherKind = Open(kTestListKind);
  EXPECT_EQ(otherKind->size(), QSize(300, 200));  // the module's default

  // A caller that gives a placement gets it.
  CWindowParams params;
  params.props = {{HostProp_WindowLeft, 5}, {HostProp_WindowTop, 6}, {HostProp_WindowWidth, 400},
                  {HostProp_WindowHeight, 300}};
  // This kind has 333 by 222 stored at this point, so getting 400 by 300 shows that the caller's
  // values win over the remembered ones.
  QWidget* placed = Open(kTestDocKind, kAll, 1, params);
  EXPECT_EQ(placed->pos(), QPoint(5, 6));
  EXPECT_EQ(placed->size(), QSize(400, 300));
}

TEST_F(HostFixture, OpenMethodsHandTheParametersToTheNewWindow) {
  QWidget* caller = Open(kTestListKind);
  COstra& ostra = *Ostra(caller);
  ostra.SetStartDate(20240315);
  ostra.SetRecordId(0);
  ostra.SetWindowLeft(99);  // cleared by the asking sequence
  // The result is 1 when a window was opened and 2 when none was, as the calls at the end of this
  // test show.
  EXPECT_EQ(ostra.AskNewRecordWindow(5, kTestDocKind), 1);
  QWidget* entry = host->Windows().back()->Owner();
  EXPECT_EQ(entry->property("dbId").toInt(), 5);
  EXPECT_EQ(entry->property("startDate").toInt(), 20240315);
  EXPECT_EQ(entry->property("recordId").toInt(), 0);
  // A window that shows a record and asks for a new one gets an empty one,
  // not a second window on its own record.
  ostra.SetRecordId(42);
  EXPECT_EQ(ostra.AskNewRecordWindow(5, kTestDocKind), 1);
  EXPECT_EQ(host->Windows().back()->Owner()->property("recordId").toInt(), 0);

  CSelectTips tips{11, 12};
  // New windows are added at the end of the list, so the old size is the index of the first one
  // opened for the tips. Each tip gets its own window, in the tips' order.
  const size_t before = host->Windows().size();
  EXPECT_EQ(ostra.OpenWindow(5, kTestDocKind, &tips), 1);
  ASSERT_EQ(host->Windows().size(), before + 2);
  EXPECT_EQ(host->Windows()[before]->Owner()->property("recordId").toInt(), 11);
  EXPECT_EQ(host->Windows()[before + 1]->Owner()->property("recordId").toInt(), 12);

  // The third argument reaches the list window as its record id.
  EXPECT_EQ(ostra.OpenListWindow(6, kTestListKind, 0x3009), 1);
  EXPECT_EQ(host->Windows().back()->Owner()->property("recordId").toInt(), 0x3009);
  EXPECT_EQ(host->Windows().back()->Owner()->property("dbId").toInt(), 6);

  // The typed zero chooses the overload that takes a number. A plain 0 could also be read as a
  // null pointer to tips.
  EXPECT_EQ(ostra.OpenWindow(5, 21, intptr_t{0}), 2);
  EXPECT_EQ(ostra.NewRecordWindow(5, 21), 2);
  CSelectTips none;
  // The kind could be opened, but with no tips there is nothing to open a window for, so the
  // result is 2.
  EXPECT_EQ(ostra.OpenWindow(5, kTestDocKind, &none), 2);
}

TEST_F(HostFixture, DatabaseListNamesTheDatabasesOfAKindsWindows) {
  QWidget* caller = Open(kTestDocKind, kAll, 1);
  Open(kTestListKind, kAll, 2);
  Open(kTestListKind, kAll, 3);
  Open(kTestListKind, kAll, 2);
  CDWordArray ids;
  // Three windows on databases 2, 3 and 2 give two ids: each database once, in the order first
  // met. The caller's database 1 is absent because its window is of another kind.
  EXPECT_EQ(Ostra(caller)->GetDatabaseList(kTestListKind, &ids), 2);
  EXPECT_EQ(ids, (CDWordArray{2, 3}));
  CDWordArray empty;
  EXPECT_EQ(Ostra(caller)->GetDatabaseList(kBareListKind, &empty), 0);
  EXPECT_TRUE(empty.IsEmpty());
}

TEST_F(HostFixture, SubDialogIsFoundInAnotherWindowOfTheKind) {
  QWidget* caller = Open(kTestDocKind);
  QWidget* list = Open(kTestListKind);
  // Makes the test window answer for subdialog 1, so the call below gives 1 for that id and 0 for
  // id 2, or for a kind with no window open.
  list->setProperty("subDialog", 1);
  COstra& ostra = *Ostra(caller);
  EXPECT_EQ(ostra.ActivateSubDialog(kTestListKind, 1), 1);
  EXPECT_EQ(ostra.ActivateSubDialog(kTestListKind, 2), 0);
  EXPECT_EQ(ostra.ActivateSubDialog(kBareListKind, 1), 0);
}

TEST_F(HostFixture, SecretModeIsKeptPerDatabase) {
  QWidget* one = Open(kTestDocKind, kAll, 1);
  QWidget* two = Open(kTestListKind, kAll, 2);
  host->SetSecretMode(1, 1);
  EXPECT_EQ(Ostra(one)->GetSecretMode(1), 1);
  EXPECT_EQ(Ostra(one)->GetSecretMode(2), 0);
  EXPECT_EQ(Events(one), QStringList{"8:1"});
  EXPECT_EQ(Events(two), QStringList{"8:0"});  // told, and finds its own mode unchanged
  MakeHost();
  EXPECT_EQ(host->SecretMode(1), 1);
}

TEST_F(HostFixture, RefreshGoesToTheOtherWindowsOfTheSameDatabase) {
  QWidget* caller = Open(kTestDocKind, kAll, 1);
  QWidget* same = Open(kTestListKind, kAll, 1);
  QWidget* other = Open(kTestListKind, kAll, 2);
  Ostra(caller)->Notify(0x4000);
  EXPECT_EQ(Events(same), QStringList{"16:"});
  EXPECT_EQ(Events(other), QStringList{});
  EXPECT_EQ(Events(caller), QStringList{});
}

TEST_F(HostFixture, WindowsThatTellTheirRefreshAreRefreshedOnceEach) {
  QWidget* caller = Open(kTestDocKind, kAll, 1);
  QWidget* one = Open(kTestListKind, kAll, 1);
  QWidget* two = Open(kTestListKind, kAll, 1);
  ASSERT_TRUE(caller && one && two);
  // With this property a window that gets a refresh calls Notify itself. Unless the host holds
  // those calls back, the windows would go on refreshing each other.
  for (QWidget* w : {caller, one, two}) w->setProperty("tellsRefresh", true);
  Ostra(caller)->Notify(0x4000);
  EXPECT_EQ(Events(one), QStringList{"16:"});
  EXPECT_EQ(Events(two), QStringList{"16:"});
  EXPECT_EQ(Events(caller), QStringList{});
  // The holding back must end with the first refresh. Now the caller gets its first event and
  // window two its second.
  Ostra(one)->Notify(0x4000);  // the next refresh is relayed again
  EXPECT_EQ(Events(caller), QStringList{"16:"});
  EXPECT_EQ(Events(two), (QStringList{"16:", "16:"}));
}

TEST_F(HostFixture, AskingForAnOpenDuplicateCheckRestartsIt) {
  setenv("KORV_TESTMOD_KIND", "33", 1);
  QWidget* dup = Open(33);
  ASSERT_TRUE(dup);
  const size_t count = host->Windows().size();
  // The result is 1 although no window is added: the open one is told to start again with event
  // 12.
  EXPECT_EQ(host->OpenKind(33, {}), 1);
  EXPECT_EQ(host->Windows().size(), count);
  EXPECT_EQ(Events(dup), QStringList{"12:"});
}

TEST_F(HostFixture, SendingAndCalendarSettingsWithoutTheirServices) {
  QWidget* w = Open(kTestDocKind);
  CSelectTips tips{1};
  EXPECT_EQ(Ostra(w)->SendToOrganizer(1, &tips), 0);
  EXPECT_EQ(errors.size(), 1u);  // said, not silent
  EXPECT_EQ(Ostra(w)->ShowCalendarSettings(0), 0);
  // Before this the answer is 0. From here on the handler's own result is passed back, 1 for 0 and
  // 0 for anything else.
  host->SetCalendarSettingsHandler([](int32_t which, QWidget*) { return which == 0 ? 1 : 0; });
  EXPECT_EQ(Ostra(w)->ShowCalendarSettings(0), 1);
  EXPECT_EQ(Ostra(w)->ShowCalendarSettings(0x10001), 0);
}
