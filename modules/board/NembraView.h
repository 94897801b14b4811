#pragma once
// The board window's view (window kind 3): the board list filling the
// window, over the board record of one database. It loads the board when
// first shown, on refresh and on change notices, shows the records in one
// of three styles, and runs what the user does with them: open, take off,
// drop in, drag out, import, export, another database's board, search.
// What it decides is NembraRules'; what it reads and writes is
// CNembraData's.
#include "AdviseRegistration.h"
#include "ChangeList.h"
#include "HostEventSink.h"
#include "NembraData.h"
#include "SelectTips.h"
#include "WinTypes.h"

#include <QWidget>

#include <memory>
#include <vector>

class CCommandFrame;
class COstra;
class CPIMDropCopy;
class CPIMDropData;
class CPIMList;
class CULDAObj;
class QMenu;
class QPoint;

class CNembraView : public QWidget, public CHostEventSink {
 public:
  explicit CNembraView(CCommandFrame* frame);
  ~CNembraView() override;

  // Database object, host control and the board list; false when the
  // window cannot start.
  bool Init();

  void OnCommand(UINT id);
  bool CommandState(UINT id, bool* enabled, bool* checked);
  // The closing sequence (the frame's close and the host's close event).
  void CloseBoard();

  CPIMList* List() const { return m_list; }
  COstra* Ostra() const { return m_ostra; }
  int32_t Database() const { return m_db; }
  int Style() const { return m_style; }
  const CSelectTips& Content() const { return m_content; }
  // The context menu as it would open now (null while the list is empty);
  // the caller owns it.
  QMenu* MakeContextMenu();

 protected:
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void OnQueryClose() override;
  void OnSecretModeChange() override;
  void OnUIChangeState(int32_t state) override;
  void OnRefresh() override;

 private:
  void FirstShow();
  void PlaceFrame();
  void LoadBoard(bool withTitleBar);
  void Register(int32_t boardId);
  void Unregister();
  bool SetTitle();
  void PaintTitleBar();
  void ShowError(int message, int context, int32_t status);
  // Saves the change; the list shows what is stored afterwards, or, after
  // a failed save, what the board record holds.
  void SaveChange(const CBoardChange& change);
  // Takes ids out of the list as the user sees it go.
  void RemoveFromList(const CSelectTips& ids, bool selection);
  void ShowContent();
  void SetStyle(int style);

  void OpenSelection();
  void TakeOff(bool ask);
  void OnDrop(CPIMDropData* data);
  void Paste(int answer);
  void DragOut();
  void Import();
  void Export(bool all);
  void OpenOtherDatabase();
  void OpenSearch();
  void ContextMenu(const QPoint& at);
  CSelectTips SelectedIds() const;

  CCommandFrame* m_frame;
  CPIMList* m_list = nullptr;
  int32_t m_boardId = 0;
  std::unique_ptr<CULDAObj> m_obj;
  std::unique_ptr<CPIMDropCopy> m_dropCopy;
  int m_style = 1;
  int32_t m_db = 0;
  CSelectTips m_content;
  COstra* m_ostra = nullptr;
  CAdviseRegistration m_registration;
  std::unique_ptr<CNembraData> m_data;
  bool m_shown = false;
  bool m_closed = false;
};
