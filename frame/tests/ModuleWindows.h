#pragma once
// The windows a module test opens, on top of its database fixture (a
// ModuleTest or one derived from it): each frame the module makes is shown
// and kept until the test ends, when what is still open is deleted (a frame
// a command closed is gone already; QPointer tells). Beside that, what the
// window tests ask of the host's log (how often a method was called, the
// last window asked for), the first board record's links, a menu item's
// state and a record list's row as a person meets them, and the answers the
// tests give a wizard or the database choice a command opens.
//
//   class DovrelWindow : public korvtest::ModuleWindows<DovrelDb> { ... };
//   CDovrelView* item = OpenRecord(id, NewActionFrame, ItemViewOf);
#include "CommandFrame.h"
#include "DBSelect.h"
#include "DBSelectModel.h"
#include "Fukuro.h"
#include "HostIds.h"
#include "KitStatus.h"
#include "ModuleTestHost.h"
#include "PIMList.h"
#include "SelectTips.h"
#include "Sql.h"
#include "ULDAObj.h"
#include "UserWay.h"
#include "WhenModal.h"

#include <QApplication>
#include <QListWidgetItem>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWizard>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace korvtest {

template <class Db>
class ModuleWindows : public Db {
 protected:
  using Db::Db;
  using MakeFrame = CCommandFrame* (*)();

  void TearDown() override {
    if (m_selecting) SetDBSelectFunction(m_oldSelect);
    for (auto& f : m_frames) delete f.data();
    Db::TearDown();
  }

  // Shows a frame the module made and keeps it; null when none was made.
  CCommandFrame* Keep(CCommandFrame* frame) {
    if (frame) {
      m_frames.emplace_back(frame);
      frame->show();
    }
    return frame;
  }
  // Keep, and wait until the window system shows the frame, as the pointer
  // tests need (a press lands only on a window that is exposed); null
  // when it never shows.
  CCommandFrame* KeepExposed(CCommandFrame* frame) {
    return Keep(frame) && QTest::qWaitForWindowExposed(frame) ? frame : nullptr;
  }
  // A window the host opens with no record (a list, a new record's window).
  template <class View>
  View* OpenWindow(MakeFrame make, View* (*viewOf)(CCommandFrame*)) {
    CCommandFrame* frame = Keep(make());
    return frame ? viewOf(frame) : nullptr;
  }
  // A record's window: the host names record `id` (0: a new record).
  CCommandFrame* KeepRecordFrame(int32_t id, MakeFrame make) {
    this->m_log.props[HostProp_RecordId] = id;
    return Keep(make());
  }
  template <class View>
  View* OpenRecord(int32_t id, MakeFrame make, View* (*viewOf)(CCommandFrame*)) {
    CCommandFrame* frame = KeepRecordFrame(id, make);
    return frame ? viewOf(frame) : nullptr;
  }

  static CCommandFrame* FrameOf(QWidget* view) { return static_cast<CCommandFrame*>(view->window()); }

  // The record window of id opened with each statement of its opening failing in turn: it opens on the record
  // (shows(view)) and says nothing, or it says 785 once and opens no window (or one on the record,
  // onRecord(view), whose links, not all read, are not shown as whole); either way folder holds what it held
  // (nothing stored from a read that failed), and the record opens whole once the fault is gone. True when some
  // opening failed. (A window whose read failed opened empty as a new record, and its 登録 stored one.)
  template <class View, class OnRecord, class Shows>
  bool OpensWholeOrNothing(int32_t id, MakeFrame make, View* (*viewOf)(CCommandFrame*), int32_t folder,
                           OnRecord onRecord, Shows shows) {
    const std::vector<uint32_t> held = this->Folder(folder);
    bool failedAny = false;
    for (int64_t n = 1;; ++n) {
      SCOPED_TRACE("statement " + std::to_string(n));
      EXPECT_LT(n, 500) << "no end to the statements";
      if (n >= 500) return failedAny;
      this->m_boxes.clear();
      SqlFaults::Clear();
      SqlFaults::FailStatement(n);
      View* view = OpenRecord(id, make, viewOf);
      const int64_t ran = SqlFaults::Statements();
      SqlFaults::Clear();
      if (view) {
        // A part of the window (its links) that could not be read is said, once.
        if (this->m_boxes.empty()) {
          EXPECT_TRUE(shows(view)) << "a window shown as whole on a record it did not read whole";
        } else {
          EXPECT_EQ(this->m_boxes, std::vector<std::string>{"785"});
          EXPECT_TRUE(onRecord(view)) << "a window open as a new record in place of one it could not read";
          failedAny = true;
        }
        delete FrameOf(view);
      } else {
        EXPECT_EQ(this->m_boxes, std::vector<std::string>{"785"});
        failedAny = true;
      }
      QApplication::processEvents();
      EXPECT_EQ(this->Folder(folder), held);
      if (ran < n || ::testing::Test::HasFailure()) break;
    }
    this->m_boxes.clear();
    View* view = OpenRecord(id, make, viewOf);
    EXPECT_TRUE(view && shows(view));
    EXPECT_TRUE(this->m_boxes.empty());
    return failedAny;
  }

