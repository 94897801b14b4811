/*
 * Formats each sample date, measures it and returns the widest text, the first one on a tie.
 */
#include "WidestTime.h"

#include "ListColumnWidth.h"
#include "PIMTime.h"
#include "PrintDC.h"

std::string WidestTime(CPrintDC* dc, const std::function<std::string(const CPIMTime&)>& form) {
  std::string widest;
  // Below any width, so even a zero-width text is taken.
  int width = -1;
  for (const CPIMTime& t : WidestDateSamples()) {
    const std::string text = form(t);
    if (const int w = dc->GetTextWidth(text); w > width) {
      width = w;
      widest = text;
    }
  }
  return widest;
}
