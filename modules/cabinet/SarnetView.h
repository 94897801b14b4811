#pragma once
// The cabinet window's view (window kind 15): the system shelf above the
// shelf list, over one database's cabinet model. It carries the menu, key
// and host commands, the name dialogs, and the host side of the model
// (box notices, the modal bracket, a second cabinet window).
#include "CabinetNotify.h"
#include "ColorTable.h"
#include "HostEventSink.h"
#include "WinTypes.h"

#include <QWidget>

#include <memory>
#include <string>

class CCabinetModel;
class CCommandFrame;
class COstra;
class CShelfListWnd;
class CSystemShelfWnd;

class CSarnetView : public QWidget, public CHostEventSink, public ICabinetHost {
 public:
  explicit CSarnetView(CCommandFrame* frame);
  ~CSarnetView() override;

  // Host control and model; false when the window cannot start (the
  // database's cabinet cannot be read: the message is shown first).
  bool Init();

  void OnCommand(UINT id);
  bool CommandState(UINT id, bool* enabled, bool* checked);
  void CloseCabinet();

  CCabinetModel* Model() const { return m_model.get(); }
  COstra* Ostra() const { return m_ostra; }
  CSystemShelfWnd* SystemShelf() const { return m_system; }
  CShelfListWnd* ShelfList() const { return m_list; }
  bool SystemShelfShown() const { return m_showSystem; }
  int32_t Database() const { return m_db; }
  // The palette's colours as read at start (true-colour screens need no
  // realising, so the panes paint with direct colours).
  COLORREF PaletteEntry(int index) const { return m_palette[index]; }

  // Opens system box 0-7, or with index 8 the file box boxId.
  void OpenBox(int index, int32_t boxId);
  // The flows behind the commands and the double-clicks. A create or rename
  // that failed opens the dialog again with the typed name.
  void NewShelf(bool thenFirstBox);
  void NewBox(int shelf);
  void RenameShelf(int shelf);
  void RenameBox(int shelf, int box);
  // A failure text (UTF-8) in a box framed by the modal bracket.
  void ShowFailure(const char* text);

  // ICabinetHost
  void NotifyBox(int32_t code, int32_t boxId) override;
  void ChangeUIState(int32_t state) override;

 protected:
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void OnQueryClose() override;
  void OnUIChangeState(int32_t state) override;
  void OnRefresh() override;
  // F5: the cabinet list and every shelf read again; a read that fails is said (785).
  void Refresh();

 private:
  // The name dialog of mode; false on Cancel.
  bool AskName(int mode, std::string& name);
  void SetTitle();
  void Layout();
  // The system shelf shown or hidden by the person: stored, then shown so;
  // a choice the settings file did not take is told and not applied.
  void ChangeSystemShelfShown(bool shown);
  void SetSystemShelfShown(bool shown);
  void MinimumSizes();
  void DeleteSelected(bool box);
  void Import();
  void Export();
  void OpenOtherDatabase();
  // A second cabinet window on db, at the host's own placement.
  void OpenCabinetWindow(int32_t db);
  void SelectNextBox();
  void PageShelf(int direction);
  void ScrollShelves(int delta);
  void ScrollBoxes(int delta);

  CCommandFrame* m_frame;
  std::unique_ptr<CCabinetModel> m_model;
  COstra* m_ostra = nullptr;
  CSystemShelfWnd* m_system = nullptr;
  CShelfListWnd* m_list = nullptr;
  int32_t m_db = 0;
  bool m_showSystem = true;
  bool m_closed = false;
  COLORREF m_palette[kPalColorCount] = {};
};
