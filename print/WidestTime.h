#pragma once
// The widest text a date or a time of day takes in a form, measured in the
// font selected on a print surface: a printed cell that must hold any date
// or time of that form gets its font from it (CPageMm::FontHolding), so
// that none is cut whatever the digits' widths in the font.
#include <functional>
#include <string>

class CPIMTime;
class CPrintDC;

std::string WidestTime(CPrintDC* dc, const std::function<std::string(const CPIMTime&)>& form);
