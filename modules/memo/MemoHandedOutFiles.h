#pragma once
// The memo module's keeper of the files its windows handed out (taken
// drags): targets read them after the drag has returned, so they stay
// until the module unloads.
class CDragTempFiles;

CDragTempFiles& MemoHandedOutFiles();
