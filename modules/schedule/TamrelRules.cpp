/*
 * Keeps no state but a table of three filter texts, converted to CP932 on first use and read by
 * both directions of the filter lookup, so a text written for a filter is found again as that
 * filter. The samples for the date column go through the same builder as the rows, so a change of
 * the row format reaches the measured width too. The send test is a plain decision over target,
 * line type and send mode.
 */
#include "TamrelRules.h"

#include "CodePage.h"
#include "ListColumnWidth.h"
#include "PIMTimeFormat.h"
#include "TipFlag.h"

namespace {

// Indexes the table without a test, so callers must keep filter within 0 to 2.
const std::string& Text(int filter) {
  static const std::string texts[3] = {Utf8ToCp932("未チェック"), Utf8ToCp932("チェック済み"),
                                       Utf8ToCp932("すべて")};
  return texts[filter];
}

}  // namespace

std::string FilterText(int filter) {
  if (filter < 0 || filter > 2) return Text(kFilterAll);
  return Text(filter);
}

int FilterFromText(const std::string& text) {
  for (int f = 0; f < 3; ++f)
    if (Text(f) == text) return f;
  return -1;
}

bool FilterTakes(int filter, int check) {
  switch (filter) {
    case kFilterChecked:
      return check != 0;
    case kFilterUnchecked:
      // Compared with 1, not with 0: a check value other than 0 and 1 is listed under both
      // filters.
      return check != 1;
    default:
      return true;
  }
}

std::string RowDateText(uint16_t kind, const CPIMTime& start, int startMode, bool hasEnd, const CPIMTime& end,
                        int timeMode) {
  std::string text = start.Format("%PIMDATESHORT");
  if (kind == TIPFLAG_DAYSCHEDULE) {
    if (startMode == 2) text += " " + PIMTimeFormat("%PIMTIME", start, timeMode) + "-";
    return text;
  }
  text += "-";
  if (hasEnd) text += end.Format("%PIMDATESHORT");
  return text;
}

std::vector<std::string> RowDateSamples(int timeMode) {
  std::vector<std::string> samples;
  for (const CPIMTime& t : WidestDateSamples()) {
    samples.push_back(RowDateText(TIPFLAG_DAYSCHEDULE, t, 2, false, t, timeMode));
    samples.push_back(RowDateText(TIPFLAG_PERIODSCHEDULE, t, 0, true, t, timeMode));
  }
  return samples;
}

std::string RowMemoText(const std::string& listMemo, int pending) {
  return pending != 0 ? "(P) " + listMemo : listMemo;
}

bool SendAllowed(int command, int lineInfo, int target, int lineType, int sendMode) {
  if (lineInfo != 1) return false;
  const int L = lineType, m = sendMode;
  const bool loose = L == 3 || m != 1;
  const bool cable = L == 1 && m == 0;
  const bool irda = (L == 3 && m == 1) || (L == 2 && m == 0);
  const bool dayLike = command == kSendSelection || command == kSendAllDay;
  if (command == kSendAll) return target == 3 && loose;
  if (command != kSendAllPeriod && !dayLike) return false;
  switch (target) {
    case 0:
      return dayLike && ((L == 3 && m == 1) || cable);
    case 1:
    case 3:
      return loose;
    case 2:
      return cable;
    case 4:
      return irda;
    default:
      // For the day and period commands a target above 4 passes whatever the line and mode are; a
      // negative one is refused.
      return target > 4;
  }
}
