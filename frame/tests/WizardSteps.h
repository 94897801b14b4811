#pragma once
// A wizard gone through as a person goes through it: an entry of the page's
// list clicked (or double-clicked) by its text, the button that goes on
// pressed (次へ, or the same words on a page that commits), a name typed
// into the page's name field. Every step goes through the window system
// (userway); a step that cannot be taken fails the test with the reason.
#include "UserWay.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QWizard>

namespace wizardsteps {

inline bool Took(bool done, const QString& why) {
  if (!done) ADD_FAILURE() << why.toStdString();
  return done;
}

// The entry of the current page's list that reads text, clicked once or
// twice.
inline bool ChooseEntry(QWizard* wizard, const QString& text, bool twice = false) {
  auto* list = wizard->currentPage()->findChild<QListWidget*>();
  if (!list) return Took(false, QStringLiteral("the page shows no list"));
  const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
  if (found.isEmpty()) return Took(false, QStringLiteral("the list offers no entry ") + text);
  list->scrollToItem(found.first());
  const QPoint at = list->visualItemRect(found.first()).center();
  QString why;
  const bool done = twice ? userway::DoubleClick(list->viewport(), at, Qt::LeftButton, {}, &why)
                          : userway::Click(list->viewport(), at, Qt::LeftButton, {}, &why);
  return Took(done, why);
}

// The entries the current page's list offers, in order; current gets the
// one selected (empty when none).
inline QStringList Entries(QWizard* wizard, QString* current = nullptr) {
  QStringList texts;
  auto* list = wizard->currentPage()->findChild<QListWidget*>();
  if (!list) {
    Took(false, QStringLiteral("the page shows no list"));
    return texts;
  }
  for (int row = 0; row < list->count(); ++row) texts << list->item(row)->text();
  QListWidgetItem* chosen = list->currentItem();
  if (current) *current = chosen && chosen->isSelected() ? chosen->text() : QString();
  return texts;
}

// The button that goes on: 次へ, or on a page that commits its button of the
// same words.
inline QAbstractButton* Forward(QWizard* wizard) {
  QAbstractButton* commit = wizard->button(QWizard::CommitButton);
  return commit->isVisible() ? commit : wizard->button(QWizard::NextButton);
}

inline bool GoOn(QWizard* wizard) {
  QAbstractButton* button = Forward(wizard);
  QString why;
  return Took(userway::Click(button, button->rect().center(), Qt::LeftButton, {}, &why), why);
}

// キャンセル pressed: the wizard goes without doing anything.
inline bool Cancel(QWizard* wizard) {
  QAbstractButton* cancel = wizard->button(QWizard::CancelButton);
  QString why;
  return Took(userway::Click(cancel, cancel->rect().center(), Qt::LeftButton, {}, &why), why);
}

// The page's name field emptied and the name typed in.
inline bool TypeName(QWizard* wizard, const QString& name) {
  auto* edit = wizard->currentPage()->findChild<QLineEdit*>();
  if (!edit) return Took(false, QStringLiteral("the page shows no name field"));
  QString why;
  if (!userway::Click(edit, edit->rect().center(), Qt::LeftButton, {}, &why)) return Took(false, why);
  if (!userway::PressKeys(wizard, QKeySequence::SelectAll, &why)) return Took(false, why);
  if (!userway::PressKeys(wizard, QKeySequence(Qt::Key_Delete), &why)) return Took(false, why);
  return Took(userway::TypeText(wizard, name, &why), why);
}

// How a walk through a wizard ended.
struct CWalk {
  bool stayed = false;    // 次へ on the first page left it up
  bool finished = false;  // the last page came up with 完了
  bool closed = false;    // the wizard went away before its end (a failed run)
};

// From the first page to the end as a person takes it: the entry, 次へ, the
// name on the page after it, then 次へ until the wizard ends, fails or stops
// where it stands (ms at most for the run). A wizard still up afterwards
// stays up for the caller to close.
inline CWalk WalkThrough(QWizard* wizard, const QString& entry, const QString& name, int ms = 10000) {
  CWalk walk;
  if (!ChooseEntry(wizard, entry)) return walk;
  const int first = wizard->currentId();
  if (!GoOn(wizard)) return walk;
  if (wizard->isVisible() && wizard->currentId() == first) {
    walk.stayed = true;
    return walk;
  }
  if (!TypeName(wizard, name)) return walk;
  for (int steps = 0; steps < 16 && wizard->isVisible(); ++steps) {
    if (wizard->button(QWizard::FinishButton)->isVisible()) break;
    const int before = wizard->currentId();
    QAbstractButton* on = Forward(wizard);
    if (on->isVisible() && on->isEnabled()) {
      if (!GoOn(wizard)) return walk;
      if (wizard->isVisible() && wizard->currentId() == before) break;  // refused where it stands
    } else if (!korvtest::WaitFor([&] { return !wizard->isVisible() || wizard->currentId() != before ||
                                               wizard->button(QWizard::FinishButton)->isVisible(); },
                                  ms)) {
      break;  // a page that works by itself (a run) did not end
    }
  }
  walk.closed = !wizard->isVisible();
  walk.finished = !walk.closed && wizard->button(QWizard::FinishButton)->isVisible();
  return walk;
}

}  // namespace wizardsteps
