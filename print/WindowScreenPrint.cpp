/*
 * Prints a window inside a modal bracket, which lasts until the print call has returned.
 */
#include "WindowScreenPrint.h"

#include "CodePage.h"
#include "Ostra.h"
#include "PIMPrintScreen.h"

void PrintWindowScreen(COstra& host, QWidget* focusBack, const char* documentName, QWidget* window) {
  CModalBracket bracket(host, focusBack);
  CPIMPrintScreen().PrintScreen(Utf8ToCp932(documentName).c_str(), window);
}
