// Edit commands on the focused edit: a line edit, a plain-text edit or a
// rich-text edit. A read-only edit offers copy and select-all only.
#include "VAVARaraze.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

UINT Flag(bool enabled) { return enabled ? MF_ENABLED : MF_GRAYED; }

bool ClipboardHasText() {
  // The null check comes first because the clipboard may have no data object. Content without
  // text, such as a bare image, counts as nothing to paste, even for a rich-text edit.
  const QMimeData* data = QApplication::clipboard()->mimeData();
  return data && data->hasText();
}

// Calls f with the focused edit of the kind it is; false without one.
template <class F>
auto OnFocusedEdit(F f) {
  // With no focus widget, w is null; qobject_cast then gives null each time and control reaches
  // the fallback.
  QWidget* w = QApplication::focusWidget();
  if (auto* line = qobject_cast<QLineEdit*>(w)) return f(line);
  if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) return f(plain);
  if (auto* rich = qobject_cast<QTextEdit*>(w)) return f(rich);
  // A value-initialized result of f's own type: false, a null pointer or a default CEditState. The
  // return type is deduced, so f must return one type for all three edit kinds.
  return decltype(f(static_cast<QLineEdit*>(nullptr)))();
}

// The defaults describe having no edit: with present false, each CanEdit call answers MF_GRAYED.
struct CEditState {
  bool present = false, undo = false, selection = false, readOnly = true, empty = true;
};

// A line edit reports undo and selection itself; the two overloads below ask the document and the
// text cursor.
CEditState StateOf(QLineEdit* e) {
  return {true, e->isUndoAvailable(), e->hasSelectedText(), e->isReadOnly(), e->text().isEmpty()};
}
CEditState StateOf(QPlainTextEdit* e) {
  return {true, e->document()->isUndoAvailable(), e->textCursor().hasSelection(), e->isReadOnly(),
          e->document()->isEmpty()};
}
CEditState StateOf(QTextEdit* e) {
  return {true, e->document()->isUndoAvailable(), e->textCursor().hasSelection(), e->isReadOnly(),
          e->document()->isEmpty()};
}

CEditState FocusedState() {
  return OnFocusedEdit([](auto* e) { return e ? StateOf(e) : CEditState{}; });
}

}  // namespace

QWidget* VAVARaraze::FindEditMap() const {
  // The stated return type turns the three pointer types into one, as OnFocusedEdit needs.
  return OnFocusedEdit([](auto* e) -> QWidget* { return e; });
}

UINT VAVARaraze::CanEditUndo() const {
  const CEditState s = FocusedState();
  return Flag(s.present && !s.readOnly && s.undo);
}

UINT VAVARaraze::CanEditCut() const {
  const CEditState s = FocusedState();
  return Flag(s.present && !s.readOnly && s.selection);
}

UINT VAVARaraze::CanEditCopy() const {
  const CEditState s = FocusedState();
  return Flag(s.present && s.selection);
}

UINT VAVARaraze::CanEditPaste() const {
  const CEditState s = FocusedState();
  return Flag(s.present && !s.readOnly && ClipboardHasText());
}

UINT VAVARaraze::CanEditSelectAll() const {
  const CEditState s = FocusedState();
  return Flag(s.present && !s.empty);
}

bool VAVARaraze::EditUndo() {
  // The state is read afresh at the call, so a command enabled earlier does nothing and returns
  // false if the focus, selection or undo history has changed since. The other edit commands check
  // the same way.
  if (CanEditUndo() != MF_ENABLED) return false;
  return OnFocusedEdit([](auto* e) { e->undo(); return true; });
}

bool VAVARaraze::EditCut() {
  if (CanEditCut() != MF_ENABLED) return false;
  return OnFocusedEdit([](auto* e) { e->cut(); return true; });
}

bool VAVARaraze::EditCopy() {
  if (CanEditCopy() != MF_ENABLED) return false;
  return OnFocusedEdit([](auto* e) { e->copy(); return true; });
}

bool VAVARaraze::EditPaste() {
  if (CanEditPaste() != MF_ENABLED) return false;
  return OnFocusedEdit([](auto* e) { e->paste(); return true; });
}

bool VAVARaraze::EditSelectAll() {
  if (CanEditSelectAll() != MF_ENABLED) return false;
  // True means the command was passed to the edit; losing the edit before this lookup would give
  // the fallback false.
  return OnFocusedEdit([](auto* e) { e->selectAll(); return true; });
}
