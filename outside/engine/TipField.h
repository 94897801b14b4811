#pragma once
// The unit that the database kit and the record engine exchange: one field
// slot of a record. A record crossing the engine boundary is a null-terminated
// array of pointers to slots, in slot order. Records the engine hands out lie
// in one contiguous run of slots (callers may step from the first slot by
// sizeof(TIPFIELD)) and stay the engine's until ReleaseTip.
#include <cstdint>
#include <memory>

struct TIPFIELD {
  char* code;          // four ASCII characters and a NUL
  char* label;         // Shift-JIS label with its NUL, or null (cabinet records)
  uint32_t attribute;  // field attribute; the engine stores it, never interprets it
  uint8_t* data;       // value bytes, or null when the slot has no value
  uint16_t length;     // number of value bytes (a text's NUL included); 0 = no value
};

// A record handed out by the engine: null-terminated array of slot pointers.
using TIPRECORD = TIPFIELD**;

// A record handed out for keeping (ReadTipShared, GetTipShared): the same
// array, read-only, alive for as long as anyone holds it, whatever becomes of
// the engine instance that read it. Nothing is released by hand.
using CSharedTip = std::shared_ptr<const TIPFIELD* const>;
