#pragma once
// The launcher's settings dialog ("アプリケーション設定"): the registered
// programs and the excluded ones side by side; "除外 >>" and "<< 登録" move
// the selected programs across, "名前の変更" renames in place, "追加" adds a
// program or a shortcut chosen in a file dialog. Every change lands at the
// program's name position. OK hands the lists back; Cancel after a change
// asks first.
//
// An empty name is refused: the message, then editing starts again on the
// same item, whose text stays empty (the entry keeps its name).
#include "AppEntry.h"

#include <QDialog>
#include <QString>

#include <functional>

class CAppIconCache;
class CAppListStore;
class CAppNameDelegate;
class QTreeWidget;
class QTreeWidgetItem;

// Asks the user for a program file (a local path; empty when cancelled).
using AppFileChooser = std::function<QString(QWidget* parent)>;
// Puts in the chooser the dialog uses (an empty one puts the file dialog
// back); answers the one it replaces.
AppFileChooser SetAppFileChooser(AppFileChooser chooser);

class CAppSettingsDlg : public QDialog {
 public:
  // lists: the window's three lists, each sorted by name.
  CAppSettingsDlg(QWidget* parent, CAppListStore& store, CAppLists lists, CAppIconCache& icons);
  ~CAppSettingsDlg() override;

  const CAppLists& Lists() const { return m_lists; }
  bool Changed() const { return m_changed; }
  QTreeWidget* RegisteredList() const { return m_trees[0]; }
  QTreeWidget* ExcludedList() const { return m_trees[1]; }

  void reject() override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  CAppList& ListOf(int which) { return which == 0 ? m_lists.registered : m_lists.excluded; }
  QTreeWidgetItem* NewItem(const CAppEntry& entry);
  void Move(int from);
  void Add();
  void Rename();
  void NameEdited(int which, int row, const QString& text);
  void RefuseName(int which, int row, const std::string& text);
  void ShowInfo(const std::string& text);

  CAppListStore& m_store;
  CAppLists m_lists;
  CAppIconCache& m_icons;
  QTreeWidget* m_trees[2] = {};
  CAppNameDelegate* m_delegates[2] = {};
  int m_lineY = 0;
  bool m_changed = false;
  bool m_shown = false;           // the empty-name message was just shown by reject()
  int m_pendingList = -1;         // the item whose editing starts again
  int m_pendingRow = -1;
};
