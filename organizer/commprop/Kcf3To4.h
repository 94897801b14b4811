#pragma once
// The 3-to-4 text encoding of binary values in the suite CSV form.
//
// Each value 0-63 has one character: 0-5 "0"-"5", 6-31 "A"-"Z", 32-37 "6"-"9"
// ":" ";", 38-63 "a"-"z". Three bytes b0 b1 b2 become four characters: the low
// six bits of b0, b1 and b2, then their top two bits (b0 as bits 5-4, b1 as
// 3-2, b2 as 1-0). A last group of two bytes gives three characters (the top
// bits of b0 and b1 in bits 5-4 and 3-2), of one byte two characters. So "abc"
// becomes "789P". A last group of one character, or any character outside the
// 64, makes a value invalid.
#include <string>
#include <string_view>

// Appends the encoding of bytes to out.
void Encode3To4(std::string_view bytes, std::string& out);
std::string Encode3To4(std::string_view bytes);
// Decodes text into out (replaced); false for an invalid value (out then
// undefined).
bool Decode3To4(std::string_view text, std::string& out);
// The length of the encoding of n bytes.
size_t Encoded3To4Length(size_t n);
