#pragma once
// Wrapping and cutting CP932 text to a width, measured on a CTextMeasure.
//
// Wrap rule (GetLineCnt, GetStrSingleLineData): walk the text character by
// character (a lead byte takes the next byte with it); CR LF ends a line and
// stays at its end; any other character (a lone CR or LF too) is measured
// with the line so far, and when the line would reach the width or more it
// starts the next line instead, except that a line always holds at least one
// whole character, so a width narrower than one character still ends.
#include <string>

class CTextMeasure;

namespace textfit {

int GetLineCnt(const std::string& text, int width, const CTextMeasure& measure);
std::string GetStrSingleLineData(const std::string& text, int line, int width, const CTextMeasure& measure);
// The longest beginning that fits: a beginning as wide as width exactly
// still fits (one unit more than the wrap rule allows, which callers expect).
std::string GetDispMoji(const std::string& text, int width, const CTextMeasure& measure);
// The text cut to its first 256 bytes without splitting a character; empty
// for null.
std::string GetOneLineString(const char* text);
// Every line break becomes one space: CR LF, and a lone CR or LF.
void CrLfToSpc(std::string& text);

}  // namespace textfit
