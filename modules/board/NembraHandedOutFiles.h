#pragma once
// The board module's keeper of the files its windows handed out in taken
// drags: targets read them after the drag has returned, so they stay until
// the module unloads.
class CDragTempFiles;

CDragTempFiles& NembraHandedOutFiles();
