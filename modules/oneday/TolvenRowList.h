#pragma once
// What the entry list and the period strip share: a list of fixed-height
// row windows over the day's records, made as rows become visible and
// reused while scrolling (never one per entry), one empty row kept below
// the last entry, two scroll buttons at the right, subscriptions to the
// links of the rows shown, and a new record asked for by a double click
// on the empty part.
#include "PIMTime.h"
#include "AdviseRegistration.h"
#include "TolvenEntryRow.h"

#include <QWidget>

#include <memory>
#include <vector>

class COstra;
class CPIMButton;
class CPIMDropCopy;
class CPIMList;
class CULDAObj;
class ITolvenPaneOwner;
struct CScheduleEntry;

class CTolvenRowList : public QWidget, public ITolvenRowHost {
  Q_OBJECT
 public:
  struct CRowKind {
    int rowHeight;
    int32_t folder;  // where the rows' records live; also the new record's
    int upId, downId;
  };
  CTolvenRowList(int32_t db, CULDAObj* obj, int secretMode, COstra* ostra, ITolvenPaneOwner* owner, CRowKind kind);
  ~CTolvenRowList() override;

  // Places the list in parent at rect with control id id and loads the day.
  bool Create(const QRect& rect, QWidget* parent, int id);
  const CPIMTime& Day() const { return m_day; }
  void Refresh(int32_t db, const CPIMTime& day);
  void SetSecretMode(int mode);

  // The row windows in row order (hidden ones are empty).
  const std::vector<CTolvenEntryRow*>& Rows() const { return m_rowWidgets; }
  int FirstEntry() const { return m_firstEntry; }
  CPIMButton* UpButton() const { return m_up; }
  CPIMButton* DownButton() const { return m_down; }

  // ITolvenRowHost
  int32_t RowDb() const override { return m_db; }
  CULDAObj* RowObj() const override { return m_obj; }
  COstra* RowOstra() const override { return m_ostra; }
  CPIMList& RowDropList() override { return *m_dropList; }
  CPIMDropCopy& RowDropCopy() override { return *m_dropCopy; }
  void RowOpen(uint16_t kind, int32_t id) override;
  void RowLinked(int32_t id) override;

 protected:
  // The day's records: read them (dataInit: forget what was held first),
  // count them, hand one out.
  virtual void LoadEntries(bool dataInit) = 0;
  virtual int EntryCount() const = 0;
  virtual const CScheduleEntry& EntryAt(int index) const = 0;
  virtual CTolvenEntryRow* MakeRow() = 0;

  // Reads the day and shows it from the top.
  void Reload(bool dataInit);
  // Puts the rows in place; newData: every shown row gets its record again,
  // else only the rows whose entry changed.
  void Arrange(bool newData);
  QRect RowRect(int row) const;
  int RowOf(const CTolvenEntryRow* rowWidget) const;
  // Every row that fits shows an entry.
  bool RowsFull() const;

  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

  int32_t m_db;
  CULDAObj* m_obj;
  int m_secretMode;
  COstra* m_ostra;
  ITolvenPaneOwner* m_owner;
  CRowKind m_kind;
  CPIMTime m_day;
  int m_firstEntry = 0;
  int m_selectedRow = -1;
  std::vector<CTolvenEntryRow*> m_rowWidgets;

 private:
  CPIMButton* m_up = nullptr;
  CPIMButton* m_down = nullptr;
  CPIMList* m_dropList = nullptr;
  std::unique_ptr<CPIMDropCopy> m_dropCopy;
  CAdviseRegistration m_linkAdvise;
};
