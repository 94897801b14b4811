#pragma once
// The launcher window's view (window kind 26): the registered programs
// with their icons in large icons, small icons, a list or details (name
// and program), sorted by name. A program starts by double-click, Enter or
// "開く"; names are edited in place; programs, shortcuts and application
// entries dropped on the window are added; the settings dialog moves
// programs between the registered and the exclusion list. What is decided
// without a screen lives in the store (AppListStore), the additions
// (AppAddition), the starting (AppRunner) and MorvitRules.
//
// The lists are written at closing and when the settings end with OK, when
// they changed since the file was read or written: the window's changes,
// onto the list as the file holds it then (AppListStore.h); the window's
// placement, mode, sort and column widths go to the application profile
// (section "Application") at closing.
#include "AppEntry.h"
#include "HostEventSink.h"
#include "WinTypes.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class CAppListStore;
class CAppNameDelegate;
class CCommandFrame;
class CMorvitListModel;
class COstra;
class QAbstractItemView;
class QItemSelectionModel;
class QListView;
class QStackedWidget;
class QTreeView;

class CMorvitListView : public QWidget, public CHostEventSink {
 public:
  explicit CMorvitListView(CCommandFrame* frame);
  ~CMorvitListView() override;

  // Host control, then the store's Load and the first filling; false when
  // the window cannot open (no data folder: the user was told).
  bool Init();

  void OnCommand(UINT id);
  bool CommandState(UINT id, bool* enabled, bool* checked);
  // Keeps the profile and the lists and closes the window.
  void CloseLauncher();

  int ViewMode() const { return m_mode; }
  CMorvitListModel* Model() const { return m_model; }
  QListView* IconView() const { return m_icons; }
  QTreeView* DetailsView() const { return m_details; }
  QAbstractItemView* CurrentView() const;
  const CAppLists& Lists() const { return m_lists; }
  COstra* Ostra() const { return m_ostra; }
  // The selected row, or -1.
  int SelectedRow() const;
  void SelectRow(int row);

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void OnQueryClose() override;
  void OnUIChangeState(int32_t state) override;

 private:
  void SetViewMode(int mode);
  // The cell of a program in large icons: the icon over three lines of name.
  QSize LargeIconCell() const;
  void RunSelected();
  void EditRow(int row);
  void NameEdited(int row, const QString& text, bool taken);
  void AddDroppedFiles();
  void OpenSettings();
  void ContextMenu(QAbstractItemView* view, const QPoint& at);
  void ToggleSort();
  // The three lists as the file keeps them: each sorted by name, registered first.
  CAppList FileOrder() const;
  // Takes all as the window's lists (each entry by its state) and as what
  // the file last held.
  void TakeLists(CAppList all);
  // Writes the window's changes when its lists differ from what the file
  // last held (the list as loaded or as last written): a window that
  // changed nothing leaves the user's file as it is. The changes go onto
  // the list as the file holds it then, and the window shows the list
  // written, with what another suite saved meanwhile; a change of an entry
  // that the other had changed first is not written, and the user is told
  // which. False (and the user told) when the write failed.
  bool SaveLists();
  void WriteProfile();

  CCommandFrame* m_frame;
  COstra* m_ostra = nullptr;
  std::unique_ptr<CAppListStore> m_store;
  CAppLists m_lists;
  CMorvitListModel* m_model = nullptr;
  QItemSelectionModel* m_selection = nullptr;
  CAppNameDelegate* m_iconDelegate = nullptr;    // of the icons and list view
  CAppNameDelegate* m_detailDelegate = nullptr;  // of the details view
  QStackedWidget* m_stack = nullptr;
  QListView* m_icons = nullptr;
  QTreeView* m_details = nullptr;
  std::vector<std::string> m_dropped;  // local paths of the last drop
  int m_mode = 4;
  bool m_inSettings = false;
  bool m_closed = false;
  std::string m_fileText;  // the lists as loaded or last written, encoded
};
