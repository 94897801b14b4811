#pragma once
// Typed postal codes and addresses, brought into the one form the postal
// dictionary compares. All text is CP932.
#include <cstdint>
#include <string>
#include <string_view>

// The digits of a typed postal code: "1040061", "104-0061", full-width digits,
// a leading "〒" and blanks are accepted. Empty when the text holds anything
// else or when it has not 3, 5 or 7 digits.
std::string ParseZipDigits(std::string_view cp932);

// "NNN-NNNN" for a seven-digit code.
std::string FormatZipCode(uint32_t code);

// An address in the form the dictionary's names are stored in: blanks and line
// breaks removed, ASCII letters, digits and common signs made full-width,
// half-width katakana made full-width (with their voicing marks joined).
std::string NormalizeAddress(std::string_view cp932);
