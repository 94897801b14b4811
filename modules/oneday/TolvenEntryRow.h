#pragma once
// What an entry row of the one-day view (CPIMDailySpec of the entry list,
// CPIMPeriodSpec of the period strip) shares: the record it shows, its
// readable links and their icons, opening the entry or a link on a double
// click, and linking records dropped onto it (the paste runs once the drag
// has returned). A row that is hidden is empty: no entry, no record.
#include "DropTake.h"
#include "PIMNotifyClass.h"
#include "TolvenDayRows.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class COstra;
class CDWordArray;
class CPIMDropCopy;
class CPIMDropTarget;
class CPIMList;
class CULDAObj;
struct CScheduleEntry;

// The list window that holds the rows.
class ITolvenRowHost {
 public:
  virtual ~ITolvenRowHost() = default;
  virtual int32_t RowDb() const = 0;
  virtual CULDAObj* RowObj() const = 0;
  virtual COstra* RowOstra() const = 0;
  // The list object whose drop-copy and paste routines the rows use, and
  // the buffer of the drop being taken.
  virtual CPIMList& RowDropList() = 0;
  virtual CPIMDropCopy& RowDropCopy() = 0;
  // A record to open, of its kind.
  virtual void RowOpen(uint16_t kind, int32_t id) = 0;
  // The row's record got new links.
  virtual void RowLinked(int32_t id) = 0;
};

class CTolvenEntryRow : public QWidget, public CPIMNotifyClass {
  Q_OBJECT
 public:
  // folder: where the row's records live (0x3005 or 0x3004).
  CTolvenEntryRow(ITolvenRowHost* host, int32_t folder, QWidget* parent);
  ~CTolvenEntryRow() override;

  int EntryIndex() const { return m_entryIndex; }
  int32_t RecordId() const { return m_recordId; }
  // The readable links and the icons they give (three and the "more" mark).
  const std::vector<uint32_t>& LinkIds() const { return m_linkIds; }
  const std::vector<tolven::CLinkIcon>& Slots() const { return m_slots; }
  // Shows entry index of the list's records.
  virtual void Setup(int index, const CScheduleEntry& entry) = 0;
  // Empties the row; the list window empties every row it hides.
  virtual void Clear();

  int32_t OnDropOperation(CPIMDropData& data) override;

 protected:
  // Reads links for the icons; secret links are left out in the host's
  // secret mode 1.
  void SetLinks(const CDWordArray& links);
  // Reads record id and asks the host to open it; a failed read is told.
  void OpenRecord(int32_t id);
  void Paste(int result);

  ITolvenRowHost* m_host;
  int32_t m_folder;
  int m_entryIndex = -1;
  int32_t m_recordId = 0;
  std::vector<uint32_t> m_linkIds;
  std::vector<tolven::CLinkIcon> m_slots;
  std::unique_ptr<CPIMDropTarget> m_dropTarget;
  // The take of the drop pending, as promised to a move's source.
  CDropTakePromise m_take;
};
