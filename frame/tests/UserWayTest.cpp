// The user's-way helper on a command frame of its own: menus opened with
// the pointer (states brought up to date as they open), keys through the
// active window, and the pointer meeting whatever lies on top.
#include "CommandFrame.h"
#include "PIMBalloon.h"
#include "PIMDataObject.h"
#include "PIMDropData.h"
#include "PIMDropSource.h"
#include "UserWay.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTest>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr UINT kOpen = 100, kPrintScreen = 101, kClose = 102, kUnhandled = 103, kMissing = 999;

// Notes the pointer's events it gets, in its own coordinates.
class CPointerLog : public QWidget {
 public:
  explicit CPointerLog(QWidget* parent) : QWidget(parent) { setMinimumSize(160, 100); }
  std::vector<std::string> seen;

 protected:
  void mousePressEvent(QMouseEvent* e) override { Note("press", e); }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (e->buttons() != Qt::NoButton) Note("move", e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override { Note("release", e); }

 private:
  void Note(const char* what, QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    seen.push_back(std::string(what) + " " + std::to_string(p.x()) + "," + std::to_string(p.y()));
  }
};

// Starts the suite's drag of records 7 and 8 when moved with the button held.
class CDragSource : public QWidget {
 public:
  explicit CDragSource(QWidget* parent) : QWidget(parent) { setMinimumSize(100, 100); }
  bool started = false;
  uint32_t effect = 0xFF;

 protected:
  void mouseMoveEvent(QMouseEvent* e) override {
    if (started || !(e->buttons() & Qt::LeftButton)) return;
    started = true;
    auto* data = new CPIMDataObject;
    CPIMDropData drop;
    drop.m_dwFlags = PIMDROP_TIPS;
    drop.SetTips(CSelectTips{7, 8});
    data->SetData(drop);
    DoDragDrop(data, nullptr, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect, this);
  }
};

// Takes the records it is offered, as a move, unless told to refuse.
class CDropTarget : public QWidget {
 public:
  explicit CDropTarget(QWidget* parent) : QWidget(parent) {
    setMinimumSize(100, 100);
    setAcceptDrops(true);
  }
  bool refuse = false;
  std::vector<uint32_t> dropped;

 protected:
  void dragEnterEvent(QDragEnterEvent* e) override {
    if (!refuse && e->mimeData()->hasFormat(QString::fromLatin1(kDropDataMimeType))) e->acceptProposedAction();
  }
  void dragMoveEvent(QDragMoveEvent* e) override {
    if (refuse) return;
    e->setDropAction(Qt::MoveAction);
    e->accept();
  }
  void dropEvent(QDropEvent* e) override {
    const auto data = CPIMDropData::FromMimeBytes(e->mimeData()->data(QString::fromLatin1(kDropDataMimeType)));
    if (data)
      for (uint32_t id : data->Tips()) dropped.push_back(id);
    e->setDropAction(Qt::MoveAction);
    e->accept();
  }
};

class UserWayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = std::make_unique<CCommandFrame>(QSize(520, 300));
    frame->setWindowTitle(QStringLiteral("試験"));
    frame->LoadMenu({{"ﾌｧｲﾙ(&F)", 0,
                      {{"開く(&O)\tCtrl+K", kOpen, {}},
                       {"印刷(&P)", 0, {{"画面印刷(&H)...", kPrintScreen, {}}}},
                       {"処理なし", kUnhandled, {}},
                       {},
                       {"閉じる(&C)\tCtrl+W", kClose, {}}}}});
    frame->AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_K), kOpen);
    frame->AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_W), kClose);
    frame->SetCommandHandler([this](UINT id) { ran.push_back(id); });
    frame->SetCommandState([this](UINT id, bool* enabled, bool* checked) {
      *checked = id == kOpen;
      if (id == kUnhandled || !states.count(id)) return false;
      *enabled = states[id];
      return true;
    });
    auto* centre = new QWidget(frame.get());
    auto* row = new QHBoxLayout(centre);
    edit = new QLineEdit(centre);
    list = new QListWidget(centre);
    for (int i = 0; i < 6; ++i) list->addItem(QStringLiteral("行 %1").arg(i));
    log = new CPointerLog(centre);
    source = new CDragSource(centre);
    target = new CDropTarget(centre);
    for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(list), static_cast<QWidget*>(log),
                       static_cast<QWidget*>(source), static_cast<QWidget*>(target)})
      row->addWidget(w);
    frame->setCentralWidget(centre);
    frame->setGeometry(120, 120, 820, 320);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
  }
  void TearDown() override { EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu was left open"; }

  std::map<UINT, bool> states{{kOpen, true}, {kPrintScreen, true}, {kClose, false}};
  std::vector<UINT> ran;
  std::unique_ptr<CCommandFrame> frame;
  QLineEdit* edit = nullptr;
  QListWidget* list = nullptr;
  CPointerLog* log = nullptr;
  CDragSource* source = nullptr;
  CDropTarget* target = nullptr;
};

