#pragma once
// The one-day view's period strip: the period schedules covering the shown
// day, then its holidays and anniversaries, one per 20-pixel row
// (TolvenRowList.h has the row mechanics).
//
// A day that tens of thousands of period schedules cover takes seconds to
// read: the strip reads its first screen at once (as far as one slice of
// reading reaches) and the rest between events, a slice a turn, so that the
// window shows and answers meanwhile; the rows
// are arranged again while they are not full and once the day is in. A new
// day, a refresh or a change notice begins the day's read again.
//
// The read keeps its place in the period folder of the window's database
// object, which a print, a send, an import or an export of the window reads
// too: for such a command the read is set aside (HoldReads: its folder
// closed, what it read still shown) and begun again when the command is
// over (ReleaseReads), so that the command starts at once, with its own box,
// instead of waiting for the rest of the day. A read asked for meanwhile (a
// change notice while a print's box lets events through) waits for the same
// end.
#include "TolvenRowList.h"

#include <functional>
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
  // The day's period schedules are still being read between events.
  bool Loading() const;
  // Sets the day's read aside for a command that reads through the window's
  // database object, and begins it again (keeping the strip's scroll) if one
  // was set aside or asked for meanwhile.
  void HoldReads();
  void ReleaseReads();
  // Tests hold the reading between events while gate answers false.
  static void SetReadGate(std::function<bool()> gate);

 protected:
  void LoadEntries(bool dataInit) override;
  int EntryCount() const override;
  const CScheduleEntry& EntryAt(int index) const override;
  CTolvenEntryRow* MakeRow() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Reads on at once up to the first screen of the strip's present height.
  void ReadScreen();
  // One turn's slice of the day's read; a read begun since (generation) ends
  // this one's turns.
  void ReadOn(int generation);
  void NextTurn();
  // Once the day's read is over: a read that failed is said (785), once for the read.
  void SayReadFailure();

  std::unique_ptr<CPIMPeriodScheduleExData> m_data;
  int m_generation = 0;
  bool m_held = false;     // a command reads through the database object
  bool m_readDue = false;  // the day is to be read again when it is over
  bool m_failureTold = false;  // the read under way, or last over, was said to have failed
};
