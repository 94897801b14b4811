// The suite's program with a window of every kind: each window opened from
// the host's window as a person opens it, each coming back where and as
// large as it was left, the titles naming the database alike, the menus
// naming keys alike, and closing the host's window ending the program
// whatever is open.
#include "BoxRequest.h"
#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "Host.h"
#include "HostIds.h"
#include "HostMainWindow.h"
#include "HostWindowControl.h"
#include "KitDatabases.h"
#include "KitStatus.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

using korvtest::WaitFor;

class HostEveryWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    m_oldAnswerer = SetBoxAnswerer([this](const CBoxRequest& r) {
      boxes.push_back(r.number ? std::to_string(r.number) : Cp932ToUtf8(r.text));
      return (r.type & 0xF) == MB_YESNO || (r.type & 0xF) == MB_YESNOCANCEL ? IDNO : r.defaultButton;
    });
    host = std::make_unique<CHost>(SuiteModuleTable(), KORV_TEST_MODULE_DIR);
    host->SetErrorReporter([](const std::string& e) { ADD_FAILURE() << e; });
    databases = std::make_unique<CKitDatabases>();
    std::string error;
    db = databases->EnsureDefault(&error);
    ASSERT_NE(db, 0) << error;
    main = std::make_unique<CHostMainWindow>(*host, databases.get(), db);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
  }
  void TearDown() override {
    main.reset();
    for (CHostWindowControl* w : host->Windows())
      if (QWidget* owner = w->Owner(); owner && !w->Closed()) owner->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    host.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    databases.reset();
    SetBoxAnswerer(m_oldAnswerer);
  }

  // The open window of kind opened last; null when none.
  QWidget* Window(int32_t kind) const {
    QWidget* found = nullptr;
    for (const CHostWindowControl* w : host->Windows())
      if (w->Kind() == kind && !w->Closed() && w->Owner() && w->Owner()->isVisible()) found = w->Owner();
    return found;
  }
  // A window of kind, opened as the host's window opens it (a file-box list,
  // which the host's window does not list, on the search results' box).
  QWidget* Open(int32_t kind) {
    int32_t answer = 0;
    if (kind == WindowKind_FileBoxList) {
      CWindowParams params;
      params.databaseId = db;
      params.props[HostProp_RecordId] = FUKURO_SEARCHRESULT;
      answer = host->OpenKind(kind, params);
    } else {
      answer = main->OpenListed(kind);
    }
    EXPECT_EQ(answer, kHostOpenDone) << "kind " << kind;
    QWidget* w = Window(kind);
    if (w) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(w)) << "kind " << kind;
    }
    return w;
  }
  // Two equal action items, so that the duplicate check shows its result.
  void SeedDuplicates() {
    CULDAObj obj;
    ASSERT_TRUE(obj.Init(nullptr));
    CFukuroScope lock(obj, db, FUKURO_ACTION, CFukuroScope::kLock);
    for (int i = 0; i < 2; ++i) {
      int32_t id = 0;
      ASSERT_TRUE(obj.SetTipFlag(TIPFLAG_ACTION));
      ASSERT_TRUE(obj.SetMemo(Utf8ToCp932("牛乳を買う")));
      ASSERT_EQ(obj.PutTip(db, FUKURO_ACTION, &id), KIT_OK);
    }
  }
  // The duplicate check's conditions, answered as a person does: action items, 実行.
  void AnswerDupConditions() {
    QTimer::singleShot(0, [this] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) return AnswerDupConditions();
      for (auto* box : dialog->findChildren<QCheckBox*>())
        box->setChecked(box->text() == QStringLiteral("ｱｸｼｮﾝﾘｽﾄ"));
      for (auto* b : dialog->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("実行")) b->click();
    });
  }
  // Every kind the host's window lists, and a file-box list.
  std::vector<int32_t> EveryKind() const {
    std::vector<int32_t> kinds;
    for (int32_t kind : main->ListedKinds()) kinds.push_back(kind);
    kinds.push_back(WindowKind_FileBoxList);
    return kinds;
  }

  std::unique_ptr<CHost> host;
  std::unique_ptr<CKitDatabases> databases;
  std::unique_ptr<CHostMainWindow> main;
  int32_t db = 0;
  std::vector<std::string> boxes;

 private:
  BoxAnswerer m_oldAnswerer;
};

TEST_F(HostEveryWindow, ClosingTheSuiteEndsTheProgramWhateverIsOpen) {
  std::vector<QPointer<QWidget>> before;  // windows other tests left open are not this suite's
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) before.emplace_back(w);
  SeedDuplicates();
  for (int32_t kind : EveryKind()) {
    if (kind == WindowKind_DupCheck) AnswerDupConditions();
    Open(kind);
  }
  ASSERT_TRUE(WaitFor([] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowTitle().startsWith(QStringLiteral("重複ﾁｪｯｸ結果ﾘｽﾄ"))) return true;
    return false;
  }));
  for (int32_t kind : EveryKind()) {
    if (kind != WindowKind_DupCheck) {
      EXPECT_NE(Window(kind), nullptr) << "kind " << kind << " is not open";
    }
  }

  // The person closes the host's window; the program's loop must end.
  QPointer<QWidget> hostWindow = main.get();
  QTimer::singleShot(0, [hostWindow] {
    if (hostWindow) hostWindow->close();
  });
  bool ended = false;
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  guard.start(60000);
  ended = QApplication::exec() == 0;
  guard.stop();
  EXPECT_TRUE(ended) << "the program went on running after its window closed";
  QApplication::processEvents();
  for (CHostWindowControl* w : host->Windows()) {
    EXPECT_TRUE(w->Closed() || !w->Owner() || !w->Owner()->isVisible()) << "kind " << w->Kind() << " stayed open";
  }
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (std::find(before.begin(), before.end(), w) != before.end()) continue;
    EXPECT_FALSE(w->isVisible() && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup)
        << w->windowTitle().toStdString() << " is still shown";
  }
}

