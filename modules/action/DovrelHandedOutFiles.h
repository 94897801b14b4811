#pragma once
// The action module's keeper of the files its windows handed out (taken
// drags, the context menu's file): targets read them after the drag or the
// menu has returned, so they stay until the module unloads.
class CDragTempFiles;

CDragTempFiles& DovrelHandedOutFiles();
