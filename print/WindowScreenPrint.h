#pragma once
// A window's "print the screen" command: the window as the screen shows it,
// on one page. The host keeps its other windows still while the print
// dialogs are up, a close that arrives meanwhile waits for them, and the
// focus goes back to focusBack afterwards.
class COstra;
class QWidget;

// documentName (UTF-8) names the print job.
void PrintWindowScreen(COstra& host, QWidget* focusBack, const char* documentName, QWidget* window);