TEST_F(HostEveryWindow, TitlesNameTheDatabaseAlikeAndMenusNameKeysAlike) {
  for (int32_t kind : EveryKind()) {
    if (kind == WindowKind_DupCheck || kind == WindowKind_Launcher) continue;  // no database in their titles
    SCOPED_TRACE(kind);
    QWidget* w = Open(kind);
    ASSERT_NE(w, nullptr);
    const bool dashed = kind == WindowKind_ScheduleList || kind == WindowKind_ScheduleEntry ||
                        kind == WindowKind_ActionList || kind == WindowKind_ActionItem || kind == WindowKind_MemoList;
    EXPECT_TRUE(w->windowTitle().endsWith(dashed ? QStringLiteral("－Korvastel") : QStringLiteral(" - Korvastel")))
        << w->windowTitle().toStdString();
    auto* frame = qobject_cast<QMainWindow*>(w);
    QMenuBar* bar = frame ? qobject_cast<QMenuBar*>(frame->menuWidget()) : nullptr;
    if (!bar) continue;
    std::vector<QMenu*> menus;
    for (QAction* top : bar->actions())
      if (top->menu()) menus.push_back(top->menu());
    for (size_t i = 0; i < menus.size(); ++i) {
      for (QAction* a : menus[i]->actions()) {
        if (a->menu()) menus.push_back(a->menu());
        const QString keys = a->text().section(QLatin1Char('\t'), 1);
        for (const char* other : {"CR", "Return", "RET"})
          EXPECT_NE(keys, QString::fromLatin1(other)) << a->text().toStdString() << " names the Enter key otherwise";
      }
    }
  }
}

TEST_F(HostEveryWindow, EachWindowComesBackWhereAndAsLargeAsItWasLeft) {
  int step = 0;
  for (int32_t kind : EveryKind()) {
    if (kind == WindowKind_DupCheck) continue;  // its windows are dialogs of the moment
    SCOPED_TRACE(kind);
    QWidget* w = Open(kind);
    // Two rounds: the second starts from the place the first stored.
    for (int round = 0; round < 2; ++round) {
      ASSERT_NE(w, nullptr);
      // Where the person leaves it: moved, and made larger than it opened.
      ++step;
      w->resize(w->size() + QSize(37 + step, 23 + step));  // a window of fixed size keeps its own
      w->move(60 + 7 * step, 50 + 5 * step);
      QApplication::processEvents();
      const QSize size = w->size();
      const QPoint place = w->frameGeometry().topLeft();
      QPointer<QWidget> closing = w;
      w->close();
      ASSERT_TRUE(WaitFor([&] { return closing.isNull() || !closing->isVisible(); }));
      w = Open(kind);
      ASSERT_NE(w, nullptr);
      QApplication::processEvents();
      EXPECT_EQ(w->frameGeometry().topLeft(), place) << "round " << round;
      EXPECT_EQ(w->size(), size) << "round " << round;
    }
    w->close();
    QApplication::processEvents();
  }
}

// Every column head of every list and pane reads whole when its window
// opens at its opening size: no heading cut to its first letter.
TEST_F(HostEveryWindow, EveryColumnHeadIsWholeAtTheOpeningSize) {
  SeedDuplicates();
  for (int32_t kind : EveryKind()) {
    SCOPED_TRACE(kind);
    if (kind == WindowKind_DupCheck) AnswerDupConditions();
    QWidget* w = Open(kind);
    std::vector<QWidget*> windows;
    if (w) windows.push_back(w);
    if (kind == WindowKind_DupCheck) {
      ASSERT_TRUE(WaitFor([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
          if (top->isVisible() && top->windowTitle().startsWith(QStringLiteral("重複ﾁｪｯｸ結果ﾘｽﾄ"))) {
            windows.push_back(top);
            return true;
          }
        return false;
      }));
    }
    QApplication::processEvents();
    for (QWidget* window : windows) {
      for (QHeaderView* header : window->findChildren<QHeaderView*>()) {
        if (!header->isVisibleTo(window) || !header->model()) continue;
        for (int section = 0; section < header->count(); ++section) {
          if (header->isSectionHidden(section)) continue;
          const QString text = header->model()->headerData(section, header->orientation()).toString();
          if (text.isEmpty()) continue;
          // As the header lays out the section's label.
          QStyleOptionHeader option;
          option.initFrom(header);
          option.section = section;
          option.text = text;
          option.rect = QRect(0, 0, header->sectionSize(section), header->height());
          if (header->isSortIndicatorShown() && header->sortIndicatorSection() == section)
            option.sortIndicator = QStyleOptionHeader::SortDown;
          const QRect label = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
          EXPECT_EQ(header->fontMetrics().elidedText(text, Qt::ElideRight, label.width()), text)
              << window->windowTitle().toStdString() << ": the head \"" << text.toStdString() << "\" of "
              << header->parentWidget()->metaObject()->className() << " is cut to " << label.width() << " pixels";
        }
      }
    }
    for (QWidget* window : windows) window->close();
    QApplication::processEvents();
  }
}

}  // namespace
