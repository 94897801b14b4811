#pragma once
// How kvdump shows one field slot of a stored record to a person: the value
// decoded by its field attribute, texts converted from CP932 to UTF-8.
#include "TipField.h"

#include <string>
#include <string_view>

// The value of a slot, one line, UTF-8.
std::string FieldValueText(const TIPFIELD& slot);
// The attribute's name ("text", "date-time", "bytes" ...), or its number in hex.
std::string FieldAttrName(uint32_t attribute);
// A record kind's name ("anniversary", "board" ...), empty when unknown.
std::string TipKindName(uint16_t kind);
// A system folder's role ("plans", "cabinet list" ...), empty for others.
std::string FukuroRole(int32_t folder);
// Bytes as hex pairs, at most limit bytes, then the total length.
std::string HexBytes(std::string_view bytes, size_t limit = 48);
