// Sending one record: the host is asked to send, with the protocol the
// line calls for already set.
#include "HostIds.h"
#include "ModuleTestHost.h"
#include "Ostra.h"
#include "QuenbyApp.h"
#include "RecordSend.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <algorithm>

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

}  // namespace
