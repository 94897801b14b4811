// The application object's settings: where each lives and how the send
// settings follow from the organizer link's communication settings.
#include "BoxRequest.h"
#include "CodePage.h"
#include "PIMFont.h"
#include "PIMTime.h"
#include "QuenbyApp.h"
#include "Registry.h"
#include "TestEnv.h"
#include "UrlCatcher.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QSignalSpy>
#include <QUrl>

namespace {

// Checks the application object's getters and setters against the registry, with one side writing
// a value and the other reading it back, so a mismatch in key or value name shows. Later steps in
// a test build on values stored by earlier ones, so their order matters. Signal spies count the
// announcements of a new date or time mode. The last test swaps in its own URL handlers and
// message box answerer before the first address is tried, and takes them out again before judging
// the results.
constexpr const char* kSuite = "Software\\Velto\\KORVSTL";
constexpr const char* kComm = "Software\\Velto\\KORVSTL\\CommProp";

TEST(QuenbySettings, CurrentDateIsSharedAndUnsetAnswersZero) {
  CQuenbyApp* app = GetPartsApp();
  CPIMTime day(2024, 3, 9, 0, 0, 0);
  QSignalSpy changed(app, &CQuenbyApp::currentDateChanged);
  app->SetCurrentDate(day);
  // Starts at a value other than day, so the comparison below proves that GetCurrentDate filled
  // it.
  CPIMTime back(int64_t{5});
  ASSERT_NE(app->GetCurrentDate(&back), 0);
  EXPECT_EQ(back, day);
  EXPECT_EQ(changed.count(), 1);
  app->SetCurrentDate(day);  // the same day is no change
  EXPECT_EQ(changed.count(), 1);
}

TEST(QuenbySettings, TimeModeAndFirstWeekdayAreStoredAndCheckedAndAnnounced) {
  CQuenbyApp* app = GetPartsApp();
  EXPECT_EQ(app->GetTimeMode(), 1);  // a fresh registry: 24-hour
  EXPECT_EQ(app->GetStartDayOfWeek(), 1);
  QSignalSpy mode(app, &CQuenbyApp::timeModeChanged);
  ASSERT_TRUE(app->SetTimeMode(2));
  // A refused mode must leave the stored 2 alone and announce nothing, hence the single signal
  // below.
  EXPECT_FALSE(app->SetTimeMode(12));
  EXPECT_EQ(Registry::ReadDword(std::string(kSuite) + "\\Quenby", "TimeMode"), 2u);
  EXPECT_EQ(app->GetTimeMode(), 2);
  EXPECT_EQ(mode.count(), 1);

  ASSERT_TRUE(app->SetStartDayOfWeek(2));
  // 0 and 8 lie just outside the accepted 1 to 7; the 2 stored before must survive both.
  EXPECT_FALSE(app->SetStartDayOfWeek(0));
  EXPECT_FALSE(app->SetStartDayOfWeek(8));
  EXPECT_EQ(app->GetStartDayOfWeek(), 2);
  // A stored value out of range reads as Sunday.
  Registry::WriteDword(std::string(kSuite) + "\\Quenby", "StartDayOfWeek", 9);
  // The 9 went straight to the registry past the setter's check, so the getter has to check the
  // range itself.
  EXPECT_EQ(app->GetStartDayOfWeek(), 1);
}

TEST(QuenbySettings, SendSettingsFollowTheCommunicationSettings) {
  struct Case {
    DWORD receiveMode, irMode;
    int lineType;
  };
  CQuenbyApp* app = GetPartsApp();
  // With ReceiveMode 1 the line type is 1 whatever IrMode says; with ReceiveMode 0, IrMode 1 gives
  // 2 and IrMode 0 gives 3.
  for (const Case& c : {Case{1, 0, 1}, Case{1, 1, 1}, Case{0, 1, 2}, Case{0, 0, 3}}) {
    Registry::WriteDword(kComm, "ReceiveMode", c.receiveMode);
    Registry::WriteDword(kComm, "IrMode", c.irMode);
    EXPECT_EQ(app->GetLineType(), c.lineType) << c.receiveMode << c.irMode;
  }
  // A stored LineType wins over the derived one: the modes left by the loop's last case, 0 and 0,
  // would give 3.
  Registry::WriteDword(kComm, "LineType", 4);
  EXPECT_EQ(app->GetLineType(), 4);

  Registry::WriteDword(kComm, "Target", 3);
  Registry::WriteDword(kComm, "SendMode", 1);
  EXPECT_EQ(app->GetTarget(), 3);
  EXPECT_EQ(app->GetSendMode(), 1);
  app->SetSendProtocol(0);
  EXPECT_EQ(Registry::ReadDword(kComm, "SendProtocol"), 0u);
  app->SetAddressMode(1);
  EXPECT_EQ(Registry::ReadDword(kComm, "AddressMode"), 1u);
  EXPECT_EQ(app->GetAddressMode(), 1);

  // The library's own values: 1 until set.
  EXPECT_EQ(app->GetLineInfo(), 1);
  EXPECT_EQ(app->GetLineMode(1), 1);
  EXPECT_EQ(app->GetLineMode(2), 1);
  EXPECT_EQ(app->GetLineMode(3), 0);
  EXPECT_EQ(app->GetSendType(), 1);
  // A stored 0 must be told apart from a missing value, which reads as 1.
  app->WriteProfileInt("Quenby", "LineInfo", 0);
  EXPECT_EQ(app->GetLineInfo(), 0);
}

TEST(QuenbySettings, ProfileSectionsAreSubkeysAndRootDirIsTheSuitesFolder) {
  CQuenbyApp* app = GetPartsApp();
  // Without a registry value: the folder the engine uses, with a separator.
  EXPECT_EQ(app->GetProfileString("", "ROOTDIR", ""), Utf8ToCp932(korvtest::DataDir()) + "/");
  // An empty section name means the suite's own key, so this value is found by the next read and
  // replaces the default folder.
  ASSERT_TRUE(Registry::WriteString(kSuite, "ROOTDIR", "C:\\Korvastel\\"));
  EXPECT_EQ(app->GetProfileString("", "ROOTDIR", ""), "C:\\Korvastel\\");

  EXPECT_EQ(app->GetProfileInt("Harnel", "ViewMode", 2), 2);
  ASSERT_TRUE(app->WriteProfileInt("Harnel", "ViewMode", 4));
  EXPECT_EQ(Registry::ReadDword(std::string(kSuite) + "\\Harnel", "ViewMode"), 4u);
  // The sign must survive storage; the differing default of 10 would show if the value were not
  // found.
  ASSERT_TRUE(app->WriteProfileInt("Application", "Left", -10));
  EXPECT_EQ(app->GetProfileInt("Application", "Left", 10), -10);
  EXPECT_EQ(app->GetProfileString("Main", "Missing", "dflt"), "dflt");
}

TEST(QuenbySettings, FontsAreMadeOnceAndDiffer) {
  CQuenbyApp* app = GetPartsApp();
  CFont* normal = app->GetAppFont(1);
  ASSERT_NE(normal, nullptr);
  EXPECT_EQ(app->GetAppFont(1), normal);
  EXPECT_EQ(app->GetAppFont(2), normal);
  EXPECT_TRUE(app->GetAppFont(4)->Font().bold());
  EXPECT_LT(app->GetAppFont(5)->Font().pointSize(), normal->Font().pointSize());
  EXPECT_NE(app->GetAppPalette(), nullptr);
}

TEST(QuenbySettings, OnlyWebAndMailAddressesAreOpened) {
  UrlCatcher catcher;
  // The refused schemes are caught too, so an address let through by mistake would be counted in
  // the catcher instead of reaching the desktop.
  for (const char* scheme : {"http", "https", "mailto", "file", "javascript", "smb"})
    QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "Open");
  std::vector<std::string> boxes;
  // Answers each message box with OK so the test does not wait for a user, and keeps its text as
  // UTF-8 to match the literals below.
  const BoxAnswerer previous = SetBoxAnswerer([&](const CBoxRequest& r) {
    boxes.push_back(Cp932ToUtf8(r.text));
    return IDOK;
  });
  CQuenbyApp* app = GetPartsApp();
  EXPECT_TRUE(app->SetUrlAddress("mailto:taro@example.jp"));
  EXPECT_TRUE(app->SetUrlAddress(" https://example.jp/a?b=c "));
  EXPECT_TRUE(app->SetUrlAddress("HTTP://example.jp"));
  // The last three have an accepted scheme with nothing behind it, or no scheme at all.
  for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "smb://host/share", "/usr/bin/xterm",
                              "mailto:", "http://", "example.jp"})
    EXPECT_FALSE(app->SetUrlAddress(refused)) << refused;
  SetBoxAnswerer(previous);
  for (const char* scheme : {"http", "https", "mailto", "file", "javascript", "smb"})
    QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));

  ASSERT_EQ(catcher.opened.size(), 3);
  EXPECT_EQ(catcher.opened[0], QUrl("mailto:taro@example.jp"));
  EXPECT_EQ(catcher.opened[1].host(), QStringLiteral("example.jp"));
  // One box for each of the seven refused addresses, in the loop's order, and none for the three
  // opened.
  ASSERT_EQ(boxes.size(), 7u);
  EXPECT_NE(boxes[0].find("file:///etc/passwd"), std::string::npos);
  EXPECT_NE(boxes[0].find("開けません"), std::string::npos);
}

}  // namespace
