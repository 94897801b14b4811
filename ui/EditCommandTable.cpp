/*
 * Translates a window's own command id into one of five edit commands, then asks a VAVARaraze
 * built on the owner for its state or has it act. The routing pair does both steps and reports
 * whether the id was an edit command at all. Nothing is kept between calls, so each answer
 * reflects that moment.
 */
#include "EditCommandTable.h"

#include "VAVARaraze.h"

EEditCommand EditCommandOf(const CEditCommandIds& ids, UINT id) {
  // Unset ids in the table are 0 as well, so without this test id 0 would match an unset undo and
  // come back as kUndo.
  if (id == 0) return EEditCommand::kNone;
  // Should two commands share an id, the earlier test wins.
  if (id == ids.undo) return EEditCommand::kUndo;
  if (id == ids.cut) return EEditCommand::kCut;
  if (id == ids.copy) return EEditCommand::kCopy;
  if (id == ids.paste) return EEditCommand::kPaste;
  if (id == ids.selectAll) return EEditCommand::kSelectAll;
  return EEditCommand::kNone;
}

bool CanRunEditCommand(QWidget* owner, EEditCommand command) {
  const VAVARaraze edits(owner);
  switch (command) {
    // The answer is a menu flag, not a bool, hence the comparison with MF_ENABLED.
    case EEditCommand::kUndo: return edits.CanEditUndo() == MF_ENABLED;
    case EEditCommand::kCut: return edits.CanEditCut() == MF_ENABLED;
    case EEditCommand::kCopy: return edits.CanEditCopy() == MF_ENABLED;
    case EEditCommand::kPaste: return edits.CanEditPaste() == MF_ENABLED;
    case EEditCommand::kSelectAll: return edits.CanEditSelectAll() == MF_ENABLED;
    case EEditCommand::kNone: break;
  }
  return false;
}

bool EditCommandState(QWidget* owner, const CEditCommandIds& ids, UINT id, bool* enabled) {
  const EEditCommand command = EditCommandOf(ids, id);
  // *enabled is left untouched on this path.
  if (command == EEditCommand::kNone) return false;
  *enabled = CanRunEditCommand(owner, command);
  return true;
}

bool RunEditCommandOf(QWidget* owner, const CEditCommandIds& ids, UINT id) {
  const EEditCommand command = EditCommandOf(ids, id);
  if (command == EEditCommand::kNone) return false;
  // The result is dropped on purpose: true means the id was recognised, even if the edit did
  // nothing.
  RunEditCommand(owner, command);
  return true;
}

bool RunEditCommand(QWidget* owner, EEditCommand command) {
  VAVARaraze edits(owner);
  switch (command) {
    case EEditCommand::kUndo: return edits.EditUndo();
    case EEditCommand::kCut: return edits.EditCut();
    case EEditCommand::kCopy: return edits.EditCopy();
    case EEditCommand::kPaste: return edits.EditPaste();
    case EEditCommand::kSelectAll: return edits.EditSelectAll();
    case EEditCommand::kNone: break;
  }
  return false;
}
