#pragma once
// The field schema of every record kind: slot order, field codes, labels,
// attributes and starting values. One table drives the layout of the
// current-record buffer; nothing else in the kit spells a schema out.
#include <cstdint>
#include <string>

// How a slot starts when a schema is laid out.
enum class TipStart : uint8_t {
  None,   // no value (length 0)
  Kind,   // the record kind, 2 bytes little-endian
  Text,   // a text with its NUL (an empty text is one NUL byte)
  Zeros,  // a number of zero bytes
  Now,    // the clock's stamp (local wall-clock time, CLocalClock) and a NUL
};

struct CTipSlotDef {
  const char* code;       // four ASCII characters
  const char* labelUtf8;  // the label as the source spells it; see TipSchemaLabel
  uint32_t attribute;     // FieldAttr
  TipStart start;
  const char* text;       // TipStart::Text: the text without its NUL
  uint16_t zeros;         // TipStart::Zeros: the number of zero bytes
};

// Number of slots of a kind, -1 for a kind without schema.
int TipSchemaSlotCount(uint16_t kind);
// The definition of one slot of a kind; null outside the schema.
const CTipSlotDef* TipSchemaSlotAt(uint16_t kind, int slot);
// The label of a slot definition in CP932 bytes, as records store it.
const std::string& TipSchemaLabel(const CTipSlotDef& slotDef);
// The starting value bytes of a slot definition for a record of kind (Now is taken
// at the moment of the call).
std::string TipSchemaStartValue(const CTipSlotDef& slotDef, uint16_t kind);
