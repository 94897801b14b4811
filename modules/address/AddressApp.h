#pragma once
// The address module's application object, shared by its two windows'
// entry points (the card and the list each register their own template on
// it), and its keeper of the files the windows handed out.
//
// The object is made on first use, so an entry-point file of either window
// may be the first to ask for it; the module's exit (the entry macros'
// CModuleExit) is made after it and so runs while it is still whole.
class CDragTempFiles;
class CModuleApp;

CModuleApp& AddressApp();

// Files handed to drag targets and to the right-click menu's targets: they
// read them after the drag has returned, so the files stay until the module
// unloads (the application's exit removes them after closing the windows).
CDragTempFiles& AddressHandedOutFiles();
