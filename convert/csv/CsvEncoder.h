#pragma once
// The plain CSV text, as the export writes it.
//
// A file is CP932 bytes: one record a line, every line (the last included)
// ended by CR LF, fields separated by ",", no byte-order or end-of-file mark.
// An optional first line names the columns of the record kind. Three quoting
// modes:
//   1 "standard": texts between double quotes with inner quotes doubled,
//     every other value bare;
//   2: every value between double quotes, inner quotes written once;
//   3: every value bare, inner quotes written once.
// An empty text is "" in modes 1 and 2 and nothing in mode 3; any other empty
// value is nothing, except in mode 2 where it is "".
// A CR LF kept inside a text never reaches the file: the finished line has it
// as one LF (line-break mode 1) or one half-width space (mode 2).
// Written value forms: dates YYYY/MM/DD, times HH:MM, alarm offsets as two
// digits and "分前"/"時間前"/"日前", secret "*" or " ", pending "1"/"0",
// colours and positions in decimal, priorities "緊急"/"Ａ"/"Ｂ"/"Ｃ",
// birthdays YYYY/MM/DD with blanks for missing parts.
// Plan remarks carry the plan's milestones and detail plans in one field,
// values separated by the byte 0x1E, milestones tagged "M", detail plans "D".
//
// The two lossy corners of the form are kept because files already written
// rely on them: a lone quote inside a text in mode 1 comes back doubled (see
// CCsvLineFile::Unquote), and dates written in mode 2 stand in quotes, which
// the date decoder refuses.
#include <string>
#include <string_view>
#include <vector>

#include "WinTypes.h"

class CPIMTime;

enum CsvQuoting {
  CSVQUOTE_STANDARD = 1,  // "標準"
  CSVQUOTE_ALL = 2,       // "”，"
  CSVQUOTE_NONE = 3,      // "，"
};

enum CsvLineBreaks {
  CSVBREAK_LF = 1,     // "変換しない"
  CSVBREAK_SPACE = 2,  // "半角ｽﾍﾟｰｽに変換"
};

// A milestone and a detail plan as the plan remarks carry them (names CP932).
struct CCsvMilestone {
  std::string name;
  const CPIMTime* limit = nullptr;  // not owned; null writes no date
  int color = 0;
};

struct CCsvDetailPlan {
  std::string name;
  const CPIMTime* start = nullptr;
  const CPIMTime* end = nullptr;
  int color = 0;
  int position = 0;  // 0-based as stored
};

// Appends fields to a line being built, with the quoting and line-break modes
// of one export. Each encoder appends its value and then "," (or CR LF when
// `last`). A mode outside its range is taken as mode 1.
class CCsvEncoder {
 public:
  CCsvEncoder(int quoting, int lineBreaks);

  int GetQuoting() const { return m_quoting; }
  int GetLineBreaks() const { return m_lineBreaks; }

  void AppendTextField(std::string_view text, std::string& line, BOOL last) const;
  void AppendDateField(const CPIMTime& date, std::string& line) const;
  void AppendTimeField(const CPIMTime& time, std::string& line) const;
  void AppendEmptyField(std::string& line) const;
  // The offset of alarm before start. Offsets under one hour are written in
  // minutes whatever withMinutes says: a day unit would read back as that
  // many days.
  void AppendAlarmField(const CPIMTime& start, const CPIMTime& alarm, std::string& line,
                        BOOL withMinutes) const;
  void AppendSecretField(int value, std::string& line, BOOL last) const;
  void AppendNumberField(int value, std::string& line) const;
  void AppendPendingField(int value, std::string& line, BOOL last) const;
  void AppendPriorityField(int value, std::string& line) const;
  void AppendBirthdayField(std::string_view stored, std::string& line) const;
  void AppendPositionField(int stored, std::string& line) const;
  // The plan remarks field. Names are escaped like texts of mode 1 (quotes
  // doubled) in every mode, since the value always stands between quotes;
  // mode 2 opens and closes the value with three quotes so that the whole
  // value stays inside quotes for a reader.
  void AppendPlanRemarksField(const std::vector<CCsvMilestone>& milestones,
                              const std::vector<CCsvDetailPlan>& details, std::string& line) const;

  // The field-name line of a record kind, finished.
  void BuildHeaderLine(std::string& line, int kind) const;
  // Turns a built line (ending with CR LF) into its final form.
  void FinishLine(std::string& line) const;

 private:
  void AppendBare(std::string_view value, std::string& line, BOOL last) const;

  int m_quoting;
  int m_lineBreaks;
};
