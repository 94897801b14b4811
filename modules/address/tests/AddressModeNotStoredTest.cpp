// The phone book / name card mode switched from the list's and the card's
// 表示 menu behind another program stopped in its settings write: the mode
// stays, the menu shows the mode in force, and a box says why. The choice
// used to do nothing and say nothing.
#include "AddressCardCommands.h"
#include "AddressCardFixture.h"
#include "AddressListCommands.h"
#include "AddressListFixture.h"
#include "ChildProcess.h"
#include "QuenbyApp.h"
#include "Registry.h"
#include "RegistryLockHolder.h"
#include "TestBytes.h"
#include "UserWay.h"

#include <QMainWindow>

#include <functional>

namespace {

// Chooses the name cards from the menu of frame, whose two items are
// phoneBook and nameCards, behind a stopped writer; boxes are the boxes the
// window showed.
void ExpectNameCardsNotTaken(QMainWindow* frame, UINT phoneBook, UINT nameCards, const std::vector<std::string>& boxes) {
  const std::string before = testbytes::ReadBytes(Registry::FilePath());
  Registry::SetWriteLockWait(std::chrono::milliseconds(20));
  korvtest::CChildProcess stopped(korvtest::HoldRegistryWriteLock);
  ASSERT_TRUE(korvtest::StoppedWithTheLock(stopped));
  QString why;
  EXPECT_TRUE(userway::ChooseMenuCommand(frame, nameCards, &why)) << why.toStdString();
  Registry::SetWriteLockWait(Registry::kWriteLockWait);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("「電話帳/名刺管理」の設定を保存できなかったため、変更していません。"), std::string::npos) << boxes[0];
  EXPECT_NE(boxes[0].find("止まっています"), std::string::npos) << boxes[0];
  EXPECT_EQ(GetPartsApp()->GetAddressMode(), 0);
  bool enabled = false, on = false;
  EXPECT_TRUE(userway::MenuItemState(frame, phoneBook, &enabled, &on) && on);
  EXPECT_TRUE(userway::MenuItemState(frame, nameCards, &enabled, &on) && !on);
  EXPECT_EQ(testbytes::ReadBytes(Registry::FilePath()), before);
  stopped.Go();
  EXPECT_EQ(stopped.Wait(), 0);

  // Let go, the same choice is taken, and nothing is said.
  EXPECT_TRUE(userway::ChooseMenuCommand(frame, nameCards, &why)) << why.toStdString();
  EXPECT_EQ(GetPartsApp()->GetAddressMode(), 1);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(userway::MenuItemState(frame, nameCards, &enabled, &on) && on);
  GetPartsApp()->SetAddressMode(0);
}

class AddressListModeNotStored : public addresstest::AddressListWindow {};

TEST_F(AddressListModeNotStored, TheNameCardsChosenBehindAStoppedWriterAreToldAndNotTaken) {
  ASSERT_TRUE(GetPartsApp()->SetAddressMode(0));
  CAddressListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  ExpectNameCardsNotTaken(FrameOf(v), AddrListCmd_PhoneBookMode, AddrListCmd_CardFileMode, m_boxes);
}

class AddressCardModeNotStored : public addresstest::AddressCardWindow {};

TEST_F(AddressCardModeNotStored, TheNameCardsChosenBehindAStoppedWriterAreToldAndNotTaken) {
  ASSERT_TRUE(GetPartsApp()->SetAddressMode(0));
  CAddressView* v = OpenCard(Put("山田"));
  ASSERT_NE(v, nullptr);
  ExpectNameCardsNotTaken(FrameOf(v), CardCmd_PhoneBook, CardCmd_NameCards, m_boxes);
}

}  // namespace
