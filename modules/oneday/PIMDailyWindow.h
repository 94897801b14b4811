#pragma once
// The one-day view's entry list: the shown day's one-day schedules in
// start order, one per 33-pixel row (TolvenRowList.h has the row
// mechanics). One entry at a time can be selected and enlarged over its
// neighbours; a click beside the rows puts it back. A read of the day that
// fails says so (box 785) and the rows show what it read.
#include "TolvenRowList.h"

#include <functional>
#include <memory>

class CPIMDailySpec;
class CPIMDayScheduleData;
class CTipIDList;

class CPIMDailyWindow : public CTolvenRowList {
  Q_OBJECT
 public:
  CPIMDailyWindow(int32_t db, CULDAObj* obj, int secretMode, COstra* ostra, ITolvenPaneOwner* owner);
  ~CPIMDailyWindow() override;

  // The day's records (the view hands them to the time bar).
  CPIMDayScheduleData* GetDayData() const { return m_dayData.get(); }
  // The view's date change.
  void ChangeDate(const CPIMTime& day);
  // Tests are called just before each read of the day, to set a fault at it.
  static void SetReadHook(std::function<void()> hook);
  // A change notice of kind (1 changed, 2 added, 3 removed); the view also
  // hands the panes' own writes here as changes.
  void ApplyChanges(int kind, const CTipIDList* list);
  // Back to the top with the entries set up again (the time display changed).
  void Rearrange();

  CPIMDailySpec* RowWidget(int row) const;

  // From the rows.
  void SelectRowWidget(CPIMDailySpec* rowWidget);
  void ResizeRowWidget(CPIMDailySpec* rowWidget, int height);

 protected:
  void LoadEntries(bool dataInit) override;
  int EntryCount() const override;
  const CScheduleEntry& EntryAt(int index) const override;
  CTolvenEntryRow* MakeRow() override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  std::unique_ptr<CPIMDayScheduleData> m_dayData;
};
