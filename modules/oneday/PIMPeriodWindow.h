#pragma once
// The one-day view's period strip: the period schedules covering the shown
// day, then its holidays and anniversaries, one per 20-pixel row
// (TolvenRowList.h has the row mechanics).
#include "TolvenRowList.h"

#include <memory>

class CPIMPeriodScheduleExData;
class CPIMPeriodSpec;
class CTipIDList;

class CPIMPeriodWindow : public CTolvenRowList {
  Q_OBJECT
 public:
  CPIMPeriodWindow(int32_t db, CULDAObj* obj, int secretMode, COstra* ostra, ITolvenPaneOwner* owner);
  ~CPIMPeriodWindow() override;

  void ChangeDate(const CPIMTime& day);
  // Any change of the schedules, holidays or linked kinds reloads the day.
  void ApplyChanges(int kind, const CTipIDList* list);
  CPIMPeriodSpec* RowWidget(int row) const;

 protected:
  void LoadEntries(bool dataInit) override;
  int EntryCount() const override;
  const CScheduleEntry& EntryAt(int index) const override;
  CTolvenEntryRow* MakeRow() override;

 private:
  std::unique_ptr<CPIMPeriodScheduleExData> m_data;
};
