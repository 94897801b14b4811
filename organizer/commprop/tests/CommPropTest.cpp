// The communication settings in the registry: defaults, types, the round
// trip and the six texts of the engine's connection string.
#include "TruvelProp.h"

#include "Registry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The paths are spelled out again and not taken from CCommPropStore, so a changed path there shows
// up as a failure here.
const char* const kSuite = "Software\\Velto\\KORVSTL";
const char* const kComm = "Software\\Velto\\KORVSTL\\CommProp";

struct SydParams {
  std::string mode, when, adapter, port, flow, line;
};

SydParams ReadSydParams() {
  SydParams p;
  // EXPECT is needed because ASSERT returns without a value and would not compile in a function
  // that returns one.
  EXPECT_EQ(GetSydParams(&p.mode, &p.when, &p.adapter, &p.port, &p.flow, &p.line), 1);
  return p;
}

TEST(CommProp, WithoutAStoreEveryFieldHasItsDefault) {
  TRUVELPROP prop;
  // These three start away from their defaults, so the checks below prove that GetCommProp
  // overwrote them.
  prop.ASKPort = "x";
  prop.BaudRate = 1;
  prop.ModemCTSflow = 0;
  EXPECT_EQ(GetCommProp(&prop), 0);
  EXPECT_EQ(prop.ASKPort, "COM2");
  EXPECT_EQ(prop.IrDAPort, "COM4");
  EXPECT_EQ(prop.SerialPort, "COM1");
  EXPECT_EQ(prop.SydAddr, "NULLMODEM");
  EXPECT_EQ(prop.IrEnable, 1);
  EXPECT_EQ(prop.SendProtocol, 1);
  EXPECT_EQ(prop.BaudRate, 9600);
  EXPECT_EQ(prop.ByteSize, 8);
  EXPECT_EQ(prop.Xflow, 1);
  EXPECT_EQ(prop.ModemBaudRate, 19200);
  EXPECT_EQ(prop.ModemCTSflow, 1);
  // The OR is 0 only when each of the six fields is 0.
  EXPECT_EQ(prop.ReceiveMode | prop.IrMode | prop.Target | prop.BupTarget | prop.CTSflow | prop.ModemXflow, 0);
}

TEST(CommProp, NothingIsWrittenWithoutTheSuiteKey) {
  TRUVELPROP prop;
  EXPECT_EQ(SetCommProp(&prop), 0);
  // The refused call must not leave an empty subkey behind either.
  EXPECT_FALSE(Registry::KeyExists(kComm));
}

TEST(CommProp, WrittenFieldsReadBackAndTheEnableFlagsAreAlwaysOne) {
  // Storing a value brings the suite's key into being, which SetCommProp requires. ROOTDIR itself
  // plays no part in the settings.
  ASSERT_TRUE(Registry::WriteString(kSuite, "ROOTDIR", "/tmp/x/"));
  TRUVELPROP prop;
  prop.SerialPort = "COM1";
  prop.ASKPort = "COM7";
  prop.SydAddr = "\x8c\x67\x91\xd1";  // CP932 text stays as bytes
  // Set to 0 to show that the field is ignored: both the stored value and the one read back are 1.
  prop.IrEnable = 0;
  prop.BupTarget = 4;
  prop.Parity = 2;
  prop.CableStopBits = 1;
  prop.ModemBaudRate = 38400;
  ASSERT_EQ(SetCommProp(&prop), 1);

  // Written as double words, texts without a terminating zero.
  EXPECT_EQ(Registry::ReadDword(kComm, "IrEnable"), 1u);
  // Parity is one byte in the record but a double word in the store.
  EXPECT_EQ(Registry::ReadDword(kComm, "Parity"), 2u);
  EXPECT_EQ(Registry::ReadString(kComm, "SerialPort"), std::string("COM1"));

  TRUVELPROP back;
  GetCommProp(&back);
  EXPECT_EQ(back.SerialPort, "COM1");  // not cut one short
  EXPECT_EQ(back.ASKPort, "COM7");
  EXPECT_EQ(back.SydAddr, prop.SydAddr);
  EXPECT_EQ(back.IrEnable, 1);
  EXPECT_EQ(back.BupTarget, 4);
  EXPECT_EQ(back.Parity, 2);
  EXPECT_EQ(back.CableStopBits, 1);
  EXPECT_EQ(back.ModemBaudRate, 38400);
}

