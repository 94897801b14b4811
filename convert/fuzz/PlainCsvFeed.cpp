#include "PlainCsvFeed.h"

#include <cstdio>
#include <vector>

#include "CsvDecoders.h"
#include "CsvEncoder.h"
#include "CsvFieldNames.h"
#include "CsvLineFile.h"
#include "PIMTime.h"
#include "PIMTimeSpan.h"
#include "PlanRemarks.h"
#include "RecordPager.h"

namespace {

// The forms of the field numbers (CsvFieldNames.h), as the import decodes
// each and the export writes it.
enum class EForm { Text, Reading, Date, Time, Alarm, Secret, Colour, Pending, Priority, Birthday, Position, Remarks };

EForm FormOf(int field) {
  switch (field) {
    case 0: case 7: case 12: case 13: case 15: return EForm::Date;
    case 1: case 2: return EForm::Time;
    case 8: return EForm::Alarm;
    case 9: return EForm::Secret;
    case 10: return EForm::Colour;
    case 11: return EForm::Pending;
    case 16: return EForm::Priority;
    case 21: case 23: return EForm::Reading;
    case 61: return EForm::Birthday;
    case 66: return EForm::Position;
    case 67: return EForm::Remarks;
    default: return EForm::Text;
  }
}

// The import's field of an export column: a whole value the import takes in
// parts goes to its first part.
int ImportFieldOf(int column) {
  if (column == 3) return 4;
  if (column == 17 || column == 33 || column == 39 || column == 51 || column == 57) return column + 1;
  return column;
}

// One decoded value, as the import would store it. kind says which member
// holds it; refused values (a date that is none) have ok false.
struct SValue {
  EForm form = EForm::Text;
  bool ok = false;
  std::string text;  // texts, birthdays (stored form)
  int a = 0, b = 0, c = 0;
  std::vector<std::string> remarks;  // milestone and detail values, decoded

  bool operator==(const SValue& o) const {
    return form == o.form && ok == o.ok && text == o.text && a == o.a && b == o.b && c == o.c && remarks == o.remarks;
  }
};

std::string DateText(const CPIMTime& t) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", t.GetYear(), t.GetMonth(), t.GetDay());
  return buf;
}

// Decodes the remarks as the plan import stores them: milestones and detail
// plans whose dates are dates, with the colours and rows it takes.
std::vector<std::string> DecodeRemarks(const std::string& raw, uint64_t* work) {
  std::vector<std::string> out;
  if (raw.size() < 2) return out;
  *work += raw.size();
  std::vector<SPlanMilestone> miles;
  std::vector<SPlanDetail> details;
  DecodePlanRemarks(raw, miles, details);
  for (const SPlanMilestone& m : miles) out.insert(out.end(), {"M", m.name, DateText(m.day), std::to_string(m.colour)});
  for (const SPlanDetail& d : details)
    out.insert(out.end(), {"D", d.name, DateText(d.start), DateText(d.end), std::to_string(d.colour),
                           std::to_string(d.position)});
  return out;
}

SValue Decode(EForm form, std::string raw, uint64_t* work) {
  SValue v;
  v.form = form;
  ConvertFieldBreaks(raw);
  CPIMTime t;
  switch (form) {
    case EForm::Text:
    case EForm::Reading:
      CCsvLineFile::Unquote(raw, work);
      if (form == EForm::Reading) FilterReading(raw);
      v.ok = true;
      v.text = raw;
      break;
    case EForm::Date:
      v.ok = ParseDate(t, raw) == 1;
      if (v.ok) v.text = DateText(t);
      break;
    case EForm::Time:
      v.ok = ParseTime(t, raw) != FALSE;
      if (v.ok) {
        v.a = t.GetHour();
        v.b = t.GetMinute();
      }
      break;
    case EForm::Alarm:
      v.ok = ParseAlarm(&v.a, &v.b, raw) != FALSE;
      if (v.ok && v.b == CSVALARM_ONTIME) v.a = 0;  // on time: the amount says nothing ("20定刻")
      break;
    case EForm::Secret: v.ok = true, v.a = ParseSecret(raw); break;
    case EForm::Pending: v.ok = true, v.a = ParsePending(raw); break;
    case EForm::Colour:
      // A colour the import does not take stores its default.
      v.ok = true;
      v.a = 0xFF0000;
      ParseColor(&v.a, raw);
      break;
    case EForm::Priority:
      v.ok = true;
      ParsePriority(&v.a, raw);
      break;
    case EForm::Birthday:
      // No birthday and one of blanks alone say the same.
      v.ok = ParseBirthday(raw) == 1 && raw != "        ";
      if (v.ok) v.text = raw;
      break;
    case EForm::Position:
      ParsePosition(&v.a, raw);
      v.ok = v.a > 0;
      break;
    case EForm::Remarks:
      v.ok = true;
      v.remarks = DecodeRemarks(raw, work);
      break;
  }
  return v;
}

