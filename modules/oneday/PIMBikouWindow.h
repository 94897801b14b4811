#pragma once
// The one-day view's remarks pane ("備考"): the records a person attached
// to the shown day, in a record list (small or medium thumbnails, or one
// line each). They are the links of the day's remarks record
// (TolvenRemarks.h). The pane opens them, detaches them (the records stay),
// attaches records dropped on it, and lets them be dragged out as files:
// copies of the documents when all are documents, else one suite CSV file;
// a move detaches them from the day.
#include "PIMTime.h"
#include "SelectTips.h"
#include "AdviseRegistration.h"

#include <QWidget>


struct CDropMove;
class COstra;
class CLinkListControl;
class CPIMList;
class CTipIDList;
class CULDAObj;
class ITolvenPaneOwner;

class CPIMBikouWindow : public QWidget {
  Q_OBJECT
 public:
  CPIMBikouWindow(int32_t db, CULDAObj* obj, COstra* ostra, ITolvenPaneOwner* owner);
  ~CPIMBikouWindow() override;

  bool Create(const QRect& rect, QWidget* parent, int id);
  void Refresh(int32_t db, const CPIMTime& day);
  void ChangeDate(const CPIMTime& day);
  // 0 small thumbnails, 100 medium, any other the list; -1 fills the list
  // again (the secret mode changed).
  void SetDisplayMode(int mode);
  void ApplyChanges(int kind, const CTipIDList* list);
  // The view's menu commands.
  void OpenSelected();
  void RemoveSelected();

  int32_t RemarksRecordId() const { return m_recordId; }
  const CSelectTips& Links() const { return m_links; }
  CPIMList* List() const { return m_list; }
  const CPIMTime& Day() const { return m_day; }

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Load();
  void Fill();
  void Subscribe();
  // Attaches or detaches ids against what is stored; false when it failed
  // (told to the user; the pane then shows what is stored).
  bool Modify(bool attach, const CSelectTips& ids);
  // What the pane gives its link list's controller.
  void MakeLinkControl();
  CDropMove DragOut(const CSelectTips& ids);
  QRect ListRect() const;

  int32_t m_db;
  CULDAObj* m_obj;
  COstra* m_ostra;
  ITolvenPaneOwner* m_owner;
  CAdviseRegistration m_advise;
  int m_displayMode = 0;
  CPIMTime m_day;
  int32_t m_recordId = 0;
  CSelectTips m_links;
  CPIMList* m_list = nullptr;
  CLinkListControl* m_linkControl = nullptr;
};
