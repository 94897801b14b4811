// "Send to organizer" through the host reaches the stand-in engine.
#include "HostFixture.h"

#include "SyndrelEngine.h"
#include "TestEnv.h"
#include "TextBox.h"
#include "TruvelConverter.h"

#include "SelectTips.h"

#include <cstdlib>
#include <string>

namespace {

// Writes one line per record id; reading is not needed here.
class CLineWriter : public CTruvelConverter {
 public:
  int SetWriteCSVLineInfo(QWidget*, CULDAObj*, TRUVELPROP*, long, CSelectTips& ids, int* lineCount, int hide,
                          int) override {
    m_ids.assign(ids.begin(), ids.end());
    m_hide = hide;
    *lineCount = static_cast<int>(m_ids.size());
    m_next = 0;
    return 0;
  }
  int WriteCSVLineToBuffer(long*) override {
    m_text += "REC," + std::to_string(m_ids.at(m_next++)) + "," + std::to_string(m_hide) + "\r\n";
    return 0;
  }
  int StopWriteCSVLineToBuffer() override { return 0; }
  const char* GetCSVDataBuffer() override { return m_text.empty() ? nullptr : m_text.c_str(); }
  int FreeCSVBuffer() override {
    m_text.clear();
    return 0;
  }
  int AddCSVBuffer(const unsigned char*, unsigned long) override { return -1; }
  int SetReadCSVLineInfo(QWidget*, CULDAObj*, TRUVELPROP*, long, unsigned int) override { return -6; }
  int ReadCSVLineFromBuffer(int*, long*, int*, long*, long*, unsigned short*) override { return -1; }
  int StopReadCSVLineFromBuffer(int) override { return -1; }
  int EndReadCSVLineFromBuffer() override { return -1; }

 private:
  std::vector<uint32_t> m_ids;
  size_t m_next = 0;
  int m_hide = 0;
  std::string m_text;
};

TEST_F(HostFixture, SendToOrganizerHandsTheRecordsToTheEngine) {
  const std::string socket = korvtest::TestDir() + "/syd.sock";
  setenv("KORVASTEL_SYNDREL_SOCKET", socket.c_str(), 1);
  CSyndrelEngine::Options options;
  options.socketPath = socket;
  CSyndrelEngine engine(options);
  ASSERT_TRUE(engine.Start());
  const auto oldFactory = SetTruvelConverterFactory([] { return std::make_unique<CLineWriter>(); });
  const auto oldBox = SetTextBoxFunction([](QWidget*, const std::string&, UINT) { return IDOK; });

  QWidget* w = Open(kTestDocKind);
  ASSERT_TRUE(w);
  host->SetSecretMode(1, 1);
  CSelectTips tips{7, 9};
  EXPECT_EQ(Ostra(w)->SendToOrganizer(1, &tips), 0);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(engine.Received(), std::vector<std::string>{"REC,7,1\r\nREC,9,1\r\n"});

  host.reset();  // the host lets the engine go
  SetTextBoxFunction(oldBox);
  SetTruvelConverterFactory(oldFactory);
  const auto requests = engine.Requests();
  EXPECT_EQ(requests.back(), 1);
  engine.Stop();
  unsetenv("KORVASTEL_SYNDREL_SOCKET");
}

}  // namespace
