/*
 * Builds CSV lines by appending one field at a time to a string the caller owns. Texts go through
 * AppendTextField; the other simple values are formatted first and handed to AppendBare, which
 * adds quotes in mode 2 alone. The plan remarks field does its own quoting, because its names need
 * doubled quotes in every mode. The field written with `last` ends the line with CR LF, and
 * FinishLine must come after it, since it relies on that ending. The encoder holds nothing but its
 * two modes, so the same one can build many lines.
 */
#include "CsvEncoder.h"

#include <cstdio>

#include "CodePage.h"
#include "CsvFieldNames.h"
#include "PIMTime.h"
#include "PIMTimeSpan.h"

namespace {

constexpr char kRs = 0x1E;

// The words are converted on the first call and kept, so views of them stay valid. Their order
// must match the enum below, and it differs from the decoder's own table, so the indexes are not
// interchangeable.
const std::string& EncodedWord(int which) {
  static const std::string words[] = {
      Utf8ToCp932("分前"), Utf8ToCp932("時間前"), Utf8ToCp932("日前"),
      Utf8ToCp932("緊急"), Utf8ToCp932("Ａ"),     Utf8ToCp932("Ｂ"),
      Utf8ToCp932("Ｃ"),
  };
  return words[which];
}
enum { kMinutes, kHours, kDays, kUrgent, kA, kB, kC };

void AppendDate(const CPIMTime& date, std::string& out) {
  char buf[32];
  int n = std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", date.GetYear(), date.GetMonth(),
                        date.GetDay());
  out.append(buf, static_cast<size_t>(n));
}

void AppendInt(int value, std::string& out) {
  char buf[16];
  int n = std::snprintf(buf, sizeof buf, "%d", value);
  out.append(buf, static_cast<size_t>(n));
}

// Copies text, doubling quotes when asked. Every quote byte is doubled: the
// reader takes the bytes one at a time, and no trail byte of a two-byte
// character is a quote, so a quote after a lead byte (a text that is not
// whole Shift-JIS) is read as a quote too and must be written as one.
void AppendEscaped(std::string_view text, bool doubleQuotes, std::string& out) {
  // `a"b` becomes `a""b` when doubling is on and is copied unchanged otherwise.
  for (const char c : text) {
    out.push_back(c);
    if (doubleQuotes && c == '"') out.push_back('"');
  }
}

}  // namespace

CCsvEncoder::CCsvEncoder(int quoting, int lineBreaks)
    : m_quoting(quoting >= CSVQUOTE_STANDARD && quoting <= CSVQUOTE_NONE ? quoting : CSVQUOTE_STANDARD),
      m_lineBreaks(lineBreaks == CSVBREAK_SPACE ? CSVBREAK_SPACE : CSVBREAK_LF) {}

// The value is not escaped here, so it must bring no quote or comma of its own.
void CCsvEncoder::AppendBare(std::string_view value, std::string& line, BOOL last) const {
  if (m_quoting == CSVQUOTE_ALL) line.push_back('"');
  line.append(value);
  if (m_quoting == CSVQUOTE_ALL) line.push_back('"');
  line.append(last ? "\r\n" : ",");
}

void CCsvEncoder::AppendTextField(std::string_view text, std::string& line, BOOL last) const {
  bool quoted = m_quoting != CSVQUOTE_NONE;
  if (quoted) line.push_back('"');
  AppendEscaped(text, m_quoting == CSVQUOTE_STANDARD, line);
  if (quoted) line.push_back('"');
  line.append(last ? "\r\n" : ",");
}

void CCsvEncoder::AppendDateField(const CPIMTime& date, std::string& line) const {
  std::string value;
  AppendDate(date, value);
  AppendBare(value, line, FALSE);
}

void CCsvEncoder::AppendTimeField(const CPIMTime& time, std::string& line) const {
  char buf[16];
  int n = std::snprintf(buf, sizeof buf, "%02d:%02d", time.GetHour(), time.GetMinute());
  AppendBare(std::string_view(buf, static_cast<size_t>(n)), line, FALSE);
}

void CCsvEncoder::AppendEmptyField(std::string& line) const { AppendBare({}, line, FALSE); }

void CCsvEncoder::AppendAlarmField(const CPIMTime& start, const CPIMTime& alarm, std::string& line,
                                   BOOL /*withMinutes*/) const {
  // A negative span, an alarm after the start, leaves the value empty. Otherwise the largest whole
  // unit wins and the remainder is dropped: 90 minutes is 5400 seconds, so hours is 1 and "01時間前"
  // is written. Under a minute gives "00分前", which ParseAlarm reads as on time.
  int64_t span = (start - alarm).GetTotalSeconds();
  std::string value;
  if (span >= 0) {
    int64_t minutes = span / 60;
    int64_t hours = span / 3600;
    int64_t amount = -1;
    int unit = kMinutes;
    if (hours == 0) {
      amount = minutes;
      unit = kMinutes;
    } else if (hours < 24) {
      amount = hours;
      unit = kHours;
    } else if (hours / 24 <= 99) {
      amount = hours / 24;
      unit = kDays;
    }
    if (amount >= 0) {
      char buf[8];
      int n = std::snprintf(buf, sizeof buf, "%02d", static_cast<int>(amount));
      value.assign(buf, static_cast<size_t>(n));
      value += EncodedWord(unit);
    }
  }
  AppendBare(value, line, FALSE);
}