// The writer's field of a decoded value (a refused one is written empty, as
// a record without it would be).
void Encode(const SValue& v, const CCsvEncoder& enc, std::string& line) {
  const CPIMTime start(2024, 1, 1, 12, 0, 0);
  if (!v.ok && v.form != EForm::Text) {
    enc.AppendEmptyField(line);
    return;
  }
  switch (v.form) {
    case EForm::Text:
    case EForm::Reading: enc.AppendTextField(v.text, line, FALSE); break;
    case EForm::Date:
      enc.AppendDateField(CPIMTime(std::stoi(v.text.substr(0, 4)), std::stoi(v.text.substr(4, 2)),
                                   std::stoi(v.text.substr(6, 2)), 0, 0, 0),
                          line);
      break;
    case EForm::Time: enc.AppendTimeField(CPIMTime(1996, 1, 1, v.a, v.b, 0), line); break;
    case EForm::Alarm: {
      CPIMTime alarm = start;
      ApplyAlarmOffset(alarm, v.a, v.b);
      enc.AppendAlarmField(start, alarm, line, TRUE);
      break;
    }
    case EForm::Secret: enc.AppendSecretField(v.a, line, FALSE); break;
    case EForm::Pending: enc.AppendPendingField(v.a, line, FALSE); break;
    case EForm::Colour: enc.AppendNumberField(v.a, line); break;
    case EForm::Priority: enc.AppendPriorityField(v.a, line); break;
    case EForm::Birthday: enc.AppendBirthdayField(v.text, line); break;
    case EForm::Position: enc.AppendPositionField(v.a - 1, line); break;
    case EForm::Remarks: {
      std::vector<CPIMTime> dates;
      dates.reserve(v.remarks.size());
      std::vector<CCsvMilestone> miles;
      std::vector<CCsvDetailPlan> details;
      const auto date = [&](const std::string& d) -> const CPIMTime* {
        dates.emplace_back(std::stoi(d.substr(0, 4)), std::stoi(d.substr(4, 2)), std::stoi(d.substr(6, 2)), 0, 0, 0);
        return &dates.back();
      };
      for (size_t i = 0; i < v.remarks.size();) {
        if (v.remarks[i] == "M") {
          miles.push_back({v.remarks[i + 1], date(v.remarks[i + 2]), std::stoi(v.remarks[i + 3])});
          i += 4;
        } else {
          details.push_back({v.remarks[i + 1], date(v.remarks[i + 2]), date(v.remarks[i + 3]),
                             std::stoi(v.remarks[i + 4]), std::stoi(v.remarks[i + 5]) - 1});
          i += 6;
        }
      }
      enc.AppendPlanRemarksField(miles, details, line);
      break;
    }
  }
}

// What a value comes back as after one trip through the writer, where the
// form cannot carry it as it is: a CR LF of a text reaches the file as one
// LF, so a stray CR just before it merges with it (one such CR is lost each
// trip), and a text's odd last quote comes back doubled. An alarm offset
// the writer rounds to its unit is not foretold (false); once rounded, it
// stays.
// A text's line breaks after a trip: each CR LF reaches the file as one LF
// and comes back as CR LF, so a stray CR just before it merges with it; a
// lone LF comes back as CR LF.
std::string LineBreaksAfterTrip(const std::string& text) {
  std::string t;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // the LF stays
    if (text[i] == '\n' && (t.empty() || t.back() != '\r')) t.push_back('\r');
    t.push_back(text[i]);
  }
  return t;
}

bool ExpectedAfterTrip(const SValue& v, SValue* out) {
  *out = v;
  if (v.form == EForm::Alarm && v.ok) {
    const bool exact = v.b == CSVALARM_ONTIME || (v.b == CSVALARM_MINUTES && v.a < 60) ||
                       (v.b == CSVALARM_HOURS && v.a < 24) || v.b == CSVALARM_DAYS;
    return exact;
  }
  if (v.form == EForm::Remarks) {
    // The names: the first value after each tag.
    for (size_t i = 0; i + 1 < out->remarks.size(); i += out->remarks[i] == "M" ? 4 : 6)
      out->remarks[i + 1] = LineBreaksAfterTrip(out->remarks[i + 1]);
    return true;
  }
  if (v.form != EForm::Text) return true;
  std::string t = LineBreaksAfterTrip(v.text);
  size_t quotes = 0, last = 0;
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] == '"') ++quotes, last = i;
  if (quotes % 2 == 1) t.insert(last, 1, '"');
  out->text = t;
  return true;
}

using SRecord = std::vector<SValue>;

SRecord DecodeRecord(int kind, const std::vector<std::string>& fields, uint64_t* work) {
  const std::vector<int>& columns = CsvKindColumns(kind);
  SRecord r;
  for (size_t i = 0; i < columns.size(); ++i)
    r.push_back(Decode(FormOf(ImportFieldOf(columns[i])), i < fields.size() ? fields[i] : std::string(), work));
  return r;
}

std::string EncodeRecord(const SRecord& r) {
  const CCsvEncoder enc(CSVQUOTE_STANDARD, CSVBREAK_LF);
  std::string line;
  for (const SValue& v : r) Encode(v, enc, line);
  line += "\r\n";
  enc.FinishLine(line);
  return line;
}

