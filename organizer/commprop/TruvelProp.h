#pragma once
// TRUVELPROP: the communication settings of the organizer link, one set per
// user. They travel between libraries as this plain record (the caller owns
// it) and are kept under Software\Velto\KORVSTL\CommProp, one value per
// field, named as the field. Texts are CP932 bytes.
//
// The three exports below are the library's own; every module that drags
// records out as a suite CSV file, the organizer conversion and the link
// read the settings through GetCommProp.
#include <cstdint>
#include <string>

struct TRUVELPROP {
  std::string ASKPort = "COM2";
  std::string IrDAPort = "COM4";
  std::string SerialPort = "COM1";
  std::string SydAddr = "NULLMODEM";
  int32_t IrEnable = 1;
  int32_t SerialEnable = 1;
  int32_t ReceiveMode = 0;  // nonzero: serial cable; 0: infrared
  int32_t SendMode = 0;
  int32_t IrMode = 0;  // with ReceiveMode 0: nonzero IrDA, 0 the ASK adapter
  int32_t SendProtocol = 1;
  int32_t Target = 0;
  int32_t BupTarget = 0;
  int32_t AddressMode = 0;
  int32_t BaudRate = 9600;
  uint8_t ByteSize = 8;
  uint8_t StopBits = 0;
  uint8_t Parity = 0;
  int32_t Xflow = 1;
  int32_t CTSflow = 0;
  int32_t CableBaudRate = 9600;
  uint8_t CableByteSize = 8;
  uint8_t CableStopBits = 0;
  uint8_t CableParity = 0;
  int32_t CableXflow = 1;
  int32_t CableCTSflow = 0;
  int32_t ModemBaudRate = 19200;
  uint8_t ModemByteSize = 8;
  uint8_t ModemStopBits = 0;
  uint8_t ModemParity = 0;
  int32_t ModemXflow = 0;
  int32_t ModemCTSflow = 1;
};

// Fills every field from the store (defaults for what is missing); always 0.
int GetCommProp(TRUVELPROP* prop);
// Writes every field; 1 when all were written, 0 at the first failure
// (values written before it stay). Nothing is written while the suite's key
// Software\Velto\KORVSTL does not exist.
int SetCommProp(const TRUVELPROP* prop);
// The six texts of the engine's connection string; always 1.
int GetSydParams(std::string* mode, std::string* when, std::string* adapter, std::string* port,
                 std::string* flow, std::string* line);

// The line text of the plain set for the serial cable, as the engine and the
// cable adapter take it: "baud=%d parity=%s stop=%d data=%d".
std::string SerialLineText(const TRUVELPROP& prop);
// The flow text of the plain set: "flow=both", "flow=soft", "" or "flow=none".
std::string SerialFlowText(const TRUVELPROP& prop);
// "VELTO RX-J48" when the application profile asks for that ASK adapter
// ("CommProp"/"CommInterFace" 1), else empty.
std::string AskInterfaceText();
