// Sending one record: the host is asked to send, with the protocol the
// line calls for already set.
#include "ChildProcess.h"
#include "HostIds.h"
#include "ModuleTestHost.h"
#include "Ostra.h"
#include "QuenbyApp.h"
#include "RecordSend.h"
#include "Registry.h"
#include "RegistryLockHolder.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <algorithm>
#include <chrono>

namespace {

class RecordSendTest : public korvtest::ModuleTest {
 protected:
  RecordSendTest() : ModuleTest("send") {}
};

TEST_F(RecordSendTest, TheProtocolFollowsTheLineAndTheHostSends) {
  QWidget view;
  COstra ostra;
  ASSERT_TRUE(ostra.CreateForWindow(&view, 1, WindowKind_Memo, &view, 0, nullptr));
  CQuenbyApp* app = GetPartsApp();
  const struct {
    const char* what;
    int lineType;
    int sendType;
    int protocol;
  } cases[] = {{"a cable: the send type's", 1, 3, 3}, {"infrared: the first", 2, 3, 1}, {"a modem: the first", 4, 2, 1}};
  for (const auto& c : cases) {
    ASSERT_TRUE(app->WriteProfileInt("CommProp", "LineType", c.lineType));
    ASSERT_TRUE(app->WriteProfileInt("Quenby", "SendType", c.sendType));
    ASSERT_TRUE(app->WriteProfileInt("CommProp", "SendProtocol", 0));
    m_log.methods.clear();
    SendRecordToOrganizer(ostra, m_db, 12);
    EXPECT_EQ(app->GetProfileInt("CommProp", "SendProtocol", 0), c.protocol) << c.what;
    EXPECT_EQ(std::count(m_log.methods.begin(), m_log.methods.end(), static_cast<int32_t>(HostMethod_SendToOrganizer)),
              1)
        << c.what;
  }
  // The settings as a later test expects them.
  app->WriteProfileInt("CommProp", "LineType", 0);
  app->WriteProfileInt("Quenby", "SendType", 1);
  app->WriteProfileInt("CommProp", "SendProtocol", 0);
}

// Behind another program stopped in its settings write: a send whose
// protocol is the one stored goes at once, with nothing written; one whose
// protocol the settings cannot take is told and not made, since the link
// would speak the one stored. The send used to go whatever the setting.
TEST_F(RecordSendTest, AProtocolTheSettingsDoNotTakeIsToldAndNothingSent) {
  QWidget view;
  COstra ostra;
  ASSERT_TRUE(ostra.CreateForWindow(&view, 1, WindowKind_Memo, &view, 0, nullptr));
  CQuenbyApp* app = GetPartsApp();
  ASSERT_TRUE(app->WriteProfileInt("CommProp", "LineType", 1));
  ASSERT_TRUE(app->WriteProfileInt("Quenby", "SendType", 0));
  ASSERT_TRUE(app->WriteProfileInt("CommProp", "SendProtocol", 0));
  const auto sends = [&] {
    return std::count(m_log.methods.begin(), m_log.methods.end(), static_cast<int32_t>(HostMethod_SendToOrganizer));
  };
  int waits = 0;
  Registry::SetReplaceHook([&](Registry::ReplaceStep step) { waits += step == Registry::ReplaceStep::LockBusy; });
  Registry::SetWriteLockWait(std::chrono::milliseconds(20));
  korvtest::CChildProcess stopped(korvtest::HoldRegistryWriteLock);
  ASSERT_TRUE(korvtest::StoppedWithTheLock(stopped));
  m_log.methods.clear();
  SendRecordToOrganizer(ostra, m_db, 12);
  EXPECT_EQ(sends(), 1);
  EXPECT_EQ(waits, 0);
  EXPECT_TRUE(m_boxes.empty());

  // Over another line the first protocol, which the settings cannot take.
  ASSERT_EQ(app->GetProfileInt("CommProp", "SendProtocol", 1), 0);
  EXPECT_FALSE(SendRecordsToOrganizer(ostra, &view, m_db, CSelectTips{12}, 1));
  EXPECT_EQ(sends(), 1);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_NE(m_boxes[0].find("送信しませんでした"), std::string::npos) << m_boxes[0];
  EXPECT_NE(m_boxes[0].find("止まっています"), std::string::npos) << m_boxes[0];
  EXPECT_EQ(app->GetProfileInt("CommProp", "SendProtocol", 1), 0);
  stopped.Go();
  EXPECT_EQ(stopped.Wait(), 0);
  Registry::SetWriteLockWait(Registry::kWriteLockWait);
  Registry::SetReplaceHook(nullptr);

  EXPECT_TRUE(SendRecordsToOrganizer(ostra, &view, m_db, CSelectTips{12}, 1));
  EXPECT_EQ(sends(), 2);
  EXPECT_EQ(app->GetProfileInt("CommProp", "SendProtocol", 0), 1);
  app->WriteProfileInt("CommProp", "LineType", 0);
  app->WriteProfileInt("Quenby", "SendType", 1);
  app->WriteProfileInt("CommProp", "SendProtocol", 0);
}

}  // namespace