bool ReadOne(const std::string& bytes, std::vector<std::string>& fields) {
  CCsvLineFile file;
  if (!file.OpenBytes(bytes)) return false;
  DWORD used = 0;
  const int last = file.ReadRecord(fields, &used);
  return last == 1 && !file.WasCutInQuotes() && used == bytes.size();
}

std::string Shown(const SValue& v);

std::string Printable(const std::string& s) {
  std::string out;
  for (unsigned char c : s.substr(0, 160)) {
    if (c >= 0x20 && c < 0x7F) {
      out.push_back(static_cast<char>(c));
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  return out;
}

// A value in words, for a verdict.
std::string Shown(const SValue& v) {
  std::string out = (v.ok ? "" : "(refused) ") + Printable(v.text);
  if (v.a || v.b || v.c) out += " " + std::to_string(v.a) + "/" + std::to_string(v.b) + "/" + std::to_string(v.c);
  for (const std::string& r : v.remarks) out += "|" + Printable(r);
  return out;
}

// One record's trip through the writer for each kind.
std::string CheckTrip(const std::vector<std::string>& fields, size_t index, uint64_t* work) {
  for (int kind = 0; kind < kCsvKindCount; ++kind) {
    const SRecord first = DecodeRecord(kind, fields, work);
    const std::string written = EncodeRecord(first);
    std::vector<std::string> again;
    if (!ReadOne(written, again))
      return "record " + std::to_string(index) + " kind " + std::to_string(kind) +
             ": the writer's line does not read back as one whole record: " + Printable(written);
    const SRecord second = DecodeRecord(kind, again, work);
    for (size_t i = 0; i < first.size(); ++i) {
      SValue expected;
      if (ExpectedAfterTrip(first[i], &expected) && !(second[i] == expected))
        return "record " + std::to_string(index) + " kind " + std::to_string(kind) + " column " + std::to_string(i) +
               ": read back as '" + Shown(second[i]) + "', not '" + Shown(expected) + "' (" + Printable(written) + ")";
    }
    const std::string rewritten = EncodeRecord(second);
    std::vector<std::string> again2;
    if (!ReadOne(rewritten, again2))
      return "record " + std::to_string(index) + " kind " + std::to_string(kind) +
             ": the writer's second line does not read back as one whole record: " + Printable(rewritten);
    const SRecord third = DecodeRecord(kind, again2, work);
    for (size_t i = 0; i < second.size(); ++i) {
      SValue expected;
      if (!ExpectedAfterTrip(second[i], &expected)) expected = second[i];  // the writer's own rounding holds
      if (!(third[i] == expected))
        return "record " + std::to_string(index) + " kind " + std::to_string(kind) + " column " + std::to_string(i) +
               ": a second trip through the writer changes '" + Shown(second[i]) + "' to '" + Shown(third[i]) + "'";
    }
  }
  return {};
}

}  // namespace

std::string FeedPlainCsv(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CCsvLineFile file;
  if (!file.OpenBytes(bytes)) return {};  // past a gigabyte: refused before reading
  std::vector<std::vector<std::string>> records;
  std::vector<bool> cut;
  uint64_t work = 0;
  size_t total = 0;
  for (int last = 0; !last;) {
    std::vector<std::string> fields;
    DWORD used = 0;
    last = file.ReadRecord(fields, &used);
    total += used;
    if (used == 0 && !last) return "a record that consumed nothing is not the last";
    if (file.WasCutInQuotes() && !last) return "a record cut in an open quote is not the last";
    records.push_back(std::move(fields));
    cut.push_back(file.WasCutInQuotes());
  }
  for (size_t i = total; i < size; ++i)
    if (bytes[i] != '\r' && bytes[i] != '\n') return "the reading stopped before the end at byte " + std::to_string(total);
  work += file.GetWork();

  // The mapping page pages through the same records.
  CRecordPager pager;
  if (!pager.OpenBytes(bytes)) return "the pager does not open what the reader opened";
  for (size_t n = 0; n < records.size(); ++n) {
    std::vector<std::string> shown;
    if (!pager.Show(static_cast<int>(n), shown)) return "the pager does not show record " + std::to_string(n);
    std::vector<std::string> expected = records[n];
    for (std::string& f : expected) CCsvLineFile::Unquote(f, &work);
    if (shown != expected) return "the pager shows record " + std::to_string(n) + " otherwise";
    if (pager.CanGoForward() != (n + 1 < records.size())) return "the pager's last record is not the reader's";
  }
  work += pager.GetFile().GetWork();
  if (work > 16 * uint64_t{size} + 256)
    return "counted " + std::to_string(work) + " bytes examined for " + std::to_string(size) + " bytes";

  // Every whole record, decoded as each kind, through the writer and back.
  for (size_t n = 0; n < records.size(); ++n) {
    if (cut[n]) continue;  // the import refuses it: nothing is stored
    if (std::string broke = CheckTrip(records[n], n, &work); !broke.empty()) return broke;
  }
  return {};
}
