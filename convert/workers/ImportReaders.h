#pragma once
// The record readers of the plain CSV import: one per destination kind, each
// decoding the mapped columns of one record, checking them and writing one
// new record through the kit's buffer (see ImportWorker.h for the results).
#include <cstdint>
#include <string>
#include <vector>

#include "PIMTime.h"
#include "PlanRows.h"
#include "SelectTips.h"

struct ImportJob;
class CULDAObj;

class CImportReaders {
 public:
  explicit CImportReaders(ImportJob& job);
  // 0 written (newId set), 3 a database step failed, 4 refused.
  int Read(std::vector<std::string>& fields, int32_t* newId);
  // Of the record read last: why it was not stored (CP932 words naming the
  // field and its value; empty when it was), and the values of a stored one
  // that could not be read and were left out, each "「field」の「value」".
  const std::string& GetRefusal() const { return m_why; }
  const std::vector<std::string>& GetLeftOut() const { return m_leftOut; }

 private:
  enum class EValue { kNone, kRead, kBad };
  // A value given: the column is mapped and holds more than quotes.
  bool Given(int field) const;
  int Refuse(const std::string& why);  // answers IMPORT_REFUSED
  int RefuseMissing(int field);
  int RefuseValue(int field, const char* form);
  int RefuseDate(int field, EValue read);
  void LeaveOut(int field);
  EValue DateOf(int field, CPIMTime& when) const;
  // A date or time that may be missing: one that is there but cannot be
  // read is left out and said.
  bool OptionalDate(int field, CPIMTime& when);
  bool OptionalTime(int field, CPIMTime& when);
  void Colour(int* colour);

  // The fields by field number (later columns win), each through
  // ConvertFieldBreaks; the numbers present.
  void Map(std::vector<std::string>& fields);
  bool Has(int field) const;
  std::string Text(int field) const;  // unquoted, empty when absent
  const std::string& Raw(int field) const;

  // The columns one-day and period schedules read alike, and their writing
  // after the start and end (the alarm counts back from begin).
  struct ScheduleColumns;
  void ReadScheduleColumns(ScheduleColumns& c);
  bool WriteScheduleColumns(const ScheduleColumns& c, const CPIMTime& begin);

  int OneDay(int32_t* newId);
  int Period(int32_t* newId);
  int Memo(int32_t* newId);
  int Action(int32_t* newId);
  int Address(int32_t* newId);
  int Plan(int32_t* newId);
  // The milestones and detail plans of the remarks column, each joined to
  // the plan's folder; *stored gains every sub-record written, for a take
  // back when a step fails.
  int PlanRemarks(int32_t planFolder, const std::string& remarks, const CPIMTime& start, const CPIMTime& end,
                  CSelectTips* stored);
  // ids joined to the plan's own folder: 0, or the engine's status.
  int32_t JoinPlanFolder(int32_t planFolder, const CSelectTips& ids);
  // Takes back a plan that could not be written whole (its folder and the
  // records it wrote); answers IMPORT_DBFAILED.
  int DropPlan(int32_t planFolder, const CSelectTips& written);
  int Store(int32_t folder, int32_t* newId);

  ImportJob& m_job;
  CULDAObj& m_db;
  std::vector<std::string> m_values;
  std::vector<bool> m_present;
  CPlanRows m_planRows;  // the rows the run's plans may take
  std::string m_why;
  std::vector<std::string> m_leftOut;
};