void CCsvEncoder::AppendSecretField(int value, std::string& line, BOOL last) const {
  // Only 1 counts as secret; any other value, 2 included, is written as a blank, which ParseSecret
  // reads as 0.
  AppendBare(value == 1 ? "*" : " ", line, last);
}

void CCsvEncoder::AppendNumberField(int value, std::string& line) const {
  std::string text;
  AppendInt(value, text);
  AppendBare(text, line, FALSE);
}

void CCsvEncoder::AppendPendingField(int value, std::string& line, BOOL last) const {
  AppendBare(value != 0 ? "1" : "0", line, last);
}

void CCsvEncoder::AppendPriorityField(int value, std::string& line) const {
  std::string_view text;
  // Relies on kUrgent, kA, kB and kC being consecutive: 1 gives "緊急" and 4 gives "Ｃ". Other values
  // leave the field empty.
  if (value >= 1 && value <= 4) text = EncodedWord(kUrgent + value - 1);
  AppendBare(text, line, FALSE);
}

void CCsvEncoder::AppendBirthdayField(std::string_view stored, std::string& line) const {
  std::string value;
  // The stored form is cut by position, so blanks survive: four blanks and "0512" become four
  // blanks and "/05/12". Fewer than eight bytes write an empty field.
  if (stored.size() >= 8) {
    value.append(stored.substr(0, 4));
    value.push_back('/');
    value.append(stored.substr(4, 2));
    value.push_back('/');
    value.append(stored.substr(6, 2));
  }
  AppendBare(value, line, FALSE);
}

void CCsvEncoder::AppendPositionField(int stored, std::string& line) const {
  // A stored -1 is written as 0, which ParsePosition turns back into -1.
  AppendNumberField(stored + 1, line);
}

void CCsvEncoder::AppendPlanRemarksField(const std::vector<CCsvMilestone>& milestones,
                                         const std::vector<CCsvDetailPlan>& details,
                                         std::string& line) const {
  const bool all = m_quoting == CSVQUOTE_ALL;
  const char* wrap = all ? "\"\"\"" : "\"";
  if (milestones.empty() && details.empty()) {
    if (all) line.append("\"\"");
    line.push_back(',');
    return;
  }
  line.append(wrap);
  for (const CCsvMilestone& m : milestones) {
    line.push_back('M');
    line.push_back(kRs);
    AppendEscaped(m.name, true, line);
    line.push_back(kRs);
    // A missing date still gets its separator below, because SplitPlanRemarks counts three values
    // for a milestone and five for a detail plan. Name A, no limit and colour 255 give M, RS, A,
    // RS, RS, 255.
    if (m.limit) AppendDate(*m.limit, line);
    line.push_back(kRs);
    AppendInt(m.color, line);
    line.push_back(kRs);
  }
  for (const CCsvDetailPlan& d : details) {
    line.push_back('D');
    line.push_back(kRs);
    AppendEscaped(d.name, true, line);
    line.push_back(kRs);
    if (d.start) AppendDate(*d.start, line);
    line.push_back(kRs);
    if (d.end) AppendDate(*d.end, line);
    line.push_back(kRs);
    AppendInt(d.color, line);
    line.push_back(kRs);
    AppendInt(d.position + 1, line);
    line.push_back(kRs);
  }
  // The early return above guarantees at least one entry, so this byte is a separator and not the
  // opening quote. SplitPlanRemarks puts one back before it reads.
  line.pop_back();  // the last RS
  line.append(wrap);
  line.push_back(',');
}

void CCsvEncoder::BuildHeaderLine(std::string& line, int kind) const {
  const std::vector<int>& columns = CsvKindColumns(kind);
  for (size_t i = 0; i < columns.size(); ++i)
    AppendTextField(CsvFieldName(columns[i]), line, i + 1 == columns.size());
  FinishLine(line);
}

void CCsvEncoder::FinishLine(std::string& line) const {
  if (line.size() < 2) return;
  // The last two bytes are taken to be the line end without a check.
  const size_t body = line.size() - 2;
  const char replacement = m_lineBreaks == CSVBREAK_SPACE ? ' ' : '\n';
  size_t out = 0;
  for (size_t i = 0; i < body; ++i) {
    // The line is compacted in place, which works because out never passes i. A CR or LF standing
    // alone is kept.
    if (line[i] == '\r' && i + 1 < body && line[i + 1] == '\n') {
      line[out++] = replacement;
      ++i;
    } else {
      line[out++] = line[i];
    }
  }
  line.resize(out);
  line.append("\r\n");
}
