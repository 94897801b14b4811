#pragma once
// What a pane of the planning window says when the folder it shows cannot
// be read: the suite's box 785, inside the host's modal bracket when the
// pane has a host. A pane says it once for each read that fails, never on a
// repaint.
class COstra;
class QWidget;

void ShowFolderReadFailure(COstra* host, QWidget* owner);
