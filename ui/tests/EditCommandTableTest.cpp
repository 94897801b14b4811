// A window's edit-menu ids mapped to the focused edit's five commands: each
// id does its own edit and no other, and an id outside the five is left to
// the window.
#include "EditCommandTable.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Ids as a window numbers them: apart from one another, none of them zero.
constexpr CEditCommandIds kIds{31, 32, 33, 34, 35};

TEST(EditCommandTable, EachIdIsItsOwnCommandAndOthersAreNone) {
  const struct {
    UINT id;
    EEditCommand command;
  } cases[] = {{31, EEditCommand::kUndo},  {32, EEditCommand::kCut},       {33, EEditCommand::kCopy},
               {34, EEditCommand::kPaste}, {35, EEditCommand::kSelectAll}, {36, EEditCommand::kNone},
               {0, EEditCommand::kNone}};
  for (const auto& c : cases) EXPECT_EQ(EditCommandOf(kIds, c.id), c.command) << c.id;
  // A window without an undo command (its id left 0) has no command 0.
  EXPECT_EQ(EditCommandOf(CEditCommandIds{0, 32, 33, 34, 35}, 0), EEditCommand::kNone);
}

TEST(EditCommandTable, TheCommandsActOnTheFocusedEditAsTheirIdsSay) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* line = new QLineEdit(QStringLiteral("打合せ"));
  layout->addWidget(line);
  window.show();
  QApplication::setActiveWindow(&window);
  line->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == line; }));
  QApplication::clipboard()->clear();

  const auto can = [&](UINT id) { return CanRunEditCommand(&window, EditCommandOf(kIds, id)); };
  const auto run = [&](UINT id) { return RunEditCommand(&window, EditCommandOf(kIds, id)); };
  line->deselect();
  EXPECT_FALSE(can(32));  // nothing selected: no cut
  EXPECT_FALSE(can(33));  // nor copy
  EXPECT_TRUE(can(35));
  ASSERT_TRUE(run(35));
  EXPECT_EQ(line->selectedText(), QStringLiteral("打合せ"));
  ASSERT_TRUE(can(33));
  ASSERT_TRUE(run(33));
  EXPECT_EQ(line->text(), QStringLiteral("打合せ"));  // a copy leaves the text
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("打合せ"));
  ASSERT_TRUE(run(32));
  EXPECT_TRUE(line->text().isEmpty());
  ASSERT_TRUE(can(31));
  ASSERT_TRUE(run(31));
  EXPECT_EQ(line->text(), QStringLiteral("打合せ"));
  line->clear();
  ASSERT_TRUE(can(34));
  ASSERT_TRUE(run(34));
  EXPECT_EQ(line->text(), QStringLiteral("打合せ"));

  // The routing calls: an edit command is taken whether or not it can run.
  bool enabled = false;
  EXPECT_TRUE(EditCommandState(&window, kIds, 35, &enabled));
  EXPECT_TRUE(enabled);
  EXPECT_TRUE(RunEditCommandOf(&window, kIds, 35));
  EXPECT_EQ(line->selectedText(), QStringLiteral("打合せ"));
  enabled = true;
  EXPECT_FALSE(EditCommandState(&window, kIds, 36, &enabled));
  EXPECT_TRUE(enabled);  // left as it was
  EXPECT_FALSE(RunEditCommandOf(&window, kIds, 36));

  // Not an edit command, or no edit with the focus: nothing can run.
  EXPECT_FALSE(can(36));
  EXPECT_FALSE(run(36));
  line->clearFocus();
  window.setFocus();
  EXPECT_FALSE(can(35));
  EXPECT_FALSE(run(35));
  EXPECT_TRUE(EditCommandState(&window, kIds, 35, &enabled));
  EXPECT_FALSE(enabled);
  EXPECT_TRUE(RunEditCommandOf(&window, kIds, 35));
}

}  // namespace
