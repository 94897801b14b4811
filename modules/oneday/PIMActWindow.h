#pragma once
// The one-day view's action pane ("アクションリスト"): the action items that
// matter on the shown day (TolvenActions.h), sorted and coloured by
// urgency, with their done check and importance mark. A check click ticks
// the item in the database; a double click or Enter opens the selected
// items; a double click on the empty list asks for a new action item.
#include "PIMListCtrl.h"
#include "PIMTime.h"
#include "TolvenActions.h"

#include <QWidget>

#include <vector>

class COstra;
class CTipIDList;
class CULDAObj;
class ITolvenPaneOwner;

// The pane's list: the importance mark drawn in the image column.
class CPIMActPaneList : public CPIMListCtrl {
  Q_OBJECT
 public:
  CPIMActPaneList() : CPIMListCtrl(120) {}
  void DrawIcon(int row, CPIMListCtrlDataType* data, const QRect& rect, CPIMDC* dc) override;
};

class CPIMActWindow : public QWidget {
  Q_OBJECT
 public:
  CPIMActWindow(int32_t db, CULDAObj* obj, COstra* ostra, ITolvenPaneOwner* owner);
  ~CPIMActWindow() override;

  bool Create(const QRect& rect, QWidget* parent, int id);
  void Refresh(int32_t db, const CPIMTime& day);
  // The view's date change: loads when the day differs.
  void ChangeDate(const CPIMTime& day);
  void SetSecretMode(int mode);
  // Change notices of the action folder: kind 1 and 2 merge the records
  // read again, 3 removes them.
  void ApplyChanges(int kind, const CTipIDList* list);
  void OpenSelected();

  CPIMActPaneList* List() const { return m_list; }
  const std::vector<tolven::CActPaneEntry>& Items() const { return m_items; }
  const CPIMTime& Day() const { return m_day; }

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Load();
  void Fill();
  void LayoutColumns();
  // The name column's width in a list of listWidth.
  int NameWidth(int listWidth) const;
  // A check click on row; true when the tick was written.
  bool Toggle(int row);
  QRect ListRect() const;

  int32_t m_db;
  CULDAObj* m_obj;
  COstra* m_ostra;
  ITolvenPaneOwner* m_owner;
  int m_secretMode = 0;
  int m_markWidth = 18;  // the importance column: its head "重要度" whole
  CPIMTime m_day;
  std::vector<tolven::CActPaneEntry> m_items;
  CPIMActPaneList* m_list = nullptr;
};