TEST(CommProp, ATrailingZeroIsDroppedAndAWrongTypeReadsAsMissing) {
  // The length of 5 is given so that the string keeps its NUL; built from the literal alone it
  // would end after "COM3" and test nothing.
  ASSERT_TRUE(Registry::WriteString(kComm, "SerialPort", std::string("COM3\0", 5)));
  // The types are swapped on purpose here and in the next line: a number stored as text and a text
  // stored as a number must both give the default.
  ASSERT_TRUE(Registry::WriteString(kComm, "BaudRate", "19200"));
  ASSERT_TRUE(Registry::WriteDword(kComm, "ASKPort", 5));
  TRUVELPROP prop;
  GetCommProp(&prop);
  EXPECT_EQ(prop.SerialPort, "COM3");
  EXPECT_EQ(prop.BaudRate, 9600);
  EXPECT_EQ(prop.ASKPort, "COM2");
}

TEST(SydParams, TheCableLineAndFlowFollowThePlainSet) {
  ASSERT_TRUE(Registry::WriteString(kSuite, "ROOTDIR", "/tmp/x/"));
  TRUVELPROP prop;
  prop.ReceiveMode = 1;
  prop.Parity = 2;
  // StopBits 1 must come out as "stop=2" in the line text.
  prop.StopBits = 1;
  prop.ByteSize = 7;
  prop.BaudRate = 19200;
  // With only CTSflow on, the expected flow text is empty and not "flow=none".
  prop.Xflow = 0;
  prop.CTSflow = 1;
  prop.SerialPort = "COM5";
  ASSERT_EQ(SetCommProp(&prop), 1);
  const SydParams p = ReadSydParams();
  EXPECT_EQ(p.mode, "Modem");
  EXPECT_EQ(p.when, "always");
  EXPECT_EQ(p.adapter, "MODEM");
  EXPECT_EQ(p.port, "COM5");
  EXPECT_EQ(p.flow, "");
  EXPECT_EQ(p.line, "baud=19200 parity=E stop=2 data=7");
}

// The two text functions work on the record alone, so this test needs no registry key.
TEST(SydParams, FlowAndParityTexts) {
  struct Row {
    int x, cts;
    const char* flow;
  } rows[] = {{1, 1, "flow=both"}, {1, 0, "flow=soft"}, {0, 1, ""}, {0, 0, "flow=none"}};
  for (const Row& r : rows) {
    TRUVELPROP prop;
    prop.Xflow = r.x;
    prop.CTSflow = r.cts;
    EXPECT_EQ(SerialFlowText(prop), r.flow) << r.x << r.cts;
  }
  TRUVELPROP prop;
  // 5 is neither 1 nor 2 and so must read as no parity.
  prop.Parity = 5;
  EXPECT_EQ(SerialLineText(prop), "baud=9600 parity=N stop=1 data=8");
  prop.Parity = 1;
  EXPECT_EQ(SerialLineText(prop), "baud=9600 parity=O stop=1 data=8");
}

TEST(SydParams, TheAskAdapterNamesItsInterfaceOnlyForTheAskLine) {
  // ReceiveMode and IrMode are not stored, so their defaults of 0 select the ASK kind.
  ASSERT_TRUE(Registry::WriteDword(kComm, "CommInterFace", 1));
  SydParams p = ReadSydParams();
  EXPECT_EQ(p.mode, "ASK");
  EXPECT_EQ(p.adapter, "IRASK");
  EXPECT_EQ(p.port, "COM2");
  EXPECT_EQ(p.flow, "");
  EXPECT_EQ(p.line, "VELTO RX-J48");

  // CommInterFace is still 1 at this point, so the empty line below shows that the IrDA kind does
  // not use it.
  ASSERT_TRUE(Registry::WriteDword(kComm, "IrMode", 1));
  p = ReadSydParams();
  EXPECT_EQ(p.mode, "IrDA");
  EXPECT_EQ(p.adapter, "IRCOM");
  EXPECT_EQ(p.port, "COM4");
  EXPECT_EQ(p.line, "");
}

}  // namespace