TEST_F(UserWayTest, MenusRunWhatTheyShowEnabledWhenTheyOpen) {
  // The last state update greyed 開く; the menu brings it up to date as it
  // opens, so a person finds it enabled.
  states[kOpen] = false;
  frame->UpdateCommands();
  states[kOpen] = true;
  const struct {
    UINT id;
    bool runs;
    const char* reason;  // part of the reason when it does not run
  } cases[] = {
      {kOpen, true, ""},
      {kPrintScreen, true, ""},  // in a submenu
      {kClose, false, "greyed"},
      {kUnhandled, false, "greyed"},  // an item no one handles is greyed
      {kMissing, false, "no item"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    ran.clear();
    QString why;
    EXPECT_EQ(userway::ChooseMenuCommand(frame.get(), c.id, &why), c.runs) << why.toStdString();
    EXPECT_EQ(ran, c.runs ? std::vector<UINT>{c.id} : std::vector<UINT>{});
    if (!c.runs) {
      EXPECT_TRUE(why.contains(QString::fromUtf8(c.reason))) << why.toStdString();
    }
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  }
  bool enabled = false, checked = false;
  ASSERT_TRUE(userway::MenuItemState(frame.get(), kOpen, &enabled, &checked));
  EXPECT_TRUE(enabled);
  EXPECT_TRUE(checked);
  ASSERT_TRUE(userway::MenuItemState(frame.get(), kClose, &enabled, &checked));
  EXPECT_FALSE(enabled);
  EXPECT_FALSE(userway::MenuItemState(frame.get(), kMissing, &enabled, &checked));
}

TEST_F(UserWayTest, ExpectCommandsWorkNamesTheCommandThatFails) {
  ::testing::TestPartResultArray failures;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                                                         &failures);
    bool arranged = false;
    userway::ExpectCommandsWork(frame.get(),
                                {{kOpen, "opens", [&] { arranged = true; }, [&] { return arranged && ran.size() == 1; }},
                                 {kClose, "closes", {}, [] { return true; }},
                                 {kPrintScreen, "prints", {}, [] { return false; }}});
  }
  ASSERT_EQ(failures.size(), 2);
  EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("102 (closes)"), std::string::npos);
  EXPECT_NE(std::string(failures.GetTestPartResult(1).message()).find("101 (prints)"), std::string::npos);
}

TEST_F(UserWayTest, KeysReachTheAcceleratorsAndElseTheFocusedField) {
  edit->setFocus();
  const struct {
    QKeySequence keys;
    std::vector<UINT> ran;
    const char* typed;
  } cases[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_K), {kOpen}, ""},
      {QKeySequence(Qt::CTRL | Qt::Key_W), {}, ""},  // a greyed command's key does nothing
      {QKeySequence(Qt::Key_A), {}, "a"},          // no shortcut takes it: the field does
      {QKeySequence(QKeyCombination(Qt::Key_B), Qt::CTRL | Qt::Key_K), {kOpen}, "b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys.toString().toStdString());
    ran.clear();
    edit->clear();
    QString why;
    ASSERT_TRUE(userway::PressKeys(frame.get(), c.keys, &why)) << why.toStdString();
    EXPECT_EQ(ran, c.ran);
    EXPECT_EQ(edit->text(), QString::fromUtf8(c.typed));
  }
  QWidget other;
  other.setGeometry(200, 200, 100, 100);
  other.setEnabled(false);
  other.show();
  QString why;
  EXPECT_FALSE(userway::PressKeys(&other, QKeySequence(Qt::Key_A), &why));
  EXPECT_TRUE(why.contains(QStringLiteral("disabled"))) << why.toStdString();
}

