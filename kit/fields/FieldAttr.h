#pragma once
// Field attributes: the form of a slot's value. The kit stores the attribute
// with each slot and hands it to the engine; it never interprets it.
#include <cstdint>

enum FieldAttr : uint32_t {
  FIELDATTR_TEXT = 1,          // CP932 text with its NUL; empty = one NUL byte
  FIELDATTR_TEXTPAIR = 2,      // value, NUL, reading, NUL
  FIELDATTR_TELLIST = 3,       // tagged telephone or fax list text
  FIELDATTR_MAILLIST = 4,      // tagged e-mail list text
  FIELDATTR_CODEDDATE = 5,     // "Z" + date or "Y" + weekday rule
  FIELDATTR_DATETIME = 6,      // YYYYMMDDhhmmss and a NUL; empty text = no date
  FIELDATTR_PERIOD = 7,        // start, NUL, end, NUL
  FIELDATTR_NUMBER = 8,        // small number in decimal digits and a NUL
  FIELDATTR_FLAG = 9,          // "0" or "1" and a NUL
  FIELDATTR_BYTES = 0xA,       // opaque bytes; one zero byte = no data
  FIELDATTR_KIND = 0x4000,     // the 16-bit record kind
  FIELDATTR_LONG = 0x4001,     // one 32-bit number
  FIELDATTR_LINKS = 0x4002,    // 32-bit count, then that many 32-bit record ids
  FIELDATTR_COLOR = 0x4003,    // 32-bit colour, red in the low byte
  FIELDATTR_PRINTFORM = 0x4004,
  FIELDATTR_PREFDATA = 0x4005,
};
