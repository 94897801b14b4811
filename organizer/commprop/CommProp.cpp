// The exports over the settings store, in the order the values are read and
// written.
#include "CommPropStore.h"
#include "TruvelProp.h"

#include "Registry.h"

#include <cstdio>

namespace {

// The cast keeps only the low eight bits of the stored 32-bit value, so a stored 263 comes back as
// 7. A default fits in a byte and passes through unchanged.
uint8_t ReadByte(const CCommPropStore& store, const char* name, uint8_t defaultValue) {
  return static_cast<uint8_t>(store.ReadLong(name, defaultValue));
}

}  // namespace

// A null prop is accepted and nothing is read. Otherwise every field is overwritten, so values the
// caller had set beforehand do not survive, even when the store holds nothing.
int GetCommProp(TRUVELPROP* prop) {
  if (!prop) return 0;
  // A freshly built record supplies the fallbacks, which keeps the member initialisers of
  // TRUVELPROP the one place where defaults are set.
  const TRUVELPROP d;
  const CCommPropStore store;
  prop->SydAddr = store.ReadText("SydAddr", d.SydAddr);
  prop->SerialPort = store.ReadText("SerialPort", d.SerialPort);
  prop->ASKPort = store.ReadText("ASKPort", d.ASKPort);
  prop->IrDAPort = store.ReadText("IrDAPort", d.IrDAPort);
  prop->IrMode = store.ReadLong("IrMode", d.IrMode);
  // Both enable flags are set to 1 without asking the store, to match SetCommProp, which writes a
  // literal 1 for them.
  prop->IrEnable = 1;
  prop->SerialEnable = 1;
  prop->ReceiveMode = store.ReadLong("ReceiveMode", d.ReceiveMode);
  prop->SendMode = store.ReadLong("SendMode", d.SendMode);
  prop->SendProtocol = store.ReadLong("SendProtocol", d.SendProtocol);
  prop->Target = store.ReadLong("Target", d.Target);
  prop->BupTarget = store.ReadLong("BupTarget", d.BupTarget);
  prop->AddressMode = store.ReadLong("AddressMode", d.AddressMode);
  prop->BaudRate = store.ReadLong("BaudRate", d.BaudRate);
  prop->ByteSize = ReadByte(store, "ByteSize", d.ByteSize);
  prop->StopBits = ReadByte(store, "StopBits", d.StopBits);
  prop->Parity = ReadByte(store, "Parity", d.Parity);
  prop->Xflow = store.ReadLong("Xflow", d.Xflow);
  prop->CTSflow = store.ReadLong("CTSflow", d.CTSflow);
  prop->CableBaudRate = store.ReadLong("CableBaudRate", d.CableBaudRate);
  prop->CableByteSize = ReadByte(store, "CableByteSize", d.CableByteSize);
  prop->CableStopBits = ReadByte(store, "CableStopBits", d.CableStopBits);
  prop->CableParity = ReadByte(store, "CableParity", d.CableParity);
  prop->CableXflow = store.ReadLong("CableXflow", d.CableXflow);
  prop->CableCTSflow = store.ReadLong("CableCTSflow", d.CableCTSflow);
  prop->ModemBaudRate = store.ReadLong("ModemBaudRate", d.ModemBaudRate);
  prop->ModemByteSize = ReadByte(store, "ModemByteSize", d.ModemByteSize);
  prop->ModemStopBits = ReadByte(store, "ModemStopBits", d.ModemStopBits);
  prop->ModemParity = ReadByte(store, "ModemParity", d.ModemParity);
  prop->ModemXflow = store.ReadLong("ModemXflow", d.ModemXflow);
  prop->ModemCTSflow = store.ReadLong("ModemCTSflow", d.ModemCTSflow);
  return 0;
}