// A box that has just opened is not yet the active window until the window
// system says so (on a slow machine, after the code that answers it has
// begun): typed text still goes to the box, never to the window that was
// active before it.
TEST_F(UserWayTest, TextTypedIntoABoxJustShownReachesTheBox) {
  edit->setFocus();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
  QWidget box;
  box.setGeometry(300, 300, 160, 60);
  auto* field = new QLineEdit(&box);
  box.show();  // no events processed: the frame is still the active window
  field->setFocus();
  ASSERT_EQ(QApplication::activeWindow(), frame.get());
  QString why;
  ASSERT_TRUE(userway::TypeText(&box, QStringLiteral("10"), &why)) << why.toStdString();
  EXPECT_EQ(field->text(), QStringLiteral("10"));
  EXPECT_EQ(edit->text(), QString());
}

// A tool-tip window that, unlike the suite's balloons, takes the pointer.
std::unique_ptr<QLabel> CoveringTip(const QPoint& global) {
  auto tip = std::make_unique<QLabel>(QStringLiteral("覆う札"), nullptr, Qt::ToolTip);
  tip->setObjectName(QStringLiteral("takingTip"));
  tip->setGeometry(QRect(global, QSize(60, 30)));
  tip->show();
  return tip;
}

TEST_F(UserWayTest, APressMeetsWhatLiesOnTopAndNamesIt) {
  const QPoint at = log->rect().center();
  // A tip window that takes input, over the widget, takes the press, as it
  // takes a person's.
  auto tip = CoveringTip(log->mapToGlobal(at - QPoint(5, 5)));
  QString why;
  EXPECT_FALSE(userway::Click(log, at, Qt::LeftButton, {}, &why));
  EXPECT_TRUE(why.contains(QStringLiteral("takingTip"))) << why.toStdString();
  EXPECT_TRUE(log->seen.empty());
  tip->hide();
  // The suite's balloon lets the pointer through.
  CPIMBalloon balloon;
  ASSERT_TRUE(balloon.Create(log, nullptr));
  balloon.ShowBalloon("balloon text", at - QPoint(5, 5));
  EXPECT_TRUE(userway::Click(log, at, Qt::LeftButton, {}, &why)) << why.toStdString();
  EXPECT_EQ(log->seen.size(), 2u);
  balloon.hide();
  log->seen.clear();

  // Another window over it, then the frame raised above that window.
  QWidget cover;
  cover.setWindowTitle(QStringLiteral("覆い"));
  cover.setGeometry(QRect(log->mapToGlobal(QPoint(0, 0)), log->size()));
  cover.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
  EXPECT_FALSE(userway::Click(log, at, Qt::LeftButton, {}, &why));
  EXPECT_TRUE(why.contains(QStringLiteral("覆い"))) << why.toStdString();
  EXPECT_EQ(userway::WidgetAt(log->mapToGlobal(at)), &cover);
  ASSERT_TRUE(userway::Activate(frame.get(), &why)) << why.toStdString();
  EXPECT_EQ(userway::WidgetAt(log->mapToGlobal(at)), log);
  EXPECT_TRUE(userway::Click(log, at, Qt::LeftButton, {}, &why)) << why.toStdString();
  const std::string point = std::to_string(at.x()) + "," + std::to_string(at.y());
  EXPECT_EQ(log->seen, (std::vector<std::string>{"press " + point, "release " + point}));

  // A hidden widget takes nothing.
  log->hide();
  EXPECT_FALSE(userway::Click(log, at, Qt::LeftButton, {}, &why));
  EXPECT_TRUE(why.contains(QStringLiteral("not shown"))) << why.toStdString();
}

// A window's close from its title bar reaches the window (a child given
// finds its window), and the window decides.
TEST(UserWayClose, TheWindowSystemsCloseReachesTheWindowWhichDecides) {
  class CCloseLog : public QWidget {
   public:
    bool refuse = true;
    int asked = 0;

   protected:
    void closeEvent(QCloseEvent* e) override {
      ++asked;
      if (refuse) e->ignore();
    }
  };
  CCloseLog window;
  auto* child = new QLabel(QStringLiteral("子"), &window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QString why;
  ASSERT_TRUE(userway::CloseWindow(child, &why)) << why.toStdString();
  EXPECT_TRUE(window.isVisible());
  window.refuse = false;
  ASSERT_TRUE(userway::CloseWindow(&window, &why)) << why.toStdString();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.asked, 2);
  // A window not shown has no title bar to close it from.
  EXPECT_FALSE(userway::CloseWindow(&window, &why));
  EXPECT_TRUE(why.contains(QStringLiteral("not shown"))) << why.toStdString();
}

