#pragma once
// The board window's view (window kind 3): the board list filling the
// window, over the board record of one database. It loads the board when
// first shown, on refresh and on change notices, shows the records in one
// of three styles, and runs what the user does with them: open, take off,
// drop in, drag out, import, export, another database's board, search.
// What it decides is NembraRules'; what it reads and writes is
// CNembraData's. What every list window does alike is CRecordListView's;
// the board's list is a CPIMList, which the view names to it.
#include "AdviseRegistration.h"
#include "ChangeList.h"
#include "DropTake.h"
#include "NembraData.h"
#include "RecordListView.h"
#include "SelectTips.h"
#include "WinTypes.h"

#include <memory>
#include <vector>

class CCommandFrame;
class CPIMDropCopy;
class CPIMDropData;
class CPIMList;
class QMenu;
class QPoint;

class CNembraView : public CRecordListView {
 public:
  explicit CNembraView(CCommandFrame* frame);
  ~CNembraView() override;

  // Database object, host control and the board list; false when the
  // window cannot start.
  bool Init() override;

  void OnCommand(UINT id) override;
  bool CommandState(UINT id, bool* enabled, bool* checked) override;
  // The closing sequence (the frame's close and the host's close event).
  void CloseBoard();

  CPIMList* List() const { return m_boardList; }
  int Style() const { return m_style; }
  const CSelectTips& Content() const { return m_content; }
  // The context menu as it would open now (null while the list is empty);
  // the caller owns it.
  QMenu* MakeContextMenu();

 protected:
  bool event(QEvent* e) override;
  // The stored style and the board, once on screen.
  void OnFirstShow() override;
  void resizeEvent(QResizeEvent* e) override;
  // Every change of the secret mode shows the board again.
  void OnSecretModeChange() override { ReloadShown(); }
  void CloseView() override { CloseBoard(); }
  void ReloadShown() override;
  void OpenSelection() override;
  // The list asks for it from the Delete key, which always asks first.
  void DeleteSelection() override { TakeOff(true); }
  LRESULT DragSelectionOut() override;
  int ContextMenu(const QPoint& at) override;
  const QWidget* OwnList() const override;
  bool ListHasSelection() const override;
  int ListRowCount() const override;

 private:
  void PlaceFrame();
  void LoadBoard();
  void Register(int32_t boardId);
  void Unregister();
  // Saves the change; the list shows what is stored afterwards, or, after
  // a failed save, what the board record holds. Whether it was saved.
  bool SaveChange(const CBoardChange& change);
  // The list as a save or a drop stored it, shown and watched.
  void Show(const CSelectTips& content, int32_t boardId);
  // Takes ids out of the list as the user sees it go.
  void RemoveFromList(const CSelectTips& ids, bool selection);
  void ShowContent();
  void SetStyle(int style);

  void TakeOff(bool ask);
  void OnDrop(CPIMDropData* data);
  void Paste(int answer);
  void DragOut();
  void Import();
  void Export(bool all);
  // Another database's board: a board is no list window to the host.
  void OpenOtherBoard();
  void OpenSearch();
  CSelectTips SelectedIds() const;

  CPIMList* m_boardList = nullptr;
  int32_t m_boardId = 0;
  std::unique_ptr<CPIMDropCopy> m_dropCopy;
  // The take of the drop pending, as promised to a move's source.
  CDropTakePromise m_take;
  int m_style = 1;
  CSelectTips m_content;
  CAdviseRegistration m_registration;
  std::unique_ptr<CNembraData> m_data;
  bool m_closed = false;
};