int SetCommProp(const TRUVELPROP* prop) {
  if (!prop) return 0;
  CCommPropStore store;
  const TRUVELPROP& p = *prop;
  // The chain stops at the first write that fails, so its order decides what is already stored by
  // then. SydAddr comes last: it is written only after all the other values of the same call went
  // in. Without the suite's key the very first write fails, and nothing is stored. A new field
  // needs a line here and one in GetCommProp under the same name.
  const bool ok =
      store.WriteText("SerialPort", p.SerialPort) && store.WriteText("ASKPort", p.ASKPort) &&
      store.WriteText("IrDAPort", p.IrDAPort) && store.WriteLong("IrMode", p.IrMode) &&
      store.WriteLong("IrEnable", 1) && store.WriteLong("SerialEnable", 1) &&
      store.WriteLong("ReceiveMode", p.ReceiveMode) && store.WriteLong("SendMode", p.SendMode) &&
      store.WriteLong("SendProtocol", p.SendProtocol) && store.WriteLong("Target", p.Target) &&
      store.WriteLong("BupTarget", p.BupTarget) && store.WriteLong("AddressMode", p.AddressMode) &&
      store.WriteLong("BaudRate", p.BaudRate) && store.WriteLong("ByteSize", p.ByteSize) &&
      store.WriteLong("StopBits", p.StopBits) && store.WriteLong("Parity", p.Parity) &&
      store.WriteLong("Xflow", p.Xflow) && store.WriteLong("CTSflow", p.CTSflow) &&
      store.WriteLong("CableBaudRate", p.CableBaudRate) && store.WriteLong("CableByteSize", p.CableByteSize) &&
      store.WriteLong("CableStopBits", p.CableStopBits) && store.WriteLong("CableParity", p.CableParity) &&
      store.WriteLong("CableXflow", p.CableXflow) && store.WriteLong("CableCTSflow", p.CableCTSflow) &&
      store.WriteLong("ModemBaudRate", p.ModemBaudRate) && store.WriteLong("ModemByteSize", p.ModemByteSize) &&
      store.WriteLong("ModemStopBits", p.ModemStopBits) && store.WriteLong("ModemParity", p.ModemParity) &&
      store.WriteLong("ModemXflow", p.ModemXflow) && store.WriteLong("ModemCTSflow", p.ModemCTSflow) &&
      store.WriteText("SydAddr", p.SydAddr);
  return ok ? 1 : 0;
}

std::string SerialLineText(const TRUVELPROP& prop) {
  // Parity values other than 1 and 2 fall through to "N", so 5 gives the same text as 0.
  const char* parity = prop.Parity == 1 ? "O" : prop.Parity == 2 ? "E" : "N";
  // The longest result is 41 characters (an 11-character baud rate and a three-digit data size)
  // plus the terminating zero, so 96 bytes never cut it.
  char line[96];
  // StopBits is a code and not a count: 0 prints as 1, and anything else prints as 2. The defaults
  // give "baud=9600 parity=N stop=1 data=8".
  std::snprintf(line, sizeof line, "baud=%d parity=%s stop=%d data=%d", static_cast<int>(prop.BaudRate), parity,
                prop.StopBits != 0 ? 2 : 1, static_cast<int>(prop.ByteSize));
  return line;
}

std::string SerialFlowText(const TRUVELPROP& prop) {
  // Only the exact value 1 counts as on; a stored 2 is treated as off. The test for both must come
  // first, because the Xflow test below would also match that case.
  if (prop.Xflow == 1 && prop.CTSflow == 1) return "flow=both";
  if (prop.Xflow == 1) return "flow=soft";
  if (prop.CTSflow == 1) return "";
  return "flow=none";
}

std::string AskInterfaceText() {
  // The application profile's section is the subkey of the suite's key.
  const auto value = Registry::ReadDword(CCommPropStore::CommKey(), "CommInterFace");
  // The optional is tested before it is read, so a missing value gives the empty text like any
  // number but 1.
  return value && static_cast<int32_t>(*value) == 1 ? "VELTO RX-J48" : "";
}

// Each output pointer may be null, and that text is then skipped.
int GetSydParams(std::string* mode, std::string* when, std::string* adapter, std::string* port, std::string* flow,
                 std::string* line) {
  TRUVELPROP prop;
  GetCommProp(&prop);
  // ReceiveMode wins over IrMode: with both nonzero the kind is 1. The kind is also the index into
  // the two tables below, so their order must stay 0 ASK, 1 cable, 2 IrDA.
  const int kind = prop.ReceiveMode != 0 ? 1 : prop.IrMode != 0 ? 2 : 0;
  static const char* const kModes[3] = {"ASK", "Modem", "IrDA"};
  static const char* const kAdapters[3] = {"IRASK", "MODEM", "IRCOM"};
  std::string p = kind == 1 ? prop.SerialPort : kind == 2 ? prop.IrDAPort : prop.ASKPort;
  // Both texts stay empty for IrDA. The ASK kind fills only the line, with an interface name and
  // not serial parameters.
  std::string f, l;
  if (kind == 1) {
    l = SerialLineText(prop);
    f = SerialFlowText(prop);
  } else if (kind == 0) {
    l = AskInterfaceText();
  }
  if (mode) *mode = kModes[kind];
  if (when) *when = "always";
  if (adapter) *adapter = kAdapters[kind];
  if (port) *port = p;
  if (flow) *flow = f;
  if (line) *line = l;
  return 1;
}
