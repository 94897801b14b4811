#pragma once
// The communication settings record. The organizer link owns it (reads and
// writes it under the registry key CommProp); the organizer data conversion
// reads its output form (Target) and address form (AddressMode). Both stand
// on the kit, so the record lives here.
#include <cstdint>
#include <string>

struct TRUVELPROP {
  std::string ASKPort = "COM2";
  std::string IrDAPort = "COM4";
  std::string SerialPort = "COM1";
  std::string SydAddr = "NULLMODEM";
  int32_t IrEnable = 1;
  int32_t SerialEnable = 1;
  int32_t ReceiveMode = 0;
  int32_t SendMode = 0;
  int32_t IrMode = 0;
  int32_t SendProtocol = 1;
  int32_t Target = 0;  // output form 0-4 of the suite CSV text
  int32_t BupTarget = 0;
  int32_t AddressMode = 0;  // 1: addresses in form 0 are written in their office form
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