  // A menu item's state as a person sees it on opening its menu: checked,
  // or greyed.
  static bool Checked(QMainWindow* frame, UINT id) {
    bool enabled = false, on = false;
    return userway::MenuItemState(frame, id, &enabled, &on) && on;
  }
  static bool Greyed(QMainWindow* frame, UINT id) {
    bool enabled = true, on = false;
    return userway::MenuItemState(frame, id, &enabled, &on) && !enabled;
  }
  // The row of a record list that shows record id, clicked as a person does.
  static void ClickRowOf(CPIMList* list, int32_t id) {
    for (int row = 0; row < list->count(); ++row) {
      QListWidgetItem* item = list->item(row);
      if (item->data(Qt::UserRole).toInt() != id) continue;
      QString why;
      EXPECT_TRUE(userway::Click(list->viewport(), list->visualItemRect(item).center(), Qt::LeftButton, {}, &why))
          << why.toStdString();
      return;
    }
    ADD_FAILURE() << "no row shows " << id;
  }
  // Runs a command of view's frame, closes the wizard it opens and gives
  // that wizard's title (empty when none opened).
  static QString WizardTitleOf(QWidget* view, UINT command) {
    QString title;
    QTimer::singleShot(0, [&title] {
      if (auto* wizard = qobject_cast<QWizard*>(QApplication::activeModalWidget())) {
        title = wizard->windowTitle();
        wizard->reject();
      }
    });
    FrameOf(view)->RunCommand(command);
    return title;
  }

  // The records handed to the organizer, in id order, when exactly one send was made (else none).
  std::vector<uint32_t> SentOnce() const {
    if (this->m_log.sent.size() != 1) return {};
    std::vector<uint32_t> sent = this->m_log.sent.front();
    std::sort(sent.begin(), sent.end());
    return sent;
  }
  // How often the windows called a host method.
  int Calls(int32_t method) const {
    return static_cast<int>(std::count(this->m_log.methods.begin(), this->m_log.methods.end(), method));
  }
  // The last window asked of the host was this one (ids: any when empty).
  bool LastOpened(int32_t method, int32_t db, int32_t kind, std::vector<uint32_t> ids = {}) const {
    if (this->m_log.opened.empty()) return false;
    const CHostWindowRequest& r = this->m_log.opened.back();
    return r.method == method && r.db == db && r.kind == kind && (ids.empty() || r.ids == ids);
  }
  // The links of the first board record, read by another database object.
  std::vector<uint32_t> BoardLinks() {
    const std::vector<uint32_t> boards = this->Folder(FUKURO_BOARD);
    if (boards.empty()) return {};
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    CSelectTips links;
    if (other.GetTip(this->m_db, FUKURO_BOARD, static_cast<int32_t>(boards[0])) == KIT_OK) other.GetLinkData(links);
    return std::vector<uint32_t>(links.begin(), links.end());
  }
  // Notes the title of the next wizard in m_wizardTitle and cancels it.
  void CancelNextWizard() {
    m_wizardTitle.clear();
    WhenModal<QWizard>([this](QWizard* w) {
      m_wizardTitle = w->windowTitle();
      w->reject();
    });
  }
  // The next database choice takes database `db`.
  void ChooseInNextDatabaseChoice(int32_t db) {
    DBSelectFunction old = SetDBSelectFunction([db](CDBSelectModel& model) {
      model.Load();
      for (size_t row = 0; row < model.Rows().size(); ++row)
        if (model.Rows()[row].id == static_cast<uint32_t>(db)) return model.Choose(static_cast<int>(row));
      return false;
    });
    // The choice in place before the first of a test's answers is the one
    // the test leaves behind.
    if (!m_selecting) m_oldSelect = std::move(old);
    m_selecting = true;
  }

  std::vector<QPointer<QWidget>> m_frames;
  QString m_wizardTitle;

 private:
  bool m_selecting = false;
  DBSelectFunction m_oldSelect;
};

}  // namespace korvtest