TEST_F(UserWayTest, AListRowIsReachedThroughTheViewport) {
  QWidget* viewport = list->viewport();
  const QRect row = list->visualItemRect(list->item(3));
  QString why;
  ASSERT_TRUE(userway::Click(viewport, row.center(), Qt::LeftButton, {}, &why)) << why.toStdString();
  EXPECT_EQ(list->currentRow(), 3);
  EXPECT_EQ(QCursor::pos(), viewport->mapToGlobal(row.center()));
  int doubled = -1;
  QObject::connect(list, &QListWidget::itemDoubleClicked, list, [&](QListWidgetItem* item) { doubled = list->row(item); });
  const QRect second = list->visualItemRect(list->item(1));
  ASSERT_TRUE(userway::DoubleClick(viewport, second.center(), Qt::LeftButton, {}, &why)) << why.toStdString();
  EXPECT_EQ(doubled, 1);
  // Two clicks apart are two clicks, not a double click.
  doubled = -1;
  ASSERT_TRUE(userway::Click(viewport, row.center()));
  ASSERT_TRUE(userway::Click(viewport, row.center()));
  EXPECT_EQ(doubled, -1);
}

TEST_F(UserWayTest, ADragInsideAWidgetIsAPressMovesAndARelease) {
  QString why;
  ASSERT_TRUE(userway::Drag(log, QPoint(10, 10), log, QPoint(90, 50), Qt::LeftButton, {}, &why)) << why.toStdString();
  ASSERT_GE(log->seen.size(), 3u);
  EXPECT_EQ(log->seen.front(), "press 10,10");
  EXPECT_EQ(log->seen[log->seen.size() - 2], "move 90,50");
  EXPECT_EQ(log->seen.back(), "release 90,50");
  // Moves with the button held stay with the widget that took the press,
  // even past its edge.
  log->seen.clear();
  ASSERT_TRUE(userway::Press(log, QPoint(20, 20)));
  ASSERT_TRUE(userway::Move(target, QPoint(5, 5), Qt::LeftButton, &why)) << why.toStdString();
  ASSERT_TRUE(userway::Release(target, QPoint(5, 5)));
  ASSERT_EQ(log->seen.size(), 3u);
  EXPECT_EQ(log->seen[1].substr(0, 5), "move ");
  EXPECT_EQ(log->seen[2].substr(0, 8), "release ");
}

TEST_F(UserWayTest, ADropCarriesTheDataAndTheTargetsAnswerGoesBack) {
  QString why;
  ASSERT_TRUE(userway::Drag(source, QPoint(20, 20), target, QPoint(50, 50), Qt::LeftButton, {}, &why))
      << why.toStdString();
  EXPECT_TRUE(source->started);
  EXPECT_EQ(target->dropped, (std::vector<uint32_t>{7, 8}));
  EXPECT_EQ(source->effect, DROPEFFECT_MOVE);

  // A target that refuses leaves the source with nothing taken.
  source->started = false;
  target->refuse = true;
  target->dropped.clear();
  ASSERT_TRUE(userway::Drag(source, QPoint(20, 20), target, QPoint(50, 50), Qt::LeftButton, {}, &why))
      << why.toStdString();
  EXPECT_TRUE(target->dropped.empty());
  EXPECT_EQ(source->effect, DROPEFFECT_NONE);

  // A window over the drop point takes the drop: the call says so.
  target->refuse = false;
  source->started = false;
  auto tip = CoveringTip(target->mapToGlobal(QPoint(40, 40)));
  EXPECT_FALSE(userway::Drag(source, QPoint(20, 20), target, QPoint(50, 50), Qt::LeftButton, {}, &why));
  EXPECT_TRUE(why.contains(QStringLiteral("takingTip"))) << why.toStdString();
  EXPECT_TRUE(target->dropped.empty());
}

}  // namespace
