#pragma once
// Sizing a report column of the record list from its widest text: the
// column's heading as the header shows it and each sample as a cell shows
// it, measured with the list's own font and style. The lists size their
// date and mark columns this way, from samples of the widest texts they can
// show, so that no date or mark is cut whatever the font.
#include <string>
#include <vector>

class CPIMListCtrl;
class CPIMTime;

// Dates whose fields take the widest digits a date can show (two-digit
// months, days, hours and minutes, both halves of the day), to be formatted
// into a column's samples.
std::vector<CPIMTime> WidestDateSamples();

// The width column of list needs to show its heading and every one of
// samples (CP932) whole.
int ColumnWidthFor(const CPIMListCtrl& list, int column, const std::vector<std::string>& samples);
